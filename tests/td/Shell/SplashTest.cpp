// The splash's clock on the null renderer: a frame that reads the pictures does not eat into
// the fade-in. On a window wider than the widest screen its backdrop spans the side bars too.
#include "td/Shell/TDSplashScreens.h"

#include "Core/App/ScreenLayout.h"

#include "Core/File/FileManager.h"
#include "Core/Render/RenderNullFixture.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

class SplashTest : public rendertest::RenderNullTest
{
protected:
    void draw(TDSplashScreens& splash)
    {
        (void)frame([&] {
            render::Graphics g(r);
            splash.draw(g);
        });
    }
};

TEST_F(SplashTest, TheFrameThatReadsThePicturesCountsAsOneOrdinaryFrame)
{
    ASSERT_EQ(file::FileManager::instance().setDataFolder(testsupport::gameDir().wstring()), CV_OK);
    TDSplashScreens splash{std::string("logos;brackwen,corvane")};
    constexpr float kFrame = 1.0f / 60.0f;
    splash.update(0.0f);
    draw(splash); // all black: nothing is read yet
    splash.update(0.4f);
    EXPECT_NEAR(splash.logos[0].time, 0.4f, 1e-5f) << "a long frame before any reading counts in full";
    draw(splash); // the logo shows through: its pictures are read
    splash.update(0.3f);
    EXPECT_EQ(splash.logos[0].phase, 0);
    EXPECT_NEAR(splash.logos[0].time, 0.4f + kFrame, 1e-5f);
    draw(splash); // nothing new to read
    splash.update(0.05f);
    EXPECT_NEAR(splash.logos[0].time, 0.45f + kFrame, 1e-5f);
    // The second logo's pictures are read when it first shows, and that frame is clamped too.
    (void)splash.nameAt(0.0f, 0.0f);
    draw(splash);
    splash.update(0.3f);
    EXPECT_EQ(splash.current, 1);
    EXPECT_NEAR(splash.logos[1].time, kFrame, 1e-5f);
}

app::ScreenLayout fullScreen(int width, int height)
{
    app::Monitor m;
    m.monitor = {0, 0, width, height};
    m.workArea = m.monitor;
    m.primary = true;
    app::ScreenLayout layout;
    EXPECT_EQ(app::computeScreenLayout({1024, 768, 1366}, {m}, false, [](app::IntSize c) { return c; }, layout), CV_OK);
    return layout;
}

TEST(SplashBarsTest, TheBackdropSpansTheWholeWindowSeamlessly)
{
    constexpr float kIw = 683.0f, kIh = 384.0f;
    const struct
    {
        const char* name;
        int width, height;
        float windowWidth; // logical
        bool pieces;
    } cases[] = {
        {"2520x1080 (21:9): bars beside a scaled target", 2520, 1080, 1366.0f * 2520 / 1920, true},
        {"1400x600: bars beside a picture drawn directly", 1400, 600, 1366.0f * 1400 / 1067, true},
        {"3840x1080 (32:9)", 3840, 1080, 1366.0f * 3840 / 1920, true},
        {"1920x1080 (16:9): no bars", 1920, 1080, 1365.0f, false},
        {"1280x1024 (5:4): bars above and below stay black", 1280, 1024, 1024.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const app::ScreenLayout layout = fullScreen(c.width, c.height);
        const float window = TDSplashScreens::windowWidth(layout);
        EXPECT_NEAR(window, c.windowWidth, 1.0f);
        const auto pieces = TDSplashScreens::barPieces(layout, kIw, kIh);
        ASSERT_EQ(pieces.size(), c.pieces ? 2u : 0u);
        if (!c.pieces)
            continue;
        // each bar shows its own slice of the picture, full height, and the two slices together
        // with the part the picture between them shows make up the whole picture
        const float shown = layout.visibleArea.width / window * kIw;
        EXPECT_NEAR(pieces[0].source.x, 0.0f, 0.01f);
        EXPECT_NEAR(pieces[0].source.w + shown + pieces[1].source.w, kIw, 0.5f);
        EXPECT_NEAR(pieces[1].source.x + pieces[1].source.w, kIw, 0.01f);
        EXPECT_NEAR(pieces[0].source.w, pieces[1].source.w, 0.5f);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_FLOAT_EQ(pieces[i].source.h, kIh);
            EXPECT_FLOAT_EQ(pieces[i].dest.x, layout.bars[i].x);
            EXPECT_FLOAT_EQ(pieces[i].dest.w, layout.bars[i].width);
        }
    }
}

TEST_F(SplashTest, TheBarsAreTheSplashsOnlyWhileItShows)
{
    const app::ScreenLayout layout = fullScreen(2520, 1080);
    auto bars = [&] {
        bool drawn = false;
        (void)frame([&] {
            render::Graphics g(r);
            drawn = TDSplashScreens::drawBars(g, layout);
        });
        return drawn;
    };
    EXPECT_FALSE(bars()) << "no splash: the bars are the caller's";
    {
        TDSplashScreens splash{std::string("logos;brackwen")};
        EXPECT_TRUE(bars());
        (void)splash.nameAt(0.0f, 0.0f); // the press that skips the last logo
        splash.update(0.0f);
        EXPECT_FALSE(bars()) << "a finished splash, not yet retired, leaves the bars to the next screen";
    }
    EXPECT_FALSE(bars()) << "a closed splash leaves the bars to the caller again";
}

} // namespace
