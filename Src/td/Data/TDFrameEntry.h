#pragma once
// TDFrameEntry: one drawable entry as screens and the battle keep them in their lists: a picture
// with its rectangle in the layered image it came from, a name, a colour and a transform. Frames of
// sprite sets are shared by every clip of the set; screen entries belong to their window.
// TDButtonFrame is the screen button: it shrinks a little while the pointer is over it, and its
// window draws it in its ButtonLook (lit under the pointer, darkened and sunk while held).

#include "Core/Render/Color4.h"
#include "Core/Render/Transform2D.h"
#include "Core/File/ImageInfo.h"
#include "td/Shell/ButtonLook.h"

#include <cstdint>
#include <string>

namespace render {
class Graphics;
class Image;
class ParticleSystem;
class ShaderTextured;
} // namespace render

class TDFrameEntry
{
public:
    TDFrameEntry() = default;
    TDFrameEntry(const TDFrameEntry&) = delete;
    TDFrameEntry& operator=(const TDFrameEntry&) = delete;

    /// Plain entries draw nothing themselves; the screens and the battle draw them.
    virtual void draw(render::Graphics& g, float scale);
    virtual void hoverTest(float x, float y);
    virtual void update(float dt);
    /// Deletes image when ownsImage is set.
    virtual ~TDFrameEntry();

    // Set by the battle drawing for pictures drawn with the mob shader.
    render::ShaderTextured* shader = nullptr;
    Color4 secondColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::uint8_t ownsImage = 0;
    Color4 color{1.0f, 1.0f, 1.0f, 1.0f};
    render::Image* image = nullptr;
    std::wstring name; // for a frame, the layer's full name ("shadows/money_shadow")
    std::uint8_t additive = 0;
    std::uint8_t mirrored = 0;
    base::ImageRect rect; // the layer's rectangle in its layered image
    std::int32_t order = 0; // stacking index, for the screens that sort by it
    Transform2D transform;
    // Entries that stand for particle effects in the battle's deferred drawing.
    render::ParticleSystem* emitter = nullptr;
    std::uint32_t effectValue = 0;
    std::string effectName;
    std::uint8_t visible = 1;
};

class TDButtonFrame final : public TDFrameEntry
{
public:
    /// The bare picture: the image in `color`, centred on the rectangle's centre, scaled by `scale`
    /// about it, and the whole scaled by windowScale about the window's scaling centre. Screens that
    /// lay their own look over it call this.
    void draw(render::Graphics& g, float windowScale) override;
    /// The picture in its look(): shaded and sunk by it, with its light over it.
    void drawInLook(render::Graphics& g, float windowScale);
    /// Lit while hovered and not held; darkened and sunk while held and hovered; plain when
    /// disabled.
    ButtonLook look() const { return ButtonLook::of(hovered == 1, held != 0, enabled != 0); }
    /// hovered = the point lies strictly inside the rectangle.
    void hoverTest(float x, float y) override;
    /// Shrinks towards 0.9 at 0.5 per second while hovered, grows back to 1 at 1 per second.
    void update(float dt) override;
    ~TDButtonFrame() override;

    /// The point windows scale about (the centre of the visible area); (0, 0) until set.
    static void setScalingCentre(float cx, float cy);
    /// Where a point p of the centred image lands (what draw does to each corner).
    static void placePoint(float windowScale, float scale, const base::ImageRect& rect, float& x, float& y);

    float scale = 1.0f;
    std::int32_t tag = 0;
    std::int32_t hovered = 0;
    /// A press went down on the button and has not been released (its window keeps this).
    std::uint8_t held = 0;
    /// Cleared by a window whose button would not act on a click now: it shows no pointer states.
    std::uint8_t enabled = 1;

private:
    /// Where draw puts the centred image, its rectangle's centre sunk by drop.
    Transform2D placement(float windowScale, float drop) const;
};
