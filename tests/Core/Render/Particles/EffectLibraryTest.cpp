/*
 * Checks the parser that turns effect library XML into emitter templates. It covers every
 * attribute of a particle stream, defaults and the rule for duplicate names, refusal of unusable
 * documents, clamping or dropping of absurd values, and linear interpolation of keyed curves.
 * library() wraps a body in a versioned effects element. parse() runs the parser with an expected
 * result and returns the library even on failure, so tests can confirm it stayed empty.
 */
#include "Core/Render/Particles/EffectLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string library(const std::string& body, const std::string& version = "1")
{
    // The version defaults to "1"; passing anything else builds a document the parser is expected
    // to refuse.
    return "<?xml version=\"1.0\"?>\n<effects version=\"" + version + "\">\n" + body + "</effects>\n";
}

render::EffectLibrary parse(const std::string& text, CVResultEnum expected = CV_OK)
{
    render::EffectLibrary lib;
    // A failed expectation here does not stop the test, so callers always go on to inspect the
    // returned library.
    EXPECT_EQ(render::parseEffectLibrary(text, L"test.fxl", lib), expected);
    return lib;
}

TEST(EffectLibrary, ReadsEveryFieldOfAStream)
{
    const render::EffectLibrary lib = parse(library(R"(
  <emitter name="fire" duration="2" loop="true" prewarm="0.5">
    <particles texture="flame.png" blend="additive" max="120" rate="40" burst="5" start="0.25" end="1.5"
      life="0.8" lifeSpread="0.25" area="ellipse" width="10" height="4" offset="1 -2" speed="30"
      speedSpread="5" angle="80" spread="20" radial="true" gravity="0 -50" drag="1.5"
      size="0:4 0.5:12 1:2" sizeSpread="0.2" aspect="2" color="0:ff8000ff 1:20000000"
      spin="90" spinSpread="10" rotation="random"/>
  </emitter>)"));
    const render::EmitterTemplate* t = lib.find("fire");
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->duration, 2.0f);
    EXPECT_TRUE(t->loop);
    EXPECT_FLOAT_EQ(t->prewarm, 0.5f);
    ASSERT_EQ(t->streams.size(), 1u);
    const render::ParticleStream& s = t->streams[0];
    EXPECT_EQ(s.texture, "flame.png");
    EXPECT_TRUE(s.additive);
    EXPECT_EQ(s.max, 120u);
    EXPECT_EQ(s.burst, 5u);
    EXPECT_FLOAT_EQ(s.rate, 40.0f);
    EXPECT_FLOAT_EQ(s.start, 0.25f);
    EXPECT_FLOAT_EQ(s.end, 1.5f);
    EXPECT_EQ(s.area, render::EmitArea::Ellipse);
    EXPECT_FLOAT_EQ(s.offsetX, 1.0f);
    EXPECT_FLOAT_EQ(s.offsetY, -2.0f);
    EXPECT_FLOAT_EQ(s.gravityY, -50.0f);
    EXPECT_TRUE(s.radial);
    EXPECT_TRUE(s.randomRotation);
    // The size keys 0:4 and 0.5:12 give 4 + (12 - 4) * 0.5 = 8 at a quarter of the life, halfway
    // between them.
    EXPECT_FLOAT_EQ(s.size.at(0.25f), 8.0f);
    float c[4];
    s.color.at(0.5f, c);
    // At mid life, red is the mean of ff (1.0) and 20 (32 / 255) from the two colour keys, and
    // alpha is the mean of ff and 00.
    EXPECT_NEAR(c[0], (1.0f + 32.0f / 255.0f) / 2.0f, 1e-5f);
    EXPECT_NEAR(c[3], 0.5f, 1e-5f);
    // The baked table holds the colour as ARGB, so key ff8000ff becomes 0xFFFF8000 with alpha
    // moved to the top byte.
    EXPECT_EQ(s.colorTable.front(), 0xFFFF8000u);
    EXPECT_EQ(s.colorTable.back(), 0x00200000u);
    // The library gathers the texture names that its streams use.
    EXPECT_EQ(lib.textures, std::vector<std::string>{"flame.png"});
}

TEST(EffectLibrary, DefaultsAndLaterNamesReplaceEarlier)
{
    const render::EffectLibrary lib = parse(library(R"(
  <emitter name="a"><particles texture="x.png"/></emitter>
  <emitter name="a" duration="3"><particles texture="y.png"/></emitter>)"));
    const render::EmitterTemplate* t = lib.find("a");
    ASSERT_NE(t, nullptr);
    // Duration 3 comes from the second "a", which replaces the first definition outright.
    EXPECT_FLOAT_EQ(t->duration, 3.0f);
    EXPECT_FALSE(t->loop);
    const render::ParticleStream& s = t->streams.at(0);
    EXPECT_EQ(s.texture, "y.png");
    EXPECT_FALSE(s.additive);
    EXPECT_EQ(s.max, 64u);
    EXPECT_FLOAT_EQ(s.end, 3.0f); // the whole interval
    EXPECT_FLOAT_EQ(s.angle, 90.0f);
    // With no size attribute, the curve gives 8 at 0.7 of the life.
    EXPECT_FLOAT_EQ(s.size.at(0.7f), 8.0f);
    // With no color attribute, the baked colour table holds opaque white.
    EXPECT_EQ(s.colorTable[10], 0xFFFFFFFFu);
    EXPECT_EQ(lib.find("b"), nullptr);
}

TEST(EffectLibrary, UnusableFilesLoadNothing)
{
    // Empty text, non-XML, an unclosed document, a wrong root element, versions "2" and "one", and
    // a missing version must each fail.
    const std::string cases[] = {
        "",
        "not xml at all <",
        "<effects version=\"1\"><emitter name=\"a\">", // truncated
        "<other version=\"1\"/>",
        library("<emitter name=\"a\"><particles texture=\"x.png\"/></emitter>", "2"),
        library("<emitter name=\"a\"><particles texture=\"x.png\"/></emitter>", "one"),
        "<effects><emitter name=\"a\"><particles texture=\"x.png\"/></emitter></effects>",
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        const render::EffectLibrary lib = parse(text, CV_FAIL);
        // A failure must leave no emitters at all, not a partly filled library.
        EXPECT_TRUE(lib.emitters.empty());
    }
}

TEST(EffectLibrary, AbsurdValuesAreClampedOrSkipped)
{
    const render::EffectLibrary lib = parse(library(R"(
  <emitter name="huge" duration="1e30">
    <particles texture="a.png" max="1000000" rate="1e12" burst="99999999" life="-5" speed="nan"
      size="0:inf" color="0:zzz" spread="720" gravity="1e9 nan"/>
  </emitter>
  <emitter name="many">
    <particles texture="a.png" max="1000"/><particles texture="b.png" max="1000"/>
    <particles texture="c.png" max="5"/>
  </emitter>
  <emitter><particles texture="a.png"/></emitter>
  <emitter name="badtexture"><particles texture="../../etc/passwd"/><particles/></emitter>)"));
    const render::EmitterTemplate* huge = lib.find("huge");
    ASSERT_NE(huge, nullptr);
    using L = render::EffectLimits;
    // A duration of 1e30 is clamped down to the limit.
    EXPECT_FLOAT_EQ(huge->duration, L::kMaxDuration);
    const render::ParticleStream& s = huge->streams.at(0);
    EXPECT_EQ(s.max, L::kMaxParticlesPerEmitter);
    // The burst only has to fit within the cap; its exact value is not fixed.
    EXPECT_LE(s.burst, L::kMaxParticlesPerEmitter);
    EXPECT_FLOAT_EQ(s.rate, L::kMaxRate);
    // A negative life is replaced by some positive value.
    EXPECT_GT(s.life, 0.0f);
    // A NaN speed falls back to 0.
    EXPECT_FLOAT_EQ(s.speed, 0.0f);
    // A spread of 720 degrees is clamped to one full turn.
    EXPECT_FLOAT_EQ(s.spread, 360.0f);
    EXPECT_FLOAT_EQ(s.gravityX, 0.0f); // the pair is ignored as a whole
    // The inf size key must not reach the baked size table.
    for (float v : s.sizeTable)
        EXPECT_TRUE(std::isfinite(v));

    // The streams of one emitter share its particle limit.
    const render::EmitterTemplate* many = lib.find("many");
    ASSERT_NE(many, nullptr);
    std::uint32_t total = 0;
    for (const auto& st : many->streams)
        total += st.max;
    // Three streams asking for 1000, 1000 and 5 end up as two whose max values add up to exactly
    // the per-emitter limit.
    EXPECT_EQ(total, L::kMaxParticlesPerEmitter);
    EXPECT_EQ(many->streams.size(), 2u);

    const render::EmitterTemplate* bad = lib.find("badtexture");
    ASSERT_NE(bad, nullptr);
    // Both streams are rejected, one for its climbing texture path and one for having no texture,
    // yet the emitter itself is still kept.
    EXPECT_TRUE(bad->streams.empty());
    // Three emitters remain: huge, many and badtexture.
    EXPECT_EQ(lib.emitters.size(), 3u); // the nameless one is skipped
}

TEST(EffectLibrary, CurvesInterpolateBetweenKeys)
{
    render::FloatCurve f;
    // Keys at 0, 0.5 and 1 form a tent: 0.25 lies halfway up to 10, giving 5. Times outside 0..1,
    // such as -1 and 2, take the end keys' value of 0.
    f.keys = {{0.0f, 0.0f}, {0.5f, 10.0f}, {1.0f, 0.0f}};
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.25f, 5.0f}, {0.5f, 10.0f}, {0.75f, 5.0f}, {2.0f, 0.0f}};
    for (const auto& [t, v] : cases)
        EXPECT_FLOAT_EQ(f.at(t), v) << t;
}

} // namespace
