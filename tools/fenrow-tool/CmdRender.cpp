// fenrow-tool render-image: draws one image through the engine's renderer (GL back end, headless
// when there is no display) onto a transparent 1366 x 768 target and writes the target as PNG.

#include "Commands.h"
#include "ToolCommon.h"
#include "ToolGraphics.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Resource/Image.h"


#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tool {
namespace {

// The image is drawn centred on this target, at (683, 384).
constexpr int kTargetWidth = 1366;
constexpr int kTargetHeight = 768;

// Accepts only text that strtof consumes completely. An empty value or trailing text such as "2x"
// fails and leaves out unchanged.
bool parseFloat(const std::string& text, float& out)
{
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0')
        return false;
    out = v;
    return true;
}

} // namespace

int cmdRenderImage(const Args& argsIn)
{
    Args args = argsIn;
    std::string scaleText;
    std::string rotateText;
    float scale = 1.0f;
    float rotate = 0.0f;
    bool missing = false;
    // takeOption returns true when the option was found. missing is checked separately, after the
    // parse, for an option given without a value.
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

    // The session starts before loading because the image's texture is created on s.render().
    GlSession s;
    if (s.start() != CV_OK)
        return 1;

    std::unique_ptr<file::ImageContainer> container;
    std::wstring imagePath = widen(what);
    const std::size_t colon = what.find(':');
    // The same "container:layer" split as in decode: it applies only when the whole argument is
    // not an existing image, and it uses the first colon.
    if (colon != std::string::npos && !file::FileManager::instance().fileExists(imagePath, file::imageExtensions()))
    {
        container = file::openImageContainer(file::FileManager::instance(), widen(what.substr(0, colon)));
        if (!container)
            return fail("no layered image at '%s'", what.substr(0, colon).c_str());
        imagePath = widen(what.substr(colon + 1));
    }
    std::unique_ptr<render::Image> image;
    if (resource::loadImage(&s.render(), imagePath, container.get(), image) != CV_OK || !image ||
        image->texture() == nullptr)
        return fail("cannot load '%s'", what.c_str());

    std::unique_ptr<render::RenderTarget> target;
    if (s.render().CreateRenderTarget(kTargetWidth, kTargetHeight, target) != CV_OK)
        return fail("cannot make a %d x %d target", kTargetWidth, kTargetHeight);
    bool ok = s.render().BeginFrame() && s.render().RecordBeginScene() == CV_OK;
    if (ok)
    {
        render::Graphics g(*target);
        // The target is cleared to zero alpha, so everything outside the image stays transparent
        // in the PNG. The image is anchored at its centre, scaled, rotated and then moved to the
        // target centre. With --scale 2 --rotate 90 it is drawn twice as large and turned about
        // its own middle.
        ok = g.Clear(render::ClearTarget, Color4(0, 0, 0, 0)) == CV_OK &&
             g.DrawImage(*image)
                     .SetAnchor(render::AnchorCenter, render::AnchorCenter)
                     .Scale(scale)
                     .RotateDegrees(rotate)
                     .Translate(kTargetWidth / 2.0f, kTargetHeight / 2.0f)
                     .Draw() == CV_OK;
    }
    // Playback and readback run only if the clear and the draw succeeded.
    ok = ok && s.render().RecordEndScene() == CV_OK && s.render().RecordPresent() == CV_OK &&
         s.render().Playback() == CV_OK;
    std::vector<std::uint32_t> pixels;
    int w = 0;
    int h = 0;
    if (!ok || s.render().ReadPixels(target.get(), pixels, w, h) != CV_OK)
        return fail("drawing '%s' failed", what.c_str());
    // The image and target hold device objects: release them while the renderer exists.
    target.reset();
    image.reset();
    if (!writePng(out, pixels, w, h))
        return fail("cannot write '%s'", args[1].c_str());
    // Prints the size that ReadPixels reported.
    std::printf("%d %d\n", w, h);
    return 0;
}

} // namespace tool
