/*
 * Tests the modifier system: timed effects attached to units, ground effects held by the map, and
 * tower abilities. start loads the straight level with a single wave and updates until its first
 * units appear. frames then advances the battle in fixed steps. Most tests set unit fields, push
 * effects into map.groundEffects or attach them to a unit, and read health, position, speed or
 * flags after a set time. Unit abilities come from units-sheet columns given to unitRow, such as
 * invisible, regen, healer, haste_buff and summon, timed by the row's cooldown.
 */
#include "td/Battle/TDMap.h"
#include "td/Battle/TDModifier.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/TDProto.h"

#include "BattleFixtures.h"

#include <gtest/gtest.h>

using namespace battletest;

namespace {

// The wave spawns the given entries with no delay. Up to three 0.01 s frames are run until a unit
// exists, so tests can take map.units[0] right away; if no unit appears, the list stays empty.
void start(TDMap& map, const std::string& units, const std::string& entries, const std::string& ammo = {})
{
    useTables(map, units, ammo);
    load(map, straightLevel("<waves><wave spawn='1' timeout='0'>" + entries + "</wave></waves>"));
    for (int i = 0; i < 3 && map.units.empty(); ++i)
        map.update(0.01f);
}

// The half-step margin keeps float drift from adding a frame. For example, 1.05 s at 0.01 runs
// exactly 105 frames, the last at t = 1.04.
void frames(TDMap& map, float seconds, float dt = 0.01f)
{
    for (float t = 0.0f; t < seconds - dt * 0.5f; t += dt)
        map.update(dt);
}

} // namespace

TEST(Modifiers, TimingCoreTicksEveryPeriodAndEndsAfterItsDuration)
{
    // Counts calls to tick; TDModifier's own update decides when tick runs.
    struct Counting : TDModifier
    {
        using TDModifier::TDModifier;
        int ticks = 0;
        void tick(TDMap&, TDUnit*, float) override { ++ticks; }
    };
    TDMap map;
    // With 0.25 s steps, the first modifier ticks at 0.25, 0.5, 0.75, 1.0 and 1.25 s and then
    // stops. The second never ends, and it ticks ten times in 7.5 s.
    Counting everyUpdate(0.0f, 1.0f, -1.0f), periodic(0.0f, -1.0f, 0.5f);
    for (int i = 0; i < 30; ++i)
    {
        everyUpdate.update(map, nullptr, 0.25f);
        periodic.update(map, nullptr, 0.25f);
    }
    EXPECT_EQ(everyUpdate.ticks, 5); // it also ticks on the update that passes its duration
    EXPECT_FALSE(everyUpdate.active);
    EXPECT_TRUE(periodic.active);
    EXPECT_EQ(periodic.ticks, 10); // the timer must pass the period: every third update
}

TEST(Modifiers, InvisibleTwoSecondsOfEveryCooldown)
{
    TDMap map;
    start(map, unitsSheet(unitRow(5, {{"invisible", "1"}, {"cooldown", "5"}, {"speed", "10"}})), "<u id='5' upgrade='1'/>");
    TDUnit& u = *map.units[0];
    struct Case
    {
        float at;
        bool hidden;
    };
    // The checks sit clear of the 2 s and 5 s edges: hidden at 0.1 and 1.9, visible from 2.2 to
    // 4.8, hidden again from 5.3 to 6.9, and visible at 7.5.
    const Case timeline[] = {{0.1f, true}, {1.9f, true}, {2.2f, false}, {4.8f, false}, {5.3f, true}, {6.9f, true}, {7.5f, false}};
    float now = 0.0f;
    for (const Case& c : timeline)
    {
        // Advances only the time since the previous check, so each at value is measured from the
        // start.
        frames(map, c.at - now);
        now = c.at;
        SCOPED_TRACE(c.at);
        EXPECT_EQ(u.invisibleTimer > 0.0f, c.hidden);
    }
    // Shortly after reappearing, the unit's alpha has not yet returned to 1.
    EXPECT_LT(u.alpha, 1.0f);
}

TEST(Modifiers, RegenerationAndHealingStopWhileSlowedDown)
{
    TDMap map;
    start(map,
          unitsSheet(unitRow(2, {{"regen", "1"}, {"cooldown", "1"}, {"speed", "10"}}) +
                     unitRow(8, {{"healer", "1"}, {"cooldown", "1"}, {"r", "50"}, {"speed", "10"}})),
          "<u id='2' upgrade='1'/><u id='8' upgrade='1'/>");
    ASSERT_EQ(map.units.size(), 2u);
    TDUnit& regen = *map.units[0];
    TDUnit& healer = *map.units[1];
    // Both units start at half of the default health of 100, so that gains are visible.
    regen.health = 50.0f;
    healer.health = 50.0f;
    // A half-second casting animation, so the healer's casting state can be seen.
    map.animationFrames = [](const TDProto&, const char* animation) { return std::string(animation) == "special" ? 5 : 0; };
    // 1.05 s covers one full cooldown of 1 s.
    frames(map, 1.05f);
    // Regeneration (10) and the healer (10) both worked on the first unit; the healer does not heal itself.
    EXPECT_FLOAT_EQ(regen.health, 70.0f);
    EXPECT_FLOAT_EQ(healer.health, 50.0f);
    EXPECT_EQ(healer.state, TDUnit::Special);

    // Held by impassable ground: neither regenerates nor heals.
    map.groundEffects.push_back(std::make_unique<MapImpassableArea>(3.0f, 200.0f, regen.x, regen.y));
    // The area, with radius 200 around the regenerating unit, holds it for 3 s, and its health
    // stays at 70 throughout.
    frames(map, 3.0f);
    EXPECT_FLOAT_EQ(regen.health, 70.0f);

    // Capped at the maximum.
    frames(map, 10.0f);
    // Once the hold ends, ten seconds at 10 per second would pass 100, so health stops at the
    // maximum.
    EXPECT_FLOAT_EQ(regen.health, 100.0f);
}

TEST(Modifiers, HasteAuraDoublesTheSpeedOfOthers)
{
    TDMap map;
    // Unit 9 gives haste within radius 60 every second; unit 1 keeps the default speed of 100.
    start(map, unitsSheet(unitRow(9, {{"haste_buff", "1"}, {"cooldown", "1"}, {"r", "60"}}) + unitRow(1)),
          "<u id='9' upgrade='1'/><u id='1' upgrade='1'/>");
    frames(map, 2.5f);
    TDUnit& aura = *map.units[0];
    TDUnit& other = *map.units[1];
    // Only the target factor is exactly 2; after 2.5 s the actual factor is checked only to be
    // above 1.5.
    EXPECT_EQ(other.targetSpeedFactor, 2.0f);
    EXPECT_GT(other.speedFactor, 1.5f);
    // The aura unit does not speed up itself.
    EXPECT_EQ(aura.speedFactor, 1.0f);
    // The hasted unit ends up more than 30 ahead of the aura unit.
    EXPECT_GT(other.x, aura.x + 30.0f);
}

TEST(Modifiers, SummonerOpensGatesUnlessHeld)
{
    // Unit 0 is the minion type. Unit 5 summons every second with ammo 900, whose onFire column
    // names portal.
    const std::string units = unitsSheet(unitRow(0) + unitRow(5, {{"summon", "1"}, {"cooldown", "1"}, {"ammoid", "900"}, {"speed", "20"}}));
    const std::string ammo = "parent;id;cooldown;speed;psd;img;onFire;onAmmo;onHit\n-1;900;0.5;0.2;;;portal;;\n";
    // Runs once with the summoner free and once with it inside impassable ground from the start.
    for (bool held : {false, true})
    {
        SCOPED_TRACE(held);
        TDMap map;
        start(map, units, "<u id='5' upgrade='1' y='-100'/>", ammo);
        TDUnit* summoner = map.units[0].get();
        if (held)
            map.groundEffects.push_back(std::make_unique<MapImpassableArea>(100.0f, 200.0f, summoner->x, summoner->y));
        frames(map, 3.0f);
        size_t minions = 0;
        // Minions are found by type id 0; each one is on lane 10 with its entry x set to -1.
        for (auto& u : map.units)
            if (u->entry->typeId == 0)
            {
                ++minions;
                EXPECT_EQ(u->lane(), 10);
                EXPECT_EQ(u->entry->x, -1.0f);
            }
        // When held for the whole 3 s, no portal opens; when free, at least two minions appear in
        // 3 s with a 1 s cooldown.
        if (held)
            EXPECT_EQ(minions, 0u);
        else
            EXPECT_GE(minions, 2u);
    }
}

TEST(Modifiers, OneEffectPerOwnerButDifferentOwnersStack)
{
    TDMap map;
    start(map, unitsSheet(unitRow(1)), "<u id='1' upgrade='1'/>");
    TDUnit& u = *map.units[0];
    TDTower a, b;
    // Builds a hold effect owned by the given tower; canAttach compares effects by this owner.
    auto hit = [](TDTower* owner) {
        auto m = std::make_unique<HoldModifier>(0.5f, 3.0f, -1.0f);
        m->owner = owner;
        return m;
    };
    auto first = hit(&a);
    ASSERT_TRUE(u.canAttach(*first));
    u.attach(std::move(first));
    // A second effect from tower a is refused while a's first is attached, and tower b's is still
    // accepted.
    EXPECT_FALSE(u.canAttach(*hit(&a)));
    EXPECT_TRUE(u.canAttach(*hit(&b)));
    // Innate abilities never block; effects without an owner (spells) block each other.
    auto spell = std::make_unique<DotModifier>(1.0f, 2.0f, 1.0f);
    EXPECT_TRUE(u.canAttach(*spell));
    u.attach(std::move(spell));
    EXPECT_FALSE(u.canAttach(DotModifier(1.0f, 2.0f, 1.0f)));
}

TEST(Modifiers, TeleportSendsTheUnitBackAfterThreeSeconds)
{
    TDMap map;
    start(map, unitsSheet(unitRow(1)), "<u id='1' upgrade='1'/>");
    TDUnit& u = *map.units[0];
    frames(map, 6.0f); // on the second link
    ASSERT_EQ(u.routeIndex, 1);
    TDTower tower;
    tower.target = &u;
    // HoldAndTeleport is given the tower, and the tower's target is cleared when the unit is sent
    // back.
    u.attach(std::make_unique<HoldAndTeleport>(&tower));
    float x = u.x;
    // 2.9 s keeps the unit held in place; 0.2 s more crosses the three-second mark.
    frames(map, 2.9f);
    EXPECT_EQ(u.x, x); // held meanwhile
    EXPECT_EQ(u.routeIndex, 1);
    frames(map, 0.2f);
    EXPECT_EQ(u.routeIndex, 0);
    EXPECT_EQ(tower.target, nullptr);
    // Sent back to the first link, the unit is under x 50.
    EXPECT_LT(u.x, 50.0f);
    frames(map, 1.0f);
    // One second later the effect has removed itself and no modifiers are left.
    EXPECT_TRUE(u.modifiers.empty());
}

TEST(Modifiers, GroundEffects)
{
    TDMap map;
    // Speed 1 keeps the units almost still, so each area stays over them; health 1000 leaves room
    // for the damage.
    start(map, unitsSheet(unitRow(1, {{"speed", "1"}, {"health", "1000"}})),
          "<u id='1' upgrade='1'/><u id='1' upgrade='1' y='-300'/>");
    ASSERT_EQ(map.units.size(), 2u);
    TDUnit& inside = *map.units[0];
    TDUnit& outside = *map.units[1]; // on lane +72, out of every area below
    // Burning ground: 1 damage per second within 64 / 2.
    map.groundEffects.push_back(std::make_unique<FireSplashModifier>(1.0f, 10.0f, 64.0f, inside.x, inside.y));
    // The splash mark only fades.
    map.groundEffects.push_back(std::make_unique<AreaDamageModifier>(0.0f, 0.0f));
    // Both effects are still present at 1.45 s. By 1.55 s the fading mark is gone, and health 999
    // shows one damage tick of 1 so far.
    frames(map, 1.45f);
    EXPECT_EQ(map.groundEffects.size(), 2u);
    frames(map, 0.1f);
    EXPECT_EQ(map.groundEffects.size(), 1u);
    EXPECT_FLOAT_EQ(inside.health, 999.0f);
    // Impassable ground stops units inside; poison ground poisons them once per owner.
    map.groundEffects.push_back(std::make_unique<MapImpassableArea>(5.0f, 100.0f, inside.x, inside.y));
    // The poison area tries to poison every frame, but the per-owner rule lets only one
    // DotModifier stay on the unit.
    map.groundEffects.push_back(std::make_unique<DotModifierArea>(3.0f, 5.0f, 100.0f, inside.x, inside.y));
    float x = inside.x;
    frames(map, 2.05f);
    EXPECT_EQ(inside.x, x);
    size_t dots = 0;
    for (auto& m : inside.modifiers)
        dots += dynamic_cast<DotModifier*>(m.get()) ? 1 : 0;
    EXPECT_EQ(dots, 1u);
    // At 3 per second over the 2 s inside the poison, health drops at least 6 below the earlier
    // 999.
    EXPECT_LE(inside.health, 999.0f - 3.0f * 2.0f);
    EXPECT_FLOAT_EQ(outside.health, 1000.0f);
}

TEST(Modifiers, TowerAbilitiesSeenByUnitsAndNeighbours)
{
    TDMap map;
    start(map, unitsSheet(unitRow(1, {{"speed", "1"}})), "<u id='1' upgrade='1'/>");
    TDUnit& u = *map.units[0];
    // These tower rows are built in code rather than from a sheet, and each tower points at its
    // row through tier.
    TDProto boosterRow, gunRow;
    boosterRow.boostTower = true;
    boosterRow.r = 300.0f;
    boosterRow.speed = 25.0f; // boost percentage
    gunRow.strength = 10.0f;
    gunRow.r = 100.0f;
    auto booster = std::make_unique<TDTower>();
    booster->tier = &boosterRow;
    booster->x = 0.0f;
    booster->y = 380.0f;
    booster->modifiers.push_back(std::make_unique<MagicTowerBoost>(booster.get()));
    booster->modifiers.push_back(std::make_unique<ShowInvisible>(booster.get()));
    auto gun = std::make_unique<TDTower>();
    gun->tier = &gunRow;
    gun->x = 100.0f;
    gun->y = 380.0f;
    TDTower* g = gun.get();
    map.towers.push_back(std::move(booster));
    map.towers.push_back(std::move(gun));

    u.invisibleTimer = 2.0f;
    // One frame is enough. The booster within 300 adds 25 % of the gun's strength 10 and r 100,
    // which is 2.5 and 25, and ShowInvisible clears the unit's invisibility.
    map.update(0.01f);
    EXPECT_TRUE(g->boosted);
    EXPECT_FLOAT_EQ(g->bonus.strength, 2.5f);
    EXPECT_FLOAT_EQ(g->bonus.r, 25.0f);
    // reach is half of r plus its bonus: (100 + 25) / 2 = 62.5.
    EXPECT_FLOAT_EQ(g->reach(), 62.5f);
    EXPECT_LE(u.invisibleTimer, 0.0f);

    // The boost spell adds its share on top, to every tower, while it lasts.
    map.groundEffects.push_back(std::make_unique<TowersBoost>(0.5f, 1.0f));
    // A share of 0.5 adds 50 % of the strength 10, so 2.5 + 5 = 7.5. After the spell's 1 s only
    // the booster's 2.5 remains.
    map.update(0.01f);
    EXPECT_FLOAT_EQ(g->bonus.strength, 7.5f);
    EXPECT_TRUE(g->spellBoosted);
    frames(map, 1.1f);
    EXPECT_FLOAT_EQ(g->bonus.strength, 2.5f);
    EXPECT_FALSE(g->spellBoosted);
}
