/*
 * Converts the application's screen layout into renderer parameters, creates the offscreen target
 * the layout may ask for, and drives the drawing order of one frame. Init and SwitchScreenMode
 * both pass the layout through renderParamFromLayout and then createTarget.
 * PrepareSwitchScreenMode drops the target before the device is prepared for the switch.
 */
#include "Core/Render/FrameRenderer.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"

namespace render {

// Affine entries 0, 1, 3 and 4 form the 2 x 2 linear part and entries 6 and 7 the translation.
// They go to rows 0, 1 and 3 of the 4 x 4 form; every entry not written here keeps the value the
// Matrix4 constructor gives.
math::Matrix4 matrixFromAffine(const app::Affine2D& a)
{
    math::Matrix4 m;
    m.m[0][0] = a.m[0];
    m.m[0][1] = a.m[1];
    m.m[1][0] = a.m[3];
    m.m[1][1] = a.m[4];
    m.m[3][0] = a.m[6];
    m.m[3][1] = a.m[7];
    return m;
}

namespace {

// Only the diagonal scales and the translation are taken; entries 1 and 3 (rotation or shear) do
// not reach the mapping.
ViewportMapping mappingFromAffine(const app::Affine2D& a)
{
    return ViewportMapping{a.m[0], a.m[4], a.m[6], a.m[7]};
}

} // namespace

RenderInitParam renderParamFromLayout(const app::RenderInitParam& layout)
{
    RenderInitParam p;
    p.clientWidth = layout.clientSize.width;
    p.clientHeight = layout.clientSize.height;
    p.windowed = layout.windowed;
    if (layout.useOffscreenTarget)
    {
        p.defaultProjection = true;
        p.viewport = ViewportMapping{};
    }
    else
    {
        math::Matrix4 ortho;
        Render::CreateOrthoProjection(float(layout.projection.width), float(layout.projection.height), false, ortho);
        p.defaultProjection = false;
        // With row vectors the view transform applies first, then the orthographic projection over
        // the logical projection size.
        p.projection = matrixFromAffine(layout.view) * ortho;
        p.viewport = mappingFromAffine(layout.view);
    }
    return p;
}

CVResultEnum FrameRenderer::createTarget(const app::RenderInitParam& layout)
{
    // The target is reset first, so a layout without one, or a failed creation, leaves no target
    // behind.
    mTarget.reset();
    if (!layout.useOffscreenTarget)
        return CV_OK;
    CV_RETURN_IF_FAILED(mRender->CreateRenderTarget(layout.targetSize.width, layout.targetSize.height, mTarget));
    math::Matrix4 ortho;
    Render::CreateOrthoProjection(float(layout.targetSize.width), float(layout.targetSize.height), false, ortho);
    mTarget->setProjection(matrixFromAffine(layout.targetView) * ortho);
    mTarget->setViewport(mappingFromAffine(layout.targetView));
    mTarget->drawScaleX = layout.targetDrawScaleX;
    mTarget->drawScaleY = layout.targetDrawScaleY;
    mTarget->drawCenterX = layout.targetCentreX;
    mTarget->drawCenterY = layout.targetCentreY;
    return CV_OK;
}

CVResultEnum FrameRenderer::Init(Render& render, void* window, const app::RenderInitParam& layout)
{
    mRender = &render;
    CV_RETURN_IF_FAILED(render.InitRender(window, renderParamFromLayout(layout)));
    return createTarget(layout);
}

CVResultEnum FrameRenderer::DrawFrame(const std::function<CVResultEnum(Graphics&)>& drawPicture,
                                      const std::function<CVResultEnum(Graphics&)>& drawBars, bool barsEnabled)
{
    if (mRender == nullptr || !mRender->BeginFrame())
        return CV_OK; // the device cannot draw now: the frame is skipped
    CV_RETURN_IF_FAILED(mRender->RecordBeginScene());
    CVResultEnum result = CV_OK;
    // Only the first failure is kept; the later steps still run, so the scene is still ended and
    // presented.
    auto keepFirst = [&result](CVResultEnum r) {
        if (result == CV_OK)
            result = r;
    };
    {
        Graphics back(*mRender);
        keepFirst(back.Clear(ClearTarget, Color4(0, 0, 0, 1)));
        if (mTarget)
        {
            {
                // The inner scope ends the picture's Graphics before the target is drawn onto the
                // back buffer.
                Graphics picture(*mTarget);
                keepFirst(picture.Clear(ClearTarget, Color4(0, 0, 0, 1)));
                if (drawPicture)
                    keepFirst(drawPicture(picture));
            }
            keepFirst(back.DrawRenderTarget(*mTarget, mTarget->drawCenterX, mTarget->drawCenterY, mTarget->drawScaleX,
                                            mTarget->drawScaleY));
        }
        else if (drawPicture)
            keepFirst(drawPicture(back));
        if (barsEnabled && drawBars)
            keepFirst(drawBars(back));
    }
    // A failure to end or present the scene returns at once and replaces any earlier result; a
    // Playback failure counts only when nothing failed before it.
    CV_RETURN_IF_FAILED(mRender->RecordEndScene());
    CV_RETURN_IF_FAILED(mRender->RecordPresent());
    keepFirst(mRender->Playback());
    return result;
}

CVResultEnum FrameRenderer::PrepareSwitchScreenMode()
{
    mTarget.reset();
    // The target goes even when there is no renderer, in which case the call fails.
    return mRender != nullptr ? mRender->PrepareSwitchScreenMode() : CV_FAIL;
}

CVResultEnum FrameRenderer::SwitchScreenMode(const app::RenderInitParam& layout)
{
    if (mRender == nullptr)
        return CV_FAIL;
    CV_RETURN_IF_FAILED(mRender->SwitchScreenMode(renderParamFromLayout(layout)));
    return createTarget(layout);
}

void FrameRenderer::Release()
{
    // Only the target goes; the renderer pointer stays set.
    mTarget.reset();
}

} // namespace render
