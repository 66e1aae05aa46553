// CPU side of the renderer: recording 10 000 textured quads from 20 textures into the command buffer,
// with the merging of consecutive draws, on the null back end (no device work at all).

#include "Core/Render/Graphics.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Render/RenderTarget.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kQuads = 10000;
constexpr int kTextures = 20;

// One renderer on the null back end with twenty 64x64 dynamic textures. If any step fails, the
// constructor returns early with fewer images, which recordQuads checks for.
struct Setup
{
    render::RenderNull render;
    std::vector<std::unique_ptr<render::Texture>> textures;
    std::vector<render::TextureImage> images;

    Setup()
    {
        render::RenderInitParam p;
        p.clientWidth = 1366;
        p.clientHeight = 768;
        if (render.InitRender(nullptr, p) != CV_OK)
            return;
        for (int i = 0; i < kTextures; ++i)
        {
            std::unique_ptr<render::Texture> t;
            if (render.CreateTexture(t) != CV_OK || t->CreateDynamic(64, 64) != CV_OK)
                return;
            render::TextureImage image;
            // The image keeps a raw pointer; moving the unique_ptr into the vector moves only the
            // pointer, so the Texture it points to stays put.
            image.texture = t.get();
            image.width = image.height = 64;
            images.push_back(image);
            textures.push_back(std::move(t));
        }
    }
};

/// groupedByTexture: the quads of each texture follow each other (as a sorted scene draws them);
/// otherwise every quad switches texture (the worst case: nothing merges).
void recordQuads(benchmark::State& state, bool groupedByTexture, bool replay)
{
    Setup s;
    if (s.images.size() != kTextures)
    {
        state.SkipWithError("renderer set-up failed");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        if (!s.render.BeginFrame() || s.render.RecordBeginScene() != CV_OK)
        {
            state.SkipWithError("frame failed");
            return;
        }
        {
            // The inner scope ends g before the scene is closed.
            render::Graphics g(s.render);
            for (int i = 0; i < kQuads; ++i)
            {
                // Grouped: t = i*20/10000, so i 0..499 gives 0, i 500 gives 1, i 9999 gives 19.
                // Interleaved: t cycles 0..19 on every quad. i*20 peaks at 199980, well inside
                // int.
                const int t = groupedByTexture ? i * kTextures / kQuads : i % kTextures;
                // Positions spread the quads over x 0..1299 and y 0..699.
                g.DrawImage(s.images[std::size_t(t)]).Translate(float(i % 1300), float((i * 7) % 700));
            }
        }
        (void)s.render.RecordEndScene();
        (void)s.render.RecordPresent();
        // Taken before replay or rewind; only the last iteration's size is reported.
        bytes = s.render.commandBuffer().size();
        // With replay, the frame is played back and the log cleared; otherwise the buffer is only
        // rewound, so the timing covers recording alone.
        if (replay)
        {
            (void)s.render.Playback();
            s.render.clearLog();
        }
        else
            s.render.commandBuffer().Rewind();
    }
    state.counters["stream_bytes"] = double(bytes);
    // This counter type multiplies by the iteration count and divides by the elapsed time, giving
    // quads per second.
    state.counters["quads_per_s"] = benchmark::Counter(double(kQuads), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RecordQuads_GroupedTextures(benchmark::State& state)
{
    recordQuads(state, true, false);
}
void BM_RecordQuads_InterleavedTextures(benchmark::State& state)
{
    recordQuads(state, false, false);
}
void BM_RecordAndReplayQuads_GroupedTextures(benchmark::State& state)
{
    recordQuads(state, true, true);
}

} // namespace

BENCHMARK(BM_RecordQuads_GroupedTextures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordQuads_InterleavedTextures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordAndReplayQuads_GroupedTextures)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
