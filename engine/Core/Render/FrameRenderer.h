#pragma once
// The application frame's side of the renderer: starts the renderer on the window with the screen
// layout, keeps the offscreen target the layout asks for, and runs one frame in the fixed order
// (begin scene, clear, picture into the target or directly, target onto the back buffer, bars, end
// scene, present, replay). GameApplication owns one next to its render::Render.
//
//   render::FrameRenderer frame;
//   frame.Init(render, window->nativeHandle(), layout.render);              // at start-up
//   if (frame.CanDraw()) frame.DrawFrame([&](render::Graphics& g) { return frames.Draw(&g); },
//                                         [&](render::Graphics& g) { return drawBorders(&g); });
//   frame.PrepareSwitchScreenMode(); ... frame.SwitchScreenMode(newLayout.render);   // Alt+Enter

#include "Core/App/ResultCode.h"
#include "Core/App/ScreenLayout.h"
#include "Core/Render/Render.h"

#include <functional>
#include <memory>

namespace render {

class Graphics;
class RenderTarget;

/// The renderer's parameters for an application layout: back-buffer size, the projection (the
/// view transform followed by the orthographic projection when drawing directly, the plain one with
/// a target, where the back buffer only receives the scaled target and bars in window pixels) and
/// the clip mapping.
RenderInitParam renderParamFromLayout(const app::RenderInitParam& layout);
/// The 4 x 4 form of a row-vector 2D affine transform.
math::Matrix4 matrixFromAffine(const app::Affine2D& a);

class FrameRenderer
{
public:
    /// InitRender on the window, then the offscreen target when the layout wants one.
    CVResultEnum Init(Render& render, void* window, const app::RenderInitParam& layout);
    /// False while the renderer cannot draw (the frame is then skipped).
    bool CanDraw() const { return mRender != nullptr && mRender->CanDrawNow(); }
    /// One frame: drawPicture draws the logical screen (the frame manager), drawBars the bars
    /// (called only when barsEnabled). Returns the first failure; the frame is presented anyway when
    /// the recording succeeded.
    CVResultEnum DrawFrame(const std::function<CVResultEnum(Graphics&)>& drawPicture,
                           const std::function<CVResultEnum(Graphics&)>& drawBars, bool barsEnabled);
    /// Releases the target and the device objects before a mode switch.
    CVResultEnum PrepareSwitchScreenMode();
    /// New back-buffer size and projection; the target again when the new layout wants one.
    CVResultEnum SwitchScreenMode(const app::RenderInitParam& layout);
    /// Drops the target (application shutdown, before the renderer goes).
    void Release();

    RenderTarget* target() const { return mTarget.get(); }

private:
    CVResultEnum createTarget(const app::RenderInitParam& layout);

    Render* mRender = nullptr;
    std::unique_ptr<RenderTarget> mTarget;
};

} // namespace render
