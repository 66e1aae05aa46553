// The recording layer on the null back end: merging, state elision, clip conversion, targets, the
// frame protocol and replay failures.

#include "Core/Render/RenderNullFixture.h"

using namespace render;
using rendertest::countOf;
using rendertest::RenderNullTest;

TEST_F(RenderNullTest, ContiguousImagesOfOneTextureBecomeOneIndexedDraw)
{
    const auto ops = frame([&] {
        Graphics g(r);
        g.DrawImage(image(texA));
        g.DrawImage(image(texA)).Translate(100, 0);
    });
    // Two images of texA recorded back to back share texture and state, so the recorder merges
    // them into a single indexed draw.
    ASSERT_EQ(countOf(ops, OpDrawIndexed), 1);
    const auto draws = commands(OpDrawIndexed);
    EXPECT_EQ(draws[0]->u[0], PrimTriangleList);
    EXPECT_EQ(draws[0]->u[3], 4u); // primitives
    EXPECT_EQ(draws[0]->u[4], 0u); // minimum vertex
    EXPECT_EQ(draws[0]->u[5], 8u); // union of both vertex ranges
    EXPECT_EQ(draws[0]->u[1], 32u); // stride of the 2D vertex buffer
}

TEST_F(RenderNullTest, StateChangesBetweenDrawsSplitThem)
{
    struct Case
    {
        const char* name;
        std::function<void(Graphics&)> between;
        std::uint32_t op; // the state command expected between the two draws
    };
    // Each case changes one thing between two draws: the blend mode, the clip rect, or, with an
    // empty lambda, the second draw's texture.
    const Case cases[] = {
        {"blend", [](Graphics& g) { g.SetBlendMode(BlendAdditive); }, OpSetBlendMode},
        {"clip", [](Graphics& g) { g.SetClipRect({0, 0, 10, 10}); }, OpSetClipEnable},
        {"texture", [](Graphics&) {}, OpShaderConstants},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The texture case switches the second draw to texB, and the state expected for that
        // switch is a shader-constants command.
        const bool otherTexture = std::string(c.name) == "texture";
        const auto ops = frame([&] {
            Graphics g(r);
            g.DrawImage(image(texA));
            c.between(g);
            g.DrawImage(image(otherTexture ? texB : texA));
        });
        ASSERT_EQ(countOf(ops, OpDrawIndexed), 2);
        const auto first = std::find(ops.begin(), ops.end(), OpDrawIndexed);
        const auto second = std::find(first + 1, ops.end(), OpDrawIndexed);
        // Searching only between the two draws ties the expected state command to the split.
        EXPECT_NE(std::find(first, second, c.op), second);
    }
}

TEST_F(RenderNullTest, TexelExactImagesSampleTheNearestTexel)
{
    struct Case
    {
        const char* name;
        std::function<void(Graphics&)> draw;
        bool exact;
    };
    // Exact cases keep whole-pixel placement and whole-texel sources at scale 1. A half-pixel
    // move, scaling, rotation or a source starting at 0.5 breaks that.
    const Case cases[] = {
        {"whole pixels", [&](Graphics& g) { g.DrawImage(image(texA)).Translate(10, 20); }, true},
        {"centred, flipped", [&](Graphics& g) {
             g.DrawImage(image(texA)).SetAnchor(AnchorCenter, AnchorCenter).SetFlip(true, false).Translate(40, 40);
         }, true},
        {"part of it", [&](Graphics& g) { g.DrawImage(image(texA), SourceRect{{4, 2, 16, 8}}).Translate(3, 5); }, true},
        {"half a pixel", [&](Graphics& g) { g.DrawImage(image(texA)).Translate(10.5f, 20); }, false},
        {"scaled", [&](Graphics& g) { g.DrawImage(image(texA)).Scale(2, 2); }, false},
        {"rotated", [&](Graphics& g) { g.DrawImage(image(texA)).Rotate(90); }, false},
        {"half a texel", [&](Graphics& g) { g.DrawImage(image(texA), SourceRect{{0.5f, 0, 16, 8}}); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        frame([&] {
            Graphics g(r);
            c.draw(g);
            g.FillRect({0, 0, 4, 4}); // anything else filters again
        });
        const auto sampling = commands(OpSetPointSampling);
        // Exact placement sends two point-sampling commands, on before the image and off before
        // the FillRect, so 1 then 0. Otherwise none are sent.
        ASSERT_EQ(sampling.size(), c.exact ? 2u : 0u);
        if (c.exact)
        {
            EXPECT_EQ(sampling[0]->u[0], 1u);
            EXPECT_EQ(sampling[1]->u[0], 0u);
        }
    }
}

TEST_F(RenderNullTest, OnlyListsMergeContiguousCustomDraws)
{
    struct Case
    {
        PrimitiveType type;
        std::uint32_t verticesPerDraw;
        long expectedDraws;
    };
    // Lists merge two adjacent ranges into one draw; line strips, triangle strips and fans stay as
    // two draws.
    const Case cases[] = {
        {PrimTriangleList, 3, 1}, {PrimLineList, 2, 1},      {PrimPointList, 1, 1},
        {PrimLineStrip, 3, 2},    {PrimTriangleStrip, 4, 2}, {PrimTriangleFan, 4, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const auto ops = frame([&] {
            Graphics g(r);
            auto* cache = r.vertexCacheOf<SVertexGeom>();
            SVertexGeom* v = nullptr;
            Allocation a;
            // Both draws take their vertices from one allocation, so the second range starts right
            // after the first.
            ASSERT_EQ(cache->AllocateTyped(2 * c.verticesPerDraw, v, a), CV_OK);
            for (std::uint32_t i = 0; i < 2 * c.verticesPerDraw; ++i)
                v[i] = SVertexGeom{float(i), float(i * i % 7), 0.0f, 0xFFFFFFFFu};
            const VertexFormat& f = VertexFormatAt(SVertexGeom::formatIndex());
            auto* vb = static_cast<VertexBufferImpl*>(a.buffer);
            g.DrawCustom(c.type, v, f, a.first, c.verticesPerDraw, vb, 0, 0, nullptr, r.geomShader());
            g.DrawCustom(c.type, v + c.verticesPerDraw, f, a.first + c.verticesPerDraw, c.verticesPerDraw, vb, 0, 0,
                         nullptr, r.geomShader());
        });
        EXPECT_EQ(countOf(ops, OpDraw), c.expectedDraws);
    }
}

TEST_F(RenderNullTest, ChainedOperationsPlaceTheQuad)
{
    struct Case
    {
        const char* name;
        std::function<void(Graphics&, const TextureImage&)> draw;
        float left, top, right, bottom; // before the half-pixel alignment
    };
    // For the first case on the 64 x 32 texture, translate (10, 20) then scale 2 doubles the
    // offset to (20, 40) and the size to 128 x 64, ending at (148, 104).
    const Case cases[] = {
        {"translate then scale scales the offset", [](Graphics& g, const TextureImage& i) { g.DrawImage(i).Translate(10, 20).Scale(2); },
         20, 40, 148, 104},
        {"scale then translate", [](Graphics& g, const TextureImage& i) { g.DrawImage(i).Scale(2, 2).Translate(10, 20); },
         10, 20, 138, 84},
        {"centre anchor", [](Graphics& g, const TextureImage& i) { g.DrawImage(i).SetAnchor(AnchorCenter, AnchorCenter); },
         -32, -16, 32, 16},
        {"right-bottom anchor", [](Graphics& g, const TextureImage& i) { g.DrawImage(i).SetAnchor(AnchorRightBottom, AnchorRightBottom); },
         -64, -32, 0, 0},
        {"destination rectangle", [](Graphics& g, const TextureImage& i) { g.DrawImage(i, DestRect{{5, 6, 128, 16}}); },
         5, 6, 133, 22},
        {"source rectangle", [](Graphics& g, const TextureImage& i) { g.DrawImage(i, SourceRect{{8, 8, 16, 8}}).Translate(1, 1); },
         1, 1, 17, 9},
        {"rotate 180 degrees", [](Graphics& g, const TextureImage& i) { g.DrawImage(i).RotateDegrees(180); },
         0, 0, -64, -32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        frame([&] {
            Graphics g(r);
            c.draw(g, image(texA));
        });
        const auto v = lastQuadVertices();
        ASSERT_EQ(v.size(), 4u);
        // The corners sit half a pixel up and left of the logical coordinates; v[0] and v[2] are
        // opposite corners, which is why the 180-degree case has right below left.
        EXPECT_NEAR(v[0].x, c.left - 0.5f, 1e-3);
        EXPECT_NEAR(v[0].y, c.top - 0.5f, 1e-3);
        EXPECT_NEAR(v[2].x, c.right - 0.5f, 1e-3);
        EXPECT_NEAR(v[2].y, c.bottom - 0.5f, 1e-3);
        EXPECT_EQ(v[0].z, 0.0f);
    }
}

TEST_F(RenderNullTest, ImageVertexColoursAndTextureCoordinates)
{
    struct Case
    {
        const char* name;
        Color4 color;
        float tint;
        bool flipX;
        std::uint32_t diffuse;
        std::uint32_t specular;
        float uLeft;
    };
    const Case cases[] = {
        {"white, no tint", Color4(), 0.0f, false, 0xFFFFFFFFu, 0x000000FFu, 0.0f},
        {"packed colour, full tint", Color4(1, 0.5f, 0.25f, 1), 1.0f, false, 0xFFFF7F3Fu, 0x0000FF00u, 0.0f},
        {"half tint, mirrored", Color4(0, 0, 0, 0.5f), 0.5f, true, 0x7F000000u, 0x00007F80u, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        frame([&] {
            Graphics g(r);
            g.SetColor(c.color);
            g.SetTint(c.tint);
            g.DrawImage(image(texA)).SetFlip(c.flipX, false);
        });
        const auto v = lastQuadVertices();
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(v[0].diffuse, c.diffuse);
        EXPECT_EQ(v[0].specular, c.specular);
        // Mirroring swaps u between the left and right corners, so the left corner starts at 1.
        EXPECT_EQ(v[0].u, c.uLeft);
        EXPECT_EQ(v[1].u, 1.0f - c.uLeft);
    }
}

TEST_F(RenderNullTest, AtlasRegionRemapsTextureCoordinates)
{
    TextureImage region = image(texA);
    region.hasMapping = true;
    region.uScale = 0.25f;
    region.uOffset = 0.5f;
    region.vScale = 0.5f;
    region.vOffset = 0.25f;
    frame([&] {
        Graphics g(r);
        g.DrawImage(region);
    });
    const auto v = lastQuadVertices();
    ASSERT_EQ(v.size(), 4u);
    // u maps 0 to 0 * 0.25 + 0.5 = 0.5 and 1 to 0.75; v maps 0..1 to 0.25..0.75 the same way.
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
    EXPECT_FLOAT_EQ(v[2].u, 0.75f);
    EXPECT_FLOAT_EQ(v[2].v, 0.75f);
}

TEST_F(RenderNullTest, ClipRectanglesBecomeDeviceRectangles)
{
    struct Case
    {
        ViewportMapping mapping;
        math::Rect logical;
        DeviceRect device;
    };
    // Rects are x, y, width and height. The second case scales x and y by 2 and 0.5 and offsets
    // them by 5 and -3: 10 * 2 + 5 = 25, 20 * 0.5 - 3 = 7, width 30 * 2 = 60, height 40 * 0.5 =
    // 20. Fractions are rounded down, as the first case shows.
    const Case cases[] = {
        {{1, 1, 0, 0}, {10.7f, 20.2f, 100.9f, 50.5f}, {10, 20, 100, 50}},
        {{2, 0.5f, 5, -3}, {10, 20, 30, 40}, {25, 7, 60, 20}},
        {{1.40625f, 1.40625f, 240.5f, 0}, {-171, 0, 1366, 768}, {0, 0, 1920, 1080}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.device.x);
        render::RenderInitParam p;
        p.clientWidth = 1366;
        p.clientHeight = 768;
        p.viewport = c.mapping;
        // Switching the screen mode installs this case's mapping before the frame is recorded.
        ASSERT_EQ(r.SwitchScreenMode(p), CV_OK);
        frame([&] {
            Graphics g(r);
            g.SetClipRect(c.logical);
            g.FillRect({0, 0, 4, 4});
        });
        const auto rects = commands(OpSetClipRect);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0]->rect, c.device);
        const auto enables = commands(OpSetClipEnable);
        ASSERT_FALSE(enables.empty());
        // The last enable must be on, because a clip rect alone does not show that clipping is
        // active.
        EXPECT_EQ(enables.back()->u[0], 1u);
    }
}

TEST_F(RenderNullTest, UnchangedStateIsNotSentAgain)
{
    frame([&] {
        Graphics g(r);
        g.DrawImage(image(texA));
    });
    // The next frame's identical draw needs no state at all: only the draw itself.
    const auto ops = frame([&] {
        Graphics g(r);
        g.DrawImage(image(texA));
    });
    const std::vector<std::uint32_t> expected = {OpBeginScene, OpDrawIndexed, OpEndScene, OpPresent};
    EXPECT_EQ(ops, expected);
}

TEST_F(RenderNullTest, ClearOfAnotherTargetSelectsItFirst)
{
    std::unique_ptr<RenderTarget> target;
    ASSERT_EQ(r.CreateRenderTarget(128, 64, target), CV_OK);
    const auto ops = frame([&] {
        Graphics back(r);
        ASSERT_EQ(back.Clear(ClearTarget, Color4(0, 0, 0, 1)), CV_OK);
        {
            Graphics into(*target);
            ASSERT_EQ(into.Clear(ClearTarget, Color4(0, 0, 0, 0)), CV_OK);
        }
        ASSERT_EQ(back.Clear(ClearTarget, Color4(1, 0, 0, 1)), CV_OK);
    });
    // Clearing the target is bracketed by switching to it and back, and the second back-buffer
    // clear comes only after the reset.
    const std::vector<std::uint32_t> expected = {OpBeginScene,        OpClear, OpSetRenderTarget, OpClear,
                                                 OpResetRenderTarget, OpClear, OpEndScene,        OpPresent};
    EXPECT_EQ(ops, expected);
    // The switch command names the target's texture as its object.
    EXPECT_EQ(commands(OpSetRenderTarget)[0]->object, target->texture());
}

TEST_F(RenderNullTest, TargetChangeResendsClipButNotBlend)
{
    std::unique_ptr<RenderTarget> target;
    ASSERT_EQ(r.CreateRenderTarget(128, 64, target), CV_OK);
    const auto ops = frame([&] {
        Graphics back(r);
        back.SetClipRect({1, 2, 3, 4});
        back.FillRect({0, 0, 8, 8});
        Graphics into(*target);
        into.FillRect({0, 0, 8, 8});
    });
    const auto switchTo = std::find(ops.begin(), ops.end(), OpSetRenderTarget);
    ASSERT_NE(switchTo, ops.end());
    const std::vector<std::uint32_t> after(switchTo, ops.end());
    // After the switch exactly one clip enable and one clip rect are sent again, while the
    // unchanged blend mode is not.
    EXPECT_EQ(countOf(after, OpSetClipEnable), 1);
    EXPECT_EQ(countOf(after, OpSetClipRect), 1);
    EXPECT_EQ(countOf(after, OpSetBlendMode), 0);
    // The target's context has clipping off.
    EXPECT_EQ(commands(OpSetClipEnable).back()->u[0], 0u);
}

TEST_F(RenderNullTest, TargetContextOutsideTheFrameRunsItsOwnScene)
{
    std::unique_ptr<RenderTarget> target;
    ASSERT_EQ(r.CreateRenderTarget(32, 32, target), CV_OK);
    r.clearLog();
    {
        Graphics into(*target);
        ASSERT_EQ(into.Clear(ClearTarget, Color4(0, 0, 0, 0)), CV_OK);
        into.DrawImage(image(texA));
    }
    // Outside a frame, the target context wraps its commands in its own begin and end scene and
    // presents nothing.
    const auto ops = r.opcodes();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front(), OpBeginScene);
    EXPECT_EQ(ops.back(), OpEndScene);
    EXPECT_EQ(countOf(ops, OpDrawIndexed), 1);
    EXPECT_EQ(countOf(ops, OpPresent), 0);
    EXPECT_FALSE(r.inScene());
}

TEST_F(RenderNullTest, DeviceNotReadySkipsTheFrame)
{
    r.setDeviceReady(false);
    r.clearLog();
    // With the device not ready, BeginFrame refuses, and nothing is logged, presented or left in
    // the command buffer.
    EXPECT_FALSE(r.BeginFrame());
    EXPECT_TRUE(r.log().empty());
    EXPECT_EQ(r.presentCount(), 0);
    EXPECT_EQ(r.commandBuffer().size(), 0u);
    r.setDeviceReady(true);
    frame([&] {
        Graphics g(r);
        g.DrawImage(image(texA));
    });
    EXPECT_EQ(r.presentCount(), 1);
}

TEST_F(RenderNullTest, ReplayStopsAtTheFirstFailingCall)
{
    // Makes replay of any blend-mode command fail, so the first one met stops playback.
    r.failOpcode(OpSetBlendMode);
    r.clearLog();
    ASSERT_TRUE(r.BeginFrame());
    ASSERT_EQ(r.RecordBeginScene(), CV_OK);
    {
        Graphics g(r);
        g.DrawImage(image(texA));
    }
    ASSERT_EQ(r.RecordEndScene(), CV_OK);
    ASSERT_EQ(r.RecordPresent(), CV_OK);
    EXPECT_EQ(r.Playback(), CV_FAIL);
    // The log ends at the failing command; nothing after it, including the present, is replayed.
    EXPECT_EQ(r.opcodes().back(), OpSetBlendMode);
    EXPECT_EQ(r.presentCount(), 0);
    // The stream starts over for the next frame.
    EXPECT_EQ(r.commandBuffer().size(), 0u);
}

TEST_F(RenderNullTest, AFullCommandBufferFailsTheDraw)
{
    // A limit of 32 leaves too little room for the image's commands, so recording the draw fails.
    r.commandBuffer().setCapacityLimit(32);
    ASSERT_TRUE(r.BeginFrame());
    ASSERT_EQ(r.RecordBeginScene(), CV_OK);
    CVResultEnum result = CV_OK;
    {
        Graphics g(r);
        result = g.DrawImage(image(texA)).Draw();
    }
    EXPECT_EQ(result, CV_FAIL);
    (void)r.RecordEndScene();
    // What was written is a torn record; the frame is dropped, not replayed.
    r.commandBuffer().setCapacityLimit(0);
    // Rewinding discards the torn record so the stream starts empty again.
    r.commandBuffer().Rewind();
}

TEST(CommandBufferTest, GrowsByHalfOrToTheRequestPlusSlackAndRewinds)
{
    CommandBuffer c;
    const std::uint8_t bytes[2000] = {};
    ASSERT_EQ(c.Write(bytes, 10), 10u);
    // The first write grows to the request plus 1024 of slack: 10 + 1024 = 1034.
    EXPECT_EQ(c.capacity(), 10u + 1024u);
    ASSERT_EQ(c.Write(bytes, 1100), 1100u);
    EXPECT_EQ(c.capacity(), 1034u + 517u); // 1.5 x the old size was enough
    ASSERT_EQ(c.Write(bytes, 2000), 2000u);
    // 3110 bytes are needed, more than 1.5 x 1551, which is about 2326, so capacity becomes the
    // request plus slack: 3110 + 1024 = 4134.
    EXPECT_EQ(c.capacity(), 3110u + 1024u);
    c.Rewind();
    EXPECT_EQ(c.size(), 0u);
    EXPECT_EQ(c.capacity(), 4134u); // never shrinks
    std::uint32_t v = 0;
    EXPECT_EQ(c.Get(v), CV_FAIL); // nothing to read after a rewind
}

TEST(CommandBufferTest, UnknownOpcodesAreSkippedAndHandlesResolve)
{
    render::RenderNull r;
    render::RenderInitParam p;
    p.clientWidth = 64;
    p.clientHeight = 64;
    ASSERT_EQ(r.InitRender(nullptr, p), CV_OK);
    std::unique_ptr<Texture> texture;
    ASSERT_EQ(r.CreateTexture(texture), CV_OK);
    // The test expects this unknown opcode to be skipped without a log entry.
    ASSERT_EQ(r.commandBuffer().Put(std::uint32_t{15}), CV_OK);
    ASSERT_EQ(r.commandBuffer().Put(std::uint32_t{OpSetRenderTarget}), CV_OK);
    ASSERT_EQ(r.commandBuffer().PutHandle(texture.get()), CV_OK);
    ASSERT_EQ(r.commandBuffer().Put(std::uint32_t{OpSetRenderTarget}), CV_OK);
    ASSERT_EQ(r.commandBuffer().Put(std::uint32_t{99}), CV_OK); // no such handle
    // The second SetRenderTarget's handle cannot be resolved, so replay fails after logging only
    // the first one.
    EXPECT_EQ(r.Playback(), CV_FAIL);
    ASSERT_EQ(r.log().size(), 1u);
    EXPECT_EQ(r.log()[0].op, OpSetRenderTarget);
    EXPECT_EQ(r.log()[0].object, texture.get());
}
