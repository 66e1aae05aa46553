#pragma once
// One entry of the battle's per-frame draw lists: a picture placed by a transform, with its colour,
// depth and blend, or a stand-in for a particle emitter. Entries are plain values rebuilt every
// frame; `source` tells tests and diagnostics which object an entry belongs to.

#include "Core/Render/Color4.h"
#include "Core/File/ImageInfo.h"

#include <vector>

namespace render {
class Image;
class ParticleSystem;
struct TextureImage;
} // namespace render
class TMobShader;

enum class TDViewEntryKind
{
    Static,    // a layer of the level picture behind everything (and the spot pictures)
    Sorted,    // a "$" layer or a spot icon, sorted with units and towers
    Above,     // a "^" layer, above the ground objects
    Highlight, // the path highlight while a spell is armed
    Unit,
    Shadow,
    Tower,
    Effect,
    Hint,
};

struct TDViewEntry
{
    TDViewEntryKind kind = TDViewEntryKind::Static;
    const void* source = nullptr;
    const render::Image* image = nullptr;
    Color4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float x = 0.0f; // where the picture's centre goes (map units)
    float y = 0.0f;
    float rotation = 0.0f; // degrees
    float scale = 1.0f;
    float depth = 0.0f;
    bool additive = false;
    bool flip = false;
    bool opaque = false; // covers its rectangle: drawn with blending off
    TMobShader* shader = nullptr;
    Color4 secondColor{0.0f, 0.0f, 0.0f, 0.0f};
    render::ParticleSystem* emitter = nullptr;
    /// When set, only these parts of the picture are drawn, each at origin + its own place.
    const std::vector<base::ImageRect>* pieces = nullptr;
    float originX = 0.0f;
    float originY = 0.0f;
    /// Sprite frames are drawn cut to the part of them that has content.
    bool trim = false;
    /// Rows under the picture filled with its last rows mirrored (see TDSceneDrawable::hem).
    float hem = 0.0f;
};
