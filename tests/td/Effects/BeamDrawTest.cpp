/*
 * Draws a beam through the null renderer and reads the drawn quads back, to check where each
 * segment lands on screen. The fixture points the data path at the test data and the effect folder
 * at its fonts, so the one-particle "seg" emitter can use a font page as its texture. drawnCentres
 * renders one frame and then walks the renderer's command log. It tracks the last vertex buffer
 * bound and turns every four vertices of each indexed draw into a quad centre. The test builds a
 * beam from (100, 100) to each target, grows it fully, and compares the centres against segment
 * starts shifted 15 units along the beam.
 */
#include "td/Effects/TDBeamParticle.h"

#include "Core/File/FileManager.h"
#include "Core/Render/Buffer.h"
#include "Core/Render/Particles/ParticleSystem.h"
#include "Core/Render/RenderNullFixture.h"
#include "Support/TestPaths.h"
#include "td/Battle/TDUnit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A segment whose single particle sits 15 units along its local +y axis, textured with the test
// font's page: the drawn quads show where the beam put each segment.
const char* kLibrary = R"(<effects version="1">
  <emitter name="seg" duration="10" loop="true">
    <particles texture="handmade_0.png" burst="1" max="1" life="100" offset="0 15" size="2"/>
  </emitter>
</effects>)";

class BeamDrawTest : public rendertest::RenderNullTest
{
protected:
    // The data path must be set before the library loads, so that the texture name in kLibrary
    // resolves under fonts/.
    void SetUp() override
    {
        RenderNullTest::SetUp();
        ASSERT_EQ(file::FileManager::instance().setDataPath((testsupport::testDataDir() / "gamedata").wstring()),
                  CV_OK);
        auto& ps = render::ParticleSystem::instance();
        ps.SetEffectFolder(L"fonts/");
        ASSERT_EQ(ps.LoadLibraryText(kLibrary, L"test", &r), CV_OK);
    }
    // Releases the loaded library so that the next test's SetUp loads it again from scratch.
    void TearDown() override { render::ParticleSystem::instance().Release(); }

    /// Centres of every quad drawn in one frame, in draw order.
    std::vector<math::Point2> drawnCentres(TDBeamParticle& beam)
    {
        frame([&] {
            render::Graphics g(r);
            beam.draw(g);
        });
        std::vector<math::Point2> out;
        // Holds the buffer from the most recent OpSetVertexBuffer, so each draw reads the vertices
        // that were bound when it was issued.
        const render::VertexBufferImpl* vb = nullptr;
        for (const render::NullCommand& c : r.log())
        {
            if (c.op == render::OpSetVertexBuffer)
                vb = static_cast<const render::VertexBufferImpl*>(c.object);
            if (c.op != render::OpDrawIndexed)
                continue;
            // If the log has no bind before a draw, the buffer was already bound from earlier
            // state, so the renderer's emitted state supplies it.
            const render::VertexBufferImpl* buffer = vb != nullptr ? vb : r.emittedState().vertexBuffer;
            // c.u[4] is used as the first vertex of the draw and c.u[5] as its vertex count. Each
            // quad takes four vertices, and its centre is the midpoint of vertices 0 and 2. The
            // renderer's pixel alignment offset is added back to both coordinates.
            const auto* v = reinterpret_cast<const render::SVertex2D*>(buffer->data()) + c.u[4];
            for (std::uint32_t q = 0; q + 3 < c.u[5]; q += 4)
                out.push_back({(v[q].x + v[q + 2].x) / 2.0f + r.PixelAlignmentOffset(),
                               (v[q].y + v[q + 2].y) / 2.0f + r.PixelAlignmentOffset()});
        }
        return out;
    }

    TDUnit unit;
};

TEST_F(BeamDrawTest, SegmentsLieAlongTheBeamTowardsTheTarget)
{
    struct Case
    {
        float tx, ty;
        std::vector<math::Point2> centres; // start (100, 100), growth 1
    };
    const Case cases[] = {
        {100.0f, 175.0f, {{100.0f, 115.0f}, {100.0f, 145.0f}, {100.0f, 160.0f}}}, // along +y: 0, 30, 45
        {160.0f, 100.0f, {{115.0f, 100.0f}, {145.0f, 100.0f}}},                   // along +x: 0, 30
        {40.0f, 100.0f, {{85.0f, 100.0f}, {55.0f, 100.0f}}},                      // along -x
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tx);
        unit.x = c.tx;
        unit.y = c.ty;
        TDBeamParticle beam(100.0f, 100.0f, &unit, "seg");
        // A 0.2 s update takes growth to its full value of 1; in EffectsTest 0.05 s already
        // reaches 0.5.
        beam.update(0.2f);
        const std::vector<math::Point2> got = drawnCentres(beam);
        // A 75-unit beam expects segment starts 0, 30 and 45, so three centres at 15 past each:
        // 115, 145 and 160.
        ASSERT_EQ(got.size(), c.centres.size());
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_NEAR(got[i].x, c.centres[i].x, 0.01f) << i;
            EXPECT_NEAR(got[i].y, c.centres[i].y, 0.01f) << i;
        }
    }
}

} // namespace
