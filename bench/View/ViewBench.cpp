// A busy battle drawn through the whole path: the level picture, about 100 units with shadows and
// health bars, 15 towers firing (a tower on every spot of a large level, and spots added between
// them up to 15), their shots, the particle effects of shots and hits, the in-level panel over it,
// recorded, replayed on the GL back end into a 1366 x 768 window and presented; every frame waits
// for the device. Beside the wall time per frame it reports the processor time per frame of the
// whole process (the renderer's own threads included: on a shared machine that is the figure that
// holds) and of the main thread alone (the battle, the recording, the replay and the driver's work
// on the calling thread), the fragments the device wrote per frame (blended and opaque) and the
// fill-rate bound: those fragments divided by the fill rate measured the same way. Run it from the
// game folder under an X server: bench/View/run-view-bench.sh <build dir>

#include "Core/App/Random.h"
#include "Core/File/FileManager.h"
#include "Core/Render/GL/GlWindowSdl.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Particles/ParticleSystem.h"
#include "Core/Render/PixelImageData.h"
#include "Core/Render/Transform3D.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Battle/TDWaves.h"
#include "td/Data/GameConstants.h"
#include "td/Data/TDResources.h"
#include "td/Hud/HUDBattlePanel.h"
#include "td/Shell/ShellResources.h"
#include "td/View/TDBattleView.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr size_t kUnits = 100;
constexpr size_t kTowers = 15;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 10;

/// Processor seconds of the whole process (every thread) so far.
double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// Processor seconds of the calling thread so far.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// The calling thread's use so far: its processor time in the kernel and the page faults it took.
struct ThreadUse
{
    double systemSeconds = 0.0;
    double pageFaults = 0.0;
};

ThreadUse threadUse()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return {double(u.ru_stime.tv_sec) + double(u.ru_stime.tv_usec) * 1e-6, double(u.ru_minflt + u.ru_majflt)};
}

/// Fill rates (fragments per processor second) BM_FillRate measured, for the busy battle's bound.
struct FillRates
{
    double opaque = 0.0;
    double blended = 0.0;
};
FillRates gFillRates;

/// The GL window and renderer of one benchmark.
struct Session
{
    void* window = nullptr;
    std::unique_ptr<render::RenderGL> render;

    bool start()
    {
        if (render::createGlWindowSdl(kWidth, kHeight, true, window) != CV_OK)
            return false;
        render = std::make_unique<render::RenderGL>();
        render::RenderInitParam p;
        p.clientWidth = kWidth;
        p.clientHeight = kHeight;
        return render->InitRender(window, p) == CV_OK;
    }
    ~Session()
    {
        render.reset();
        if (window)
            render::destroyGlWindowSdl(window);
    }
};

/// Keeps about kUnits units walking: new ones join at the spawn points as others leave.
void topUpUnits(TDMap& map, int frame)
{
    if (map.units.size() >= kUnits || frame % 3 != 0 || map.waveManager.waves.empty())
        return;
    std::vector<const TDPoint*> spawns;
    for (const TDPoint& p : map.points)
        if (p.isSpawn())
            spawns.push_back(&p);
    TDWaveProto& wave = *map.waveManager.waves[static_cast<size_t>(frame) % map.waveManager.waves.size()];
    if (spawns.empty() || wave.entries.empty())
        return;
    const WaveEntry& model = *wave.entries[static_cast<size_t>(frame / 3) % wave.entries.size()];
    WaveEntry* e = wave.addBattleEntry(model.typeId, model.upgrade, -130.0f + static_cast<float>(frame % 14) * 10.0f);
    (void)map.spawnUnit(e, spawns[static_cast<size_t>(frame / 3) % spawns.size()]);
}

/// Spots added halfway between neighbouring ones (near the same roads) until there are kTowers.
void addSpots(TDMap& map)
{
    for (size_t i = 0; map.spots.size() < kTowers && i + 1 < map.spots.size(); ++i)
    {
        BuildSpot extra = map.spots[i];
        extra.x = (map.spots[i].x + map.spots[i + 1].x) / 2.0f;
        extra.y = (map.spots[i].y + map.spots[i + 1].y) / 2.0f;
        bool clear = true;
        for (const BuildSpot& s : map.spots)
            clear = clear && std::hypot(s.x - extra.x, s.y - extra.y) > 70.0f;
        if (clear)
            map.spots.push_back(extra);
    }
}

/// A tower on every spot, the four families in turn, built as a click would.
void placeTowers(TDMap& map)
{
    static const int kRows[] = {10000, 20000, 30000, 40000};
    map.purse.money += 1000000;
    addSpots(map);
    for (size_t i = 0; i < map.spots.size(); ++i)
    {
        map.spots[i].open = true;
        (void)map.buildTower(kRows[i % 4], static_cast<int>(i));
    }
}

// One frame of the busy battle in three steps, kept out of line so that an instruction profile
// can tell them apart. Only the timed frames go through busyFrame: profile those with
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*busyFrame*'
//       bench_view --benchmark_filter=BM_BusyBattle/profile

/// The battle's frame time: the map, the view's clips and the panel.
[[gnu::noinline]] void stepBattle(TDMap& map, TDBattleView& view, HUDBattlePanel& panel)
{
    map.update(kDt);
    map.screenState = ScreenState::Battle; // the crowd never ends the level
    view.update(kDt);
    panel.update(kDt);
}

/// Records the frame: the scene, the overlays, the panel and the effects, shifted to the window.
[[gnu::noinline]] bool recordBattle(render::RenderGL& render, TDMap& map, TDBattleView& view, HUDBattlePanel& panel,
                                    Transform3D& shift)
{
    if (!render.BeginFrame() || render.RecordBeginScene() != CV_OK)
        return false;
    {
        render::Graphics g(render);
        (void)g.Clear(render::ClearTarget, Color4(0, 0, 0, 1));
        g.SetTransform(&shift);
        view.pixelsDrawn = 0.0;
        view.pixelsBlended = 0.0;
        view.pixelsByKind = {};
        view.drawScene(g, map);
        view.drawMapOverlays(g, map);
        panel.draw(g);
        map.effects.draw(g);
        g.SetTransform(nullptr);
    }
    (void)render.RecordEndScene();
    (void)render.RecordPresent();
    return true;
}

/// Replays what was recorded on the device and waits for it.
[[gnu::noinline]] void replayFrame(render::RenderGL& render)
{
    (void)render.Playback();
    render.Finish();
}

/// One whole frame, as the timed loop runs it.
[[gnu::noinline]] bool busyFrame(render::RenderGL& render, TDMap& map, TDBattleView& view, HUDBattlePanel& panel,
                                 Transform3D& shift, int frame)
{
    topUpUnits(map, frame);
    stepBattle(map, view, panel);
    if (!recordBattle(render, map, view, panel, shift))
        return false;
    replayFrame(render);
    return true;
}

void BM_BusyBattle(benchmark::State& state)
{
    const bool cut = state.range(0) != 0;
    Session s;
    if (file::FileManager::instance().setDataPath(L".") != CV_OK || !s.start())
    {
        state.SkipWithError("no data folder (run from the game folder) or no GL window");
        return;
    }
    double pixels = 0.0;
    double blended = 0.0;
    std::array<double, 9> byKind{};
    double fragments[2] = {0.0, 0.0}; // opaque, blended, per frame
    double shotsTimed = 0.0;
    double effectsSum = 0.0;
    double drawCalls = 0.0;
    double process = 0.0;
    double mainThread = 0.0;
    double mainSystem = 0.0;
    double mainFaults = 0.0;
    double firstFrame = 0.0;
    {
        render::ParticleSystem& particles = render::ParticleSystem::instance();
        particles.SetEffectFolder(td::kEffectFolder);
        if (particles.LoadLibrary(td::kEffectLibrary, s.render.get()) != CV_OK)
        {
            state.SkipWithError("no particle effect library");
            return;
        }
        TDResources& resources = TDResources::instance();
        resources.setRender(s.render.get());
        resources.loadStartupFolders();
        ShellResources::setRenderer(s.render.get());
        ShellResources::loadFonts();
        TDMap map;
        attachBattleArt(map, resources);
        map.createHeadless();
        map.episode = 0;
        map.level = 6; // the largest map of the first episode: 13 spots, two spawn points
        math::setRandomCounter(0);
        map.startLevel();
        map.lives = map.maxLives = 1e9f;
        placeTowers(map);

        TDBattleView view;
        view.visibleArea = {-171.0f, 0.0f, float(kWidth), float(kHeight)};
        view.attach(s.render.get(), resources);
        view.opaqueLayers = cut;
        s.render->setPointSamplingAllowed(cut);
        view.loadLevel(map);
        HUDBattlePanel panel(map);
        panel.rebuildSpellButtons();

        int frame = 0;
        map.screenState = ScreenState::Battle;
        for (; frame < 600; ++frame) // ten seconds: the crowd spreads along the roads
        {
            topUpUnits(map, frame);
            map.update(kDt);
            map.screenState = ScreenState::Battle;
        }
        Transform3D shift;
        shift.Translate(171.0f, 0.0f, 0.0f);
        // Drawn frames before the timing: the first ones compile the driver's shader variants and
        // fill the view's caches, which a running game has long done. The first frame's cost is
        // reported on its own.
        const double firstStart = threadSeconds();
        for (int i = 0; i < kWarmUpFrames; ++i)
        {
            topUpUnits(map, frame++);
            stepBattle(map, view, panel);
            if (!recordBattle(*s.render, map, view, panel, shift))
            {
                state.SkipWithError("frame failed");
                return;
            }
            replayFrame(*s.render);
            if (i == 0)
                firstFrame = threadSeconds() - firstStart;
        }
        const int shotsBefore = map.stats.shots;
        s.render->setFragmentCounting(true);
        (void)s.render->takeDrawCalls();
        const double processStart = processSeconds();
        const double mainStart = threadSeconds();
        const ThreadUse useStart = threadUse();
        for (auto _ : state)
        {
            if (!busyFrame(*s.render, map, view, panel, shift, frame++))
            {
                state.SkipWithError("frame failed");
                break;
            }
            pixels = view.pixelsDrawn;
            blended = view.pixelsBlended;
            byKind = view.pixelsByKind;
            double opaque = 0.0;
            double blend = 0.0;
            s.render->takeFragmentCounts(opaque, blend);
            fragments[0] += opaque;
            fragments[1] += blend;
            effectsSum += double(map.effects.size());
            drawCalls += double(s.render->takeDrawCalls());
        }
        mainThread = threadSeconds() - mainStart;
        const ThreadUse useEnd = threadUse();
        mainSystem = useEnd.systemSeconds - useStart.systemSeconds;
        mainFaults = useEnd.pageFaults - useStart.pageFaults;
        process = processSeconds() - processStart;
        s.render->setFragmentCounting(false);
        shotsTimed = double(map.stats.shots - shotsBefore);
        const double n = std::max(1.0, double(state.iterations()));
        state.counters["units"] = double(map.units.size());
        state.counters["towers"] = double(map.towers.size());
        state.counters["shots_per_s"] = shotsTimed / (n * double(kDt)); // battle seconds
        state.counters["effects"] = effectsSum / n;
        state.counters["draws"] = drawCalls / n;
        state.counters["cpu_ms"] = 1000.0 * process / n;
        state.counters["main_cpu_ms"] = 1000.0 * mainThread / n;
        state.counters["main_sys_ms"] = 1000.0 * mainSystem / n;
        state.counters["main_faults"] = mainFaults / n;
        state.counters["first_frame_ms"] = 1000.0 * firstFrame;
        state.counters["Mfrag_opaque"] = fragments[0] / n / 1e6;
        state.counters["Mfrag_blend"] = fragments[1] / n / 1e6;
        if (gFillRates.opaque > 0.0 && gFillRates.blended > 0.0)
            state.counters["bound_cpu_ms"] =
                1000.0 * (fragments[0] / n / gFillRates.opaque + fragments[1] / n / gFillRates.blended);
        state.counters["Mpix_scene"] = pixels / 1e6;
        state.counters["Mpix_blend"] = blended / 1e6;
        // Where the scene's pixels go: the level picture, sorted layers and spot icons, units, their
        // shadows, towers.
        state.counters["Mpix_level"] = (byKind[size_t(TDViewEntryKind::Static)] + byKind[size_t(TDViewEntryKind::Above)]) / 1e6;
        state.counters["Mpix_sorted"] = byKind[size_t(TDViewEntryKind::Sorted)] / 1e6;
        state.counters["Mpix_units"] = byKind[size_t(TDViewEntryKind::Unit)] / 1e6;
        state.counters["Mpix_shadow"] = byKind[size_t(TDViewEntryKind::Shadow)] / 1e6;
        state.counters["Mpix_towers"] = byKind[size_t(TDViewEntryKind::Tower)] / 1e6;
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        ShellResources::releaseFonts();
        resources.clear();
        particles.Release();
    }
    state.SetLabel(cut ? "opaque background, cut layers, nearest texels where exact" : "everything blended and filtered");
}

/// Full-window quads of one white texture, blended or opaque: this renderer's fill rate.
void BM_FillRate(benchmark::State& state)
{
    const bool blended = state.range(0) != 0;
    constexpr int kQuads = 8;
    Session s;
    if (!s.start())
    {
        state.SkipWithError("no GL window");
        return;
    }
    {
        std::unique_ptr<render::Texture> texture;
        std::vector<std::uint32_t> white(64 * 64, 0xffffffffu);
        render::PixelImageData pixels(64, 64, white);
        if (s.render->CreateTexture(texture) != CV_OK || texture->CreateFromImage(pixels) != CV_OK)
        {
            state.SkipWithError("no texture");
            return;
        }
        render::TextureImage image;
        image.texture = texture.get();
        image.width = image.height = 64.0f;
        const double processStart = processSeconds();
        for (auto _ : state)
        {
            if (!s.render->BeginFrame() || s.render->RecordBeginScene() != CV_OK)
                break;
            {
                render::Graphics g(*s.render);
                g.SetBlendMode(blended ? BlendAlpha : BlendOpaque);
                for (int i = 0; i < kQuads; ++i)
                {
                    g.SetColor(1, 1, 1, blended ? 0.5f : 1.0f);
                    g.DrawImage(image, render::DestRect{{0, 0, float(kWidth), float(kHeight)}});
                }
            }
            (void)s.render->RecordEndScene();
            (void)s.render->RecordPresent();
            (void)s.render->Playback();
            s.render->Finish();
        }
        const double process = processSeconds() - processStart;
        const double perFrame = double(kQuads) * kWidth * kHeight;
        state.counters["Mpix_per_s"] =
            benchmark::Counter(perFrame * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
        // Per processor second of the whole process: what the busy battle's bound divides by.
        const double perCpuSecond = perFrame * double(state.iterations()) / std::max(process, 1e-9);
        state.counters["Mpix_per_cpu_s"] = perCpuSecond / 1e6;
        state.counters["cpu_ms"] = 1000.0 * process / std::max(1.0, double(state.iterations()));
        (blended ? gFillRates.blended : gFillRates.opaque) = perCpuSecond;
        texture.reset();
    }
    state.SetLabel(blended ? "blended" : "opaque");
}
BENCHMARK(BM_FillRate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
// After the fill rate, which its bound divides by.
BENCHMARK(BM_BusyBattle)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
// A fixed number of frames, for instruction profiles (a profiler slows the frames too much for a
// timed run).
BENCHMARK(BM_BusyBattle)->Name("BM_BusyBattle/profile")->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
