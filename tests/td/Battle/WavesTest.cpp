/*
 * Drives a TDMap through wave levels built from fixture tables and checks when wave entries spawn,
 * how linked waves hold back the next wave, the early-call bonus, kill, combo and wipe money, the
 * loss of lives in each game mode, and that two runs of one level match. Each test loads its
 * level, then steps the map in fixed frames with runUntil or the fixture's run helpers. Afterwards
 * it reads the wave manager, purse, stats and outcome fields directly.
 */
#include "td/Battle/BattleSim.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDUnit.h"

#include "BattleFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace battletest;

namespace {

/// Frames of 0.05 s until the predicate holds (or max seconds); returns the battle time then.
template <class P> float runUntil(TDMap& map, P&& pred, float maxSeconds = 120.0f)
{
    // The predicate is checked before every frame, so if it already holds no frame runs. The frame
    // cap is maxSeconds / 0.05, about 2400 frames for 120 s. If the cap is reached first, the time
    // reached is returned anyway, and callers check their own state afterwards.
    for (int i = 0; i < static_cast<int>(maxSeconds / 0.05f) && !pred(); ++i)
        map.update(0.05f);
    return map.gameTime;
}

// Records every tutorial event string the map reports, in order, so a test can later ask whether a
// given event fired.
struct EventLog
{
    std::vector<std::string> events;
    void attach(TDMap& map)
    {
        // The lambda keeps a pointer to this log, so the log has to stay alive for as long as the
        // map can still report events.
        map.onTutorialEvent = [this](const std::string& e) { events.push_back(e); };
    }
    // A linear search; an event that fired several times is still a single yes.
    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

} // namespace

TEST(Waves, EntrySpawnTimeFollowsScaleTimeoutAndBaseDelay)
{
    struct Case
    {
        const char* waves;
        float spawnAt;
    };
    // spawnAt is the expected battle time of the entry's spawn, before the one-frame start offset
    // that the check below adds.
    const Case cases[] = {
        {"<waves><wave spawn='1' timeout='4' scale='0.5'><u id='1' upgrade='1' x='90'/></wave></waves>", 5.0f},
        {"<waves timeout='2.9'><wave spawn='1' timeout='1'><u id='1' upgrade='1' x='45'/></wave></waves>", 4.0f},
        // A negative timeout puts the spawn time in the past: the entry comes on the first update.
        {"<waves timeout='-5'><wave spawn='1' timeout='1'><u id='1' upgrade='1' x='0'/></wave></waves>", 0.05f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.waves);
        TDMap map;
        useTables(map, unitsSheet(unitRow(1)));
        load(map, straightLevel(c.waves));
        // Stops on the first frame after which any unit is on the map, or after 20 s of frames.
        float t = runUntil(map, [&] { return !map.units.empty(); }, 20.0f);
        // The wave starts on the first frame; its clock runs from the second.
        EXPECT_NEAR(t, c.spawnAt + 0.05f, 0.051f);
        ASSERT_EQ(map.units.size(), 1u);
        // The spawned unit points back at its wave entry, which must have moved to OnMap.
        EXPECT_EQ(map.units[0]->entry->state, WaveEntry::OnMap);
    }
}

TEST(Waves, LinkedWavesRunTogetherAndTheNextWaitsForBoth)
{
    TDMap map;
    useTables(map, unitsSheet(unitRow(1, {{"speed", "400"}})));
    EventLog log;
    log.attach(map);
    load(map, straightLevel("<waves>"
                            "<wave spawn='1' timeout='1'><u id='1' upgrade='1'/></wave>"
                            "<wave spawn='1' timeout='3' linked='0'><u id='1' upgrade='1'/></wave>"
                            "<wave spawn='1' timeout='1'><u id='1' upgrade='1'/></wave>"
                            "<wave spawn='1' timeout='1' linked='7'><u id='1' upgrade='1'/></wave>"
                            "</waves>"));
    // Waves 0 and 1 (linked to 0) are expected to start together on the first frame, in wave
    // order. Wave 3 is linked to index 7, which does not exist.
    map.update(0.05f);
    ASSERT_EQ(map.waveManager.active.size(), 2u);
    EXPECT_EQ(map.waveManager.active[1], map.waveManager.waves[1].get());

    // The first unit escapes at about 1 + 2.5 s; the second wave's unit is still on its way.
    runUntil(map, [&] { return map.stats.escaped == 1; });
    // While the linked wave's unit is still walking, the next wave index has not moved on.
    EXPECT_EQ(map.waveManager.nextIndex, 0);
    // Wave 1 already ran with wave 0, so the index is expected to jump to 2 once both are done.
    runUntil(map, [&] { return map.waveManager.nextIndex == 2; });
    EXPECT_TRUE(log.has("wave_vanish_1"));
    ASSERT_EQ(map.waveManager.active.size(), 1u);
    EXPECT_EQ(map.waveManager.active[0], map.waveManager.waves[2].get());

    // The wave linked to an index that never starts never runs; the level is still won.
    runUntilEnd(map, 0.05f);
    EXPECT_EQ(map.screenState, ScreenState::Victory);
    // One unit each from waves 0, 1 and 2; the wave linked to 7 never spawns.
    EXPECT_EQ(map.stats.spawned, 3);
    EXPECT_EQ(map.lives, 22.0f);
    EXPECT_EQ(map.stars(), 2);
}

TEST(Waves, ALevelWithoutWavesIsWonOnTheFirstFrame)
{
    TDMap map;
    useTables(map, unitsSheet(""));
    load(map, straightLevel("<waves><wave spawn='1'/></waves>"));
    // A wave with no unit entries spawns nothing, so the level ends on this single frame.
    map.update(0.05f);
    EXPECT_EQ(map.screenState, ScreenState::Victory);
    // The same value the lives test expects for a victory.
    EXPECT_EQ(map.levelOutcome, 2);
    // The map is frozen once the level ends.
    EXPECT_EQ(map.gameSpeed, 0.0f);
}

TEST(Waves, CallingAWaveEarlyPaysForTheTimeSaved)
{
    TDMap map;
    useTables(map, unitsSheet(unitRow(1)));
    load(map, straightLevel("<waves><wave spawn='1' timeout='10'><u id='1' upgrade='1' x='90'/>"
                            "<u id='1' upgrade='1' x='-45'/></wave></waves>"));
    map.update(0.05f);
    // The hint lasts until timeout + the earliest (negative) x: 10 - 1 = 9 seconds.
    EXPECT_FLOAT_EQ(map.waveManager.hintTime, 9.0f);
    ASSERT_EQ(map.waveManager.hints.size(), 1u);
    // The earliest entry sits at x = -45, which the comment above counts as -1 s. So the x = 90
    // entry is +2 s, and the two are 3 s apart.
    EXPECT_EQ(map.waveManager.hints[0].x, 0.0f);
    runUntil(map, [&] { return map.waveManager.timer >= 5.0f; });
    // Timer forced forward so that exactly 3 s are saved. The expected bonus of 6 is 2 money per
    // saved second in this case.
    map.waveManager.timer = 6.0f; // 3 seconds before the hint time
    int money = map.purse.money;
    int bonus = map.waveManager.callWaveEarly(map);
    EXPECT_EQ(bonus, 6);
    EXPECT_EQ(map.purse.money, money + 6);
    EXPECT_TRUE(map.waveManager.hints.empty());
    map.update(0.05f);
    EXPECT_EQ(map.units.size(), 1u); // the x = -45 entry; the x = 90 one is 3 seconds later
}

TEST(Waves, WipeAwardOnceAtTheLastKillAndNeverForEscapes)
{
    TDMap map;
    useTables(map, unitsSheet(unitRow(1, {{"cost", "5"}, {"speed", "50"}})));
    EventLog log;
    log.attach(map);
    // Every kill drops a gem, so both kills below are certain to drop one.
    map.dropChanceOverride = 1.0f;
    load(map, straightLevel("<waves><wave spawn='1' timeout='0' wipeAward='30'><u id='1' upgrade='1'/>"
                            "<u id='1' upgrade='1' x='9'/></wave>"
                            "<wave spawn='1' timeout='0' wipeAward='1000'><u id='1' upgrade='1'/></wave></waves>",
                            0));
    // Waits until both units of the first wave are on the map; the x = 9 entry comes later than
    // the first.
    runUntil(map, [&] { return map.units.size() == 2; });
    for (auto& u : map.units)
        u->takeDamage(map, 1000.0f);
    runUntil(map, [&] { return map.stats.killed == 2; });
    // Two kill rewards, one combo bonus of 3 once the chain closes, one wipe award.
    runUntil(map, [&] { return map.purse.comboCount == 0; });
    // 5 + 5 is each unit's cost, 30 is the first wave's wipe award, and 3 is the combo bonus.
    EXPECT_EQ(map.purse.money, 5 + 5 + 30 + 3);
    EXPECT_EQ(map.purse.killMoney, 10);
    // Every kill dropped a gem lying at (200, 200).
    EXPECT_TRUE(log.has("gem_dropped"));
    // Each gem is either still on the ground or already collected, so the two counts together must
    // be 2.
    EXPECT_EQ(map.gemPickups.size() + static_cast<size_t>(map.purse.gems), 2u);

    runUntilEnd(map, 0.05f);
    EXPECT_EQ(map.screenState, ScreenState::Victory);
    EXPECT_EQ(map.stats.escaped, 1);
    // The second wave's unit walks out, so its 1000 wipe award is never paid.
    EXPECT_EQ(map.purse.money, 43); // the escaped wave paid nothing
    EXPECT_EQ(map.purse.gems, 2);   // gems on the ground are counted at the end
}

TEST(Waves, LivesRunOutAndTheLevelIsLostOnce)
{
    struct Case
    {
        int mode;
        const char* outcome;
        float lives;
    };
    // Modes 3 and 1 are expected to lose, mode 0 to win with 2 lives left.
    const Case cases[] = {{3, "defeat", 0.0f}, {1, "defeat", 0.0f}, {0, "victory", 2.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        TDMap map;
        useTables(map, unitsSheet(unitRow(1, {{"strength", "10"}, {"speed", "500"}})));
        map.mode = td::gameModeFrom(c.mode);
        // Only the mode 0 run buys the maxHP upgrade, worth 7.
        battletest::buyGlobalUpgrade(map, {{"maxHP", c.mode == 0 ? 7.0f : 0.0f}});
        load(map, straightLevel("<waves><wave spawn='1'><u id='1' upgrade='1'/><u id='1' upgrade='1' x='1'/>"
                                "<u id='1' upgrade='1' x='2'/></wave></waves>"));
        // 60 frames a second for at most 120 s.
        SimResult r = runFrames(map, 1.0f / 60.0f, 120.0f);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.lives, c.lives);
        // In hardcore the level ends after the first escape; otherwise all three units get out.
        EXPECT_EQ(r.escaped, td::isHardcore(map.mode) ? 1 : 3);
        // levelOutcome 2 means victory and 1 means defeat.
        EXPECT_EQ(map.levelOutcome, c.outcome == std::string("victory") ? 2 : 1);
    }
}

TEST(Waves, TwoRunsOfTheSameLevelAreIdentical)
{
    const std::string units = unitsSheet(unitRow(0, {{"speed", "120"}}) + unitRow(1, {{"speed", "80"}}) +
                                         unitRow(5, {{"speed", "60"}, {"summon", "1"}, {"cooldown", "2"},
                                                     {"ammoid", "900"}, {"strength", "2"}}));
    // Ammo 900 fires a portal, which is how unit 5 summons more units during the run.
    const std::string ammo = "parent;id;cooldown;speed;psd;img;onFire;onAmmo;onHit\n-1;900;1.5;1;;;portal;;\n";
    const std::string level = straightLevel("<waves><wave spawn='1' timeout='1'><u id='1' upgrade='1' y='-30'/>"
                                            "<u id='5' upgrade='1' x='20' y='-100'/></wave></waves>");
    std::string first;
    for (int run = 0; run < 2; ++run)
    {
        TDMap map;
        useTables(map, units, ammo);
        load(map, level);
        // Both runs use the same frame length and cap, so any difference in the result comes from
        // the simulation itself.
        SimResult r = runFrames(map, 1.0f / 60.0f, 300.0f);
        EXPECT_EQ(r.outcome, "victory");
        EXPECT_GT(r.spawned, 2); // the summoner opened gates
        EXPECT_EQ(r.escaped, r.spawned);
        EXPECT_EQ(r.lives, 25.0f - static_cast<float>(r.spawned) - 1.0f);
        // The whole result is serialised, so the second run must match the first in every field,
        // not only the outcome.
        std::string out = simResultJson(r);
        if (run == 0)
            first = out;
        else
            EXPECT_EQ(out, first);
    }
}
