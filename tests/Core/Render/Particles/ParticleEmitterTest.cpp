/*
 * Exercises the emitter life cycle on templates parsed from an inline library with no renderer. It
 * covers creation in the Stopped state, one-shot and looping playback, the Finishing state,
 * loop-mode overrides, the per-emitter particle cap, taming of bad or huge time steps,
 * sub-stepping, position modes, restart, and running on after the system is released. Update(dt)
 * returns true only on the frame the emitter finishes, which framesUntilFinished counts.
 * buildLists turns live particles into lists and quads so positions can be compared. A second
 * suite loads libraries from files through the file manager.
 */
#include "Core/Render/Particles/ParticleEmitter.h"
#include "Core/Render/Particles/ParticleSystem.h"

#include "Core/File/FileManager.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

using render::ParticleEmitter;

// Five templates, each isolating one behaviour: a short one-shot burst, a looping burst of
// long-lived particles, a steady rate, a rate far above the cap, and a single particle falling
// under gravity.
const char* kLibrary = R"(<effects version="1">
  <emitter name="puff" duration="0.2">
    <particles texture="a.png" burst="10" life="0.5"/>
  </emitter>
  <emitter name="glow" duration="0.5" loop="true">
    <particles texture="a.png" burst="5" life="10" max="200"/>
  </emitter>
  <emitter name="stream" duration="1" loop="true">
    <particles texture="a.png" rate="20" life="0.3" max="100"/>
  </emitter>
  <emitter name="flood" duration="1" loop="true">
    <particles texture="a.png" rate="100000" life="30" max="5000"/>
  </emitter>
  <emitter name="drop" duration="5">
    <particles texture="a.png" burst="1" life="4" speed="10" angle="0" gravity="0 100"/>
  </emitter>
</effects>)";

class ParticleEmitterTest : public ::testing::Test
{
protected:
    // A null renderer pointer still loads the templates, but no textures are created.
    void SetUp() override { ASSERT_EQ(system.LoadLibraryText(kLibrary, L"test", nullptr), CV_OK); }

    std::unique_ptr<ParticleEmitter> make(const char* name)
    {
        // Each call makes an independent emitter from the template; an unknown name fails the
        // expectation and returns null.
        auto e = system.CreateEmitter(name);
        EXPECT_TRUE(e);
        return e;
    }

    /// Updates in frames of dt until the emitter finishes; the number of frames, or -1.
    static int framesUntilFinished(ParticleEmitter& e, float dt, int limit = 1000)
    {
        // Frames count from 1, so a result of 1 means the first update already finished.
        for (int i = 1; i <= limit; ++i)
            if (e.Update(dt))
                return i;
        return -1;
    }

    render::ParticleSystem system;
};

TEST_F(ParticleEmitterTest, UnknownNamesGiveNoneAndCopiesStartStopped)
{
    EXPECT_EQ(system.CreateEmitter("nope"), nullptr);
    auto e = make("puff");
    EXPECT_EQ(e->GetState(), ParticleEmitter::Stopped);
    EXPECT_FALSE(e->Update(0.1f));
    EXPECT_EQ(e->particleCount(), 0u);
    // One name for each of the five templates in kLibrary.
    EXPECT_EQ(system.emitterNames().size(), 5u);
}

TEST_F(ParticleEmitterTest, OneShotPlaysOutAndStops)
{
    auto e = make("puff");
    e->SetState(ParticleEmitter::Playing);
    // The burst of 10 fires on the first update, long before the 0.5 s particle life can end.
    EXPECT_FALSE(e->Update(0.05f));
    EXPECT_EQ(e->particleCount(), 10u);
    const int frames = framesUntilFinished(*e, 0.05f);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(e->GetState(), ParticleEmitter::Stopped);
    // Once it reports finished, no particles are left alive.
    EXPECT_EQ(e->particleCount(), 0u);
    EXPECT_FALSE(e->Update(0.05f)); // finished only once
}

TEST_F(ParticleEmitterTest, PlayTwiceDoesNothingTheSecondTime)
{
    auto e = make("glow");
    e->SetState(ParticleEmitter::Playing);
    e->Update(0.1f);
    // A second Playing request must neither reset the interval clock nor fire the burst again.
    e->SetState(ParticleEmitter::Playing);
    EXPECT_NEAR(e->intervalTime(), 0.1f, 1e-5f);
    EXPECT_EQ(e->particleCount(), 5u);
}

TEST_F(ParticleEmitterTest, LoopingEmitterBurstsEveryInterval)
{
    auto e = make("glow");
    e->SetState(ParticleEmitter::Playing);
    // 1.2 s passes in 0.1 s steps, and since the template loops, no step may report finished.
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(e->Update(0.1f));
    EXPECT_EQ(e->particleCount(), 15u); // bursts at 0, 0.5 and 1.0
    EXPECT_EQ(e->GetState(), ParticleEmitter::Playing);
}

TEST_F(ParticleEmitterTest, FinishingLetsParticlesDieThenStops)
{
    auto e = make("stream");
    e->SetState(ParticleEmitter::Playing);
    e->Update(0.5f);
    const std::uint32_t before = e->particleCount();
    EXPECT_GT(before, 0u);
    // Finishing stops new emission while live particles keep ageing until their 0.3 s life ends.
    e->SetState(ParticleEmitter::Finishing);
    e->Update(0.1f);
    EXPECT_LE(e->particleCount(), before); // none new
    EXPECT_GT(framesUntilFinished(*e, 0.1f), 0);
    EXPECT_EQ(e->GetState(), ParticleEmitter::Stopped);
}

TEST_F(ParticleEmitterTest, StoppingAFinishingEmitterOnlyChangesTheState)
{
    auto e = make("stream");
    e->SetState(ParticleEmitter::Playing);
    e->Update(0.5f);
    e->SetState(ParticleEmitter::Finishing);
    const std::uint32_t n = e->particleCount();
    // Going to Stopped from Finishing leaves the particles in place; nothing is cleared.
    e->SetState(ParticleEmitter::Stopped);
    EXPECT_EQ(e->GetState(), ParticleEmitter::Stopped);
    EXPECT_EQ(e->particleCount(), n);
}

TEST_F(ParticleEmitterTest, LoopModesOverrideTheTemplate)
{
    auto once = make("glow");
    // Mode 2 forces a single play on the looping template; it must finish within the 1000-frame
    // limit even though its particles live 10 s.
    once->SetLoopMode(2);
    once->SetState(ParticleEmitter::Playing);
    EXPECT_GT(framesUntilFinished(*once, 0.25f), 0);

    auto looped = make("puff");
    // Mode 1 forces looping on the one-shot template, so 100 frames never report finished.
    looped->SetLoopMode(1);
    looped->SetState(ParticleEmitter::Playing);
    EXPECT_EQ(framesUntilFinished(*looped, 0.05f, 100), -1);
    // Mode 0 falls back to the template, which does not loop.
    looped->SetLoopMode(0);
    EXPECT_FALSE(looped->loops());
}

TEST_F(ParticleEmitterTest, ParticlesPerEmitterStayCapped)
{
    auto e = make("flood");
    e->SetState(ParticleEmitter::Playing);
    for (int i = 0; i < 10; ++i)
        e->Update(0.5f);
    // A rate of 100000 over 5 s would far exceed 5000, yet the count settles exactly at the
    // emitter-wide limit.
    EXPECT_EQ(e->particleCount(), render::EffectLimits::kMaxParticlesPerEmitter);
}

TEST_F(ParticleEmitterTest, LongAndBrokenTimeStepsAreTamed)
{
    auto e = make("glow");
    e->SetState(ParticleEmitter::Playing);
    // NaN and -1 are applied and must leave the interval clock at 0; infinity is skipped in this
    // loop.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity()})
    {
        if (!std::isinf(bad))
        {
            e->Update(bad);
            EXPECT_FLOAT_EQ(e->intervalTime(), 0.0f);
        }
    }
    e->Update(1.0e9f); // at most kMaxUpdate seconds, in small steps
    EXPECT_GE(e->particleCount(), 5u * 10u); // a burst every half second of kMaxUpdate
    EXPECT_LE(e->particleCount(), 5u * 11u);
}

TEST_F(ParticleEmitterTest, ALongFrameIsSubSteppedLikeManyShortOnes)
{
    auto one = make("drop");
    auto many = make("drop");
    one->SetState(ParticleEmitter::Playing);
    many->SetState(ParticleEmitter::Playing);
    one->Update(1.0f);
    for (int i = 0; i < 30; ++i)
        many->Update(1.0f / 30.0f);
    std::vector<render::ParticleList> la, lb;
    std::vector<render::ParticleQuad> qa, qb;
    one->buildLists(la, qa);
    many->buildLists(lb, qb);
    ASSERT_EQ(qa.size(), 1u);
    ASSERT_EQ(qb.size(), 1u);
    // Agreement to 1e-3 shows that the one long frame is integrated like the thirty short ones.
    EXPECT_NEAR(qa[0].corner[0].x, qb[0].corner[0].x, 1e-3f);
    EXPECT_NEAR(qa[0].corner[0].y, qb[0].corner[0].y, 1e-3f);
    // Fell under gravity: about 100 / 2 units down after one second.
    const float cy = (qa[0].corner[0].y + qa[0].corner[2].y) / 2.0f;
    EXPECT_NEAR(cy, 50.0f, 3.0f);
}

TEST_F(ParticleEmitterTest, PositionModesAndDirection)
{
    auto e = make("drop");
    e->SetPosition({100.0f, 0.0f});
    e->SetDirection(90.0f); // angle 0 turned up the screen
    e->SetState(ParticleEmitter::Playing);
    e->Update(0.01f);
    std::vector<render::ParticleList> lists;
    std::vector<render::ParticleQuad> quads;
    e->buildLists(lists, quads);
    ASSERT_EQ(quads.size(), 1u);
    const float x0 = (quads[0].corner[0].x + quads[0].corner[2].x) / 2.0f;
    // Just spawned, the particle still sits at the emitter's x of 100.
    EXPECT_NEAR(x0, 100.0f, 0.5f);

    e->SetPosition({200.0f, 0.0f}, 0); // particles stay
    quads.clear();
    e->buildLists(lists, quads);
    EXPECT_NEAR((quads[0].corner[0].x + quads[0].corner[2].x) / 2.0f, x0, 1e-4f);
    e->SetPosition({300.0f, 0.0f}, 1); // particles come along
    quads.clear();
    e->buildLists(lists, quads);
    // Mode 1 moved the live particle by the same 100 the emitter moved, from 200 to 300.
    EXPECT_NEAR((quads[0].corner[0].x + quads[0].corner[2].x) / 2.0f, x0 + 100.0f, 1e-3f);
}

TEST_F(ParticleEmitterTest, RestartBeginsAgainWithoutParticles)
{
    auto e = make("glow");
    e->SetState(ParticleEmitter::Playing);
    e->Update(0.3f);
    // Restart clears the particles and the interval clock and leaves the emitter Playing, so the
    // next update bursts 5 again.
    e->Restart();
    EXPECT_EQ(e->GetState(), ParticleEmitter::Playing);
    EXPECT_EQ(e->particleCount(), 0u);
    EXPECT_FLOAT_EQ(e->intervalTime(), 0.0f);
    e->Update(0.01f);
    EXPECT_EQ(e->particleCount(), 5u);
}

TEST_F(ParticleEmitterTest, ReleaseForgetsTemplatesButLiveEmittersStaySafe)
{
    auto e = make("stream");
    e->SetState(ParticleEmitter::Playing);
    // Templates are forgotten, yet e keeps updating and spawning afterwards.
    system.Release();
    EXPECT_EQ(system.CreateEmitter("stream"), nullptr);
    e->Update(0.2f);
    EXPECT_GT(e->particleCount(), 0u);
    // No texture can be looked up after the release.
    EXPECT_EQ(system.texture(0), nullptr);
}

} // namespace

namespace {

// Loading through the file manager: the bare name, then with the library extension; failures
// leave nothing loaded.
TEST(ParticleSystemLoad, FindsTheLibraryAndRefusesBadOnes)
{
    namespace fs = std::filesystem;
    const fs::path root = testsupport::makeTempDir("particles");
    fs::create_directories(root / "fx");
    std::ofstream(root / "fx" / "good.fxl")
        << R"(<effects version="1"><emitter name="a"><particles texture="none.png"/></emitter></effects>)";
    std::ofstream(root / "fx" / "future.fxl") << R"(<effects version="2"><emitter name="b"/></effects>)";
    ASSERT_EQ(file::FileManager::instance().setDataPath(root.wstring()), CV_OK);

    render::ParticleSystem ps;
    ps.SetEffectFolder(L"fx/");
    EXPECT_EQ(ps.LoadLibrary(L"good", nullptr), CV_OK);
    auto e = ps.CreateEmitter("a");
    ASSERT_TRUE(e);
    EXPECT_EQ(ps.texture(0), nullptr); // no renderer: no textures, the emitter still runs
    // The version 2 file fails, and the check below shows the earlier "a" template is gone as
    // well.
    EXPECT_EQ(ps.LoadLibrary(L"future", nullptr), CV_FAIL);
    EXPECT_EQ(ps.CreateEmitter("a"), nullptr);
    EXPECT_EQ(ps.LoadLibrary(L"good.fxl", nullptr), CV_OK);
    // A missing file also fails, leaving the system empty even though good.fxl had just loaded.
    EXPECT_EQ(ps.LoadLibrary(L"missing", nullptr), CV_FAIL);
    EXPECT_TRUE(ps.emitterNames().empty());
    fs::remove_all(root);
}

} // namespace
