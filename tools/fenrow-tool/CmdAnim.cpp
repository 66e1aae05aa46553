// fenrow-tool anim: draws a dialog effect's animation over its duration as a contact sheet through
// the engine's renderer (GL back end, headless when there is no display): every cell is the
// 1024 x 768 design area at a quarter of its size, with the animated mesh drawn the way the
// animation moves the dialog, over a faint picture of its rest pose.

#include "Commands.h"
#include "ToolCommon.h"
#include "ToolGraphics.h"

#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Resource/Image.h"
#include "Core/Resource/ResourceManager.h"
#include "Framework/Anim/AnimData.h"
#include "Framework/Anim/LayerAnim.h"
#include "Framework/Layer/ImageLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tool {
namespace {

// Frames wrap onto a new row after this many cells, so the sheet is at most four cells wide.
constexpr int kColumns = 4;
constexpr int kMaxFrames = 48;
constexpr float kCellScale = 0.25f;
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
// With a quarter scale each cell is 256 x 192 pixels; the sheet size and the cell offsets below
// are whole multiples of these.
constexpr int kCellWidth = static_cast<int>(kDesignWidth * kCellScale);
constexpr int kCellHeight = static_cast<int>(kDesignHeight * kCellScale);

/// One cell: a layer tree scaled into the cell, the animated layer holding the mesh's picture.
struct Cell
{
    // Root of the cell's tree: it carries the cell's offset on the sheet and the quarter scale, so
    // the layers below work in design units.
    layer::Layer frame;
    // The layer the animation drives; its transform and opacity are read back for the printed
    // frame line.
    layer::Layer animated;
    layer::ImageLayer picture;

    // Places the mesh's picture over the mesh's bounding box: at (minX, minY), stretched to span
    // maxX - minX by maxY - minY. For example, a 512 pixel wide image on a box from 0 to 1024 gets
    // an x scale of 2.
    Cell(const lightwave::Mesh& mesh, float x, float y)
    {
        frame.SetPosition(x, y);
        frame.SetScale(kCellScale);
        frame.AddChild(&animated);
        animated.AddChild(&picture);
        picture.SetImage(mesh.image, false);
        picture.SetPosition(mesh.minX, mesh.minY);
        // Without an image or with a zero-sized one, the division is skipped and the picture keeps
        // its own scale.
        if (mesh.image && mesh.image->width() > 0 && mesh.image->height() > 0)
            picture.SetScale((mesh.maxX - mesh.minX) / static_cast<float>(mesh.image->width()),
                             (mesh.maxY - mesh.minY) / static_cast<float>(mesh.image->height()));
    }
};

} // namespace

int cmdAnim(const Args& argsIn)
{
    // A working copy, because takeOption and the other helpers remove what they consume from it.
    Args args = argsIn;
    std::string framesText = "12";
    bool missing = false;
    takeOption(args, "--frames", framesText, &missing);
    if (missing)
        return fail("--frames needs a value");
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    if (args.size() != 2)
        return fail("usage: anim [--data_path D] <animation> <out.png> [--frames N]");
    char* end = nullptr;
    const long frames = std::strtol(framesText.c_str(), &end, 10);
    // The end check rejects trailing text such as "12x". An empty value parses to 0, which the
    // lower bound rejects. The count must be at least 2 because the frame times divide by n - 1.
    if (*end != '\0' || frames < 2 || frames > kMaxFrames)
        return fail("--frames takes a count from 2 to %d, not '%s'", kMaxFrames, framesText.c_str());

    GlSession s;
    if (s.start() != CV_OK)
        return 1;
    const std::string& path = args[0];
    std::vector<std::uint32_t> pixels;
    int w = 0;
    int h = 0;
    bool ok = false;
    {
        // The braces end the animation's lifetime once drawing is done, while the session declared
        // above still exists.
        animation::AnimDataHandle anim = animation::loadAnimData(widen(path), &s.render());
        const animation::AnimEntry* entry = anim ? anim->soleEntry() : nullptr;
        if (!entry || !entry->mesh)
            return fail("'%s' is not a usable dialog animation (see the log lines above)", path.c_str());
        const int n = static_cast<int>(frames);
        // A row count rounded up; for 12 frames this gives 4 columns and 3 rows, a 1024 x 576
        // sheet, and for 2 frames 2 columns and 1 row, 512 x 192.
        const int columns = std::min(n, kColumns);
        const int rows = (n + kColumns - 1) / kColumns;
        const float start = anim->startTime();
        const float span = anim->endTime() - start;
        ok = drawPicture(s, columns * kCellWidth, rows * kCellHeight, Color4(0.16f, 0.17f, 0.2f, 1.0f),
                         [&](render::Graphics& g) -> CVResultEnum {
                             for (int f = 0; f < n; ++f)
                             {
                                 // Row-major placement; frame 5 lands in column 1, row 1, at (256,
                                 // 192).
                                 const float cx = static_cast<float>((f % kColumns) * kCellWidth);
                                 const float cy = static_cast<float>((f / kColumns) * kCellHeight);
                                 // Evenly spaced over the animation, with the first frame at its
                                 // start and the last at its end. With 12 frames over 0 to 1.1 s,
                                 // frame 1 is at 0.1 s.
                                 const float t = start + span * static_cast<float>(f) / static_cast<float>(n - 1);
                                 // The screen, a shade lighter, framed by the sheet's background.
                                 g.SetColor(0.30f, 0.33f, 0.36f, 1.0f);
                                 // Inset by one pixel on each side, so a one-pixel line of the
                                 // sheet's background separates neighbouring cells.
                                 g.FillRect({cx + 1.0f, cy + 1.0f, kCellWidth - 2.0f, kCellHeight - 2.0f});
                                 g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
                                 // Clipping keeps a dialog that the animation moves or scales out
                                 // of its cell from drawing over its neighbours.
                                 g.SetClipRect({cx + 1.0f, cy + 1.0f, kCellWidth - 2.0f, kCellHeight - 2.0f});
                                 // No driver is applied to this copy, so it shows the rest pose,
                                 // drawn faintly below the animated one.
                                 Cell ghost(*entry->mesh, cx, cy);
                                 ghost.animated.SetOpacity(0.18f);
                                 CV_RETURN_IF_FAILED(ghost.frame.Render(&g));
                                 // A fresh cell for each frame, so the animation is applied to a
                                 // layer in its rest state, not on top of the previous frame.
                                 Cell cell(*entry->mesh, cx, cy);
                                 animation::LayerAnim driver(&cell.animated, *entry);
                                 CV_RETURN_IF_FAILED(driver.Apply(t));
                                 CV_RETURN_IF_FAILED(cell.frame.Render(&g));
                                 // Cleared before the next cell sets its own clip.
                                 g.ResetClipRect();
                                 const layer::Layer& a = cell.animated;
                                 std::printf("frame %2d  t=%.3f s  position (%.1f, %.1f)  rotation %.3f  scale (%.3f, "
                                             "%.3f)  opacity %.2f\n",
                                             f, static_cast<double>(t), static_cast<double>(a.position().x),
                                             static_cast<double>(a.position().y), static_cast<double>(a.rotation().z),
                                             static_cast<double>(a.scale().x), static_cast<double>(a.scale().y),
                                             static_cast<double>(a.opacity()));
                             }
                             return CV_OK;
                         },
                         pixels) == CV_OK;
        // Set to the same size that drawPicture was given; they are only used when drawing
        // succeeded.
        w = columns * kCellWidth;
        h = rows * kCellHeight;
    }
    if (!ok)
        return fail("drawing '%s' failed", path.c_str());
    if (!writePng(std::filesystem::absolute(args[1]), pixels, w, h))
        return fail("cannot write '%s'", args[1].c_str());
    std::printf("%d frames, %d x %d\n", static_cast<int>(frames), w, h);
    return 0;
}

} // namespace tool
