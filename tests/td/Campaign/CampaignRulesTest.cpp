// The rules that open episodes, levels and hardcore rows, the progress the shop looks at, and the
// ids a level announces, on a small set-up of three episodes.

#include "td/Campaign/CampaignRules.h"
#include "td/Campaign/EpisodeCarousel.h"

#include <gtest/gtest.h>

namespace {

using td::GameMode;

/// Episode 0 always open (3 normal, 1 hardcore), episode 1 needs 6 stars (2 normal, no
/// hardcore), no row 2, episode 3 needs 0 stars but has no levels.
EpisodeSetupMap setup()
{
    EpisodeSetupMap m;
    m[0] = {3, 1, 0, true};
    m[1] = {2, 0, 6, false};
    m[3] = {0, 0, 0, false};
    return m;
}

UnlockTable unlocks()
{
    UnlockTable t;
    t.parse("0;0;10000,3000\n0;1;10000,3000,20000\n0;2;-1\n1;0;10000,20000,30000\r\n");
    return t;
}

LevelStars stars(std::initializer_list<std::pair<std::tuple<int, int, int>, int>> list)
{
    return LevelStars(list.begin(), list.end());
}

constexpr int N = 1; // normal mode index
constexpr int E = 0; // easy

} // namespace

TEST(CampaignRulesTest, AFreshProfileSeesOnlyTheFirstLevelOfEachRow)
{
    const EpisodeSetupMap s = setup();
    const UnlockTable u = unlocks();
    const CampaignRules r(s, u, {});
    EXPECT_EQ(r.episodeCount(), 4);
    EXPECT_FALSE(r.hasRow(2));
    EXPECT_EQ(r.normalLevels(2), -1);
    EXPECT_EQ(r.starsRequired(2), -1);
    for (GameMode m : {GameMode::Easy, GameMode::Normal, GameMode::Hard, GameMode::Hardcore})
    {
        EXPECT_TRUE(r.levelPlayable(0, 0, m));
        EXPECT_FALSE(r.levelPlayable(0, 1, m));
    }
    EXPECT_FALSE(r.hardcoreOpen(0));
    EXPECT_TRUE(r.episodeAvailable(0));  // always open
    EXPECT_FALSE(r.episodeAvailable(1)); // needs stars
    EXPECT_FALSE(r.episodeAvailable(2)); // no row
    EXPECT_FALSE(r.episodeAvailable(3)); // no levels
    EXPECT_EQ(r.levelTotal(), 3 + 1 + 2);
    EXPECT_EQ(r.totalStars(), 0);
}

TEST(CampaignRulesTest, StarsOpenLevelsPerModeEpisodesAndHardcore)
{
    const EpisodeSetupMap s = setup();
    const UnlockTable u = unlocks();
    const struct
    {
        const char* name;
        LevelStars stars;
        int firstUnstarredNormal;
        bool level2PlayableEasy;
        bool episode1;
        bool hardcore0;
    } cases[] = {
        {"one star on the first normal level", stars({{{0, 0, N}, 1}}), 1, false, false, false},
        {"two normal levels", stars({{{0, 0, N}, 1}, {{0, 1, N}, 1}}), 2, false, false, false},
        {"every normal level starred", stars({{{0, 0, N}, 1}, {{0, 1, N}, 1}, {{0, 2, N}, 1}}), 2, false, false, false},
        {"easy progress is its own", stars({{{0, 0, E}, 3}, {{0, 1, E}, 3}}), 0, true, true, false},
        {"nine stars on easy open hardcore", stars({{{0, 0, E}, 3}, {{0, 1, E}, 3}, {{0, 2, E}, 3}}), 0, true, true,
         true},
        {"stars of levels that do not exist count for nothing",
         stars({{{7, 0, N}, 3}, {{1, 5, N}, 3}, {{0, 9, N}, 3}, {{0, 0, 9}, 3}}), 0, false, false, false},
        {"stars beyond three read as three", stars({{{0, 0, E}, 40}, {{0, 1, E}, 3}}), 0, true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CampaignRules r(s, u, c.stars);
        EXPECT_EQ(r.firstUnstarredLevel(0, GameMode::Normal), c.firstUnstarredNormal);
        EXPECT_EQ(r.levelPlayable(0, 2, GameMode::Easy), c.level2PlayableEasy);
        EXPECT_EQ(r.episodeAvailable(1), c.episode1);
        EXPECT_EQ(r.hardcoreOpen(0), c.hardcore0);
        EXPECT_FALSE(r.levelPlayable(0, 3, GameMode::Normal)); // past the row's end
    }
}

TEST(CampaignRulesTest, ProgressAndAnnouncementsFollowTheUnlockTable)
{
    const EpisodeSetupMap s = setup();
    const UnlockTable u = unlocks();
    // Fresh: the furthest level is the first one of episode 0.
    const CampaignRules fresh(s, u, {});
    EXPECT_TRUE(fresh.idAvailableAtProgress(10000, GameMode::Normal));
    EXPECT_FALSE(fresh.idAvailableAtProgress(20000, GameMode::Normal));
    // One star on level 2 of episode 0 (normal): that level's list.
    const CampaignRules second(s, u, stars({{{0, 0, N}, 1}, {{0, 1, N}, 1}}));
    EXPECT_TRUE(second.idAvailableAtProgress(20000, GameMode::Normal));
    EXPECT_FALSE(second.idAvailableAtProgress(20000, GameMode::Easy)); // easy has not got there
    // Episode 1 open: its first level's list (the carriage return is no id).
    const CampaignRules far(s, u, stars({{{0, 0, E}, 3}, {{0, 1, E}, 3}}));
    EXPECT_TRUE(far.idAvailableAtProgress(30000, GameMode::Normal));
    EXPECT_FALSE(far.idAvailableAtProgress(40000, GameMode::Normal));

    EXPECT_EQ(fresh.announcedIds(0, 0, GameMode::Normal), (std::vector<int>{10000, 3000}));
    EXPECT_EQ(fresh.announcedIds(0, 2, GameMode::Hard), (std::vector<int>{-1}));
    EXPECT_EQ(fresh.announcedIds(1, 1, GameMode::Normal), (std::vector<int>{}));
    EXPECT_EQ(fresh.announcedIds(0, 0, GameMode::Hardcore), (std::vector<int>{36, 37, 38}));
    EXPECT_EQ(fresh.announcedIds(1, 0, GameMode::Hardcore), (std::vector<int>{}));
    EXPECT_EQ(fresh.announcedIds(0, 1, GameMode::Hardcore), (std::vector<int>{}));
}

TEST(CampaignRulesTest, NoSetupMeansNoEpisodes)
{
    const EpisodeSetupMap none;
    const UnlockTable u;
    const CampaignRules r(none, u, stars({{{0, 0, N}, 3}}));
    EXPECT_EQ(r.episodeCount(), 0);
    EXPECT_EQ(r.levelTotal(), 0);
    EXPECT_EQ(r.totalStars(), 0);
    EXPECT_FALSE(r.episodeAvailable(0));
    EXPECT_FALSE(r.levelPlayable(0, 0, GameMode::Normal));
    EXPECT_FALSE(r.idAvailableAtProgress(10000, GameMode::Normal));
}

TEST(EpisodeCarouselTest, ADragMovesOnePlateOnlyPastAQuarterOrAsAFlick)
{
    const struct
    {
        const char* name;
        float dragBy; // pointer movement to the left
        float heldFor;
        int index;
    } cases[] = {
        {"past a quarter of the spacing", 100.0f, 1.0f, 2},
        {"far past a whole plate", 700.0f, 1.0f, 2},
        {"a short quick flick", 20.0f, 0.1f, 2},
        {"a short slow drag springs back", 20.0f, 1.0f, 1},
        {"to the right, past a quarter", -100.0f, 1.0f, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EpisodeCarousel k;
        k.count = 3;
        k.index = 1;
        int changed = -1;
        int settled = 0;
        k.onSelectionChanged = [&](int i) { changed = i; };
        k.onSettled = [&] { ++settled; };
        k.startDrag(500.0f, 300.0f);
        k.update(c.heldFor);
        k.drag(500.0f - c.dragBy, 300.0f);
        k.release();
        EXPECT_EQ(k.index, c.index);
        EXPECT_EQ(changed, c.index == 1 ? -1 : c.index);
        for (int i = 0; i < 100 && !k.idle(); ++i)
            k.update(0.05f);
        EXPECT_TRUE(k.idle());
        EXPECT_EQ(k.offset, 0.0f);
        EXPECT_EQ(settled, 1);
        // The plate chosen ends in the middle.
        EXPECT_FLOAT_EQ(k.plateX(k.index), 512.0f);
        EXPECT_FLOAT_EQ(EpisodeCarousel::plateScale(k.plateX(k.index)), 1.0f);
        EXPECT_NEAR(EpisodeCarousel::plateScale(k.plateX(k.index) + 320.0f), 0.55f, 1e-6);
    }
}

// At rest only the middle plate and its neighbours show: a plate two places away would be cut by the
// screen's edge, so it fades out on the way there.
TEST(EpisodeCarouselTest, PlatesFurtherThanTheNeighboursFadeBeforeTheEdge)
{
    const struct { float x; float alpha; } cases[] = {
        {512.0f, 1.0f}, {832.0f, 1.0f}, {192.0f, 1.0f}, {912.0f, 0.5f}, {112.0f, 0.5f}, {992.0f, 0.0f}, {1152.0f, 0.0f}, {-128.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EpisodeCarousel::plateAlpha(c.x), c.alpha, 1e-6) << "plate at x " << c.x;
}

TEST(EpisodeCarouselTest, ArrowsStopAtTheEndsAndWhileMoving)
{
    EpisodeCarousel k;
    k.count = 2;
    k.stepBack();
    EXPECT_EQ(k.index, 0);
    EXPECT_TRUE(k.idle());
    k.stepOn();
    EXPECT_EQ(k.index, 1);
    EXPECT_FALSE(k.idle());
    k.stepBack(); // still moving: nothing
    EXPECT_EQ(k.index, 1);
    for (int i = 0; i < 100 && !k.idle(); ++i)
        k.update(0.05f);
    k.stepOn(); // the last plate
    EXPECT_EQ(k.index, 1);
    // The row cannot be dragged past its ends.
    k.startDrag(500.0f, 300.0f);
    k.drag(100.0f, 300.0f);
    EXPECT_EQ(k.offset, 0.0f);
}
