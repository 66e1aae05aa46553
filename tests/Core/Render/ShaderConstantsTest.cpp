// Shader variables and the constants record: what is sent, when, and in which order.

#include "Core/Render/RenderNullFixture.h"

#include <cstring>

using namespace render;
using rendertest::countOf;
using rendertest::RenderNullTest;

namespace {

/// Payload sizes of the fixed-size records; opcode 7 and 14 are read by hand.
std::size_t payloadSize(std::uint32_t op)
{
    switch (op)
    {
    case OpClear:
        return 28;
    case OpSetRenderTarget:
    case OpSetShader:
    case OpSetVertexFormat:
    case OpSetVertexBuffer:
    case OpSetIndexBuffer:
    case OpSetBlendMode:
        return 4;
    case OpSetClipEnable:
    case OpSetPointSampling:
        return 1;
    case OpSetClipRect:
        return 16;
    case OpDraw:
        return 12;
    case OpDrawIndexed:
        return 24;
    default:
        return 0;
    }
}

struct ConstantsRecord
{
    std::uint8_t count = 0;
    std::vector<std::uint8_t> indices;
};

/// Walks the recorded (not yet replayed) stream of a textured-shader frame and returns its
/// constants records; every variable of those shaders writes a 4-byte handle.
std::vector<ConstantsRecord> constantsRecords(const CommandBuffer& c)
{
    std::vector<ConstantsRecord> out;
    const std::uint8_t* p = c.data();
    const std::uint8_t* end = p + c.size();
    while (p + 4 <= end)
    {
        std::uint32_t op = 0;
        std::memcpy(&op, p, 4);
        p += 4;
        if (op == OpShaderConstants)
        {
            ConstantsRecord r;
            p += 4; // shader handle
            r.count = *p++;
            for (int i = 0; i < r.count; ++i)
            {
                r.indices.push_back(*p++);
                p += 4;
            }
            out.push_back(r);
        }
        else if (op == OpSetDepthState)
            p += (*p != 0) ? 2 : 1;
        else
            p += payloadSize(op);
    }
    return out;
}

} // namespace

TEST_F(RenderNullTest, ConstantsRecordCarriesEveryChangedVariableInIndexOrder)
{
    ASSERT_TRUE(r.BeginFrame());
    ASSERT_EQ(r.RecordBeginScene(), CV_OK);
    {
        Graphics g(r);
        g.DrawImage(image(texA));
        g.SetBlendMode(BlendAdditive);
        g.DrawImage(image(texA)); // same texture and target: no new record
        g.DrawImage(image(texB)); // new texture: both variables again (changed flags stay set)
    }
    ASSERT_EQ(r.RecordEndScene(), CV_OK);
    ASSERT_EQ(r.RecordPresent(), CV_OK);
    const auto records = constantsRecords(r.commandBuffer());
    ASSERT_EQ(records.size(), 2u);
    for (const auto& rec : records)
    {
        EXPECT_EQ(rec.count, 2);
        EXPECT_EQ(rec.indices, (std::vector<std::uint8_t>{0, 1}));
    }
    ASSERT_EQ(r.Playback(), CV_OK);
    // Replay applies "Proj" then "TextureSampler", with the back buffer's projection.
    const auto applied = commands(OpShaderConstants);
    ASSERT_EQ(applied.size(), 4u);
    EXPECT_EQ(applied[0]->name, "Proj");
    EXPECT_EQ(applied[0]->object, &r.projection());
    EXPECT_EQ(applied[1]->name, "TextureSampler");
    EXPECT_EQ(applied[1]->object, texA.get());
    EXPECT_EQ(applied[3]->object, texB.get());
}

TEST_F(RenderNullTest, RebindingAShaderSendsAllItsVariablesAgain)
{
    const auto ops = frame([&] {
        Graphics g(r);
        g.DrawImage(image(texA));
        g.SetShaderMode(ShaderModeTexturedTint);
        g.DrawImage(image(texA));
        g.SetShaderMode(ShaderModeTexturedMult);
        g.DrawImage(image(texA));
    });
    EXPECT_EQ(countOf(ops, OpSetShader), 3);
    // The third draw: opcode 6 for the first shader, then both of its variables.
    const auto lastShader = std::find(ops.rbegin(), ops.rend(), OpSetShader);
    const std::vector<std::uint32_t> tail(lastShader.base(), ops.end());
    EXPECT_EQ(countOf(tail, OpShaderConstants), 2);
    EXPECT_EQ(commands(OpSetShader)[2]->object, r.texturedMultShader()->impl());
    EXPECT_EQ(commands(OpSetShader)[1]->object, r.texturedTintShader()->impl());
}

TEST_F(RenderNullTest, TargetContextsBindTheTargetsProjection)
{
    std::unique_ptr<RenderTarget> target;
    ASSERT_EQ(r.CreateRenderTarget(100, 50, target), CV_OK);
    frame([&] {
        Graphics into(*target);
        into.DrawImage(image(texA));
    });
    const auto applied = commands(OpShaderConstants);
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied[0]->object, &target->projection());
    // The target's projection maps its own size onto clip space.
    const math::Point4 corner = target->projection().transform(100, 50, 0);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, -1.0f);
}
