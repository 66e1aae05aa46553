// fenrow-tool render-image: draws one image through the engine's renderer (GL back end, headless
// when there is no display) onto a transparent 1366 x 768 target and writes the target as PNG.

#include "Commands.h"
#include "ToolCommon.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/GL/GlWindowSdl.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Resource/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tool {
namespace {

constexpr int kTargetWidth = 1366;
constexpr int kTargetHeight = 768;

bool parseFloat(const std::string& text, float& out)
{
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0')
        return false;
    out = v;
    return true;
}

bool writePng(const std::filesystem::path& path, const std::vector<std::uint32_t>& argb, int w, int h)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), w, h, 32,
                                                              w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

/// Everything that must go before the window: the image, the target and the renderer.
struct Session
{
    void* window = nullptr;
    std::unique_ptr<render::RenderGL> render;
    ~Session()
    {
        render.reset();
        render::destroyGlWindowSdl(window);
    }
};

} // namespace

int cmdRenderImage(const Args& argsIn)
{
    Args args = argsIn;
    std::string scaleText;
    std::string rotateText;
    float scale = 1.0f;
    float rotate = 0.0f;
    bool missing = false;
    if (takeOption(args, "--scale", scaleText, &missing) && !parseFloat(scaleText, scale))
        return fail("--scale takes a number, not '%s'", scaleText.c_str());
    if (missing)
        return fail("--scale needs a value");
    if (takeOption(args, "--rotate", rotateText, &missing) && !parseFloat(rotateText, rotate))
        return fail("--rotate takes a number of degrees, not '%s'", rotateText.c_str());
    if (missing)
        return fail("--rotate needs a value");
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    if (args.size() != 2)
        return fail("usage: render-image [--data_path D] <image or container:layer> <out.png> [--scale s] "
                    "[--rotate deg]");
    const std::filesystem::path out = std::filesystem::absolute(args[1]);
    const std::string& what = args[0];

    // Without a display the renderer runs on SDL's offscreen driver.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");

    Session s;
    if (render::createGlWindowSdl(64, 64, false, s.window) != CV_OK)
        return fail("no OpenGL 3.3 window can be made here");
    s.render = std::make_unique<render::RenderGL>();
    render::RenderInitParam param;
    param.clientWidth = 64;
    param.clientHeight = 64;
    if (s.render->InitRender(s.window, param) != CV_OK)
        return fail("the renderer cannot start");

    std::unique_ptr<file::ImageContainer> container;
    std::wstring imagePath = widen(what);
    const std::size_t colon = what.find(':');
    if (colon != std::string::npos && !file::FileManager::instance().fileExists(imagePath, file::imageExtensions()))
    {
        container = file::openImageContainer(file::FileManager::instance(), widen(what.substr(0, colon)));
        if (!container)
            return fail("no layered image at '%s'", what.substr(0, colon).c_str());
        imagePath = widen(what.substr(colon + 1));
    }
    std::unique_ptr<render::Image> image;
    if (resource::loadImage(s.render.get(), imagePath, container.get(), image) != CV_OK || !image ||
        image->texture() == nullptr)
        return fail("cannot load '%s'", what.c_str());

    std::unique_ptr<render::RenderTarget> target;
    if (s.render->CreateRenderTarget(kTargetWidth, kTargetHeight, target) != CV_OK)
        return fail("cannot make a %d x %d target", kTargetWidth, kTargetHeight);
    bool ok = s.render->BeginFrame() && s.render->RecordBeginScene() == CV_OK;
    if (ok)
    {
        render::Graphics g(*target);
        ok = g.Clear(render::ClearTarget, Color4(0, 0, 0, 0)) == CV_OK &&
             g.DrawImage(*image)
                     .SetAnchor(render::AnchorCenter, render::AnchorCenter)
                     .Scale(scale)
                     .RotateDegrees(rotate)
                     .Translate(kTargetWidth / 2.0f, kTargetHeight / 2.0f)
                     .Draw() == CV_OK;
    }
    ok = ok && s.render->RecordEndScene() == CV_OK && s.render->RecordPresent() == CV_OK &&
         s.render->Playback() == CV_OK;
    std::vector<std::uint32_t> pixels;
    int w = 0;
    int h = 0;
    if (!ok || s.render->ReadPixels(target.get(), pixels, w, h) != CV_OK)
        return fail("drawing '%s' failed", what.c_str());
    // The image and target hold device objects: release them while the renderer exists.
    target.reset();
    image.reset();
    if (!writePng(out, pixels, w, h))
        return fail("cannot write '%s'", args[1].c_str());
    std::printf("%d %d\n", w, h);
    return 0;
}

} // namespace tool
