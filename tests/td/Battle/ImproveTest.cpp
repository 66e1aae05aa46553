// Improvement steps: a tower takes its base row's "tierUpdates" steps on each tier, each for the
// tier's "tierCost", each adding "tierK" of the tier's r and strength until the next upgrade.

#include "td/Battle/BattleSim.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"

#include "BattleFixtures.h"

#include <gtest/gtest.h>

using namespace battletest;

namespace {

const std::string kSlowWalker = "<waves><wave spawn='1' timeout='0'><u id='2' upgrade='1'/></wave></waves>";

/// An archer that takes two steps of 10 % per tier, its tier 1, and a support row without steps.
std::string improvableTowers()
{
    return towersSheet(towerRow(10, {{"cost", "100"}, {"r", "200"}, {"strength", "10"}, {"tierUpdates", "2"},
                                     {"tierK", "0.1"}, {"tierCost", "30"}}) +
                       towerRow(11, {{"parent", "10"}, {"type", "0"}, {"cost", "150"}, {"levelid", "1"},
                                     {"r", "300"}, {"strength", "20"}, {"tierCost", "50"}}) +
                       towerRow(20, {{"cost", "50"}, {"r", "200"}, {"strength", "-1"}, {"tierUpdates", "1"},
                                     {"tierK", "0.5"}, {"tierCost", "10"}}) +
                       towerRow(30, {{"cost", "50"}, {"r", "200"}, {"tierCost", "10"}}));
}

void improvableBattle(TDMap& map, int money)
{
    towerBattle(map, unitsSheet(unitRow(2, {{"speed", "1"}})), improvableTowers(), "",
                {100.0f, 400.0f, 700.0f, 900.0f}, money, kSlowWalker);
}

} // namespace

TEST(Improve, StepsAddToTheTierUntilTheNextUpgradeAndCountInTheSale)
{
    TDMap map;
    improvableBattle(map, 1000);
    ASSERT_EQ(map.buildTower(10, 0), ActionResult::Done);
    TDTower& t = *map.towerAt(0);
    EXPECT_TRUE(map.canImprove(t));
    EXPECT_FLOAT_EQ(map.improvePrice(t), 30.0f);

    const int before = map.purse.money;
    ASSERT_EQ(map.improveTower(0), ActionResult::Done);
    ASSERT_EQ(map.improveTower(0), ActionResult::Done);
    EXPECT_EQ(map.improveTower(0), ActionResult::NoImprovement);
    EXPECT_EQ(map.purse.money, before - 60);
    EXPECT_EQ(t.stepCount, 2);
    // The bonus is rebuilt every frame and lasts: two steps of 10 % of r 200 and strength 10.
    for (int i = 0; i < 3; ++i)
    {
        map.update(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(t.bonus.r, 40.0f);
        EXPECT_FLOAT_EQ(t.hitDamage(), 12.0f);
        EXPECT_FLOAT_EQ(t.reach(), 120.0f);
    }
    // Half of the tower and of its steps comes back: floor(0.5 x (100 + 60)).
    EXPECT_EQ(map.sellValue(t), 80);

    // The next tier starts its own steps at its own price.
    ASSERT_EQ(map.upgradeTower(0, 1), ActionResult::Done);
    EXPECT_EQ(t.stepCount, 0);
    EXPECT_FLOAT_EQ(map.improvePrice(t), 50.0f);
    map.update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(t.bonus.r, 0.0f);
    ASSERT_EQ(map.improveTower(0), ActionResult::Done);
    map.update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(t.hitDamage(), 22.0f);
    EXPECT_EQ(map.sellValue(t), static_cast<int>(0.5f * (150 + 100 + 60 + 50)));
    EXPECT_EQ(map.purse.money, map.purse.startMoney + map.purse.moneyEarned - map.purse.moneySpent);

    // A tower that never shoots gains reach only; a row without steps offers none.
    ASSERT_EQ(map.buildTower(20, 1), ActionResult::Done);
    ASSERT_EQ(map.improveTower(1), ActionResult::Done);
    map.update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(map.towerAt(1)->bonus.r, 100.0f);
    EXPECT_FLOAT_EQ(map.towerAt(1)->bonus.strength, 0.0f);
    ASSERT_EQ(map.buildTower(30, 2), ActionResult::Done);
    EXPECT_FALSE(map.canImprove(*map.towerAt(2)));
    EXPECT_EQ(map.improveTower(2), ActionResult::NoImprovement);
    EXPECT_EQ(map.improveTower(3), ActionResult::NoTower);
}

TEST(Improve, TooLittleMoneyOffersGemsAndTheScriptVerbCallsTheSameAction)
{
    TDMap map;
    improvableBattle(map, 110);
    ASSERT_EQ(map.buildTower(10, 0), ActionResult::Done);
    EXPECT_EQ(map.improveTower(0), ActionResult::NoMoney); // 10 money, no gems
    map.purse.gems = 1;
    ASSERT_EQ(map.improveTower(0), ActionResult::GemOffer);
    map.answerGemOffer(true);
    EXPECT_EQ(map.towerAt(0)->stepCount, 1);
    EXPECT_EQ(map.purse.gems, 0);

    std::vector<SimAction> actions;
    std::string error;
    ASSERT_TRUE(parseSimActions("0 improve 1\n0 improve 1\n0 improve 2\n", actions, error)) << error;
    map.purse.money = 30;
    SimResult r = runFrames(map, 1.0f / 60.0f, 0.1f, actions);
    EXPECT_EQ(map.towerAt(0)->stepCount, 2);
    EXPECT_EQ(r.actionErrors, (std::vector<std::string>{"line 2: improve: no improvement step left on this tier",
                                                        "line 3: improve: no tower on the spot"}));
    EXPECT_FALSE(parseSimActions("0 improve\n", actions, error));
}
