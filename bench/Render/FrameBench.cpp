// Whole-path frame benchmark: 2000 alpha-blended 64 x 64 sprites from an atlas on a 1366 x 768
// window, recorded, merged, replayed on the GL back end and presented; every frame waits for the
// device to finish. The same workload drawn by SDL's own renderer and by SFML runs in the same
// program (FramePeers*.cpp) for comparison. Run it under an X server:
//   bench/Render/run-frame-bench.sh <build dir>

#include "Core/Render/GL/GlWindowSdl.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/PixelImageData.h"
#include "FrameWorkload.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_Frame_Corvane(benchmark::State& state)
{
    using namespace benchrender;
    void* window = nullptr;
    if (render::createGlWindowSdl(kWidth, kHeight, true, window) != CV_OK)
    {
        state.SkipWithError("no GL window");
        return;
    }
    {
        render::RenderGL r;
        render::RenderInitParam p;
        p.clientWidth = kWidth;
        p.clientHeight = kHeight;
        std::unique_ptr<render::Texture> atlas;
        render::PixelImageData pixels(kAtlas, kAtlas, atlasPixels());
        if (r.InitRender(window, p) != CV_OK || r.CreateTexture(atlas) != CV_OK ||
            atlas->CreateFromImage(pixels) != CV_OK)
        {
            state.SkipWithError("renderer set-up failed");
            return;
        }
        render::TextureImage image;
        image.texture = atlas.get();
        image.width = image.height = float(kAtlas);
        const auto list = sprites();
        std::size_t draws = 0;
        for (auto _ : state)
        {
            if (!r.BeginFrame() || r.RecordBeginScene() != CV_OK)
            {
                state.SkipWithError("frame failed");
                break;
            }
            {
                render::Graphics g(r);
                (void)g.Clear(render::ClearTarget, Color4(0, 0, 0, 1));
                for (const Sprite& s : list)
                    g.DrawImage(image, render::SourceRect{{float(s.cellX), float(s.cellY), float(kCell), float(kCell)}})
                        .Translate(s.x, s.y);
            }
            (void)r.RecordEndScene();
            (void)r.RecordPresent();
            (void)r.Playback();
            r.Finish();
            ++draws;
        }
        state.counters["fps"] = benchmark::Counter(double(draws), benchmark::Counter::kIsRate);
        atlas.reset();
    }
    render::destroyGlWindowSdl(window);
}

} // namespace

void BM_Frame_SdlRenderer(benchmark::State& state);
void BM_Frame_Sfml(benchmark::State& state);

BENCHMARK(BM_Frame_Corvane)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Frame_SdlRenderer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Frame_Sfml)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_MAIN();
