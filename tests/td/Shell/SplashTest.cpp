// The splash's clock on the null renderer: a frame that reads the pictures does not eat into
// the fade-in.
#include "td/Shell/TDSplashScreens.h"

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

} // namespace
