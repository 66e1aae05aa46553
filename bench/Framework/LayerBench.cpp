// Per-frame CPU cost of the UI toolkit: drawing a screen's layer tree into the command buffer and
// replaying it on the null back end, and hit testing it, for the main menu (as its layered folder
// builds it) and for a synthetic tree of 500 layers. The data folder is FENROW_GAME_DIR or the
// build's game folder.

#include "Core/File/FileManager.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Null/RenderNull.h"
#include "Framework/Gui/GameControlHelper.h"
#include "Framework/Layer/ImageLayer.h"
#include "Framework/Layer/LayerHitTest.h"
#include "Framework/Layer/RectHitLayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Counts the events that reach it; every event counts as handled.
class Sink final : public layer::HitTestListener
{
public:
    // Counts each move event that reaches the listener and reports it as handled.
    CVResultEnum OnMouseMove(const layer::Point3&) override
    {
        ++events;
        return CV_OK;
    }
    // Read after the hit-test loop as the events counter.
    long events = 0;
};

struct Scene
{
    // The null back end records and replays commands without a device.
    render::RenderNull render;
    layer::Layer root;
    gui::GameControlHelper helper;
    std::vector<gui::FolderLayer> menu;
    // Owns the synthetic layers. AddChild is given raw pointers, so these objects must live as
    // long as the tree.
    std::vector<std::unique_ptr<layer::Layer>> extra;
    Sink sink;
    // Stays empty when set-up succeeded. The first failing step sets it and ends the constructor.
    std::string error;

    Scene()
    {
        render::RenderInitParam p;
        p.clientWidth = 1366;
        p.clientHeight = 768;
        if (render.InitRender(nullptr, p) != CV_OK)
        {
            error = "renderer set-up failed";
            return;
        }
        const char* fromEnv = std::getenv("FENROW_GAME_DIR");
        // The variable is used only when it is set and not empty. Otherwise the build's folder is
        // used.
        const std::string dir = fromEnv && *fromEnv ? fromEnv : CV_BENCH_GAME_DIR;
        // Each char is widened on its own into a wchar_t.
        if (file::FileManager::instance().setDataPath(std::wstring(dir.begin(), dir.end())) != CV_OK)
        {
            error = "no data folder at " + dir;
            return;
        }
        helper.setRender(&render);
        // The sink on the menu root counts the move events that reach it.
        root.SetListener(&sink);
        // OpenFolder loads the main menu under root, then CreateFolderLayers fills menu. An empty
        // result counts as a failure.
        if (helper.OpenFolder(L"td/main_menu", nullptr, nullptr, &root) != CV_OK ||
            helper.CreateFolderLayers(&root, gui::ModeAsLoaded, menu) != CV_OK || menu.empty())
            error = "the main menu folder cannot be built (run a full build first)";
    }

    /// A picture of the menu, for the synthetic tree's image layers.
    render::Image* anyImage() const
    {
        for (const gui::FolderLayer& l : menu)
        {
            // The cast relies on hasImage marking an ImageLayer. The first such layer is used.
            if (l.hasImage)
                return static_cast<layer::ImageLayer*>(l.layer)->image();
        }
        // With no picture, buildLargeTree makes every child a hit area.
        return nullptr;
    }

    /// 20 groups of 24 children (half pictures, half hit areas) under one root: 500 layers.
    layer::Layer* buildLargeTree()
    {
        render::Image* image = anyImage();
        auto big = std::make_unique<layer::Layer>();
        big->SetListener(&sink);
        // Counts: 1 root, 20 groups and 480 children, 501 layers in all.
        for (int g = 0; g < 20; ++g)
        {
            auto group = std::make_unique<layer::Layer>();
            // Groups sit on a 5 x 4 grid with steps of 200 and 190. For example, g = 7 lands at
            // (400, 190).
            group->SetPosition(static_cast<float>((g % 5) * 200), static_cast<float>((g / 5) * 190));
            // Groups 0, 3, ..., 18 are rotated by 0.1 x g, so group 0 gets none. Groups 1, 5, 9,
            // 13 and 17 are scaled to 0.8.
            if (g % 3 == 0)
                group->SetRotationZ(0.1f * static_cast<float>(g));
            if (g % 4 == 1)
                group->SetScale(0.8f);
            for (int c = 0; c < 24; ++c)
            {
                std::unique_ptr<layer::Layer> child;
                if (c % 2 == 0 && image)
                    child = std::make_unique<layer::ImageLayer>(image, false);
                else
                    child = std::make_unique<layer::RectHitLayer>(0.0f, 0.0f, 30.0f, 20.0f);
                // Children sit on a 6 x 4 grid with steps of 32 and 40. For example, c = 13 lands
                // at (32, 80).
                child->SetPosition(static_cast<float>((c % 6) * 32), static_cast<float>((c / 6) * 40));
                child->SetOpacity(0.9f);
                group->AddChild(child.get());
                extra.push_back(std::move(child));
            }
            big->AddChild(group.get());
            extra.push_back(std::move(group));
        }
        // The pointer is taken before the move, because big is empty afterwards.
        layer::Layer* result = big.get();
        extra.push_back(std::move(big));
        return result;
    }
};

bool drawFrame(Scene& s, layer::Layer& root)
{
    // The steps run in this order: begin frame, begin scene, render, end scene, present, play
    // back. Any failure ends the frame with false.
    if (!s.render.BeginFrame() || s.render.RecordBeginScene() != CV_OK)
        return false;
    {
        // The Graphics object is scoped, so it is gone before RecordEndScene.
        render::Graphics g(s.render);
        if (root.Render(&g) != CV_OK)
            return false;
    }
    return s.render.RecordEndScene() == CV_OK && s.render.RecordPresent() == CV_OK &&
           s.render.Playback() == CV_OK;
}

void runDraw(benchmark::State& state, bool large)
{
    Scene s;
    if (!s.error.empty())
    {
        state.SkipWithError(s.error.c_str());
        return;
    }
    // The synthetic tree is not attached to s.root; only the chosen root is drawn.
    layer::Layer* root = large ? s.buildLargeTree() : &s.root;
    for (auto _ : state)
    {
        if (!drawFrame(s, *root))
        {
            state.SkipWithError("drawing failed");
            return;
        }
        // The null renderer's log is emptied after each frame, so it does not grow across
        // iterations.
        s.render.clearLog();
    }
    state.SetLabel(large ? "500 layers" : std::to_string(s.menu.size()) + " menu layers");
}

/// One move event per step over a grid of points; moving: one layer moves every step, so the
/// bounds along its path are recomputed.
void runHitTest(benchmark::State& state, bool large, bool moving)
{
    Scene s;
    if (!s.error.empty())
    {
        state.SkipWithError(s.error.c_str());
        return;
    }
    layer::Layer* root = large ? s.buildLargeTree() : &s.root;
    // The last child of the root moves. In the large tree that is group 19 at (600, 570). It is
    // null when the root has no children.
    layer::Layer* mover = root->children().empty() ? nullptr : root->children().back();
    float step = 0.0f;
    int i = 0;
    for (auto _ : state)
    {
        // Example: i = 20 gives (1940 % 1024, 1140 % 768) = (916, 372).
        const float x = static_cast<float>((i * 97) % 1024);
        const float y = static_cast<float>((i * 57) % 768);
        ++i;
        if (moving && mover)
        {
            // The step climbs 1, 2, ..., 51, then drops back to 0, a cycle of 52 values. x stays
            // where it is.
            step = step > 50.0f ? 0.0f : step + 1.0f;
            mover->SetPosition(mover->position().x, step);
        }
        bool handled = false;
        if (layer::HitTestMove(root, {x, y, 0.0f}, handled) != CV_OK)
        {
            state.SkipWithError("hit test failed");
            return;
        }
        benchmark::DoNotOptimize(handled);
    }
    // The total over all iterations of the moves that reached the sink.
    state.counters["events"] = static_cast<double>(s.sink.events);
}

void BM_DrawMainMenu(benchmark::State& state) { runDraw(state, false); }
void BM_Draw500Layers(benchmark::State& state) { runDraw(state, true); }
void BM_HitTestMainMenu(benchmark::State& state) { runHitTest(state, false, false); }
void BM_HitTest500Layers(benchmark::State& state) { runHitTest(state, true, false); }
void BM_HitTest500LayersOneMoving(benchmark::State& state) { runHitTest(state, true, true); }

BENCHMARK(BM_DrawMainMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw500Layers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestMainMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest500Layers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest500LayersOneMoving)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
