/*
 * Connects the tool to the engine's GL renderer. GlSession makes a small window and renderer once.
 * drawPicture renders one frame into an offscreen target of any size and reads it back. writePng
 * saves the packed pixels through SDL_image. start must have succeeded before render() or
 * drawPicture is used, since render() dereferences the renderer pointer without a check.
 */
#include "ToolGraphics.h"

#include "ToolCommon.h"

#include "Core/Render/GL/GlWindowSdl.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

namespace tool {

bool writePng(const std::filesystem::path& path, const std::vector<std::uint32_t>& argb, int w, int h)
{
    // The surface borrows this buffer, so it must hold at least w * h pixels. For example, w = 3
    // and h = 2 need 6 entries.
    if (w <= 0 || h <= 0 || argb.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return false;
    // SDL wraps the vector's memory without copying it, and the pitch is w * 4 bytes per row. The
    // const_cast is only needed for the parameter type; saving just reads the pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), w, h, 32,
                                                              w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

GlSession::~GlSession()
{
    // The renderer was initialised on this window, so it is torn down while the window still
    // exists.
    mRender.reset();
    render::destroyGlWindowSdl(mWindow);
}

CVResultEnum GlSession::start()
{
    // Without a display the renderer runs on SDL's offscreen driver.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (render::createGlWindowSdl(64, 64, false, mWindow) != CV_OK)
    {
        (void)fail("no OpenGL 3.3 window can be made here");
        return CV_FAIL;
    }
    mRender = std::make_unique<render::RenderGL>();
    render::RenderInitParam param;
    // This size applies only to the hidden window. Pictures are drawn into targets sized per call
    // in drawPicture.
    param.clientWidth = 64;
    param.clientHeight = 64;
    if (mRender->InitRender(mWindow, param) != CV_OK)
    {
        (void)fail("the renderer cannot start");
        return CV_FAIL;
    }
    return CV_OK;
}

CVResultEnum drawPicture(GlSession& session, int w, int h, const Color4& clear,
                         const std::function<CVResultEnum(render::Graphics&)>& draw, std::vector<std::uint32_t>& pixels)
{
    render::RenderGL& r = session.render();
    std::unique_ptr<render::RenderTarget> target;
    if (r.CreateRenderTarget(w, h, target) != CV_OK)
        return CV_FAIL;
    // Once a step fails, the && chain skips every later step and the call ends in CV_FAIL.
    bool ok = r.BeginFrame() && r.RecordBeginScene() == CV_OK;
    if (ok)
    {
        render::Graphics g(*target);
        ok = g.Clear(render::ClearTarget, clear) == CV_OK && draw(g) == CV_OK;
    }
    // The recorded commands run only at Playback, so the target is read after it.
    ok = ok && r.RecordEndScene() == CV_OK && r.RecordPresent() == CV_OK && r.Playback() == CV_OK;
    int readW = 0;
    int readH = 0;
    // A read-back of a different size counts as failure even when ReadPixels itself succeeds.
    return ok && r.ReadPixels(target.get(), pixels, readW, readH) == CV_OK && readW == w && readH == h ? CV_OK
                                                                                                      : CV_FAIL;
}

} // namespace tool
