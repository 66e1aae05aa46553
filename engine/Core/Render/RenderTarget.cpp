#include "Core/Render/RenderTarget.h"

#include "Core/Render/Render.h"

namespace render {

RenderTarget::RenderTarget(Render& render, std::unique_ptr<Texture> texture, int width, int height)
    : mRender(render), mTexture(std::move(texture)), mWidth(width), mHeight(height)
{
    Render::CreateOrthoProjection(static_cast<float>(width), static_cast<float>(height), false, mProjection);
}

RenderTarget::~RenderTarget()
{
    mRender.ForgetRenderTarget(this);
}

} // namespace render
