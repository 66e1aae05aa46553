#pragma once
// A texture the renderer draws into, with what drawing into it needs: its own projection (logical
// units to the texture) and its viewport mapping for clip rectangles. The application frame draws
// its picture into one when the window has more pixel rows than the logical screen, then draws the
// target onto the back buffer, scaled.

#include "Core/App/ResultCode.h"
#include "Core/Render/MathTypes.h"
#include "Core/Render/RenderTypes.h"

#include <memory>

namespace render {

class Render;
class Texture;

class RenderTarget
{
public:
    RenderTarget(Render& render, std::unique_ptr<Texture> texture, int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    Render& render() const { return *mRender; }
    Texture* texture() const { return mTexture.get(); }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    /// Logical units to the target's pixels: the view transform followed by an orthographic
    /// projection of width x height. Defaults to the plain projection.
    const math::Matrix4& projection() const { return mProjection; }
    void setProjection(const math::Matrix4& projection) { mProjection = projection; }
    const ViewportMapping& viewport() const { return mViewport; }
    void setViewport(const ViewportMapping& viewport) { mViewport = viewport; }

    /// Where the application draws the target on the back buffer: scale and centre in window pixels.
    float drawScaleX = 1.0f;
    float drawScaleY = 1.0f;
    float drawCenterX = 0.0f;
    float drawCenterY = 0.0f;

    /// Called by a renderer that goes before its targets: they then forget it.
    static void DetachAll(const Render* render);

private:
    Render* mRender;
    std::unique_ptr<Texture> mTexture;
    int mWidth;
    int mHeight;
    math::Matrix4 mProjection;
    ViewportMapping mViewport;
};

} // namespace render
