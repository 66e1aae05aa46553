/*
 * Checks the side pictures that fill what a window shows beyond the 1024-wide logical picture. It
 * covers whether a visible area has margins at all, and how marginPieces and barPieces share each
 * picture's columns between the margins inside the logical screen and a pillarboxed window's side
 * bars. It also covers when no pieces come out, and the lazy read of the pictures. Layouts come
 * from computeScreenLayout over one primary full-screen monitor. Drawing goes through the null
 * renderer, where the tests judge what was drawn by counting indexed draws.
 */
#include "td/Shell/SidePanels.h"

#include "Core/App/Monitor.h"
#include "Core/File/FileManager.h"
#include "Core/Render/RenderNullFixture.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SidePanelsTest : public rendertest::RenderNullTest
{
protected:
    // Runs one frame that draws the panels for the given visible area and counts its indexed draw
    // ops; the tests read 0 as nothing drawn and 2 as both side pictures drawn.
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
    // Cases: exactly the 1024x768 picture has no margins; 171 or 20 logical columns beyond each
    // edge have margins; an empty rect has none.
    for (const Case& c : {Case{{0.0f, 0.0f, 1024.0f, 768.0f}, false}, Case{{-171.0f, 0.0f, 1366.0f, 768.0f}, true},
                          Case{{-20.0f, 0.0f, 1064.0f, 768.0f}, true}, Case{{0.0f, 0.0f, 0.0f, 0.0f}, false}})
        EXPECT_EQ(SidePanels::marginsVisible(c.visible), c.margins) << c.visible.x << " " << c.visible.width;
}

// Which columns of the side pictures go where on full-screen monitors of each shape: the
// margins inside the logical screen take the inner columns, a pillarboxed window's bars the
// columns further out, so that margin and bar meet without a seam or a repeat.
TEST_F(SidePanelsTest, MarginsAndBarsShareOutTheColumnsOfThePicturesByTheScreenShape)
{
    // Both pictures are 854x768, the logical height, so in the margins one texel is one logical
    // column.
    const SidePanels::Size side{854.0f, 768.0f};
    const struct
    {
        const char* name;
        int width, height;
        float marginTexels; // columns of each picture in its margin
        float barTexels;    // columns of each picture in its bar (0: no bars)
        float barBlack;     // bar width (window pixels) left black at the outer end
    } cases[] = {
        {"4:3", 1024, 768, 0.0f, 0.0f, 0.0f},
        {"16:9", 1920, 1080, 170.5f, 0.0f, 0.0f},
        {"21:9", 2560, 1080, 171.0f, 320.0f * 768.0f / 1080.0f, 0.0f},
        {"32:9", 5120, 1440, 171.0f, 682.0f, 0.0f},
        {"48:9, wider than the pictures reach", 7680, 1440, 171.0f, 683.0f, 2559.5f - 683.0f * 1440.0f / 768.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        app::Monitor monitor;
        // The work area equals the monitor, so the whole monitor counts as full screen.
        monitor.monitor = monitor.workArea = {0, 0, c.width, c.height};
        monitor.primary = true;
        app::ScreenLayout layout;
        ASSERT_EQ(app::computeScreenLayout({1024, 768, 1366}, {monitor}, false,
                                           [](app::IntSize client) { return client; }, layout),
                  CV_OK);

        // The margins depend on the visible area alone; the bars need the whole layout for their
        // rects.
        const std::vector<SidePiece> margins = SidePanels::marginPieces(layout.visibleArea, side, side);
        const std::vector<SidePiece> bars = SidePanels::barPieces(layout, side, side);
        // The 4:3 screen is exactly the picture, so there are neither margins nor bars.
        if (c.marginTexels == 0.0f)
        {
            EXPECT_TRUE(margins.empty());
            EXPECT_TRUE(bars.empty());
            continue;
        }
        ASSERT_EQ(margins.size(), 2u);
        const SidePiece& ml = margins[0];
        const SidePiece& mr = margins[1];
        EXPECT_FALSE(ml.right);
        EXPECT_TRUE(mr.right);
        // The inner edges meet the 1024-wide picture; the margins show the inner columns.
        EXPECT_NEAR(ml.dest.x + ml.dest.w, 0.0f, 0.01f);
        EXPECT_NEAR(mr.dest.x, 1024.0f, 0.01f);
        EXPECT_NEAR(ml.source.x + ml.source.w, side.width, 0.01f);
        EXPECT_NEAR(mr.source.x, 0.0f, 0.01f);
        // The 0.6 tolerance covers 16:9, where 1920 / (1080/768) ≈ 1365.3 logical columns leave
        // about 170.7 on each side.
        EXPECT_NEAR(ml.source.w, c.marginTexels, 0.6f);
        EXPECT_NEAR(mr.source.w, c.marginTexels, 0.6f);
        EXPECT_NEAR(ml.dest.x, layout.visibleArea.x, 0.01f);
        // At 16:9 the visible area fills the window, so there are no bars.
        if (c.barTexels == 0.0f)
        {
            EXPECT_TRUE(bars.empty());
            continue;
        }
        ASSERT_EQ(bars.size(), 2u);
        const SidePiece& bl = bars[0];
        const SidePiece& br = bars[1];
        const app::FloatRect& leftBar = layout.bars[0];
        const app::FloatRect& rightBar = layout.bars[1];
        EXPECT_FALSE(bl.right);
        EXPECT_TRUE(br.right);
        // Each bar goes on where its margin stops, at the picture's scale on screen.
        EXPECT_NEAR(bl.source.x + bl.source.w, ml.source.x, 0.01f);
        EXPECT_NEAR(br.source.x, mr.source.x + mr.source.w, 0.01f);
        EXPECT_NEAR(bl.source.w, c.barTexels, 1.0f);
        EXPECT_NEAR(br.source.w, c.barTexels, 1.0f);
        // Window pixels per texel, e.g. 1080 / 768 = 1.40625 at 1080 lines.
        const float scale = leftBar.height / side.height;
        EXPECT_NEAR(bl.dest.w, bl.source.w * scale, 0.01f);
        EXPECT_NEAR(bl.dest.h, leftBar.height, 0.01f);
        // Each bar's piece hugs the bar's inner edge, so any black is left only at the outer end.
        EXPECT_NEAR(bl.dest.x + bl.dest.w, leftBar.x + leftBar.width, 0.01f);
        EXPECT_NEAR(br.dest.x, rightBar.x, 0.01f);
        // The bar pieces never read outside the picture.
        EXPECT_GE(bl.source.x, 0.0f);
        EXPECT_LE(br.source.x + br.source.w, side.width + 0.01f);
        EXPECT_NEAR(bl.dest.x - leftBar.x, c.barBlack, 1.0f);
        EXPECT_NEAR(rightBar.x + rightBar.width - (br.dest.x + br.dest.w), c.barBlack, 1.0f);
    }
}

TEST_F(SidePanelsTest, NoPiecesWithoutAPictureHeightOrForTopAndBottomBars)
{
    app::ScreenLayout letterbox;
    // A letterbox: the bars lie above and below (sideBars false), so no side pieces are made for
    // them.
    letterbox.visibleArea = {0.0f, 0.0f, 1024.0f, 768.0f};
    letterbox.barsEnabled = true;
    letterbox.sideBars = false;
    letterbox.bars[0] = {0.0f, 0.0f, 1280.0f, 32.0f};
    letterbox.bars[1] = {0.0f, 992.0f, 1280.0f, 32.0f};
    EXPECT_TRUE(SidePanels::barPieces(letterbox, {854.0f, 768.0f}, {854.0f, 768.0f}).empty());
    app::ScreenLayout pillarbox = letterbox;
    pillarbox.visibleArea = {-171.0f, 0.0f, 1366.0f, 768.0f};
    pillarbox.sideBars = true;
    pillarbox.bars[0] = {0.0f, 0.0f, 320.0f, 1080.0f};
    pillarbox.bars[1] = {2240.0f, 0.0f, 320.0f, 1080.0f};
    EXPECT_EQ(SidePanels::barPieces(pillarbox, {854.0f, 768.0f}, {854.0f, 768.0f}).size(), 2u);
    // A picture height of 0 gives no bar or margin pieces.
    EXPECT_TRUE(SidePanels::barPieces(pillarbox, {854.0f, 0.0f}, {854.0f, 0.0f}).empty());
    EXPECT_TRUE(SidePanels::marginPieces(pillarbox.visibleArea, {854.0f, 0.0f}, {854.0f, 0.0f}).empty());
    // Pictures no wider than the margins leave nothing for the bars.
    EXPECT_TRUE(SidePanels::barPieces(pillarbox, {171.0f, 768.0f}, {171.0f, 768.0f}).empty());
}

// The pictures are read only on the first draw that shows a margin, and then both sides are drawn.
TEST_F(SidePanelsTest, ReadOnlyOnceAMarginShowsThenDrawnOnBothSides)
{
    ASSERT_EQ(file::FileManager::instance().setDataFolder(testsupport::gameDir().wstring()), CV_OK);
    SidePanels sides;
    // A visible area without margins draws nothing and reads nothing.
    EXPECT_EQ(drawsAt(sides, {0.0f, 0.0f, 1024.0f, 768.0f}), 0);
    EXPECT_FALSE(sides.loaded());
    EXPECT_EQ(drawsAt(sides, {-171.0f, 0.0f, 1366.0f, 768.0f}), 2);
    EXPECT_TRUE(sides.loaded());
}

TEST_F(SidePanelsTest, MissingPicturesLeaveTheMarginsBlack)
{
    const auto empty = testsupport::makeTempDir("side-panels");
    // An empty temporary folder: the pictures can't be found.
    ASSERT_EQ(file::FileManager::instance().setDataFolder(empty.wstring()), CV_OK);
    SidePanels sides;
    // Two frames: after a failed read, later draws still draw nothing and loaded() stays false.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(drawsAt(sides, {-171.0f, 0.0f, 1366.0f, 768.0f}), 0);
    EXPECT_FALSE(sides.loaded());
}

} // namespace
