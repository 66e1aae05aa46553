// What a level layer's pixels cover: fully opaque layers, and the visible pieces of the others
// (bands of rows cut to the columns that show something).

#include "td/View/TDLevelScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

/// Pixels from rows of characters: '#' opaque, '+' half transparent, '.' fully transparent.
std::vector<std::uint8_t> pixels(const std::vector<std::string>& rows)
{
    // Four bytes per pixel, three fixed colour bytes and then alpha, with rows laid end to end.
    // All rows must have the same length, because the test takes the width from the first row.
    std::vector<std::uint8_t> out;
    for (const std::string& row : rows)
        for (char c : row)
        {
            // Any character other than '#' or '+' counts as fully transparent.
            const std::uint8_t a = c == '#' ? 255 : c == '+' ? 128 : 0;
            out.insert(out.end(), {40, 80, 120, a});
        }
    return out;
}

struct CoverageCase
{
    const char* name;
    std::vector<std::string> rows;
    int top; // the layer's screen row
    bool opaque;
    // The expected rectangles, in layer pixel coordinates, as x, y, width, height.
    std::vector<base::ImageRect> pieces;
};

TEST(LayerCoverage, OpaqueOrVisiblePieces)
{
    // A run of kCoverageGap clear pixels between two visible ones splits a band in two. One pixel
    // fewer keeps them in one piece.
    const std::string gap(kCoverageGap, '.');
    const std::string shortGap(kCoverageGap - 1, '.');
    // Band plus two rows: one opaque pixel in row 1, one faint pixel in the last row, so each
    // lands in a different band.
    std::vector<std::string> tall(kCoverageBand + 2, "....");
    tall[1] = ".#..";
    tall[kCoverageBand + 1] = "..+.";
    const float band = float(kCoverageBand);
    // With top = 3 band - 2, the layer starts two rows before a screen band boundary. The first
    // piece is then layer rows 0 and 1 (height 2), and the next band starts at layer row 2.
    const CoverageCase cases[] = {
        {"every pixel opaque", {"###", "###"}, 0, true, {}},
        {"one faint pixel", {"###", "#+#"}, 0, false, {{0, 0, 3, 2}}},
        {"nothing visible", {"...", "..."}, 0, false, {}},
        {"cut to the visible columns", {"..#.", ".+.."}, 0, false, {{1, 0, 2, 2}}},
        {"a wide gap splits a band", {"#" + gap + "#"}, 0, false, {{0, 0, 1, 1}, {float(gap.size() + 1), 0, 1, 1}}},
        {"a narrow gap stays inside", {"#" + shortGap + "#"}, 0, false, {{0, 0, float(shortGap.size() + 2), 1}}},
        {"bands of rows", tall, 0, false, {{1, 0, 1, band}, {2, band, 1, 2}}},
        {"bands start on the screen's band rows", tall, kCoverageBand * 3 - 2, false, {{1, 0, 1, 2}, {2, 2, 1, band}}},
        {"above the screen's top", tall, -1, false, {{1, 1, 1, band}, {2, band + 1, 1, 1}}},
    };
    for (const CoverageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bgra = pixels(c.rows);
        // Both outputs start with the wrong values, which proves that layerCoverage sets the flag
        // and clears the list rather than leaving them.
        bool opaque = !c.opaque;
        std::vector<base::ImageRect> pieces{{9, 9, 9, 9}};
        layerCoverage(bgra.data(), int(c.rows[0].size()), int(c.rows.size()), c.top, opaque, pieces);
        EXPECT_EQ(opaque, c.opaque);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            EXPECT_EQ(pieces[i].x, c.pieces[i].x) << i;
            EXPECT_EQ(pieces[i].y, c.pieces[i].y) << i;
            EXPECT_EQ(pieces[i].width, c.pieces[i].width) << i;
            EXPECT_EQ(pieces[i].height, c.pieces[i].height) << i;
        }
    }
}

} // namespace
