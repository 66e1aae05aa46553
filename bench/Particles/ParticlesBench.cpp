// Particle benchmarks: 50 emitters of 200 live particles each (one alpha and one additive stream
// of 100), spread over a 1366 x 768 screen; per frame every emitter is updated by 1/60 s and drawn.

#include "Core/File/FileManager.h"
#include "Core/Render/GL/GlWindowSdl.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Render/Particles/DrawParticlesParam.h"
#include "Core/Render/Particles/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kEmitters = 50;
// Matches size="24" in the library. The GL benchmark uses it for its Mpix/s counter.
constexpr float kSize = 24.0f;

// Steady state: rate x life = 100 live particles per stream.
const char* kLibrary = R"(<effects version="1">
  <emitter name="bench" duration="1" loop="true" prewarm="1">
    <particles texture="handmade_0.png" rate="200" life="0.5" max="100" area="ellipse" width="60" height="60"
      speed="40" spread="360" gravity="0 -20" size="24" color="0:ffc080ff 1:ff400000" rotation="random" spin="90"/>
    <particles texture="handmade_0.png" blend="additive" rate="200" life="0.5" max="100" area="ellipse"
      width="40" height="40" speed="30" spread="360" size="24" color="0:ffffffc0 1:4080ff00"/>
  </emitter>
</effects>)";

// Owns the emitters made from the ParticleSystem singleton. The destructor clears them before
// releasing the system.
struct Scene
{
    std::vector<std::unique_ptr<render::ParticleEmitter>> emitters;

    bool make(render::TextureFactory* render)
    {
        auto& ps = render::ParticleSystem::instance();
        // Concatenating with L"" turns the macro's narrow literal into a wide one. Textures are
        // looked up from this folder.
        if (file::FileManager::instance().setDataPath(L"" FENROW_PARTICLE_TEXTURE_DIR) != CV_OK)
            return false;
        ps.SetEffectFolder(L"");
        // The library is loaded from the text as "bench", with textures made by the given factory.
        // A null first texture is treated as a failed set-up.
        if (ps.LoadLibraryText(kLibrary, L"bench", render) != CV_OK || ps.texture(0) == nullptr)
            return false;
        for (int i = 0; i < kEmitters; ++i)
        {
            auto e = ps.CreateEmitter("bench");
            // Emitters sit on 10 columns x 5 rows. For example, i = 23 lands at (470, 390) and i =
            // 49 at (1250, 690).
            e->SetPosition({80.0f + static_cast<float>(i % 10) * 130.0f, 90.0f + static_cast<float>(i / 10) * 150.0f});
            e->SetState(render::ParticleEmitter::Playing);
            emitters.push_back(std::move(e));
        }
        return true;
    }
    std::uint32_t live() const
    {
        std::uint32_t n = 0;
        for (const auto& e : emitters)
            n += e->particleCount();
        return n;
    }
    /// Updates and draws every emitter; returns the particles drawn.
    std::uint32_t frame(render::Graphics& g)
    {
        std::uint32_t total = 0;
        for (const auto& e : emitters)
        {
            // A fixed step of 1/60 s, whatever time has really passed, keeps the work per frame
            // the same.
            e->Update(1.0f / 60.0f);
            std::uint32_t drawn = 0;
            auto r = render::DrawParticles(g, *e);
            // drawnOut is set before Draw, which reports the particle count through it. Draw's
            // result is ignored.
            r.mParam.drawnOut = &drawn;
            (void)r.Draw();
            total += drawn;
        }
        return total;
    }
    ~Scene()
    {
        // Emitters are destroyed before the system they were created from is released.
        emitters.clear();
        render::ParticleSystem::instance().Release();
    }
};

void BM_ParticlesUpdateRecord(benchmark::State& state)
{
    render::RenderNull r;
    render::RenderInitParam p;
    p.clientWidth = kWidth;
    p.clientHeight = kHeight;
    if (r.InitRender(nullptr, p) != CV_OK)
    {
        state.SkipWithError("null renderer set-up failed");
        return;
    }
    // Declared after the renderer, so the scene and its textures are destroyed first.
    Scene scene;
    if (!scene.make(&r))
    {
        state.SkipWithError("particle set-up failed");
        return;
    }
    // Keeps only the last frame's count for the counter.
    std::uint32_t drawn = 0;
    for (auto _ : state)
    {
        if (!r.BeginFrame() || r.RecordBeginScene() != CV_OK)
        {
            state.SkipWithError("frame failed");
            // break rather than return, so the counter is still set.
            break;
        }
        {
            render::Graphics g(r);
            drawn = scene.frame(g);
        }
        (void)r.RecordEndScene();
        (void)r.RecordPresent();
        // The buffer is rewound instead of played back, so only update and recording are timed,
        // and each frame records from the start.
        r.commandBuffer().Rewind();
    }
    state.counters["particles"] = drawn;
}

void BM_ParticlesDrawGL(benchmark::State& state)
{
    // The window outlives the inner block, so the renderer and scene are destroyed before the
    // window is.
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
        if (r.InitRender(window, p) != CV_OK)
        {
            state.SkipWithError("renderer set-up failed");
            return;
        }
        Scene scene;
        if (!scene.make(&r))
        {
            state.SkipWithError("particle set-up failed");
            return;
        }
        std::uint32_t drawn = 0;
        std::size_t frames = 0;
        for (auto _ : state)
        {
            if (!r.BeginFrame() || r.RecordBeginScene() != CV_OK)
            {
                state.SkipWithError("frame failed");
                break;
            }
            {
                render::Graphics g(r);
                (void)g.Clear(render::ClearTarget, Color4(0.3f, 0.35f, 0.3f, 1));
                drawn = scene.frame(g);
            }
            (void)r.RecordEndScene();
            (void)r.RecordPresent();
            (void)r.Playback();
            // Finish waits for the device, so the timing includes GPU work.
            r.Finish();
            ++frames;
        }
        state.counters["particles"] = drawn;
        // kIsRate divides by elapsed time, which gives frames per second.
        state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
        // Quads of kSize x kSize (random rotation keeps the covered area the same).
        state.counters["Mpix/s"] = benchmark::Counter(double(frames) * drawn * kSize * kSize / 1e6,
                                                      benchmark::Counter::kIsRate);
    }
    render::destroyGlWindowSdl(window);
}

/// The renderer's fill-rate reference under the same conditions: 2000 alpha-blended 64 x 64 image
/// quads per frame (the workload of the renderer's frame benchmark) with the same texture.
void BM_SpritesDrawGL(benchmark::State& state)
{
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
        Scene scene;
        // The renderer must be initialised before make, because make creates textures through it.
        if (r.InitRender(window, p) != CV_OK || !scene.make(&r))
        {
            state.SkipWithError("renderer set-up failed");
            return;
        }
        // Reuses the particle library's first texture as the sprite picture.
        const render::TextureImage image = render::textureImageOf(*render::ParticleSystem::instance().texture(0));
        constexpr int kSprites = 2000;
        std::size_t frames = 0;
        for (auto _ : state)
        {
            if (!r.BeginFrame() || r.RecordBeginScene() != CV_OK)
            {
                state.SkipWithError("frame failed");
                break;
            }
            {
                render::Graphics g(r);
                (void)g.Clear(render::ClearTarget, Color4(0.3f, 0.35f, 0.3f, 1));
                for (int i = 0; i < kSprites; ++i)
                    g.DrawImage(image, render::DestRect{{static_cast<float>((i * 37) % (kWidth - 64)),
                                                         static_cast<float>((i * 53) % (kHeight - 64)), 64.0f, 64.0f}});
            }
            (void)r.RecordEndScene();
            (void)r.RecordPresent();
            (void)r.Playback();
            r.Finish();
            ++frames;
        }
        state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
        // 2000 x 64 x 64 = 8.192 Mpix per frame.
        state.counters["Mpix/s"] = benchmark::Counter(double(frames) * kSprites * 64.0 * 64.0 / 1e6,
                                                      benchmark::Counter::kIsRate);
    }
    render::destroyGlWindowSdl(window);
}

} // namespace

BENCHMARK(BM_ParticlesUpdateRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesDrawGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_SpritesDrawGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_MAIN();
