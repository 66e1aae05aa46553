/*
 * Tests units walking the fixtures' straight road: health by game mode and tier, lanes and links,
 * straight flyers, carriers, healing and revealing damage, kill rewards, explosions, raised dead,
 * holds, bad wave data and the floating reward text. start loads a level whose single wave spawns
 * the given entries, then updates until a unit appears. frames advances time in fixed steps and
 * keeps going after the battle ends. unitOfType finds units by type id, so no test relies on the
 * order of map.units.
 */
#include "td/Battle/TDMap.h"
#include "td/Battle/TDModifier.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/TDProto.h"

#include "BattleFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace battletest;

namespace {

/// A map on the straight road whose one wave spawns the given entries at once.
void start(TDMap& map, const std::string& units, const std::string& entries)
{
    useTables(map, units);
    load(map, straightLevel("<waves><wave spawn='1' timeout='0'>" + entries + "</wave></waves>"));
    // Three updates of 0.01 s at most; start itself does not check that a unit appeared, so the
    // tests assert it.
    for (int i = 0; i < 3 && map.units.empty(); ++i)
        map.update(0.01f);
}

void frames(TDMap& map, float seconds, float dt = 0.01f)
{
    for (float t = 0.0f; t < seconds; t += dt)
        map.update(dt);
}

TDUnit* unitOfType(TDMap& map, int typeId, size_t nth = 0)
{
    // The postfix decrement compares before counting down: nth 0 returns the first match and nth 1
    // the second.
    for (auto& u : map.units)
        if (u->entry->typeId == typeId && nth-- == 0)
            return u.get();
    return nullptr;
}

} // namespace

TEST(Units, HealthDependsOnTheMode)
{
    const int modes[] = {0, 1, 2, 3};
    // From a base of 100, modes 0 to 3 give 90, 100, 110 and 100; mode 3 matches mode 1.
    const float health[] = {90.0f, 100.0f, 110.0f, 100.0f};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(modes[i]);
        TDMap map;
        map.mode = td::gameModeFrom(modes[i]);
        start(map, unitsSheet(unitRow(1)), "<u id='1' upgrade='1'/>");
        ASSERT_EQ(map.units.size(), 1u);
        EXPECT_FLOAT_EQ(map.units[0]->health, health[i]);
        EXPECT_FLOAT_EQ(map.units[0]->maxHealth(map.mode), health[i]);
    }
}

TEST(Units, TierSelectedByTheEntrysUpgrade)
{
    // Row 1 has tiers levelid 1 (health 200) and 2 (health 300); row 2 has none.
    const std::string units = unitsSheet(unitRow(1) + unitRow(1, {{"parent", "1"}, {"levelid", "1"}, {"health", "200"}}) +
                                         unitRow(1, {{"parent", "1"}, {"levelid", "2"}, {"health", "300"}}) +
                                         unitRow(2, {{"health", "50"}}));
    struct Case
    {
        const char* entry;
        float health;
    };
    // upgrade n picks levelid n - 1, and above the highest tier it clamps to that tier, so 9 gives
    // 300. With no upgrade attribute the highest tier is used, and a row with no tiers always
    // gives its own health.
    const Case cases[] = {
        {"<u id='1' upgrade='1'/>", 100.0f}, {"<u id='1' upgrade='2'/>", 200.0f}, {"<u id='1' upgrade='3'/>", 300.0f},
        {"<u id='1' upgrade='9'/>", 300.0f}, {"<u id='1'/>", 300.0f},             {"<u id='2' upgrade='4'/>", 50.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        TDMap map;
        start(map, units, c.entry);
        ASSERT_EQ(map.units.size(), 1u);
        EXPECT_FLOAT_EQ(map.units[0]->health, c.health);
    }
}

TEST(Units, WalkTheirLaneAtTheirSpeedAndFaceTheWayTheyGo)
{
    TDMap map;
    // laneOffset turns y -130 into lane +20, so the walker runs 20 units off the road at y 380.
    start(map, unitsSheet(unitRow(1)), "<u id='1' upgrade='1' y='-130'/>");
    TDUnit* u = map.units[0].get();
    frames(map, 1.0f);
    // Lane +20 lies on the normal's side: y = 400. About 100 units in one second.
    EXPECT_NEAR(u->y, 400.0f, 0.01f);
    EXPECT_NEAR(u->x, 100.0f, 2.0f);
    EXPECT_FALSE(u->facingLeft);
    EXPECT_NEAR(u->dirX, 1.0f, 1e-3f);
    EXPECT_EQ(u->routeIndex, 0);
    frames(map, 5.0f);
    EXPECT_EQ(u->routeIndex, 1);
    // Polylines stop a step (25 units here) short of their link's end, and the walker goes on
    // from the start of the next link: it is 25 units ahead of its time by now.
    EXPECT_NEAR(u->x, 625.0f, 4.0f);
}

TEST(Units, StraightFlyersIgnoreTheRoadAndArriveWithin50Units)
{
    TDMap map;
    start(map, unitsSheet(unitRow(3, {{"straight", "1"}, {"air", "1"}, {"strength", "2"}})),
          "<u id='3' upgrade='1'/>");
    TDUnit* u = map.units[0].get();
    // A straight flyer's route is just its spawn and goal points, with point 2 skipped.
    EXPECT_EQ(u->route, (std::vector<int>{1, 3}));
    EXPECT_STREQ(u->shadow, "td/data/ui_parts/shadows/wywern_shadow");
    frames(map, 9.0f);
    EXPECT_EQ(map.stats.escaped, 0);
    frames(map, 0.6f);
    // It arrives between 9 and 9.6 seconds.
    EXPECT_EQ(map.stats.escaped, 1);
    // Lives fall by its strength of 2: 25 - 2 = 23.
    EXPECT_EQ(map.lives, 23.0f);
    EXPECT_EQ(map.screenState, ScreenState::Victory);
}

TEST(Units, ACarrierReleasesThreeUnitsOnItsLink)
{
    TDMap map;
    // The carrier's upgrade 2 selects levelid 1, and y -100 gives lane 10. Its children share
    // both.
    start(map,
          unitsSheet(unitRow(4, {{"carrier", "1"}, {"speed", "50"}}) + unitRow(11, {{"health", "20"}}) +
                     unitRow(11, {{"parent", "11"}, {"levelid", "1"}, {"health", "40"}})),
          "<u id='4' upgrade='2' y='-100'/>");
    TDUnit* carrier = map.units[0].get();
    while (carrier->progress < 0.05f)
        map.update(0.01f);
    float progress = carrier->progress;
    carrier->takeDamage(map, 1000.0f);
    map.update(0.0001f); // dies and releases
    map.update(0.0001f); // removed (it has no death animation)
    ASSERT_EQ(map.units.size(), 3u);
    // Children start 0.1 behind the carrier's progress, clamped at 0, and are spaced 0.1 apart: a
    // progress of 0.05 gives 0, 0.1 and 0.2.
    float startAt = std::fmax(progress - 0.1f, 0.0f);
    for (int i = 0; i < 3; ++i)
    {
        TDUnit* child = unitOfType(map, 11, static_cast<size_t>(i));
        ASSERT_NE(child, nullptr);
        EXPECT_NEAR(child->progress, startAt + 0.1f * static_cast<float>(i), 2e-3f);
        EXPECT_EQ(child->lane(), 10);
        EXPECT_FLOAT_EQ(child->health, 40.0f); // the carrier's tier: levelid 1
        EXPECT_EQ(child->entry->x, -1.0f);
    }
    // Only the carrier counts as killed; released children do not.
    EXPECT_EQ(map.stats.killed, 1);
}

TEST(Units, DamageHealsWhenNegativeAndRevealsWhenPositive)
{
    TDMap map;
    start(map, unitsSheet(unitRow(1)), "<u id='1' upgrade='1'/>");
    TDUnit& u = *map.units[0];
    u.invisibleTimer = 2.0f;
    u.targetAlpha = 0.4f;
    u.takeDamage(map, -5.0f);
    // Negative damage heals past the base health of 100, giving 105, and leaves invisibility
    // alone.
    EXPECT_FLOAT_EQ(u.health, 105.0f);
    EXPECT_EQ(u.invisibleTimer, 2.0f);
    u.takeDamage(map, 30.0f);
    EXPECT_FLOAT_EQ(u.health, 75.0f);
    EXPECT_EQ(u.invisibleTimer, 0.0f);
    EXPECT_EQ(u.targetAlpha, 1.0f);
    EXPECT_EQ(u.healthBarTimer, 2.5f);
    u.state = TDUnit::Dying;
    // A dying unit takes no more damage.
    u.takeDamage(map, 30.0f);
    EXPECT_FLOAT_EQ(u.health, 75.0f);
}

TEST(Units, KillRewardCountsGoldTowersInReach)
{
    TDMap map;
    start(map, unitsSheet(unitRow(1, {{"cost", "30"}})), "<u id='1' upgrade='1'/>");
    TDProto gold10, gold20, far;
    gold10.goldIncome = gold20.goldIncome = far.goldIncome = 5;
    gold10.health = 10;
    gold20.health = 20;
    far.health = 50;
    gold10.r = gold20.r = far.r = 200;
    const TDProto* tiers[] = {&gold10, &gold20, &far};
    const float xs[] = {0.0f, 50.0f, 600.0f};
    for (int i = 0; i < 3; ++i)
    {
        // The towers are pushed in by hand, so no money is spent and only tier, position and reach
        // matter. With r 200, reach is 100: the towers at x 0 and 50 reach the unit, and the one
        // at 600 does not.
        auto t = std::make_unique<TDTower>();
        t->tier = tiers[i];
        t->x = xs[i];
        t->y = 380.0f;
        map.towers.push_back(std::move(t));
    }
    int before = map.purse.money;
    map.units[0]->takeDamage(map, 500.0f);
    map.update(0.01f);
    // The total matches 30 plus 10% and 20% from the two towers in reach: 30 x 1.3 = 39.
    EXPECT_EQ(map.purse.money - before, 39);
}

TEST(Units, AnExplosionHurtsNeighboursButNotItself)
{
    TDMap map;
    // The third entry has not spawned when the first two have, so two units are present at first.
    start(map, unitsSheet(unitRow(6, {{"explodeStr", "60"}, {"explodeRadius", "30"}}) + unitRow(1)),
          "<u id='6' upgrade='1'/><u id='1' upgrade='1'/><u id='1' upgrade='1' x='225'/>");
    ASSERT_EQ(map.units.size(), 2u);
    frames(map, 0.1f);
    TDUnit* bomb = unitOfType(map, 6);
    TDUnit* near = unitOfType(map, 1);
    bomb->takeDamage(map, 1000.0f);
    map.update(0.01f);
    // 100 - 60 = 40 for the neighbour within the 30 radius.
    EXPECT_FLOAT_EQ(near->health, 40.0f);
    frames(map, 5.0f);
    TDUnit* late = unitOfType(map, 1, 1);
    ASSERT_NE(late, nullptr);
    EXPECT_FLOAT_EQ(late->health, 100.0f); // it was not there yet
}

TEST(Units, RaisedDeadComeBackAsSkeletonsButSkeletonsStayDead)
{
    TDMap map;
    start(map,
          unitsSheet(unitRow(7, {{"raiseDead", "1"}, {"r", "100"}, {"speed", "10"}}) + unitRow(1, {{"speed", "10"}}) +
                     unitRow(39, {{"speed", "10"}})),
          "<u id='7' upgrade='1'/><u id='1' upgrade='1'/>");
    ASSERT_EQ(map.units.size(), 2u);
    frames(map, 0.2f);
    unitOfType(map, 1)->takeDamage(map, 1000.0f);
    frames(map, 0.05f);
    TDUnit* skeleton = unitOfType(map, 39);
    ASSERT_NE(skeleton, nullptr);
    // The corpse is replaced by the skeleton, so the count stays at 2.
    EXPECT_EQ(map.units.size(), 2u);
    EXPECT_EQ(unitOfType(map, 7)->state == TDUnit::Special || unitOfType(map, 7)->state == TDUnit::Walking, true);
    EXPECT_NEAR(skeleton->x, unitOfType(map, 7)->x, 5.0f);

    skeleton->takeDamage(map, 1000.0f);
    frames(map, 0.05f);
    EXPECT_EQ(unitOfType(map, 39), nullptr);
    // A killed skeleton is removed and is not raised again.
    EXPECT_EQ(map.units.size(), 1u);
}

TEST(Units, AHeldUnitStandsStill)
{
    TDMap map;
    start(map, unitsSheet(unitRow(1)), "<u id='1' upgrade='1'/>");
    TDUnit& u = *map.units[0];
    frames(map, 0.5f);
    float x = u.x, anim = u.animTime, progress = u.progress;
    u.attach(std::make_unique<HoldModifier>(0.5f, 3.0f, -1.0f));
    frames(map, 1.0f);
    // While held, position, progress and animation time all stay frozen.
    EXPECT_EQ(u.x, x);
    EXPECT_EQ(u.progress, progress);
    EXPECT_EQ(u.animTime, anim);
    frames(map, 3.0f);
    // After the hold ends the unit walks on.
    EXPECT_GT(u.x, x + 50.0f);
}

TEST(Units, BadWaveDataDoesNotStopTheLevel)
{
    struct Case
    {
        const char* name;
        std::string level;
        const char* outcome;
    };
    const std::string unreachable = "<map><points><p x='0' y='0' id='1'><a name='spawn' value='1'/></p>"
                                    "<p x='100' y='0' id='2'><a name='goal' value='1'/></p></points>"
                                    "<waves><wave spawn='1'><u id='1' upgrade='1'/></wave></waves></map>";
    const Case cases[] = {
        {"unknown unit id", straightLevel("<waves><wave spawn='1'><u id='77' upgrade='1'/></wave></waves>"), "victory"},
        {"missing spawn point", straightLevel("<waves><wave spawn='9'><u id='1' upgrade='1'/></wave></waves>"), "victory"},
        // The unit has no way to the goal: it stays at its spawn point and the level never ends.
        {"unreachable goal", unreachable, "timeout"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TDMap map;
        useTables(map, unitsSheet(unitRow(1)));
        load(map, c.level);
        // Steps of 0.05 s for at most 30 seconds. If the level has not ended by then, the outcome
        // is "timeout".
        runUntilEnd(map, 0.05f, 30.0f);
        std::string outcome = map.screenState == ScreenState::Victory ? "victory"
                              : map.screenState == ScreenState::Defeat ? "defeat"
                                                                      : "timeout";
        EXPECT_EQ(outcome, c.outcome);
        // In every case no unit escapes, so lives stay at 25.
        EXPECT_EQ(map.lives, 25.0f);
    }
}

TEST(Units, TheKillRewardRisesFromAboveTheHealthBarNotOnTheBody)
{
    TDMap map;
    start(map, unitsSheet(unitRow(1, {{"cost", "5"}})), "<u id='1' upgrade='1'/>");
    ASSERT_EQ(map.units.size(), 1u);
    TDUnit& unit = *map.units[0];
    unit.takeDamage(map, 1000.0f);
    // The unit dies on its next update and lies still from then on.
    const FloatingText* reward = nullptr;
    for (int frame = 0; frame < 10 && !reward; ++frame)
    {
        map.update(0.01f);
        for (const FloatingText& t : map.floatingTexts)
            if (t.kind == FloatingText::Money)
                reward = &t;
    }
    // The feet are read after the loop; the dead unit no longer moves, so this is where the reward
    // started.
    const float feetX = unit.x;
    const float feetY = unit.y;
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->text, L"+ 5");
    EXPECT_FLOAT_EQ(reward->x, feetX);
    // The health bar is drawn 64 units over the feet and the coin is 26 high: the coin starts
    // wholly above the bar and only rises from there, so the falling body stays in view.
    constexpr float kHealthBarTop = 64.0f;
    constexpr float kCoinHalf = 13.0f;
    EXPECT_LT(reward->y + kCoinHalf, feetY - kHealthBarTop);
    const float startY = reward->y;
    frames(map, 0.5f);
    for (const FloatingText& t : map.floatingTexts)
    {
        if (t.kind == FloatingText::Money)
        {
            // Rising means y gets smaller.
            EXPECT_LT(t.y, startY);
        }
    }
    // The kill is paid as the unit's cost of 5.
    EXPECT_EQ(map.purse.killMoney, 5);
}
