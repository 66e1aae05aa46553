// The banner that names a level as it begins: the level's hint under its number, found by mode,
// left out (never shown as a raw key or placeholder) when the strings table lacks it, and every
// hint of the table inside the 1024-wide screen and inside the banner's dark band.

#include "td/Shell/ShellFixture.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/RenderNullFixture.h"
#include "Support/TestPaths.h"
#include "td/Battle/TDMap.h"
#include "td/Data/GameConstants.h"
#include "td/Data/LocalStrings.h"
#include "td/Hud/HUDLevelWindows.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

/// What one frame of a fully shown banner drew: the glyphs of its texts, and the band behind them.
struct BannerFrame
{
    base::ImageRect band;
    std::vector<rendertest::DrawnQuad> glyphs;
};

class LevelBannerTest : public DrawnShellFixture
{
public:
    // Episodes past the last have no name, and the strings table appends a key it lacks to the
    // shared data folder's file: put the file back after each case.
    const testsupport::KeepFile strings{testsupport::gameStringsTable()};

    BannerFrame drawShown(HUDLevelName& banner)
    {
        banner.update(0.6f); // past the fade-in
        EXPECT_FLOAT_EQ(banner.opacity(), 1.0f);
        rendertest::recordFrame(renderer, [&](render::Graphics& g) { banner.draw(g); });
        BannerFrame out;
        out.band = banner.band();
        // The band itself is a plain fill, not a picture quad: only the glyphs are read back.
        for (const rendertest::DrawnQuad& q : rendertest::drawnQuads(renderer))
            if (q.w < 120.0f && q.h < 120.0f && q.diffuse >> 24 != 0)
                out.glyphs.push_back(q);
        return out;
    }

    /// The banner of a level (episode and level from 0).
    static std::unique_ptr<HUDLevelName> bannerOf(int episode, int level, td::GameMode mode)
    {
        TDMap map;
        map.episode = episode;
        map.level = level;
        map.mode = mode;
        return std::make_unique<HUDLevelName>(map);
    }
};

/// Glyphs lower than the level's number line: the hint's.
std::vector<rendertest::DrawnQuad> hintGlyphs(const BannerFrame& f)
{
    std::vector<rendertest::DrawnQuad> out;
    const float numberLine = f.band.y + 95.0f;
    for (const rendertest::DrawnQuad& q : f.glyphs)
        if (q.cy > numberLine + 25.0f)
            out.push_back(q);
    return out;
}

} // namespace

TEST_F(LevelBannerTest, ShowsTheLevelsHintByModeAndNothingForAMissingKey)
{
    struct Case
    {
        const char* what;
        int episode;
        int level;
        td::GameMode mode;
        const wchar_t* key;
        const wchar_t* text; // null: the table lacks the key
    } cases[] = {
        {"normal, first level", 0, 0, td::GameMode::Normal, L"level_hint_1_1", L"Build archers beside the road."},
        {"easy shares the normal hint", 1, 0, td::GameMode::Easy, L"level_hint_2_1",
         L"Wraiths vanish: rangers and lookouts reveal them."},
        {"hard, last level", 2, 7, td::GameMode::Hard, L"level_hint_3_8", L"The last stand."},
        {"hardcore, one hint per episode", 2, 4, td::GameMode::Hardcore, L"level_hint_hc_3",
         L"One life. Four roads into the heart of the land."},
        {"missing key", 8, 0, td::GameMode::Normal, L"level_hint_9_1", nullptr},
        {"missing hardcore key", 6, 0, td::GameMode::Hardcore, L"level_hint_hc_7", nullptr},
    };
    LocalStrings& strings = LocalStrings::instance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(levelHintKey(c.episode, c.level, td::modeIndex(c.mode)), c.key);
        const std::unique_ptr<HUDLevelName> made = bannerOf(c.episode, c.level, c.mode);
        HUDLevelName& banner = *made;
        EXPECT_EQ(banner.hint, c.text ? c.text : L"");
        // A missing key is neither asked for (no placeholder) nor added to the table.
        EXPECT_EQ(strings.has(c.key), c.text != nullptr);

        const BannerFrame f = drawShown(banner);
        ASSERT_FALSE(f.glyphs.empty());
        const std::vector<rendertest::DrawnQuad> hint = hintGlyphs(f);
        if (c.text)
        {
            EXPECT_FALSE(hint.empty());
            EXPECT_GT(f.band.height, 140.0f); // the band grew under the hint
        }
        else
        {
            EXPECT_TRUE(hint.empty());
            EXPECT_FLOAT_EQ(f.band.height, 140.0f);
        }
        // The banner stays centred on the screen.
        EXPECT_NEAR(f.band.y + f.band.height / 2.0f, 384.0f, 1.0f);
    }
}

TEST_F(LevelBannerTest, EveryHintFitsTheScreenAndTheBand)
{
    std::vector<std::unique_ptr<HUDLevelName>> banners;
    for (int episode = 0; episode < 3; ++episode)
    {
        for (int level = 0; level < 8; ++level)
            banners.push_back(bannerOf(episode, level, td::GameMode::Normal));
        banners.push_back(bannerOf(episode, 0, td::GameMode::Hardcore));
    }
    // A translation far longer than any hint now: wrapped, then shrunk to two lines' height.
    LocalStrings::instance().parse("level_hint_10_10;Wraiths vanish, drummers hasten their kin, harpies fly "
                                   "straight at the keep, sappers blow up beside your towers and hexers slow "
                                   "them: build rangers and lookouts early and keep a cannon by every road.\n");
    banners.push_back(bannerOf(9, 9, td::GameMode::Normal));
    for (const std::unique_ptr<HUDLevelName>& made : banners)
    {
        HUDLevelName& banner = *made;
        const std::string trace(banner.hint.begin(), banner.hint.end());
        SCOPED_TRACE(trace);
        ASSERT_FALSE(banner.hint.empty());
        const BannerFrame f = drawShown(banner);
        const std::vector<rendertest::DrawnQuad> hint = hintGlyphs(f);
        ASSERT_FALSE(hint.empty());
        float hintTop = hint.front().cy;
        float hintBottom = hint.front().cy;
        for (const rendertest::DrawnQuad& q : hint)
        {
            hintTop = std::min(hintTop, q.cy - q.h / 2.0f);
            hintBottom = std::max(hintBottom, q.cy + q.h / 2.0f);
        }
        EXPECT_LE(hintBottom - hintTop, HUDLevelName::kHintMaxHeight);
        const float bandTop = f.band.y;
        const float bandBottom = f.band.y + f.band.height;
        for (const rendertest::DrawnQuad& q : f.glyphs)
        {
            EXPECT_GE(q.cx - q.w / 2.0f, 24.0f);
            EXPECT_LE(q.cx + q.w / 2.0f, 1000.0f);
            EXPECT_GE(q.cy - q.h / 2.0f, bandTop);
            EXPECT_LE(q.cy + q.h / 2.0f, bandBottom);
        }
    }
}
