/*
 * Tests towers in battles that the fixtures' towerBattle builds from a units sheet, a towers
 * sheet, an ammunition sheet, spot x positions, starting money and waves. The tests cover reach
 * and target choice, building, upgrading and selling, the gem offer, bullet hits with splash and
 * immunities, angle helpers, gold income, upgrade definitions, teleport beams and spells. Most
 * tests spawn units with map.update and then move them by hand with place, so distances and health
 * are exact. The money checks repeat one ledger rule: money equals startMoney plus moneyEarned
 * minus moneySpent.
 */
#include "td/Battle/TDBullet.h"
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

// Three type-1 walkers in a single wave that starts at once.
const std::string kWalkers = "<waves><wave spawn='1' timeout='0'><u id='1' upgrade='1'/><u id='1' upgrade='1' x='5'/>"
                             "<u id='1' upgrade='1' x='10'/></wave></waves>";

// The loop stops once the screen leaves Battle, so a won or lost level gets no further updates.
void frames(TDMap& map, float seconds, float dt = 0.01f)
{
    for (float t = 0.0f; t < seconds && map.screenState == ScreenState::Battle; t += dt)
        map.update(dt);
}

/// Spawns the waves' units and stops them where the test puts them.
void spawnAll(TDMap& map, size_t count)
{
    // At most 100 updates of 0.01 s, one second of game time, stopping as soon as count units
    // exist. The ASSERT inside this void helper only returns from the helper, and the failure
    // still marks the test.
    for (int i = 0; i < 100 && map.units.size() < count; ++i)
        map.update(0.01f);
    ASSERT_EQ(map.units.size(), count);
}

// The position and health are written directly, without takeDamage, so no reveal, reward or death
// logic runs.
void place(TDUnit& u, float x, float y, float health)
{
    u.x = x;
    u.y = y;
    u.health = health;
}

/// One slow walker keeps the battle running while a test looks at towers alone.
const std::string kSlowWalker = "<waves><wave spawn='1' timeout='0'><u id='2' upgrade='1'/></wave></waves>";
// Speed 1 keeps the walker on the map far longer than any of these tests run.
const std::string kSlowRow = unitRow(2, {{"speed", "1"}});

} // namespace

TEST(Towers, ReachUsesTheSpotsRadiusMultiplier)
{
    TDMap map;
    towerBattle(map, unitsSheet(unitRow(1)), towersSheet(towerRow(10, {{"r", "200"}})), "", {100.0f});
    // Reach is half of r times the multiplier: 200 x 1.2 / 2 = 120.
    map.spots[0].attributes.set("radius_mult", 1.2f);
    ASSERT_EQ(map.buildTower(10, 0), ActionResult::Done);
    EXPECT_FLOAT_EQ(map.towerAt(0)->reach(), 120.0f);
}

TEST(Towers, TargetChoice)
{
    TDMap map;
    towerBattle(map, unitsSheet(unitRow(1) + unitRow(3, {{"air", "1"}})),
                towersSheet(towerRow(10, {{"r", "400"}, {"strength", "-1"}}) + towerRow(11, {{"r", "400"}, {"air", "1"}})),
                "", {300.0f, 600.0f}, 1000,
                "<waves><wave spawn='1' timeout='0'><u id='1' upgrade='1'/><u id='1' upgrade='1'/>"
                "<u id='1' upgrade='1'/><u id='3' upgrade='1'/></wave></waves>");
    spawnAll(map, 4);
    ASSERT_EQ(map.buildTower(11, 0), ActionResult::Done);
    TDTower& t = *map.towerAt(0);
    std::vector<TDUnit*> ground = {map.units[0].get(), map.units[1].get(), map.units[2].get()};
    TDUnit* flyer = map.units[3].get();
    // The tower stands at x 300, y 300, so these units are 80, 50 and 20 away.
    place(*ground[0], 300.0f, 380.0f, 5.0f); // 80 away
    place(*ground[1], 300.0f, 350.0f, 5.0f); // 50 away: the nearer of the two weakest
    place(*ground[2], 300.0f, 320.0f, 8.0f);
    place(*flyer, 400.0f, 400.0f, 50.0f);

    // A flying unit before any ground unit.
    EXPECT_EQ(t.chooseTarget(map, t.candidates(map, 0.0f), nullptr, true), flyer);
    std::vector<TDUnit*> groundOnly = ground;
    EXPECT_EQ(t.chooseTarget(map, groundOnly, nullptr, true), ground[1]);
    // The current target stays while it is in the list; the player's focus wins over it.
    EXPECT_EQ(t.chooseTarget(map, groundOnly, ground[2], true), ground[2]);
    map.focusUnit(ground[0]);
    EXPECT_EQ(t.chooseTarget(map, groundOnly, ground[2], true), ground[0]);
    // Out of reach: the nearest.
    EXPECT_EQ(t.chooseTarget(map, groundOnly, nullptr, false), ground[2]);

    // A tower without "air" ignores flyers even when they are the only units in reach.
    ASSERT_EQ(map.buildTower(10, 1), ActionResult::Done);
    TDTower& groundTower = *map.towerAt(1);
    for (TDUnit* u : ground)
        place(*u, 2000.0f, 2000.0f, 5.0f);
    place(*flyer, 600.0f, 320.0f, 50.0f);
    groundTower.tier = groundTower.baseRow;
    // The flyer is 20 from this tower, well inside its reach, and the ground units are out of
    // reach, yet no candidate is found because row 10 has no "air".
    EXPECT_TRUE(groundTower.candidates(map, 0.0f).empty());
}

TEST(Towers, BuildUpgradeAndSellMoney)
{
    TDMap map;
    const std::string towers = towersSheet(towerRow(10, {{"cost", "100"}, {"r", "200"}, {"strength", "10"}}) +
                                           towerRow(11, {{"parent", "10"}, {"type", "0"}, {"cost", "150"},
                                                         {"levelid", "1"}, {"r", "200"}, {"strength", "0"}}) +
                                           towerRow(12, {{"parent", "10"}, {"type", "0"}, {"cost", "60"},
                                                         {"levelid", "2"}, {"require", "1"}, {"r", "300"}}));
    towerBattle(map, unitsSheet(unitRow(1)), towers, "", {100.0f, 400.0f}, 500);
    const int start = map.purse.money;

    // Row 11 has a parent, so it is only an upgrade tier and cannot be built.
    EXPECT_EQ(map.buildTower(11, 0), ActionResult::UnknownId); // a tier is not built
    // Only two spots exist, so index 5 is rejected.
    EXPECT_EQ(map.buildTower(10, 5), ActionResult::BadSpot);
    ASSERT_EQ(map.buildTower(10, 0), ActionResult::Done);
    EXPECT_EQ(map.buildTower(10, 0), ActionResult::SpotTaken);

    // Tier 2 requires tier 1: jumping there costs both.
    std::vector<MenuItem> menu = map.upgradeMenu(*map.towerAt(0));
    // The menu lists both tiers: tier 1 costs 150, and tier 2 costs its own 60 plus the 150 of
    // tier 1 it requires.
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_FLOAT_EQ(menu[0].price, 150.0f);
    EXPECT_FLOAT_EQ(menu[1].price, 210.0f);

    // From strength 10 to 0 and r 200 to 200: no ratio divides by zero, and nothing crashes.
    ASSERT_EQ(map.upgradeTower(0, 1), ActionResult::Done);
    EXPECT_EQ(map.towerAt(0)->tierLevel, 1);
    // Sold: half of the tier's cost plus its parent's, floor(0.5 x 250).
    EXPECT_EQ(map.sellValue(*map.towerAt(0)), 125);
    ASSERT_EQ(map.sellTower(0), ActionResult::Done);
    EXPECT_EQ(map.towerAt(0), nullptr);
    // 500 - 100 - 150 + 125 = 375.
    EXPECT_EQ(map.purse.money, start - 100 - 150 + 125);
    EXPECT_EQ(map.purse.money, map.purse.startMoney + map.purse.moneyEarned - map.purse.moneySpent);
    // Once the spot is empty, a second sale finds no tower.
    EXPECT_EQ(map.sellTower(0), ActionResult::NoTower);
}

TEST(Towers, TheGemOfferPaysOnlyForGemsTaken)
{
    TDMap map;
    towerBattle(map, unitsSheet(unitRow(1)), towersSheet(towerRow(10, {{"cost", "120"}})), "", {100.0f}, 100);
    map.purse.gems = 2;
    EXPECT_EQ(map.buildTower(10, 0), ActionResult::NoMoney); // 3 gems needed
    map.purse.gems = 3;
    // The build waits for an answer: the map moves to ConvertCrystals and holds the offer.
    ASSERT_EQ(map.buildTower(10, 0), ActionResult::GemOffer);
    EXPECT_EQ(map.screenState, ScreenState::ConvertCrystals);
    EXPECT_EQ(map.gemOffer.gems, 3);

    // The gems went elsewhere meanwhile: "ok" adds nothing and builds nothing.
    map.purse.gems = 1;
    // The answer is checked against the gems held at the time of the answer, not the gems held
    // when the offer was made.
    map.answerGemOffer(true);
    EXPECT_EQ(map.purse.money, 100);
    EXPECT_EQ(map.towerAt(0), nullptr);
    EXPECT_EQ(map.screenState, ScreenState::Battle);

    map.purse.gems = 3;
    ASSERT_EQ(map.buildTower(10, 0), ActionResult::GemOffer);
    map.answerGemOffer(true);
    // All three offered gems are spent.
    EXPECT_EQ(map.purse.gems, 0);
    EXPECT_NE(map.towerAt(0), nullptr);
    EXPECT_EQ(map.purse.money, 130);
}

TEST(Towers, AStrongDefenceKillsAndEveryCoinIsCounted)
{
    TDMap map;
    towerBattle(map, unitsSheet(unitRow(1, {{"cost", "5"}, {"health", "30"}})),
                towersSheet(towerRow(10, {{"cost", "50"}, {"r", "300"}, {"strength", "15"}, {"cooldown", "0.3"},
                                          {"speed", "400"}, {"aimed", "1"}, {"ammoid", "2000"}}) +
                            towerRow(20, {{"cost", "60"}, {"r", "300"}, {"strength", "20"}, {"cooldown", "0.5"},
                                          {"speed", "300"}, {"ammoid", "2005"}})),
                towersSheet(towerRow(2000, {{"type", "0"}}) + towerRow(2005, {{"type", "0"}, {"r", "60"}})),
                {200.0f, 500.0f, 800.0f}, 400, kWalkers);
    // Three towers cost 50 + 60 + 50 = 160 of the 400 starting money.
    ASSERT_EQ(map.buildTower(10, 0), ActionResult::Done);
    ASSERT_EQ(map.buildTower(20, 1), ActionResult::Done);
    ASSERT_EQ(map.buildTower(10, 2), ActionResult::Done);
    runUntilEnd(map, 1.0f / 60.0f, 120.0f);
    EXPECT_EQ(map.screenState, ScreenState::Victory);
    EXPECT_EQ(map.stats.killed, 3);
    // Three stars, with every walker killed and no escapes.
    EXPECT_EQ(map.stars(), 3);
    EXPECT_GT(map.stats.shots, 3);
    int kills = 0;
    for (int k : map.spotKills)
        kills += k;
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(map.purse.money, map.purse.startMoney + map.purse.moneyEarned - map.purse.moneySpent);
    LevelResult r = map.resultRecord();
    // The total matches three kills at a cost of 5 each.
    EXPECT_EQ(r.kills, 15);
    EXPECT_EQ(r.healthBonus, 2500);
    EXPECT_EQ(r.stars, 3);
}

TEST(Towers, SplashFalloffAndImmunities)
{
    struct Case
    {
        const char* name;
        std::string unitColumns; // extra unit column, "" for none
        std::string towerFlag;   // a tower column set to 1
        int ammo;
        float distance; // from the impact
        float damage;
    };
    const Case cases[] = {
        {"centre", "", "", 2005, 0.0f, 20.0f},
        {"half the diameter", "", "", 2005, 30.0f, 10.0f},
        {"edge", "", "", 2005, 60.0f, 0.0f},
        {"no splash diameter hits at full damage", "", "", 2000, 0.0f, 20.0f},
        {"ice ignores stun", "ice", "stun", 2005, 0.0f, 0.0f},
        {"fire only ignores arrows", "fire_dmg_only", "", 2005, 0.0f, 0.0f},
        {"fire only feels fire", "fire_dmg_only", "", 2001, 0.0f, 20.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TDMap map;
        // An empty column name gives the plain unit row. Otherwise that column is set to 1.
        std::string unit = c.unitColumns.empty() ? unitRow(1) : unitRow(1, {{c.unitColumns.c_str(), "1"}});
        std::string tower = c.towerFlag.empty()
                                ? towerRow(20, {{"strength", "20"}, {"r", "400"}, {"ammoid", std::to_string(c.ammo)}})
                                : towerRow(20, {{"strength", "20"}, {"r", "400"}, {"ammoid", std::to_string(c.ammo)},
                                                {c.towerFlag.c_str(), "1"}});
        // Splash damage falls linearly from full strength at the impact to nothing at a distance
        // of r: 20 x (1 - 30 / 60) = 10.
        towerBattle(map, unitsSheet(unit), towersSheet(tower),
                    towersSheet(towerRow(2000, {{"type", "0"}}) + towerRow(2001, {{"type", "0"}, {"r", "60"}}) +
                                towerRow(2005, {{"type", "0"}, {"r", "60"}})),
                    {300.0f}, 500, "<waves><wave spawn='1' timeout='0'><u id='1' upgrade='1'/></wave></waves>");
        spawnAll(map, 1);
        ASSERT_EQ(map.buildTower(20, 0), ActionResult::Done);
        TDTower& t = *map.towerAt(0);
        t.tier = t.baseRow;
        TDUnit& u = *map.units[0];
        // The unit is moved along x from the impact point at (300, 380) and given 100 health, so
        // the damage is read off directly.
        place(u, 300.0f + c.distance, 380.0f, 100.0f);
        TDBullet shot(map, &t, &u);
        shot.x = 300.0f;
        shot.y = 380.0f;
        // Row 2000 has no splash diameter, so it is applied as a direct hit.
        applyHit(map, u, shot, c.ammo == 2000 ? HitKind::Direct : HitKind::Splash);
        EXPECT_FLOAT_EQ(u.health, 100.0f - c.damage);
        // A zero distance or a row without a diameter must still leave a number, not NaN.
        EXPECT_FALSE(std::isnan(u.health));
    }
}

TEST(Towers, AnglesStayBelowAFullTurn)
{
    const float angles[] = {0.0f, 359.9999f, 360.0f, -0.00001f, 720.0f, -360.0f};
    for (float a : angles)
    {
        // Inputs such as 359.9999 and -0.00001 sit where float rounding could land on 360. The
        // result must stay in [0, 360).
        const float n = normaliseAngle(a);
        EXPECT_GE(n, 0.0f) << a;
        EXPECT_LT(n, 360.0f) << a;
        // A turn is 32 frames of 11.25 degrees, indexed from 31 down to 0. An angle of 360 would
        // give index -1, and 359.99 gives floor 31 and so index 0.
        EXPECT_GE(31 - static_cast<int>(std::floor(n / 11.25f)), 0) << a;
    }
    // Angle 0 points along +y, and angles grow toward +x.
    EXPECT_FLOAT_EQ(towerAngleTo(0, 0, 0, 10), 0.0f);   // straight down
    EXPECT_FLOAT_EQ(towerAngleTo(0, 0, 10, 0), 90.0f);  // right
    EXPECT_FLOAT_EQ(towerAngleTo(0, 0, 0, -10), 180.0f); // up
    EXPECT_FLOAT_EQ(towerAngleTo(0, 0, -10, 0), 270.0f); // left
}

TEST(Towers, GoldIncomeAnimatesWithoutATargetAndPaysByTheSpot)
{
    // A multiplier of 0 means the attribute is left unset, not set to zero.
    for (float incomeMult : {1.0f, 0.0f})
    {
        SCOPED_TRACE(incomeMult);
        TDMap map;
        towerBattle(map, unitsSheet(kSlowRow),
                    towersSheet(towerRow(40, {{"strength", "-1"}, {"goldIncome", "12"}, {"cooldown", "2"}, {"cost", "50"}})),
                    "", {100.0f}, 100, kSlowWalker);
        if (incomeMult > 0.0f)
            map.spots[0].attributes.set("income_mult", incomeMult);
        ASSERT_EQ(map.buildTower(40, 0), ActionResult::Done);
        // In 4.5 seconds two cooldowns of 2 pass. The starting 100 less the cost of 50 leaves the
        // 50 below.
        frames(map, 4.5f);
        // Two payments of 12 with the multiplier; an absent multiplier pays nothing.
        EXPECT_EQ(map.purse.money, 50 + (incomeMult > 0.0f ? 24 : 0));
        EXPECT_EQ(map.stats.shots, 0);
    }
}

TEST(Towers, UpgradesChangeTowersCopiesAndTheGame)
{
    TDMap map;
    towerBattle(map, unitsSheet(kSlowRow),
                towersSheet(towerRow(10, {{"strength", "10"}, {"r", "200"}, {"cooldown", "2"}, {"cost", "100"}})), "",
                {100.0f}, 1000, kSlowWalker);
    // Two identical upgrades, ids 1 and 2, both aimed at row 10 and both bought at step 0. Each
    // step raises strength by 10%, radius by 20%, cost by 10% and shortens cooldown by 25%.
    UpgradeDef u;
    u.id = 1;
    u.targets = {10};
    UpgradeStep s;
    s.attributes = {{"strength", 10.0f}, {"radius", 20.0f}, {"cooldown", 25.0f}, {"cost", 10.0f}};
    u.steps = {s};
    map.upgrades.defs = {u, u};
    map.upgrades.defs[1].id = 2;
    map.upgrades.bought = {{1, 0}, {2, 0}};

    // Copies compound: strength 10 -> 11 -> 13 (rounded up), cost 100 -> 110 -> 121, cooldown 2 -> 1.5 -> 1.125.
    TDProto copy = map.upgradedRow(*map.protoStore.find(10));
    EXPECT_FLOAT_EQ(copy.strength, 13.0f);
    EXPECT_FLOAT_EQ(copy.cost, 121.0f);
    EXPECT_FLOAT_EQ(copy.cooldown, 1.125f);
    ASSERT_EQ(map.buildTower(10, 0), ActionResult::Done);
    EXPECT_EQ(map.purse.money, 1000 - 121);

    // A built tower adds each step's share of its tier: +1 +1 strength, +40 +40 r, reload shortened.
    map.update(0.01f);
    TDTower& t = *map.towerAt(0);
    EXPECT_FLOAT_EQ(t.hitDamage(), 12.0f);
    EXPECT_FLOAT_EQ(t.reach(), 140.0f);
    // Each step takes a quarter of the base cooldown of 2: 2 - 0.5 - 0.5 = 1.
    EXPECT_FLOAT_EQ(t.reloadTime(), 1.0f);

    // Game-wide: a later step assigns over an earlier one.
    buyGlobalUpgrade(map, {{"maxHP", 5.0f}});
    buyGlobalUpgrade(map, {{"maxHP", 3.0f}, {"enemyCost", 50.0f}});
    map.applyGlobalUpgrades();
    EXPECT_FLOAT_EQ(map.upgradeMaxHP, 3.0f);
    // The percentage 50 becomes the fraction 0.5.
    EXPECT_FLOAT_EQ(map.enemyCostBonus, 0.5f);
}

TEST(Towers, ASaleReleasesTheUnitItHoldsForTeleporting)
{
    TDMap map;
    towerBattle(map, unitsSheet(unitRow(1)),
                towersSheet(towerRow(30, {{"strength", "1"}, {"r", "400"}, {"speed", "-1"}, {"teleportEnemy", "1"},
                                          {"cooldown", "5"}})),
                "", {100.0f}, 500, "<waves><wave spawn='1' timeout='0'><u id='1' upgrade='1'/></wave></waves>");
    spawnAll(map, 1);
    ASSERT_EQ(map.buildTower(30, 0), ActionResult::Done);
    // Up to 0.6 seconds of updates, until the beam first takes hold of the unit.
    for (int i = 0; i < 60 && !map.towerAt(0)->beam.active; ++i)
        map.update(0.01f);
    ASSERT_TRUE(map.towerAt(0)->beam.active);
    EXPECT_EQ(map.units[0]->state, TDUnit::Held);
    ASSERT_EQ(map.sellTower(0), ActionResult::Done);
    EXPECT_EQ(map.units[0]->state, TDUnit::Walking);
    // Selling removes the hold's modifiers as well as freeing the unit.
    EXPECT_TRUE(map.units[0]->modifiers.empty());
    const float x = map.units[0]->x;
    frames(map, 4.0f);
    // Over 4 seconds after release the unit moves more than 100 units forward from where it was
    // held.
    EXPECT_GT(map.units[0]->x, x + 100.0f); // it walks on, not sent back
}

TEST(Spells, CastOnceAtTheCastAndOnceEachInTheArea)
{
    TDMap map;
    // Spell slot 0 casts ammunition row 3000: strength 30, cooldown 20.
    map.spellSlots = parseSpellSlots("meteor;3000;a;b;0\n");
    // Two slow walkers 2 seconds apart; the spell covers their spawn point for 5 seconds.
    towerBattle(map, unitsSheet(unitRow(1, {{"health", "200"}, {"speed", "10"}})), towersSheet(""),
                towersSheet(towerRow(3000, {{"type", "0"}, {"strength", "30"}, {"speed", "5"}, {"r", "200"},
                                            {"cooldown", "20"}, {"splash", "1"}})),
                {}, 100,
                "<waves><wave spawn='1' timeout='0'><u id='1' upgrade='1'/><u id='1' upgrade='1' x='90'/>"
                "</wave></waves>");
    spawnAll(map, 1);
    TDUnit& first = *map.units[0];
    ASSERT_EQ(map.castSpell(0, 0.0f, 380.0f), ActionResult::Done);
    // The cast hits at once: 200 - 30 = 170.
    EXPECT_FLOAT_EQ(first.health, 170.0f);
    EXPECT_EQ(map.castSpell(0, 0.0f, 380.0f), ActionResult::NotReady); // recharging
    // Only slot 0 exists.
    EXPECT_EQ(map.castSpell(3, 0.0f, 380.0f), ActionResult::UnknownId);
    frames(map, 4.0f);
    ASSERT_EQ(map.units.size(), 2u);
    // The first stayed inside and was not hit again; the second came in and was hit once.
    EXPECT_FLOAT_EQ(first.health, 170.0f);
    EXPECT_FLOAT_EQ(map.units[1]->health, 170.0f);
    // Only the successful cast is counted; the refused ones are not.
    EXPECT_EQ(map.stats.spellsCast, 1);
}
