/*
 * Runs a particle emitter through the null renderer and checks what a draw request sends. It
 * covers one indexed draw per textured particle list, an additive blend for the additive stream
 * with the caller's blend restored afterwards, particle colours scaled by the context colour,
 * nothing for a stopped emitter, and the bounding boxes reported before and after a request
 * transform. The fixture loads the inline library with the font folder as effect folder, so
 * handmade_0.png resolves to a real texture. It then creates the "two" emitter at (100, 50), and
 * each test calls play() first unless it needs the emitter stopped.
 */
#include "Core/Render/Particles/DrawParticlesParam.h"
#include "Core/Render/Particles/ParticleSystem.h"

#include "Core/File/FileManager.h"
#include "Core/Render/RenderNullFixture.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

using render::ParticleEmitter;

// Particles textured with the test font's page, drawn on the null renderer.
const char* kLibrary = R"(<effects version="1">
  <emitter name="two" duration="1" loop="true">
    <particles texture="handmade_0.png" burst="3" life="5" size="10" color="ffffffff"/>
    <particles texture="handmade_0.png" blend="additive" burst="2" life="5" size="4" color="ff000080"/>
    <particles texture="missing.png" burst="4" life="5"/>
  </emitter>
</effects>)";

class DrawParticlesTest : public rendertest::RenderNullTest
{
protected:
    void SetUp() override
    {
        // Must run first, because the renderer r handed to LoadLibraryText below has to be
        // initialised by the base fixture.
        RenderNullTest::SetUp();
        // The effect folder set next is taken inside this data path, so handmade_0.png is read
        // from gamedata/fonts/.
        ASSERT_EQ(file::FileManager::instance().setDataPath((testsupport::testDataDir() / "gamedata").wstring()),
                  CV_OK);
        system.SetEffectFolder(L"fonts/");
        ASSERT_EQ(system.LoadLibraryText(kLibrary, L"test", &r), CV_OK);
        // A name missing from the library yields null, which the assertion below stops on.
        emitter = system.CreateEmitter("two");
        ASSERT_TRUE(emitter);
        emitter->SetPosition({100.0f, 50.0f});
    }
    void TearDown() override { system.Release(); } // textures go before the renderer

    void play()
    {
        // One short update after switching to Playing fires both bursts, so each burst stream
        // holds its particles when a frame is recorded.
        emitter->SetState(ParticleEmitter::Playing);
        emitter->Update(0.01f);
    }

    render::ParticleSystem system;
    std::unique_ptr<ParticleEmitter> emitter;
};

TEST_F(DrawParticlesTest, OneDrawPerListIntenseOnesAdditiveBlendRestored)
{
    play();
    std::uint32_t drawn = 0;
    BlendMode after = BlendOpaque;
    const auto ops = frame([&] {
        render::Graphics g(r);
        g.SetBlendMode(BlendAlpha);
        // Only the 3 + 2 particles of the two streams with a loadable texture are counted, and
        // Draw() reports them through drawnOut.
        auto req = render::DrawParticles(g, *emitter);
        req.mParam.drawnOut = &drawn;
        EXPECT_EQ(req.Draw(), CV_OK);
        after = g.blendMode();
    });
    EXPECT_EQ(drawn, 5u); // the stream without a texture is skipped
    EXPECT_EQ(rendertest::countOf(ops, render::OpDrawIndexed), 2);
    bool sawAdditive = false;
    // Any SetBlendMode command carrying BlendAdditive shows that the additive list switched modes
    // at some point in the replay.
    for (const render::NullCommand* c : commands(render::OpSetBlendMode))
        sawAdditive = sawAdditive || c->u[0] == BlendAdditive;
    EXPECT_TRUE(sawAdditive);
    // The request must hand back the alpha blend the caller set, so later draws on g are
    // unaffected.
    EXPECT_EQ(after, BlendAlpha);
}

TEST_F(DrawParticlesTest, ContextColourScalesParticleColours)
{
    play();
    frame([&] {
        render::Graphics g(r);
        // Only alpha is halved, so the additive stream's 0x80 alpha becomes 0x40 while red stays
        // 0xFF.
        g.SetColor(1.0f, 1.0f, 1.0f, 0.5f);
        render::DrawParticles(g, *emitter);
    });
    const std::vector<render::SVertex2D> v = lastQuadVertices(); // the additive list: ff000080 (RRGGBBAA)
    // Two particles of four corners each make up the last list.
    ASSERT_EQ(v.size(), 8u);
    for (const render::SVertex2D& x : v)
        EXPECT_EQ(x.diffuse, 0x40FF0000u); // red at alpha 0x80, halved
}

TEST_F(DrawParticlesTest, StoppedEmittersDrawNothing)
{
    // Starts at 99 to show the count really gets written. Draw() is never called here, yet the
    // test expects 0, so the request reports its count when it leaves scope at the end of the
    // lambda.
    std::uint32_t drawn = 99;
    const auto ops = frame([&] {
        render::Graphics g(r);
        auto req = render::DrawParticles(g, *emitter);
        req.mParam.drawnOut = &drawn;
    });
    EXPECT_EQ(drawn, 0u);
    // No play() here, so the emitter is still in the Stopped state that CreateEmitter leaves it
    // in.
    EXPECT_EQ(rendertest::countOf(ops, render::OpDrawIndexed), 0);
}

TEST_F(DrawParticlesTest, BoxesBeforeAndAfterTheRequestTransform)
{
    play();
    float before[6];
    float after[6];
    frame([&] {
        render::Graphics g(r);
        Transform2D t;
        t.Translate(10.0f, 20.0f);
        auto req = render::DrawParticles(g, *emitter);
        req.mParam.boxBeforeOut = before;
        req.mParam.boxAfterOut = after;
        // The transform is given to the request rather than the context, so only the after box
        // should move.
        req.Transform(t);
    });
    // Sizes 10 and 4 around (100, 50): the larger quads span 95..105 by 45..55.
    EXPECT_NEAR(before[0], 95.0f, 1e-3f);
    // Index 0 of the six floats is checked as the left edge and index 4 as the lower edge of the
    // size-10 quads.
    EXPECT_NEAR(before[4], 55.0f, 1e-3f);
    EXPECT_NEAR(after[0], 105.0f, 1e-3f);
    // The translation by (10, 20) moves both edges: 95 + 10 = 105 and 55 + 20 = 75.
    EXPECT_NEAR(after[4], 75.0f, 1e-3f);
}

} // namespace
