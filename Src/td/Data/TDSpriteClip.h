#pragma once
// TDSpriteClip: plays one animation of one sprite set. The set's "s_point" marker layer gives the
// pivot, the point of the layered image that lands on the drawing position; every frame keeps its
// place relative to it. Frames are shared by all clips of a set, so the transform a clip writes
// into a frame is valid only until the next clip asks for the same frame.

#include <string>

namespace render {
class Graphics;
}
struct Transform2D;
class TDFrameEntry;
class TDSpriteSet;
class TDResources;

class TDSpriteClip
{
public:
    /// The set for path (loaded on first use) and one of its animations ("" for the unnamed one).
    TDSpriteClip(const std::wstring& path, const std::wstring& animation);
    /// The same over an explicit registry (tests and tools).
    TDSpriteClip(TDResources& resources, const std::wstring& path, const std::wstring& animation);

    int frameCount() const;
    /// Moves the clock; past the last frame it starts over from 0 (the rest of dt is dropped).
    void advance(float dt);
    /// Index of the frame shown at the current time (clamped to the frames there are).
    int frameIndex() const;
    /// The current frame with its transform set to extra (or identity) followed by the move that
    /// puts the pivot at (x, y); null when the animation has no frames.
    TDFrameEntry* currentFrame(float x, float y, const Transform2D* extra);
    /// Draws the current frame's image centred, with that transform.
    void drawAt(render::Graphics& g, float x, float y, const Transform2D* extra);

    TDSpriteSet* set = nullptr; // owned by the registry
    std::wstring animation;
    float time = 0.0f;
    float pivotX = 50.0f;
    float pivotY = 30.0f;
    std::wstring path;
    float fps = 30.0f;
};
