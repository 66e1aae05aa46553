/*
 * Exercises the effect classes against a small particle library loaded in SetUp and released in
 * TearDown. TDParticle wraps the emitters of one named template. TDBeamParticle lays segments of
 * an emitter from a start point towards a unit, growing over time, and distances() reads where
 * each segment starts. TDPlacedParticle and TDEffectList handle placed, attached and listed
 * effects. The list's update drops effects that have no emitters or have ended, and it lets go of
 * units that die or are removed. The tests trace exact segment distances, random-counter steps and
 * list sizes for given targets and time steps.
 */
#include "td/Effects/TDBeamParticle.h"
#include "td/Effects/TDEffectList.h"
#include "td/Effects/TDParticle.h"
#include "td/Effects/TDPlacedParticle.h"

#include "Core/App/Random.h"
#include "Core/Render/Particles/ParticleEmitter.h"
#include "Core/Render/Particles/ParticleSystem.h"
#include "td/Battle/TDUnit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using render::ParticleEmitter;

// "t_line" is a 30-tall box of particles shifted 15 up, so each beam segment covers 30 units.
// "boom" is a single 0.3 s burst and "halo" a looping stream.
const char* kLibrary = R"(<effects version="1">
  <emitter name="t_line" duration="1" loop="true">
    <particles texture="glow.png" rate="20" life="0.3" area="box" width="3" height="30" offset="0 15"/>
  </emitter>
  <emitter name="boom" duration="0.3">
    <particles texture="glow.png" burst="5" life="0.2"/>
  </emitter>
  <emitter name="halo" duration="0.5" loop="true">
    <particles texture="glow.png" rate="30" life="0.3"/>
  </emitter>
</effects>)";

class EffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(render::ParticleSystem::instance().LoadLibraryText(kLibrary, L"test", nullptr), CV_OK);
    }
    void TearDown() override { render::ParticleSystem::instance().Release(); }

    // Lists the start distance of each segment along the beam, one per emitter.
    static std::vector<float> distances(const TDBeamParticle& b)
    {
        std::vector<float> d;
        for (std::size_t i = 0; i < b.emitters.size(); ++i)
            d.push_back(b.segmentDistance(i));
        return d;
    }

    TDUnit unit;
};

TEST_F(EffectsTest, PlainEffectsLoopUntilFinished)
{
    // An empty name or a name the library lacks gives no emitters: not playing, and already ended.
    TDParticle none("");
    EXPECT_TRUE(none.emitters.empty());
    EXPECT_FALSE(none.allPlaying());
    EXPECT_TRUE(none.ended());
    EXPECT_TRUE(TDParticle("unknown").emitters.empty());

    TDParticle fx("boom"); // a one-interval template, looped by the effect
    ASSERT_EQ(fx.emitters.size(), 1u);
    // Twenty 0.1 s updates run 2 s, well past boom's 0.3 s, yet the effect keeps playing because
    // it loops the template itself.
    for (int i = 0; i < 20; ++i)
        fx.update(0.1f);
    EXPECT_TRUE(fx.allPlaying());
    fx.finishEmitters();
    EXPECT_FALSE(fx.allPlaying());
    EXPECT_TRUE(fx.ended());
}

TEST_F(EffectsTest, BeamSegmentsFollowTheDistance)
{
    struct Case
    {
        float tx, ty;
        std::vector<float> distances; // with growth 1
        float degrees;
    };
    // With segments 30 long and the last one ending on the target: 75 gives 0, 30, 45; 60 gives 0,
    // 30; a target 10 away on -x gives -20.
    const Case cases[] = {
        {0.0f, 75.0f, {0.0f, 30.0f, 45.0f}, 0.0f},
        {60.0f, 0.0f, {0.0f, 30.0f}, 90.0f},
        {-10.0f, 0.0f, {-20.0f}, 270.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tx);
        unit.x = c.tx;
        unit.y = c.ty;
        TDBeamParticle beam(0.0f, 0.0f, &unit, "t_line");
        EXPECT_FLOAT_EQ(beam.growth(), 0.0f);
        beam.update(0.05f);
        // Growth rises 10 per second: 0.05 s gives 0.5, which scales every segment distance by
        // half.
        EXPECT_FLOAT_EQ(beam.growth(), 0.5f);
        std::vector<float> half = c.distances;
        for (float& d : half)
            d *= 0.5f;
        EXPECT_EQ(distances(beam), half);
        beam.update(0.05f);
        // Growth stops at 1; the extra 0.5 s does not push it further.
        beam.update(0.5f);
        EXPECT_FLOAT_EQ(beam.growth(), 1.0f);
        EXPECT_EQ(distances(beam), c.distances);
        EXPECT_NEAR(beam.directionDegrees(), c.degrees, 1e-3f);
        EXPECT_TRUE(beam.allPlaying());
    }
}

TEST_F(EffectsTest, BeamShrinksOneSegmentPerUpdateAndGrowsAtOnce)
{
    unit.x = 0.0f;
    unit.y = 95.0f;
    TDBeamParticle beam(0.0f, 0.0f, &unit, "t_line");
    beam.update(0.2f);
    // A 95-unit beam needs 4 segments: 0, 30, 60 and 65.
    EXPECT_EQ(beam.emitters.size(), 4u);
    unit.y = 40.0f;
    beam.update(0.1f);
    // The target moves to 40, which needs only two segments, but one update drops just one of the
    // four. The last of the remaining three is placed at 40 - 30 = 10.
    EXPECT_EQ(distances(beam), (std::vector<float>{0.0f, 30.0f, 10.0f}));
    beam.update(0.1f);
    EXPECT_EQ(distances(beam), (std::vector<float>{0.0f, 10.0f}));

    unit.y = 60.0f;
    beam.update(0.1f);
    unit.y = 95.0f;
    beam.update(0.1f);
    // Going back to 95 adds every missing segment in one update.
    EXPECT_EQ(distances(beam), (std::vector<float>{0.0f, 30.0f, 60.0f, 65.0f}));
}

TEST_F(EffectsTest, BeamDrawsOneRandomValuePerSegmentEvenWithoutTheEffect)
{
    unit.x = 0.0f;
    unit.y = 75.0f;
    math::setRandomCounter(100);
    TDBeamParticle withEffect(0.0f, 0.0f, &unit, "t_line");
    // The 75-unit beam has three segments and takes three random values, moving the counter from
    // 100 to 103.
    EXPECT_EQ(math::randomCounter(), 103u);
    TDBeamParticle withoutEffect(0.0f, 0.0f, &unit, "no_such_effect");
    // Without the effect the beam still takes one value per segment, so the random sequence after
    // it stays the same.
    EXPECT_EQ(math::randomCounter(), 106u);
    EXPECT_TRUE(withoutEffect.emitters.empty());
    EXPECT_FALSE(withoutEffect.allPlaying());

    unit.x = 0.0f;
    unit.y = 0.0f; // on the start point: no segments
    TDBeamParticle empty(0.0f, 0.0f, &unit, "t_line");
    EXPECT_TRUE(empty.emitters.empty());
}

TEST_F(EffectsTest, ListDestroysEndedEffectsOnTheNextFrame)
{
    TDEffectList list;
    unit.x = 0.0f;
    unit.y = 75.0f;
    auto* beam = static_cast<TDBeamParticle*>(list.add(std::make_unique<TDBeamParticle>(0.0f, 0.0f, &unit, "t_line")));
    list.add(std::make_unique<TDParticle>("halo"));
    // Four entries after these lines: beam, halo, unknown and the played boom. A failed play adds
    // nothing.
    list.add(std::make_unique<TDParticle>("unknown")); // no emitter: removed at once
    EXPECT_EQ(list.play("unknown", 1.0f, 2.0f), nullptr);
    ASSERT_NE(list.play("boom", 1.0f, 2.0f), nullptr);
    EXPECT_EQ(list.size(), 4u);
    // The first update removes the emitterless "unknown" entry.
    list.update(0.05f);
    EXPECT_EQ(list.size(), 3u);
    beam->finishEmitters();
    list.update(0.05f);
    EXPECT_EQ(list.size(), 2u); // the beam went with its particles
    for (int i = 0; i < 20; ++i)
        list.update(0.05f);
    EXPECT_EQ(list.size(), 1u); // the one-shot played out; the looping halo stays
    list.clear();
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(EffectsTest, FollowersMoveWithTheirUnitAndEndWithIt)
{
    TDEffectList list;
    unit.x = 10.0f;
    unit.y = 20.0f;
    // Attached with an offset of (0, -15), so the unit's position (110, 20) below puts the emitter
    // at (110, 5).
    TDPlacedParticle* fx = list.attach("halo", unit, 0.0f, -15.0f);
    ASSERT_NE(fx, nullptr);
    unit.x = 110.0f;
    list.update(0.1f);
    const math::Point2 p = fx->emitters[0]->GetPosition();
    EXPECT_FLOAT_EQ(p.x, 110.0f);
    EXPECT_FLOAT_EQ(p.y, 5.0f);

    unit.state = TDUnit::Dying;
    // A dying unit is dropped as owner at once, and its emitters are set to finish instead of
    // being cut off.
    list.update(0.1f);
    EXPECT_EQ(fx->owner(), nullptr);
    EXPECT_EQ(fx->emitters[0]->GetState(), ParticleEmitter::Finishing);
    for (int i = 0; i < 20 && list.size() > 0; ++i)
        list.update(0.1f);
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(EffectsTest, RemovedUnitsAreLetGo)
{
    TDEffectList list;
    unit.x = 0.0f;
    unit.y = 60.0f;
    auto* beam = static_cast<TDBeamParticle*>(list.add(std::make_unique<TDBeamParticle>(0.0f, 0.0f, &unit, "t_line")));
    TDPlacedParticle* follower = list.attach("halo", unit);
    ASSERT_NE(follower, nullptr);
    list.unitRemoved(&unit);
    EXPECT_EQ(beam->target(), nullptr);
    EXPECT_EQ(follower->owner(), nullptr);
    // The beam has no target left and is removed in this update; the follower stays while its
    // particles fade.
    list.update(0.1f); // the beam goes at once, the follower fades
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(EffectsTest, PlaybackRateScalesTime)
{
    TDPlacedParticle slow("boom", 0.0f, 0.0f);
    slow.setRate(0.5f);
    slow.update(0.1f);
    // At rate 0.5 a 0.1 s update advances the emitter's interval by 0.05 s.
    EXPECT_NEAR(slow.emitters[0]->intervalTime(), 0.05f, 1e-5f);
}

} // namespace
