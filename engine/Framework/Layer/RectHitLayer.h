#pragma once
// An invisible hit area: a rectangle (x, y, w, h) in the layer's coordinates that draws nothing and
// is hit everywhere inside it. A rectangle of zero or negative width or height never hits. Frames
// use one as their root layer.

#include "Framework/Layer/Layer.h"

namespace layer {

class RectHitLayer : public Layer
{
public:
    RectHitLayer() : RectHitLayer(0.0f, 0.0f, 0.0f, 0.0f) {}
    RectHitLayer(float x, float y, float w, float h);

    void UpdateContentBounds() override;
    bool ContainsPoint(const Point3&) const override { return mW > 0.0f && mH > 0.0f; }

    void SetRect(float x, float y, float w, float h);
    float rectX() const { return mX; }
    float rectY() const { return mY; }
    float rectW() const { return mW; }
    float rectH() const { return mH; }

private:
    float mX;
    float mY;
    float mW;
    float mH;
};

} // namespace layer
