/*
 * Plays one animation of a registry sprite set. The constructor takes the set for the path,
 * creating it on first request, and reads the pivot from the first "s_point" frame. advance moves
 * a clock that wraps after frameCount/fps seconds, frameIndex turns the clock into a clamped
 * index, and currentFrame writes that frame's placement transform, which drawAt then draws.
 */
#include "td/Data/TDSpriteClip.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Resource/Image.h"
#include "td/Data/DataFiles.h"
#include "td/Data/TDResources.h"

#include <algorithm>
#include <cmath>

TDSpriteClip::TDSpriteClip(const std::wstring& clipPath, const std::wstring& animationName)
    : TDSpriteClip(TDResources::instance(), clipPath, animationName)
{
}

TDSpriteClip::TDSpriteClip(TDResources& resources, const std::wstring& clipPath, const std::wstring& animationName)
    : set(resources.setForPath(clipPath)), animation(animationName), path(clipPath)
{
    // frames() inserts an empty "s_point" list when the set has none, and the pivot then keeps its
    // 50, 30 defaults.
    const TDFrameList& marker = set->frames("s_point");
    if (!marker.empty())
    {
        pivotX = marker.front()->rect.x;
        pivotY = marker.front()->rect.y;
    }
}

int TDSpriteClip::frameCount() const
{
    return set ? static_cast<int>(set->frames(td::narrow(animation)).size()) : 0;
}

void TDSpriteClip::advance(float dt)
{
    time += dt;
    // Example: 12 frames at 30 fps last 0.4 s, so a clock reaching 0.41 is reset to 0. With no
    // frames the limit is 0 and every call resets the clock.
    if (time >= static_cast<float>(frameCount()) / fps)
        time = 0.0f;
}

int TDSpriteClip::frameIndex() const
{
    const int count = frameCount();
    if (count == 0)
        return 0;
    const float index = std::floor(fps * time);
    // Rounding at the very end of the last frame (or an fps changed mid-play) must not run past
    // the list.
    if (!(index > 0.0f))
        return 0;
    return index >= static_cast<float>(count) ? count - 1 : static_cast<int>(index);
}

TDFrameEntry* TDSpriteClip::currentFrame(float x, float y, const Transform2D* extra)
{
    if (!set)
        return nullptr;
    TDFrameList& frames = set->frames(td::narrow(animation));
    if (frames.empty())
        return nullptr;
    TDFrameEntry* frame = frames[static_cast<size_t>(frameIndex())].get();
    frame->transform = extra ? *extra : Transform2D();
    // Places the frame centre relative to the pivot. Example: a frame at rect x 40 with width 20
    // and a pivot x of 50 gives 40 + 10 - 50 = 0, so its centre lands exactly on x.
    frame->transform.Translate(x + frame->rect.x + frame->rect.width / 2.0f - pivotX,
                               y + frame->rect.y + frame->rect.height / 2.0f - pivotY);
    return frame;
}

void TDSpriteClip::drawAt(render::Graphics& g, float x, float y, const Transform2D* extra)
{
    TDFrameEntry* frame = currentFrame(x, y, extra);
    if (!frame || !frame->image)
        return;
    g.DrawImage(render::textureImageOf(*frame->image))
        .SetAnchor(render::AnchorCenter, render::AnchorCenter)
        .Transform(frame->transform);
}
