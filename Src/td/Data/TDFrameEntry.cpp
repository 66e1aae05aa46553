/*
 * Implements the frame entry's empty virtuals and its ownership-aware destructor, together with
 * the button frame's hover test, shrink animation and placement. Every button shares one scaling
 * centre, held in file-level statics and set through setScalingCentre. placement and placePoint
 * both map a point p to centre + windowScale * (scale * p + rectCentre - centre), so placePoint
 * reports where draw puts each point. drawInLook draws with the same placement, then adds the
 * look's shade, drop and glow on top.
 */
#include "td/Data/TDFrameEntry.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Resource/Image.h"

#include <algorithm>

namespace {

// Shared by every TDButtonFrame.
float sCentreX = 0.0f;
float sCentreY = 0.0f;

} // namespace

void TDFrameEntry::draw(render::Graphics&, float) {}

void TDFrameEntry::hoverTest(float, float) {}

void TDFrameEntry::update(float) {}

TDFrameEntry::~TDFrameEntry()
{
    // The image is freed only when the entry owns it; otherwise it belongs to its set or window.
    if (ownsImage)
        delete image;
}

TDButtonFrame::~TDButtonFrame() = default;

void TDButtonFrame::setScalingCentre(float cx, float cy)
{
    sCentreX = cx;
    sCentreY = cy;
}

// Example: with centre (400, 300), rect (100, 100, 200, 100), windowScale 2 and s 1, the point
// (-100, -50) lands at (-200, -100).
void TDButtonFrame::placePoint(float windowScale, float s, const base::ImageRect& r, float& x, float& y)
{
    const float rcx = r.x + r.width / 2.0f;
    const float rcy = r.y + r.height / 2.0f;
    x = sCentreX + windowScale * (s * x + rcx - sCentreX);
    y = sCentreY + windowScale * (s * y + rcy - sCentreY);
}

void TDButtonFrame::hoverTest(float x, float y)
{
    // Strict comparisons mean a point on the edge counts as outside; hovered becomes exactly 0 or
    // 1.
    hovered = (rect.x < x && x < rect.x + rect.width && rect.y < y && y < rect.y + rect.height) ? 1 : 0;
}

void TDButtonFrame::update(float dt)
{
    // After 0.1 s hovered the scale drops from 1 to 0.95 and reaches 0.9 after 0.2 s, and growing
    // back takes 0.1 s. A hovered value other than 0 or 1 leaves the scale as it is.
    if (hovered == 1)
        scale = std::max(0.9f, scale - dt * 0.5f);
    else if (hovered == 0)
        scale = std::min(1.0f, scale + dt);
}

void TDButtonFrame::draw(render::Graphics& g, float windowScale)
{
    if (!image)
        return;
    g.SetColor(color);
    g.DrawImage(render::textureImageOf(*image))
        .SetAnchor(render::AnchorCenter, render::AnchorCenter)
        .Transform(placement(windowScale, 0.0f));
}

void TDButtonFrame::drawInLook(render::Graphics& g, float windowScale)
{
    if (!image)
        return;
    const ButtonLook l = look();
    const Transform2D t = placement(windowScale, l.drop);
    // Shade scales only the colour channels, so alpha is kept; shade 0.8 on white draws 0.8 grey.
    g.SetColor(color.r * l.shade, color.g * l.shade, color.b * l.shade, color.a);
    g.DrawImage(render::textureImageOf(*image)).SetAnchor(render::AnchorCenter, render::AnchorCenter).Transform(t);
    // The glow is drawn with the same transform and alpha as the picture.
    drawButtonGlow(g, *image, t, l.glow, color.a);
}

Transform2D TDButtonFrame::placement(float windowScale, float drop) const
{
    // p -> centre + ws * (scale * p + rectCentre - centre), built as scale, translate, then the
    // window's scaling about its centre.
    const float rcx = rect.x + rect.width / 2.0f;
    // drop shifts the centre before the window scaling, so it is multiplied by windowScale but not
    // by scale.
    const float rcy = rect.y + rect.height / 2.0f + drop;
    Transform2D t;
    t.Scale(scale, scale);
    t.Translate(rcx - sCentreX, rcy - sCentreY);
    t.Scale(windowScale, windowScale);
    t.Translate(sCentreX, sCentreY);
    return t;
}
