/*
 * Covers the level file reader. parseLevel fills a LevelData from map text, levelPictureFolder
 * derives an art folder from the editor's path, and buildSpotIcons lays out the icons of a build
 * spot. The sample kLevel mixes valid elements with odd element names, junk numbers and stray
 * children, to pin down how leniently each section is read. The later tests go through TDMap and
 * the shared fixtures. They show that broken or empty files load without faults, and that lives
 * and money at level start combine the game mode with bought upgrades.
 */
#include "td/Battle/LevelLoader.h"
#include "td/Battle/TDMap.h"

#include "BattleFixtures.h"

#include <gtest/gtest.h>

namespace {

// The budget has padding and trailing letters. The q point, the link element and the other spot
// element all still count, as the assertions below show. The unknown element is ignored. The first
// wave's linked value is not a number, and the second wave has no entries.
const char* const kLevel = R"(<map>
  <li>C:/work/art/td/data/levels/forest/map01.psd</li>
  <budget>  250xyz</budget>
  <unknown><p/></unknown>
  <points>
    <p x="0" y="380" id="1"><a name="spawn" value="1"/><a name="spawn" value="1"/></p>
    <q x="500.5" y="300" id="2"><a name="upper" value="2"/><a name="odd" value="abc"/></q>
    <p x="1024" y="380" id="3"><a name="goal" value="1"/></p>
  </points>
  <links>
    <l sid="1" eid="2" anchor_x="250" anchor_y="420"/>
    <link sid="2" eid="3" anchor_x="760" anchor_y="250"/>
  </links>
  <spots>
    <note/>
    <spot x="300" y="250">
      <a name="cost_gold" value="40"/><a name="cost_real" value="5"/><a name="type" value="2"/>
      <a name="radius_mult" value="1"/><a name="damage_mult" value="1"/><a name="income_mult" value="1"/>
    </spot>
    <other x="600" y="200"/>
  </spots>
  <waves timeout="3.7">
    <wave timeout="5" spawn="1" wipeAward="20" scale="0" linked="oops">
      <u id="1" upgrade="2" x="0" y="-65"/>
      <u id="4" x="45" y="0"/>
    </wave>
    <wave timeout="1"/>
    <wave spawn="3" scale="0.5"><u id="2"/></wave>
  </waves>
</map>)";

} // namespace

TEST(LevelFile, PictureFolderFromTheEditorsPath)
{
    struct Case
    {
        const char* li;
        const char* folder;
    };
    // Each result is td/data plus the name of the folder that directly holds the file. When that
    // folder is data itself, or the text has no folders, only td/data remains.
    const Case cases[] = {
        {"C:/work/art/td/data/levels/forest/map01.psd", "td/data/forest"},
        {"td/data/forest/map01.psd", "td/data/forest"},
        {"D:/art/td/data/./swamp/map.psd", "td/data/swamp"},
        {"C:/x/td/data/map.psd", "td/data"},
        {"short", "td/data"},
        {"", "td/data"},
        {"/td/data/a/b/c/d.psd", "td/data/c"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.li);
        EXPECT_EQ(levelPictureFolder(c.li), c.folder);
    }
}

TEST(LevelFile, ReadsEveryElement)
{
    LevelData d;
    // With episode 1 the spot keeps its gem cost of 5, as the gem-cost cases below also show.
    ASSERT_TRUE(parseLevel(kLevel, 1, 0, L"fixture", d));
    // The leading spaces and the trailing xyz are skipped, which gives 250.
    EXPECT_EQ(d.budget, 250);
    EXPECT_EQ(d.pictureFolder, "td/data/forest");

    ASSERT_EQ(d.points.size(), 3u); // any child element name is a point
    EXPECT_FLOAT_EQ(d.points[1].x, 500.5f);
    // attr returns the value as a float: upper gives 2, and the non-numeric odd gives 0.
    EXPECT_EQ(d.points[1].attr("upper"), 2.0f);
    EXPECT_EQ(d.points[1].attr("odd"), 0.0f);
    // Point 1 carries spawn twice; the duplicate still reads as a spawn.
    EXPECT_TRUE(d.points[0].isSpawn());
    EXPECT_TRUE(d.points[2].isGoal());

    // Both l and link elements are read as links.
    ASSERT_EQ(d.links.size(), 2u);
    EXPECT_EQ(d.links[1].sid, 2);
    EXPECT_EQ(d.links[1].anchorY, 250.0f);

    // Spots start at the first "spot" element and take every element after it.
    ASSERT_EQ(d.spots.size(), 2u);
    // open is false for the spot that has costs and type 2, and true for the bare element after
    // it.
    EXPECT_EQ(d.spots[0].costGold, 40);
    EXPECT_EQ(d.spots[0].costGems, 5);
    EXPECT_EQ(d.spots[0].type, 2);
    EXPECT_FALSE(d.spots[0].open);
    EXPECT_TRUE(d.spots[1].open);

    // Waves: base delay floored and added; scale 0 reads 1; a bad "linked" reads 0, an absent one
    // -1; a wave without entries is dropped.
    const WaveManager& w = d.waves;
    ASSERT_EQ(w.waves.size(), 2u);
    // The wave's own timeout 5 plus the base 3.7 floored to 3 gives 8.
    EXPECT_EQ(w.waves[0]->timeout, 8);
    EXPECT_EQ(w.waves[0]->scale, 1.0f);
    EXPECT_EQ(w.waves[0]->linked, 0);
    EXPECT_EQ(w.waves[0]->wipeAward, 20);
    ASSERT_EQ(w.waves[0]->entries.size(), 2u);
    // upgrade reads 0 when the attribute is absent.
    EXPECT_EQ(w.waves[0]->entries[0]->upgrade, 2);
    EXPECT_EQ(w.waves[0]->entries[1]->upgrade, 0);
    EXPECT_EQ(w.waves[0]->entries[1]->state, WaveEntry::NotSpawned);
    // The empty second wave was dropped, so index 1 is the third wave; it has no timeout of its
    // own, so it gets only the base 3.
    EXPECT_EQ(w.waves[1]->timeout, 3);
    EXPECT_EQ(w.waves[1]->spawner, 3);
    EXPECT_EQ(w.waves[1]->linked, -1);
    EXPECT_EQ(w.waves[1]->scale, 0.5f);
}

TEST(LevelFile, GemCostsOnlyOutsideTheFirstEpisodesLaterLevels)
{
    struct Case
    {
        int episode, level, gems, type;
        bool open;
    };
    // cost_gold 0, cost_real 5, type 1.
    const std::string xml = "<map><spots><spot x='1' y='2'><a name='cost_real' value='5'/>"
                            "<a name='type' value='1'/></spot></spots></map>";
    // Only episode 0 past level 0 removes the gem cost and the type and opens the spot. Episode 0
    // level 0 and episodes 1 and 2 keep them.
    const Case cases[] = {{0, 0, 5, 1, false}, {0, 1, 0, 0, true}, {1, 1, 5, 1, false}, {2, 0, 5, 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "episode " << c.episode << " level " << c.level);
        LevelData d;
        ASSERT_TRUE(parseLevel(xml, c.episode, c.level, L"spots", d));
        ASSERT_EQ(d.spots.size(), 1u);
        EXPECT_EQ(d.spots[0].costGems, c.gems);
        EXPECT_EQ(d.spots[0].type, c.type);
        EXPECT_EQ(d.spots[0].open, c.open);
    }
}

TEST(LevelFile, SpotIconsForMultipliersOtherThanOne)
{
    struct Case
    {
        const char* attrs;
        std::vector<std::string> icons;
        std::vector<int> xs;
    };
    // With no multiplier attributes all three icons show, so an absent multiplier does not count
    // as 1. Three icons sit 33 apart around the spot's x 100; with two icons, the pair lands at 83
    // and 116.
    const Case cases[] = {
        {"", {"ui/radius_boost", "ui/power_boost", "td/data/context/small_icons/income"}, {67, 100, 133}},
        {"<a name='radius_mult' value='1'/><a name='damage_mult' value='1'/><a name='income_mult' value='1'/>",
         {},
         {}},
        {"<a name='radius_mult' value='1'/><a name='damage_mult' value='2'/><a name='income_mult' value='1.5'/>",
         {"ui/power_boost", "td/data/context/small_icons/income"},
         {83, 116}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attrs);
        LevelData d;
        ASSERT_TRUE(parseLevel(std::string("<map><spots><spot x='100' y='200'>") + c.attrs + "</spot></spots></map>",
                               1, 0, L"icons", d));
        BuildSpot& s = d.spots[0];
        // Icons are placed from the coordinates passed in, here the spot's own.
        buildSpotIcons(s, s.x, s.y);
        ASSERT_EQ(s.icons.size(), c.icons.size());
        for (size_t i = 0; i < s.icons.size(); ++i)
        {
            EXPECT_EQ(s.icons[i].image, c.icons[i]);
            EXPECT_EQ(s.icons[i].x, c.xs[i]);
            // Every icon sits 25 below the spot's y of 200, at depth 255.
            EXPECT_EQ(s.icons[i].y, 225.0f);
            EXPECT_EQ(s.icons[i].depth, 255.0f);
        }
    }
}

TEST(LevelFile, MalformedFilesLoadEmptyOrPartialWithoutCrashing)
{
    // Empty text, text that is not XML, an unclosed root, a wrong root, out-of-range numbers, a
    // link and wave pointing at nothing, and a point that is both spawn and goal.
    const char* const cases[] = {
        "",
        "not xml at all",
        "<map>",
        "<level/>",
        "<map><points><p x='nan' y='1e999' id='99999999999'/></points></map>",
        "<map><links><l sid='1' eid='2'/></links><waves><wave spawn='7'><u id='-3'/></wave></waves></map>",
        "<map><waves timeout='1e30'><wave timeout='2147483647'><u/></wave></waves></map>",
        "<map><budget>99999999999999</budget><spots><spot><a name='cost_gold' value='1e20'/></spot></spots></map>",
        "<map><points><p id='1'><a name='spawn' value='1'/><a name='goal' value='1'/></p></points>"
        "<waves><wave spawn='1'><u id='1'/></wave></waves></map>",
    };
    for (const char* xml : cases)
    {
        SCOPED_TRACE(xml);
        TDMap map;
        battletest::useTables(map, battletest::unitsSheet(battletest::unitRow(1)));
        battletest::load(map, xml);
        // Whatever loaded, the battle runs to an end or a timeout without faults; a file that did
        // not load runs no frame at all.
        const int frames = battletest::runUntilEnd(map, 0.1f, 60.0f);
        // At 0.1 s a frame over 60 s, 600 frames mark the timeout, so a battle still running must
        // have reached it. The upper bound leaves room for one extra frame.
        if (!map.levelLoaded)
            EXPECT_EQ(frames, 0);
        else
            EXPECT_TRUE(map.screenState != ScreenState::Battle || frames >= 600) << frames;
        EXPECT_LE(frames, 601);
    }
}

TEST(LevelFile, AFileThatDoesNotParseIsAnErrorNotAVictory)
{
    TDMap map;
    battletest::useTables(map, battletest::unitsSheet(""));
    battletest::load(map, "<map><points>");
    // A parse failure leaves no points, no loaded level and no screen state. An update does not
    // move it into a battle or a result, and stars stay at 0.
    EXPECT_TRUE(map.points.empty());
    EXPECT_FALSE(map.levelLoaded);
    EXPECT_EQ(map.screenState, ScreenState::None);
    map.update(1.0f / 60.0f);
    EXPECT_EQ(map.screenState, ScreenState::None);
    EXPECT_EQ(map.stars(), 0);
}

TEST(LevelFile, LivesAndMoneyAtLevelStart)
{
    struct Case
    {
        int mode;
        float upgrade;
        float lives;
    };
    // Mode 0 without the upgrade starts with 25 lives, mode 1 with maxHP 3 starts with 28, and
    // mode 3 starts with 1 even with the upgrade.
    const Case cases[] = {{0, 0.0f, 25.0f}, {1, 3.0f, 28.0f}, {3, 3.0f, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        TDMap map;
        battletest::useTables(map, battletest::unitsSheet(""));
        map.mode = td::gameModeFrom(c.mode);
        // A startBudget of 25 % on a budget of 210 gives 210 + 52 (0.25 x 210 = 52.5, truncated),
        // which is 262 in every mode.
        battletest::buyGlobalUpgrade(map, {{"maxHP", c.upgrade}, {"startBudget", 25.0f}});
        battletest::load(map, battletest::straightLevel("", 210));
        EXPECT_EQ(map.lives, c.lives);
        EXPECT_EQ(map.maxLives, c.lives);
        EXPECT_EQ(map.purse.money, 262);
        EXPECT_EQ(map.purse.startMoney, 262);
    }
}
