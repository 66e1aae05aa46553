// fenrow-tool layers / decode: layered images and image decoding through the engine's own loader.

#include "Commands.h"
#include "ToolCommon.h"
#include "ToolGraphics.h"

#include "Core/App/MainLog.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Resource/Image.h"
#include "Core/Resource/Null/TextureNull.h"
#include "Core/Resource/ResourceTexture.h"


#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tool {
namespace {

std::string jsonString(const std::wstring& text)
{
    const std::string utf8 = narrow(text);
    std::string out = "\"";
    // Reading the bytes as unsigned char matters here. As plain char, UTF-8 lead and continuation
    // bytes could be negative and would fall into the c < 0x20 escape branch.
    for (unsigned char c : utf8)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c < 0x20)
        {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        }
        else
        {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// A finite whole value below 1e9 in magnitude is printed as an integer, so 12.0f becomes "12". The
// bound keeps the cast to int in range. Any other value is printed with %.9g, which is enough
// significant digits to read the float back exactly.
std::string number(float v)
{
    char buf[32];
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    else
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// The engine's log lines (a refused file, a shadowed one) go to standard error.
void logToStandardError()
{
    // The debug output is added only when no text output is registered yet. A second call, or a
    // call after another output was set up, therefore adds no duplicate line.
    if (base::MainLog::instance().textOutputCount() == 0)
        base::MainLog::instance().addTextOutput(new base::LogDebugOutput());
}

// The path is widened and resolved through the shared FileManager, so it is looked up in the data
// folder that prepareDataFolder set. Callers treat a null result as "no container here".
std::unique_ptr<file::ImageContainer> openContainer(const std::string& path)
{
    return file::openImageContainer(file::FileManager::instance(), widen(path));
}

} // namespace

// Prints one JSON object per line for each layer, in the container's layer order. Returns 1 on a
// bad argument or an unreadable container and 0 after listing, including when there are no layers.
int cmdLayers(const Args& argsIn)
{
    // The option helpers receive this copy, so argsIn is left as given.
    Args args = argsIn;
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    if (args.size() != 1)
        return fail("usage: layers [--data_path D] <path>");
    std::unique_ptr<file::ImageContainer> container = openContainer(args[0]);
    if (!container)
        return fail("no layered image at '%s'", args[0].c_str());
    // A container that was found but cannot be read gets its own message, separate from a path
    // where no container exists.
    if (!container->isValid())
        return fail("cannot read the layered image '%s'", args[0].c_str());
    for (int i = 0; i < container->layerCount(); ++i)
    {
        const base::ImageInfo& l = *container->layerAt(i);
        // "order" is the layer's own index field, while "position" is its place i in the
        // container's list, so the two can differ. The rectangle goes through number, so integral
        // coordinates print without decimals.
        std::string line = "{\"name\":" + jsonString(l.name) + ",\"x\":" + number(l.rect.x) +
                           ",\"y\":" + number(l.rect.y) + ",\"width\":" + number(l.rect.width) +
                           ",\"height\":" + number(l.rect.height) + ",\"order\":" + std::to_string(l.index) +
                           ",\"position\":" + std::to_string(i) + ",\"opacity\":" + std::to_string(l.opacity) +
                           ",\"hasImage\":" + (l.hasImage ? "true" : "false") +
                           ",\"fromLayeredFile\":" + (l.fromLayeredFile ? "true" : "false");
        // Only atlas layers carry "atlas" and "atlasRect", so readers must treat both keys as
        // optional. atlasRect is written as an array [x, y, width, height].
        if (l.inAtlas)
            line += ",\"atlas\":" + jsonString(l.atlasPath) + ",\"atlasRect\":[" + number(l.atlasRect.x) + "," +
                    number(l.atlasRect.y) + "," + number(l.atlasRect.width) + "," + number(l.atlasRect.height) + "]";
        // The closing brace is added only here, so the optional atlas keys can be appended to the
        // line first.
        std::printf("%s}\n", line.c_str());
    }
    return 0;
}

// Loads the image through the engine's loader with a null texture factory, so no GPU is needed. It
// copies the pixels into a PNG and prints the width, the height and the count of pixels whose
// hitTest is true.
int cmdDecode(const Args& argsIn)
{
    // Logging is routed before any loading, so refusals from the loader reach standard error.
    logToStandardError();
    Args args = argsIn;
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    if (args.size() != 2)
        return fail("usage: decode [--data_path D] <image or container:layer> <out.png>");
    // The output is named relative to where the tool was started.
    const std::filesystem::path out = std::filesystem::absolute(args[1]);
    const std::string& what = args[0];

    std::unique_ptr<file::ImageContainer> container;
    std::wstring imagePath = widen(what);
    // The argument is split as "container:layer" only when the whole argument is not itself an
    // existing image file. A file name with a colon therefore still loads directly. The split uses
    // the first colon, so "ui/menu:btn:a" opens the container "ui/menu" and looks up the layer
    // "btn:a".
    const std::size_t colon = what.find(':');
    if (colon != std::string::npos && !file::FileManager::instance().fileExists(imagePath, file::imageExtensions()))
    {
        container = openContainer(what.substr(0, colon));
        if (!container)
            return fail("no layered image at '%s'", what.substr(0, colon).c_str());
        imagePath = widen(what.substr(colon + 1));
    }

    render::TextureFactoryNull factory;
    std::unique_ptr<render::Image> image;
    if (resource::loadImage(&factory, imagePath, container.get(), image) != CV_OK || !image || !image->texture())
        return fail("cannot decode '%s'", what.c_str());
    // The pixels are read back through TextureNull::pixel, so the texture must be that kind. Any
    // other kind is reported as a decode failure.
    const auto* texture = dynamic_cast<const render::TextureNull*>(image->texture());
    if (!texture)
        return fail("cannot decode '%s'", what.c_str());

    // Atlas layers show their region of the atlas.
    const int w = image->width();
    const int h = image->height();
    // The u and v offsets are fractions of the whole texture. They are turned into texel offsets
    // by multiplying by the texture size and rounding: uOffset 0.25 on a 512-wide atlas gives ox
    // 128. Whole images start at 0.
    const int ox = image->isSubImage() ? static_cast<int>(std::lround(image->uOffset() * float(texture->width()))) : 0;
    const int oy = image->isSubImage() ? static_cast<int>(std::lround(image->vOffset() * float(texture->height()))) : 0;
    // The pixels are stored row by row at index y*w + x. The sizes are multiplied as size_t, so a
    // large w*h does not overflow int.
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
    std::size_t maskBits = 0;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = texture->pixel(ox + x, oy + y);
            // The hit mask is queried in image-local coordinates, without the atlas offset that
            // the pixel read uses.
            maskBits += image->hitTest(x, y) ? 1 : 0;
        }
    }
    // A zero-sized image is refused here, together with write failures.
    if (w <= 0 || h <= 0 || !writePng(out, pixels, w, h))
        return fail("cannot write '%s'", args[1].c_str());
    // Prints e.g. "64 32 1800": width, height and the number of hit pixels.
    std::printf("%d %d %zu\n", w, h, maskBits);
    return 0;
}

} // namespace tool
