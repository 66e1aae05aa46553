/*
 * Tests the headless battle runner. runSim picks a level file from the episode, level and mode,
 * plays it to an outcome and reports money, lives and counts. parseSimActions and parseBuildList
 * turn script text into timed actions, and runFrames plays a prepared map while carrying out those
 * actions and collecting their failures. The first test shares one temporary data folder across
 * runs, so files written into it late in the test change the runs that follow.
 */
#include "td/Battle/BattleSim.h"
#include "td/Battle/PathCache.h"
#include "td/Battle/TDMap.h"
#include "td/Data/DataFiles.h"

#include "BattleFixtures.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace battletest;

TEST(Sim, StartsTheLevelFileOfEpisodeLevelAndModeAndRepeatsItself)
{
    const fs::path dir = testsupport::makeTempDir("battle-sim");
    writeFile(dir / "td/units_sheet.csv", unitsSheet(unitRow(1, {{"strength", "2"}, {"speed", "300"}})));
    const std::string waves = "<waves><wave spawn='1' timeout='1'><u id='1' upgrade='1'/><u id='1' upgrade='1' x='30'/>"
                              "</wave></waves>";
    writeFile(dir / "td/levels_normal/level_01_03.xml", straightLevel(waves, 120));
    writeFile(dir / "td/levels_hardcore/level_01_03.xml", straightLevel(waves, 75));
    // runSim finds the files written into dir, so dir serves as the data folder while inside is in
    // scope.
    DataFolder inside(dir);

    SimOptions o;
    // Episode and level are zero-based but the file name is one-based with two digits: episode 0,
    // level 2 gives level_01_03, and level 5 below gives level_01_06.
    o.episode = 0;
    o.level = 2;
    SimResult normal = runSim(o);
    EXPECT_EQ(normal.levelFile, L"td/levels_normal/level_01_03.xml");
    EXPECT_EQ(normal.outcome, "victory");
    // Nothing is built or killed, so the money is exactly the 120 the level was written with.
    EXPECT_EQ(normal.money, 120);
    // With the 25 lives the battle tests start with, two escapes of strength 2 leave 25 - 4 = 21.
    EXPECT_EQ(normal.lives, 21.0f);
    EXPECT_EQ(normal.escaped, 2);
    EXPECT_EQ(normal.spawned, 2);
    // A second run must serialise identically, so runSim keeps no state from one run to the next.
    EXPECT_EQ(simResultJson(runSim(o)), simResultJson(normal));

    // With one life at most, the first escape ends the level as a defeat, so only one of the two
    // walkers gets out.
    o.mode = td::GameMode::Hardcore;
    SimResult hardcore = runSim(o);
    EXPECT_EQ(hardcore.levelFile, L"td/levels_hardcore/level_01_03.xml");
    EXPECT_EQ(hardcore.outcome, "defeat");
    EXPECT_EQ(hardcore.money, 75);
    EXPECT_EQ(hardcore.maxLives, 1.0f);
    EXPECT_EQ(hardcore.escaped, 1);

    // A level file that is missing is an error, not a won empty map.
    o.mode = td::GameMode::Normal;
    o.level = 5;
    SimResult missing = runSim(o);
    EXPECT_EQ(missing.outcome, "error");
    EXPECT_EQ(missing.levelFile, L"td/levels_normal/level_01_06.xml");
    // No frame is played when the level file cannot be read.
    EXPECT_EQ(missing.frames, 0);

    // A shipped cache is read instead of computed: one whose first link is a short hop
    // (two samples, 10 units apart, on lane -20 of entries without "y") lets the walkers cross it at once.
    o.level = 2;
    PathCache shortcut;
    shortcut.store(0, -20, Polyline{CurveSample{0, 1, 0, 380, 0}, CurveSample{0, 1, 10, 380, 0}});
    // The cache is serialised and saved beside the level file under the same stem with a .cache
    // ending.
    const std::vector<uint8_t> bytes = shortcut.write();
    std::ofstream(dir / "td/levels_normal/level_01_03.cache", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    SimResult cached = runSim(o);
    EXPECT_EQ(cached.escaped, 2);
    // Crossing the first link at once saves more than a second of game time over the computed
    // paths.
    EXPECT_LT(cached.gameTime, normal.gameTime - 1.0f);
}

TEST(Sim, ActionScriptsAreReadLineByLine)
{
    struct Case
    {
        const char* text;
        const char* error; // "" when the script is good
    };
    const Case cases[] = {
        {"# a comment\n\n0 build 1 10000\n2.5 wave # early\n3 cast 5 100 200\n", ""},
        {"0 build 1\n", "line 1: build takes 2 arguments"},
        {"\n\nsoon sell 1\n", "line 3: 'soon' is not a time in seconds"},
        {"1 jump 2\n", "line 1: unknown action 'jump'"},
        {"1 focus x\n", "line 1: 'x' is not a number"},
        {"-1 wave\n", "line 1: '-1' is not a time in seconds"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<SimAction> actions;
        std::string error;
        EXPECT_EQ(parseSimActions(c.text, actions, error), std::string(c.error).empty());
        EXPECT_EQ(error, c.error);
    }
    std::vector<SimAction> actions;
    std::string error;
    ASSERT_TRUE(parseSimActions("# a comment\n\n0 build 1 10000\n2.5 wave # early\n", actions, error));
    // Only the two action lines count; the comment and the blank line add nothing.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[1].line, 4);
    EXPECT_FLOAT_EQ(actions[1].time, 2.5f);
    // parseBuildList appends to the actions already parsed: two "spot:id" pairs take the count
    // from 2 to 4.
    EXPECT_TRUE(parseBuildList("1:10000,2:20000", actions, error));
    EXPECT_EQ(actions.size(), 4u);
    // A pair without a colon is rejected.
    EXPECT_FALSE(parseBuildList("1-10000", actions, error));
}

TEST(Sim, ActionsRunThroughThePlayersCallsAndFailuresAreReported)
{
    TDMap map;
    towerBattle(map, unitsSheet(unitRow(1, {{"cost", "4"}, {"health", "20"}})),
                towersSheet(towerRow(10, {{"cost", "60"}, {"r", "400"}, {"strength", "30"}, {"speed", "-1"},
                                          {"cooldown", "0.5"}})),
                "", {300.0f, 700.0f}, 100,
                "<waves><wave spawn='1' timeout='0'><u id='1' upgrade='1'/><u id='1' upgrade='1' x='40'/></wave></waves>");
    std::vector<SimAction> actions;
    std::string error;
    // Script spots are one-based. The first build spends 60 of the 100, leaving 40, so the second
    // build cannot be paid for. Spot 9 does not exist, spot 2 stays empty for the sell, and 99 is
    // no upgrade id.
    ASSERT_TRUE(parseSimActions("0 build 1 10\n0 build 2 10\n0 build 9 10\n0.2 sell 2\n0.5 upgrade 1 99\n", actions, error));
    map.purse.gems = 10; // enough for the gem offer, which a script declines; the battle goes on
    SimResult r = runFrames(map, 1.0f / 60.0f, 60.0f, actions);
    EXPECT_EQ(r.outcome, "victory");
    EXPECT_EQ(r.built, 1);
    EXPECT_EQ(r.sold, 0);
    EXPECT_EQ(r.actionErrors, (std::vector<std::string>{"line 2: build: not enough money (the gem offer is declined)",
                                                        "line 3: build: no such spot",
                                                        "line 4: sell: no tower on the spot",
                                                        "line 5: upgrade: unknown id"}));
    // spotKills is indexed from zero, so script spot 1 holds both kills.
    EXPECT_EQ(r.spotKills, (std::vector<int>{2, 0}));
    // The ledger rule holds: money = startMoney + moneyEarned - moneySpent, where the one tower
    // built is the only money spent.
    EXPECT_EQ(r.money, r.startMoney + r.moneyEarned - r.moneySpent);
    EXPECT_EQ(r.moneySpent, 60);
    const std::string json = simResultJson(r);
    EXPECT_NE(json.find("\"spotKills\": [2, 0]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"gems\": {\"dropped\": "), std::string::npos) << json;
}
