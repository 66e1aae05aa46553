// The application frame's renderer: layout parameters and the order of one frame.

#include "Core/Render/FrameRenderer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Render/RenderTarget.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace render;

namespace {

/// A 1920 x 1080 screen: 1365 x 768 picture drawn through a target scaled by 1920 / 1365.
app::RenderInitParam targetLayout()
{
    app::RenderInitParam l;
    l.clientSize = {1920, 1080};
    l.windowed = false;
    l.useOffscreenTarget = true;
    l.projection = {1920, 1080};
    l.targetSize = {1365, 768};
    l.targetView = app::Affine2D::translation(170.5f, 0);
    l.targetDrawScaleX = 1920.0f / 1365.0f;
    l.targetDrawScaleY = 1080.0f / 768.0f;
    l.targetCentreX = 960;
    l.targetCentreY = 540;
    return l;
}

/// A 1024 x 600 screen drawn directly: visible width 1310, left x -143.
app::RenderInitParam directLayout()
{
    app::RenderInitParam l;
    l.clientSize = {1024, 600};
    l.useOffscreenTarget = false;
    l.projection = {1024, 600};
    const float sx = 1024.0f / 1310.0f;
    const float sy = 600.0f / 768.0f;
    l.view = app::Affine2D::translation(143, 0).then(app::Affine2D::scaling(sx, sy));
    return l;
}

} // namespace

TEST(FrameRendererTest, DirectLayoutFoldsTheViewIntoTheProjection)
{
    const RenderInitParam p = renderParamFromLayout(directLayout());
    EXPECT_FALSE(p.defaultProjection);
    // The visible area's left edge lands on the window's left edge, its right edge on the right.
    const math::Point4 left = p.projection.transform(-143, 0, 0);
    const math::Point4 right = p.projection.transform(1310 - 143, 768, 0);
    EXPECT_NEAR(left.x, -1.0f, 1e-5);
    EXPECT_NEAR(left.y, 1.0f, 1e-5);
    EXPECT_NEAR(right.x, 1.0f, 1e-5);
    EXPECT_NEAR(right.y, -1.0f, 1e-5);
    // Clip rectangles map the same way.
    EXPECT_NEAR(p.viewport.scaleX, 1024.0f / 1310.0f, 1e-6);
    EXPECT_NEAR(-143 * p.viewport.scaleX + p.viewport.offsetX, 0.0f, 1e-3);
}

TEST(FrameRendererTest, FrameWithTargetDrawsThePictureIntoItThenOntoTheBackBuffer)
{
    RenderNull r;
    FrameRenderer frame;
    ASSERT_EQ(frame.Init(r, nullptr, targetLayout()), CV_OK);
    ASSERT_NE(frame.target(), nullptr);
    EXPECT_EQ(frame.target()->width(), 1365);
    // Logical (-170.5, 0) is the target's left edge.
    EXPECT_NEAR(frame.target()->projection().transform(-170.5f, 0, 0).x, -1.0f, 1e-5);

    bool picture = false;
    bool bars = false;
    ASSERT_EQ(frame.DrawFrame(
                  [&](Graphics& g) {
                      picture = true;
                      EXPECT_EQ(g.target(), frame.target());
                      g.FillRect({0, 0, 10, 10});
                      return CV_OK;
                  },
                  [&](Graphics& g) {
                      bars = true;
                      EXPECT_EQ(g.target(), nullptr);
                      g.FillRect({0, 0, 240, 1080});
                      return CV_OK;
                  },
                  true),
              CV_OK);
    EXPECT_TRUE(picture);
    EXPECT_TRUE(bars);
    const auto ops = r.opcodes();
    const std::vector<std::uint32_t> head = {OpBeginScene, OpClear, OpSetRenderTarget, OpClear};
    ASSERT_GE(ops.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), ops.begin()));
    EXPECT_EQ(std::count(ops.begin(), ops.end(), OpResetRenderTarget), 1);
    EXPECT_EQ(ops.back(), OpPresent);
    EXPECT_EQ(r.presentCount(), 1);

    // A mode switch drops the target and makes a new one only when the layout asks for it.
    ASSERT_EQ(frame.PrepareSwitchScreenMode(), CV_OK);
    EXPECT_EQ(frame.target(), nullptr);
    ASSERT_EQ(frame.SwitchScreenMode(directLayout()), CV_OK);
    EXPECT_EQ(frame.target(), nullptr);
    r.clearLog();
    ASSERT_EQ(frame.DrawFrame([](Graphics& g) { return g.FillRect({0, 0, 4, 4}).Draw(); }, nullptr, false), CV_OK);
    const auto direct = r.opcodes();
    EXPECT_EQ(std::count(direct.begin(), direct.end(), OpSetRenderTarget), 0);
    EXPECT_EQ(direct.back(), OpPresent);
}

TEST(FrameRendererTest, NotReadyDeviceSkipsTheWholeFrame)
{
    RenderNull r;
    FrameRenderer frame;
    ASSERT_EQ(frame.Init(r, nullptr, directLayout()), CV_OK);
    r.setDeviceReady(false);
    EXPECT_FALSE(frame.CanDraw());
    bool called = false;
    ASSERT_EQ(frame.DrawFrame([&](Graphics&) { return called = true, CV_OK; }, nullptr, false), CV_OK);
    EXPECT_FALSE(called);
    EXPECT_TRUE(r.log().empty());
}
