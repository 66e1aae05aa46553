/*
 * Drives computeScreenLayout with made-up monitor lists and checks the whole result. That covers
 * window position and client size, the visible slice of the logical picture, letterbox or
 * pillarbox bars, offscreen target use and scales, and the converter and direct-drawing view that
 * must agree with that slice. Windowed requests fall back to full screen when the work area cannot
 * hold the client, and empty or zero-sized input is refused.
 */
#include "Core/App/ScreenLayout.h"

#include <gtest/gtest.h>

namespace {

// A negative work size means the work area covers the whole monitor, and each monitor starts at
// the origin unless moved afterwards.
app::Monitor monitor(int w, int h, int workW = -1, int workH = -1, bool primary = true)
{
    app::Monitor m;
    m.monitor = {0, 0, w, h};
    m.workArea = {0, 0, workW < 0 ? w : workW, workH < 0 ? h : workH};
    m.primary = primary;
    return m;
}

// A logical picture 768 high whose visible width, in the cases below, runs from 1024 to 1366.
const app::LogicalScreen kGame{1024, 768, 1366};

app::IntSize sameOuter(app::IntSize client) { return client; }

struct FullScreenCase
{
    const char* name;
    int width;
    int height;
    float visibleWidth;
    float leftX;
    bool bars;
    bool sideBars;
    app::FloatRect bar1; // window pixels with a target, logical units without
    bool target;
    int targetWidth;
    float scaleX; // target draw scale, or picture scale when drawing directly
    float scaleY;
};

TEST(ScreenLayoutTest, FullScreenMonitors)
{
    // At 16:9, 768 * 1920 / 1080 = 1365.3 is kept as 1365 and centred at (1024 - 1365) / 2 =
    // -170.5. At 5:4 the width stops at 1024, the picture is 1280 * 768 / 1024 = 960 pixels high,
    // and each bar is (1024 - 960) / 2 = 32. At 2560x1080 the width stops at 1366 and each side
    // bar is (2560 - 1920) / 2 = 320. In these cases a target appears only where the monitor is
    // taller than 768.
    const FullScreenCase cases[] = {
        {"1920x1080 (16:9)", 1920, 1080, 1365, -170.5f, false, false, {}, true, 1365, 1920.0f / 1365, 1080.0f / 768},
        {"1280x1024 (5:4) letterbox", 1280, 1024, 1024, 0.0f, true, false, {0, 0, 1280, 32}, true, 1024, 1280.0f / 1024,
         960.0f / 768},
        {"1024x600 between 4:3 and 683:384", 1024, 600, 1310, -143.0f, false, false, {}, false, 0, 1024.0f / 1310,
         600.0f / 768},
        {"2560x1080 pillarbox", 2560, 1080, 1366, -171.0f, true, true, {0, 0, 320, 1080}, true, 1366, 1920.0f / 1366,
         1080.0f / 768},
        {"1024x768 (4:3) exact", 1024, 768, 1024, 0.0f, false, false, {}, false, 0, 1.0f, 1.0f},
        {"800x600 (4:3) small", 800, 600, 1024, 0.0f, false, false, {}, false, 0, 800.0f / 1024, 600.0f / 768},
    };
    for (const FullScreenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        app::ScreenLayout layout;
        ASSERT_EQ(app::computeScreenLayout(kGame, {monitor(c.width, c.height)}, false, sameOuter, layout), CV_OK);
        EXPECT_FALSE(layout.render.windowed);
        EXPECT_FALSE(layout.render.fellBackToFullScreen);
        EXPECT_EQ(layout.render.clientSize.width, c.width);
        EXPECT_EQ(layout.render.clientSize.height, c.height);
        EXPECT_EQ(layout.x, 0);
        EXPECT_EQ(layout.y, 0);
        EXPECT_FLOAT_EQ(layout.visibleArea.width, c.visibleWidth);
        EXPECT_FLOAT_EQ(layout.visibleArea.x, c.leftX);
        EXPECT_FLOAT_EQ(layout.visibleArea.height, 768.0f);
        EXPECT_EQ(layout.barsEnabled, c.bars);
        EXPECT_EQ(layout.sideBars, c.sideBars);
        if (c.bars)
        {
            EXPECT_FLOAT_EQ(layout.bars[0].x, c.bar1.x);
            EXPECT_FLOAT_EQ(layout.bars[0].width, c.bar1.width);
            EXPECT_FLOAT_EQ(layout.bars[0].height, c.bar1.height);
            // The second bar mirrors the first at the far edge.
            if (c.sideBars)
                EXPECT_FLOAT_EQ(layout.bars[1].x, static_cast<float>(c.width) - c.bar1.width);
            else
                EXPECT_FLOAT_EQ(layout.bars[1].y, static_cast<float>(c.height) - c.bar1.height);
        }
        EXPECT_EQ(layout.render.useOffscreenTarget, c.target);
        if (c.target)
        {
            EXPECT_EQ(layout.render.targetSize.width, c.targetWidth);
            EXPECT_EQ(layout.render.targetSize.height, 768);
            EXPECT_FLOAT_EQ(layout.render.targetDrawScaleX, c.scaleX);
            EXPECT_FLOAT_EQ(layout.render.targetDrawScaleY, c.scaleY);
            EXPECT_FLOAT_EQ(layout.render.targetCentreX, c.width * 0.5f);
        }
        else
        {
            EXPECT_FLOAT_EQ(layout.render.pictureScaleX, c.scaleX);
            EXPECT_FLOAT_EQ(layout.render.pictureScaleY, c.scaleY);
        }
    }
}

TEST(ScreenLayoutTest, ConverterMapsPictureEdgesToTheVisibleArea)
{
    for (const app::Monitor& m : {monitor(1920, 1080), monitor(1280, 1024), monitor(1024, 600), monitor(2560, 1080)})
    {
        SCOPED_TRACE(testing::Message() << m.monitor.width << "x" << m.monitor.height);
        app::ScreenLayout layout;
        ASSERT_EQ(app::computeScreenLayout(kGame, {m}, false, sameOuter, layout), CV_OK);
        // The converter shifts then scales: logical = scale * (pixel + offset).
        const auto toLogical = [&](float px, float py) {
            return std::pair(layout.converterScaleX * (px + layout.converterOffsetX),
                             layout.converterScaleY * (py + layout.converterOffsetY));
        };
        // The picture's top-left and bottom-right corners in window pixels.
        const float barX = layout.sideBars ? layout.bars[0].width : 0.0f;
        // Among these monitors only 1280x1024 is letterboxed, with 32-pixel bars.
        const float barY = layout.barsEnabled && !layout.sideBars ? 32.0f : 0.0f;
        const auto [left, top] = toLogical(barX, barY);
        const auto [right, bottom] =
            toLogical(static_cast<float>(m.monitor.width) - barX, static_cast<float>(m.monitor.height) - barY);
        EXPECT_NEAR(left, layout.visibleArea.x, 1e-3f);
        EXPECT_NEAR(top, 0.0f, 1e-3f);
        // The far corner gets a looser tolerance because visible and picture sizes were rounded to
        // whole units, such as 1365 for 1365.3.
        EXPECT_NEAR(right, layout.visibleArea.x + layout.visibleArea.width, 0.05f);
        EXPECT_NEAR(bottom, 768.0f, 0.05f);
    }
}

TEST(ScreenLayoutTest, DirectDrawingViewMapsLogicalToWindowPixels)
{
    app::ScreenLayout layout;
    ASSERT_EQ(app::computeScreenLayout(kGame, {monitor(1024, 600)}, false, sameOuter, layout), CV_OK);
    ASSERT_FALSE(layout.render.useOffscreenTarget);
    float x = 0.0f;
    float y = 0.0f;
    // The view maps the left edge of the visible slice, -143, to pixel 0 and the right edge, -143
    // + 1310 = 1167, to 1024.
    layout.render.view.apply(layout.visibleArea.x, 0.0f, x, y);
    EXPECT_NEAR(x, 0.0f, 1e-3f);
    EXPECT_NEAR(y, 0.0f, 1e-3f);
    layout.render.view.apply(layout.visibleArea.x + layout.visibleArea.width, 768.0f, x, y);
    EXPECT_NEAR(x, 1024.0f, 1e-3f);
    EXPECT_NEAR(y, 600.0f, 1e-3f);
}

TEST(ScreenLayoutTest, WindowedRequests)
{
    struct Case
    {
        const char* name;
        app::Monitor monitor;
        app::IntSize (*outer)(app::IntSize);
        bool windowed;
        int x;
        int y;
    };
    // The frame adds 8 pixels across and 30 down. The unary + below turns the captureless lambda
    // into the function pointer that Case holds.
    const auto framed = [](app::IntSize client) { return app::IntSize{client.width + 8, client.height + 30}; };
    // The client is 1366x768. Centred in a 1920x1040 work area it sits at (1920 - 1366) / 2 = 277
    // and (1040 - 768) / 2 = 136. With the frame, the 1374x798 outer size gives 273 and 141. A
    // 740-high work area or a 1024-wide display cannot hold it, so the layout falls back to full
    // screen.
    const Case cases[] = {
        {"fits, centred in the work area", monitor(1920, 1080, 1920, 1040), sameOuter, true, 277, 136},
        {"framed window, centred", monitor(1920, 1080), +framed, true, 273, 141},
        {"exactly the work area", monitor(1366, 768), sameOuter, true, 0, 0},
        {"work area too small: full screen", monitor(1366, 768, 1366, 740), sameOuter, false, 0, 0},
        {"offscreen driver's 1024x768 display", monitor(1024, 768), sameOuter, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app::ScreenLayout layout;
        ASSERT_EQ(app::computeScreenLayout(kGame, {c.monitor}, true, c.outer, layout), CV_OK);
        EXPECT_EQ(layout.render.windowed, c.windowed);
        EXPECT_EQ(layout.render.fellBackToFullScreen, !c.windowed);
        EXPECT_EQ(layout.x, c.x);
        EXPECT_EQ(layout.y, c.y);
        if (c.windowed)
        {
            // Here a window shows the full 1366-wide slice, so x is (1024 - 1366) / 2 = -171, and
            // no bars or target are needed.
            EXPECT_EQ(layout.render.clientSize.width, 1366);
            EXPECT_EQ(layout.render.clientSize.height, 768);
            EXPECT_FLOAT_EQ(layout.visibleArea.x, -171.0f);
            EXPECT_FALSE(layout.render.useOffscreenTarget);
            EXPECT_FALSE(layout.barsEnabled);
        }
        else
        {
            EXPECT_EQ(layout.render.clientSize.width, c.monitor.monitor.width);
        }
    }
}

TEST(ScreenLayoutTest, UsesThePrimaryMonitorElseTheFirst)
{
    // The primary monitor is second in the list and offset 1920 to the right. The layout follows
    // it, not the first entry.
    app::Monitor second = monitor(2560, 1440, -1, -1, true);
    second.monitor.x = 1920;
    second.workArea.x = 1920;
    const app::MonitorList list = {monitor(1920, 1080, -1, -1, false), second};
    app::ScreenLayout layout;
    ASSERT_EQ(app::computeScreenLayout(kGame, list, false, sameOuter, layout), CV_OK);
    EXPECT_EQ(layout.x, 1920);
    EXPECT_EQ(layout.render.clientSize.width, 2560);

    const app::MonitorList noPrimary = {monitor(1280, 1024, -1, -1, false), monitor(1920, 1080, -1, -1, false)};
    EXPECT_EQ(app::layoutMonitor(noPrimary), &noPrimary[0]);
}

TEST(ScreenLayoutTest, RefusesEmptyInput)
{
    app::ScreenLayout layout;
    // An empty list, a zero-sized monitor and a zero logical height are each refused.
    EXPECT_EQ(app::computeScreenLayout(kGame, {}, true, sameOuter, layout), CV_FAIL);
    EXPECT_EQ(app::computeScreenLayout(kGame, {monitor(0, 0)}, false, sameOuter, layout), CV_FAIL);
    EXPECT_EQ(app::computeScreenLayout({1024, 0, 1366}, {monitor(800, 600)}, false, sameOuter, layout), CV_FAIL);
}

} // namespace
