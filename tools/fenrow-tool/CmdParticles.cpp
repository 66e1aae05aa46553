// fenrow-tool particles: lists the emitters of the effect library, or draws one emitter's frames
// side by side through the engine's renderer (GL back end, headless when there is no display) as a
// contact sheet for reviewing effects without starting the game.

#include "Commands.h"
#include "ToolCommon.h"
#include "ToolGraphics.h"

#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Particles/DrawParticlesParam.h"
#include "Core/Render/Particles/ParticleSystem.h"
#include "Core/Render/RenderTarget.h"
#include "td/Manifest/TDDataManifest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tool {
namespace {

// Each frame gets a kCell-pixel square cell, with kColumns cells per row. At the kMaxFrames cap of
// 48 frames the sheet is 6 x 8 cells, or 1536 x 2048 pixels.
constexpr int kCell = 256;
constexpr int kColumns = 6;
constexpr int kMaxFrames = 48;
constexpr float kMaxZoom = 3.0f; // small effects are enlarged up to this to fill a cell

/// The effect folder and library name of the manifest path ("td/fx/" and "fx2.fxl").
void libraryPath(std::wstring& folder, std::wstring& name)
{
    // The path is split at the last slash, and the folder keeps its trailing slash. With no slash,
    // find_last_of gives npos, so npos + 1 wraps to 0: the folder is empty and the name is the
    // whole path.
    const std::string path = td::manifest::kParticleLibrary;
    const std::size_t slash = path.find_last_of('/');
    folder = widen(path.substr(0, slash + 1));
    name = widen(path.substr(slash + 1));
}

// Sets the folder on the ParticleSystem singleton and loads the library into it. The loaded state
// stays in the singleton for later CreateEmitter and findTemplate calls. listEmitters passes a
// null factory because it needs only names and templates.
bool loadLibrary(render::TextureFactory* render)
{
    std::wstring folder;
    std::wstring name;
    libraryPath(folder, name);
    auto& ps = render::ParticleSystem::instance();
    ps.SetEffectFolder(folder);
    return ps.LoadLibrary(name, render) == CV_OK;
}

// Prints one line per emitter: the name padded to 16 characters, the duration in seconds to two
// decimals, "loop" or "once", and the number of streams.
int listEmitters()
{
    if (!loadLibrary(nullptr))
        return fail("the effect library cannot be read (%s)", td::manifest::kParticleLibrary);
    auto& ps = render::ParticleSystem::instance();
    for (const std::string& name : ps.emitterNames())
    {
        const render::EmitterTemplate* t = ps.findTemplate(name);
        std::printf("%-16s %6.2f s  %s  %zu streams\n", name.c_str(), t->duration, t->loop ? "loop" : "once",
                    t->streams.size());
    }
    return 0;
}

/// The scale that fits every particle of the frames into a cell (the sheet prints it).
float fitScale(const std::string& name, int frames, float dt, float move)
{
    // A separate emitter runs the same frames as the drawing, so the emitter that will be drawn
    // starts from a fresh state.
    auto e = render::ParticleSystem::instance().CreateEmitter(name);
    e->SetState(render::ParticleEmitter::Playing);
    // Corner distances are measured from the emitter's current x, and from y = 0, at each frame.
    // The extent starts at 1, so an empty or tiny effect gives no division by zero and ends at the
    // kMaxZoom cap.
    float extent = 1.0f;
    std::vector<render::ParticleList> lists;
    std::vector<render::ParticleQuad> quads;
    for (int f = 0; f < frames; ++f)
    {
        // These are the same positions the drawing loop uses: frame f is at move * dt * (f + 1).
        const float x = move * dt * static_cast<float>(f + 1);
        e->SetPosition({x, 0.0f});
        e->Update(dt);
        quads.clear();
        e->buildLists(lists, quads);
        for (const auto& q : quads)
            for (const auto& c : q.corner)
                extent = std::max({extent, std::fabs(c.x - x), std::fabs(c.y)});
    }
    // The usable half cell is 128 - 6 = 122 pixels. An extent of 200 gives a scale of 0.61, while
    // an extent of 20 gives 6.1, which is capped to 3.
    return std::min(kMaxZoom, (kCell * 0.5f - 6.0f) / extent);
}

} // namespace

int cmdParticles(const Args& argsIn)
{
    Args args = argsIn;
    // The defaults are 8 frames, 0.1 s steps and no movement. All options are taken out before
    // rejectUnknownOptions sees what remains.
    const bool list = takeFlag(args, "--list");
    std::string framesText = "8";
    std::string dtText = "0.1";
    std::string moveText = "0";
    bool missing = false;
    takeOption(args, "--frames", framesText, &missing);
    if (missing)
        return fail("--frames needs a value");
    takeOption(args, "--dt", dtText, &missing);
    if (missing)
        return fail("--dt needs a value");
    takeOption(args, "--move", moveText, &missing);
    if (missing)
        return fail("--move needs a value");
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    // Listing happens before any GL session is started, so --list needs no renderer. It also
    // accepts no positional arguments.
    if (list)
        return args.empty() ? listEmitters() : fail("usage: particles [--data_path D] --list");
    if (args.size() != 2)
        return fail("usage: particles [--data_path D] <emitter> <out.png> [--frames N] [--dt s] [--move v]");
    char* end = nullptr;
    // The end check rejects trailing text such as "8x". An empty value parses as 0 and fails the
    // range test.
    const long frames = std::strtol(framesText.c_str(), &end, 10);
    if (*end != '\0' || frames < 1 || frames > kMaxFrames)
        return fail("--frames takes a count from 1 to %d, not '%s'", kMaxFrames, framesText.c_str());
    const float dt = std::strtof(dtText.c_str(), &end);
    // !(dt > 0.0f) also rejects NaN, because every comparison with NaN is false.
    if (*end != '\0' || !(dt > 0.0f) || dt > 10.0f)
        return fail("--dt takes seconds above 0 and up to 10, not '%s'", dtText.c_str());
    const float move = std::strtof(moveText.c_str(), &end);
    if (*end != '\0' || !std::isfinite(move) || std::fabs(move) > 10000.0f)
        return fail("--move takes units per second, not '%s'", moveText.c_str());

    // The session must be running before the library is loaded with s.render(), so that particle
    // textures are created on this renderer.
    GlSession s;
    if (s.start() != CV_OK)
        return 1;
    if (!loadLibrary(&s.render()))
        return fail("the effect library cannot be read (%s)", td::manifest::kParticleLibrary);
    auto& ps = render::ParticleSystem::instance();
    const std::string& name = args[0];
    auto emitter = ps.CreateEmitter(name);
    if (!emitter)
    {
        // The library is released on every failure path after it was loaded, so its textures go
        // while the renderer still exists.
        ps.Release();
        return fail("no emitter named '%s' (try --list)", name.c_str());
    }
    const int n = static_cast<int>(frames);
    // Columns are capped at 6 and rows are rounded up. For 8 frames that gives 6 columns and 2
    // rows, a 1536 x 512 target.
    const float scale = fitScale(name, n, dt, move);
    const int columns = std::min(n, kColumns);
    const int rows = (n + kColumns - 1) / kColumns;

    std::unique_ptr<render::RenderTarget> target;
    if (s.render().CreateRenderTarget(columns * kCell, rows * kCell, target) != CV_OK)
    {
        ps.Release();
        return fail("cannot make a %d x %d target", columns * kCell, rows * kCell);
    }
    // Drawing is recorded between RecordBeginScene and RecordEndScene and reaches the target only
    // on Playback. ReadPixels must therefore come after Playback.
    bool ok = s.render().BeginFrame() && s.render().RecordBeginScene() == CV_OK;
    emitter->SetState(render::ParticleEmitter::Playing);
    if (ok)
    {
        render::Graphics g(*target);
        // A neutral mid-tone so both light (additive) and dark (smoke) particles read.
        ok = g.Clear(render::ClearTarget, Color4(0.36f, 0.40f, 0.34f, 1.0f)) == CV_OK;
        // The loop stops at the first failed clear or draw because ok is part of its condition.
        for (int f = 0; f < n && ok; ++f)
        {
            // A moving emitter (trails) travels along +x; each cell keeps it in the middle.
            const float x = move * dt * static_cast<float>(f + 1);
            emitter->SetPosition({x, 0.0f});
            emitter->Update(dt);
            // Cell borders, a shade darker.
            g.SetColor(0.30f, 0.33f, 0.28f, 1.0f);
            // Frame f goes to column f % 6 and row f / 6. Frame 7 has its cell's corner at (256,
            // 256).
            const float cx = static_cast<float>((f % kColumns) * kCell);
            const float cy = static_cast<float>((f / kColumns) * kCell);
            g.FillRect({cx, cy, static_cast<float>(kCell), 1.0f});
            g.FillRect({cx, cy, 1.0f, static_cast<float>(kCell)});
            g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
            // Together these steps put the emitter's position (x, 0) at the cell centre, with the
            // particles scaled by scale.
            Transform2D t;
            t.Translate(-x, 0.0f);
            t.Scale(scale, scale);
            t.Translate(cx + kCell * 0.5f, cy + kCell * 0.5f);
            // The draw writes its particle count into drawn. The count is printed with the
            // simulated time (f + 1) * dt, and with "stopped" once the emitter has stopped.
            std::uint32_t drawn = 0;
            auto req = render::DrawParticles(g, *emitter);
            req.mParam.drawnOut = &drawn;
            ok = req.Transform(t).Draw() == CV_OK;
            std::printf("frame %d  t=%.2f s  %u particles  %s\n", f, static_cast<double>((f + 1) * dt), drawn,
                        emitter->GetState() == render::ParticleEmitter::Stopped ? "stopped" : "");
        }
    }
    // Playback and readback run only if every earlier step succeeded.
    ok = ok && s.render().RecordEndScene() == CV_OK && s.render().RecordPresent() == CV_OK &&
         s.render().Playback() == CV_OK;
    std::vector<std::uint32_t> pixels;
    int w = 0;
    int h = 0;
    if (!ok || s.render().ReadPixels(target.get(), pixels, w, h) != CV_OK)
        ok = false;
    // Textures and the target hold device objects: release them while the renderer exists.
    emitter.reset();
    target.reset();
    ps.Release();
    // The failure is reported only after the release above, so failed runs free the device objects
    // too.
    if (!ok)
        return fail("drawing '%s' failed", name.c_str());
    if (!writePng(std::filesystem::absolute(args[1]), pixels, w, h))
        return fail("cannot write '%s'", args[1].c_str());
    std::printf("scale %.2f, %d x %d\n", static_cast<double>(scale), w, h);
    return 0;
}

} // namespace tool
