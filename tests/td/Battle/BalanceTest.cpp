// The balance table: the greedy builder and the empty defence play every level of the data
// folder's episode set-up, the same way twice.

#include "td/Battle/BalanceRun.h"

#include "BattleFixtures.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

using namespace battletest;

TEST(Balance, GreedyBuilderHoldsWhereNoTowersLoseAndTheTableRepeats)
{
    const std::filesystem::path dir = testsupport::makeTempDir("battle-balance");
    // One episode of one level (and no hardcore level); five strong walkers take all 25 lives.
    writeFile(dir / "td/setup_sheet.csv", "0;1;0;0;1\n");
    writeFile(dir / "td/unlocks.csv", "0;0;-1\n");
    writeFile(dir / "td/units_sheet.csv", unitsSheet(unitRow(1, {{"strength", "5"}, {"health", "30"}, {"cost", "5"}})));
    writeFile(dir / "td/towers_sheet.csv",
              towersSheet(towerRow(10, {{"cost", "50"}, {"r", "300"}, {"strength", "15"}, {"cooldown", "0.3"},
                                        {"speed", "-1"}}) +
                          towerRow(20, {{"cost", "60"}, {"r", "300"}, {"strength", "-1"}})));
    std::string waves = "<spots><spot x='250' y='300'/><spot x='750' y='300'/><spot x='500' y='700'/></spots>"
                        "<waves><wave spawn='1' timeout='0'>";
    for (int i = 0; i < 5; ++i)
        waves += "<u id='1' upgrade='1' x='" + std::to_string(i * 30) + "'/>";
    writeFile(dir / "td/levels_normal/level_01_01.xml", straightLevel(waves + "</wave></waves>", 120));
    DataFolder inside(dir);

    BalanceOptions o;
    o.mode = td::modeIndex(td::GameMode::Normal);
    const std::vector<BalanceRow> rows = runBalance(o);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].none.outcome, "defeat");
    EXPECT_EQ(rows[0].none.firstLifeLostWave, 1);
    EXPECT_EQ(rows[0].none.built, 0);
    EXPECT_EQ(rows[0].greedy.outcome, "victory");
    // Two shooting towers on the spots that cover the road; the third spot is too far away.
    EXPECT_EQ(rows[0].greedy.built, 2);
    EXPECT_EQ(rows[0].greedy.spotKills, (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(rows[0].greedy.firstLifeLostWave, 0);
    EXPECT_TRUE(rows[0].greedy.actionErrors.empty());

    const std::string table = balanceTable(rows);
    EXPECT_NE(table.find("| 1-1 | normal | victory | 25/25 | 45 | 1/1 | - | defeat | 0/25 | 1 |"), std::string::npos)
        << table;
    EXPECT_EQ(balanceTable(runBalance(o)), table);
}

TEST(Balance, EpisodeAndLevelPickOneLevel)
{
    const std::filesystem::path dir = testsupport::makeTempDir("battle-balance-pick");
    // One episode of two normal levels and one hardcore level: episode 1, level 2 plays the second
    // level in easy, normal and hard, and no hardcore level (there is no second one).
    writeFile(dir / "td/setup_sheet.csv", "0;2;1;0;1\n");
    writeFile(dir / "td/unlocks.csv", "0;0;-1\n");
    writeFile(dir / "td/units_sheet.csv", unitsSheet(unitRow(1, {{"strength", "5"}, {"health", "30"}, {"cost", "5"}})));
    writeFile(dir / "td/towers_sheet.csv", towersSheet(towerRow(10, {{"cost", "50"}, {"r", "300"}, {"strength", "15"}})));
    const std::string waves = "<waves><wave spawn='1' timeout='0'><u id='1' upgrade='1' x='0'/></wave>"
                              "<wave spawn='1' timeout='0' linked='0'><u id='1' upgrade='1' x='0'/></wave></waves>";
    for (const char* name :
         {"levels_normal/level_01_01.xml", "levels_normal/level_01_02.xml", "levels_hardcore/level_01_01.xml"})
        writeFile(dir / "td" / name, straightLevel(waves));
    DataFolder inside(dir);

    BalanceOptions o;
    o.episode = 0;
    o.level = 1;
    const std::vector<BalanceRow> rows = runBalance(o);
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ(rows[i].level, 1);
        EXPECT_EQ(td::modeIndex(rows[i].mode), static_cast<int>(i));
        EXPECT_EQ(rows[i].greedy.waveCount, 1); // the linked wave runs with the first
    }
}
