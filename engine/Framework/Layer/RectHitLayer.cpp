#include "Framework/Layer/RectHitLayer.h"

namespace layer {

RectHitLayer::RectHitLayer(float x, float y, float w, float h) : mX(x), mY(y), mW(w), mH(h) { setHasContent(true); }

void RectHitLayer::SetRect(float x, float y, float w, float h)
{
    if (x == mX && y == mY && w == mW && h == mH)
        return;
    mX = x;
    mY = y;
    mW = w;
    mH = h;
    invalidateContent();
}

void RectHitLayer::UpdateContentBounds()
{
    mContentBox.clear();
    // A rectangle without area has no content box, so it is never hit.
    if (mW <= 0.0f || mH <= 0.0f)
        return;
    mContentBox.add(mX, mY, 0.0f);
    mContentBox.add(mX + mW, mY + mH, 0.0f);
}

} // namespace layer
