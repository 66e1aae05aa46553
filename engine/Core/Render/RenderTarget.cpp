#include "Core/Render/RenderTarget.h"

#include "Core/Render/Render.h"

#include <vector>

namespace render {
namespace {

// Every target alive, so that a renderer destroyed before them can tell them (one thread draws).
// Never freed: a target may go during the process's exit, after a static list would be gone.
std::vector<RenderTarget*>& liveTargets()
{
    static auto* targets = new std::vector<RenderTarget*>();
    return *targets;
}

} // namespace

RenderTarget::RenderTarget(Render& render, std::unique_ptr<Texture> texture, int width, int height)
    : mRender(&render), mTexture(std::move(texture)), mWidth(width), mHeight(height)
{
    liveTargets().push_back(this);
    Render::CreateOrthoProjection(static_cast<float>(width), static_cast<float>(height), false, mProjection);
}

RenderTarget::~RenderTarget()
{
    std::erase(liveTargets(), this);
    // A target kept by a screen may outlive the renderer at shutdown; it then has nothing to tell.
    if (mRender)
        mRender->ForgetRenderTarget(this);
}

void RenderTarget::DetachAll(const Render* render)
{
    for (RenderTarget* target : liveTargets())
        if (target->mRender == render)
            target->mRender = nullptr;
}

} // namespace render
