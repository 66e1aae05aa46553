// fenrow-tool draw-layers: builds the layer tree of a layered folder the way the screens do
// (gui::GameControlHelper: every layer in the folder's order, at its place), draws it through the
// engine's renderer into a 1024 x 768 picture and, with --at (repeatable), names the topmost layer
// hit at each logical point, or "none". Layers whose picture is fully transparent (slots, button areas) are hit by their
// rectangle; the others by their picture's alpha mask.

#include "Commands.h"
#include "ToolCommon.h"
#include "ToolGraphics.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Resource/Image.h"
#include "Framework/Gui/GameControlHelper.h"
#include "Framework/Layer/ImageLayer.h"
#include "Framework/Layer/LayerHitTest.h"
#include "Framework/Layer/RectHitLayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tool {
namespace {

constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 768;

bool parsePoint(const std::string& text, float& x, float& y)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    const std::string xs = text.substr(0, comma);
    const std::string ys = text.substr(comma + 1);
    char* end = nullptr;
    x = std::strtof(xs.c_str(), &end);
    if (xs.empty() || *end != '\0')
        return false;
    y = std::strtof(ys.c_str(), &end);
    return !ys.empty() && *end == '\0';
}

/// True when no pixel of the image would take a click.
bool maskIsEmpty(const render::Image& image)
{
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            if (image.hitTest(x, y))
                return false;
        }
    }
    return true;
}

} // namespace

int cmdDrawLayers(const Args& argsIn)
{
    Args args = argsIn;
    // --at may be given several times: one answer line per point, in order.
    std::vector<std::pair<float, float>> points;
    for (;;)
    {
        std::string atText;
        bool missing = false;
        if (!takeOption(args, "--at", atText, &missing))
        {
            if (missing)
                return fail("--at needs a point x,y");
            break;
        }
        float x = 0.0f;
        float y = 0.0f;
        if (!parsePoint(atText, x, y))
            return fail("--at takes a point x,y, not '%s'", atText.c_str());
        points.emplace_back(x, y);
    }
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    if (args.size() != 2)
        return fail("usage: draw-layers [--data_path D] <layered folder> <out.png> [--at x,y]...");
    const std::filesystem::path out = std::filesystem::absolute(args[1]);

    // The renderer outlives the helper, which holds the images.
    GlSession s;
    std::vector<gui::FolderLayer> made;
    layer::Layer root;
    std::vector<std::unique_ptr<layer::RectHitLayer>> areas;
    std::map<const layer::Layer*, std::wstring> names;
    gui::GameControlHelper helper;
    if (helper.OpenFolder(widen(args[0]), nullptr, nullptr, &root) != CV_OK)
        return fail("no layered folder with layers at '%s'", args[0].c_str());
    if (s.start() != CV_OK)
        return 1;
    helper.setRender(&s.render());
    (void)helper.CreateFolderLayers(&root, gui::ModeAsLoaded, made);
    for (const gui::FolderLayer& f : made)
    {
        names[f.layer] = f.name;
        auto* image = f.hasImage ? static_cast<layer::ImageLayer*>(f.layer)->image() : nullptr;
        if (image && maskIsEmpty(*image))
        {
            // A transparent picture marks an area: hit it by its rectangle.
            auto area = std::make_unique<layer::RectHitLayer>(0.0f, 0.0f, static_cast<float>(image->width()),
                                                              static_cast<float>(image->height()));
            f.layer->AddChild(area.get());
            names[area.get()] = f.name;
            areas.push_back(std::move(area));
        }
    }

    std::vector<std::uint32_t> pixels;
    if (drawPicture(s, kPictureWidth, kPictureHeight, Color4(0.2f, 0.2f, 0.22f, 1.0f),
                    [&root](render::Graphics& g) { return root.Render(&g); }, pixels) != CV_OK)
        return fail("drawing '%s' failed", args[0].c_str());
    if (!writePng(out, pixels, kPictureWidth, kPictureHeight))
        return fail("cannot write '%s'", args[1].c_str());

    if (points.empty())
        std::printf("%zu layers\n", made.size());
    for (const auto& [x, y] : points)
    {
        const auto name = names.find(layer::FindTopmostLayer(&root, {x, y, 0.0f}));
        std::printf("%s\n", name != names.end() ? narrow(name->second).c_str() : "none");
    }
    return 0;
}

} // namespace tool
