#include "td/Shell/SidePanels.h"

#include "Core/File/FileManager.h"
#include "Core/Render/RenderNullFixture.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

class SidePanelsTest : public rendertest::RenderNullTest
{
protected:
    long drawsAt(SidePanels& sides, const app::FloatRect& visible)
    {
        return rendertest::countOf(frame([&] {
                                       render::Graphics g(r);
                                       sides.draw(g, &r, visible);
                                   }),
                                   render::OpDrawIndexed);
    }
};

TEST_F(SidePanelsTest, MarginsAreTheVisibleAreaBeyondThe1024WidePicture)
{
    struct Case
    {
        app::FloatRect visible;
        bool margins;
    };
    for (const Case& c : {Case{{0.0f, 0.0f, 1024.0f, 768.0f}, false}, Case{{-171.0f, 0.0f, 1366.0f, 768.0f}, true},
                          Case{{-20.0f, 0.0f, 1064.0f, 768.0f}, true}, Case{{0.0f, 0.0f, 0.0f, 0.0f}, false}})
        EXPECT_EQ(SidePanels::marginsVisible(c.visible), c.margins) << c.visible.x << " " << c.visible.width;
}

TEST_F(SidePanelsTest, ReadOnlyOnceAMarginShowsThenDrawnOnBothSides)
{
    ASSERT_EQ(file::FileManager::instance().setDataFolder(testsupport::gameDir().wstring()), CV_OK);
    SidePanels sides;
    EXPECT_EQ(drawsAt(sides, {0.0f, 0.0f, 1024.0f, 768.0f}), 0);
    EXPECT_FALSE(sides.loaded());
    EXPECT_EQ(drawsAt(sides, {-171.0f, 0.0f, 1366.0f, 768.0f}), 2);
    EXPECT_TRUE(sides.loaded());
}

TEST_F(SidePanelsTest, MissingPicturesLeaveTheMarginsBlack)
{
    const auto empty = testsupport::makeTempDir("side-panels");
    ASSERT_EQ(file::FileManager::instance().setDataFolder(empty.wstring()), CV_OK);
    SidePanels sides;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(drawsAt(sides, {-171.0f, 0.0f, 1366.0f, 768.0f}), 0);
    EXPECT_FALSE(sides.loaded());
}

} // namespace
