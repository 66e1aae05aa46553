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
    std::vector<std::uint8_t> out;
    for (const std::string& row : rows)
        for (char c : row)
        {
            const std::uint8_t a = c == '#' ? 255 : c == '+' ? 128 : 0;
            out.insert(out.end(), {40, 80, 120, a});
        }
    return out;
}

struct CoverageCase
{
    const char* name;
    std::vector<std::string> rows;
    bool opaque;
    std::vector<base::ImageRect> pieces;
};

TEST(LayerCoverage, OpaqueOrVisiblePieces)
{
    const std::string gap(kCoverageGap, '.');
    const std::string shortGap(kCoverageGap - 1, '.');
    std::vector<std::string> tall(kCoverageBand + 2, "....");
    tall[1] = ".#..";
    tall[kCoverageBand + 1] = "..+.";
    const CoverageCase cases[] = {
        {"every pixel opaque", {"###", "###"}, true, {}},
        {"one faint pixel", {"###", "#+#"}, false, {{0, 0, 3, 2}}},
        {"nothing visible", {"...", "..."}, false, {}},
        {"cut to the visible columns", {"..#.", ".+.."}, false, {{1, 0, 2, 2}}},
        {"a wide gap splits a band", {"#" + gap + "#"}, false, {{0, 0, 1, 1}, {float(gap.size() + 1), 0, 1, 1}}},
        {"a narrow gap stays inside", {"#" + shortGap + "#"}, false, {{0, 0, float(shortGap.size() + 2), 1}}},
        {"bands of rows", tall, false, {{1, 0, 1, float(kCoverageBand)}, {2, float(kCoverageBand), 1, 2}}},
    };
    for (const CoverageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bgra = pixels(c.rows);
        bool opaque = !c.opaque;
        std::vector<base::ImageRect> pieces{{9, 9, 9, 9}};
        layerCoverage(bgra.data(), int(c.rows[0].size()), int(c.rows.size()), opaque, pieces);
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
