// Buying upgrade steps: the crystals are taken, the level and the gems are saved together in one
// write, both survive a reload, and the battle's rules see the bought step. Bad profiles (more
// crystals than an int holds, results for episodes that do not exist) load without harm.

#include "td/Campaign/CampaignRules.h"
#include "td/Campaign/ShopPurchase.h"

#include "Core/File/UserDataFileContainer.h"
#include "Support/TestPaths.h"
#include "td/Battle/Purse.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Profile/Profiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

namespace {

const char* const kUpgrades = R"(<upgrades>
  <upgrade id="7" section="0" icon="archer">
    <targets><target id="10000"/></targets>
    <steps>
      <step cost_g="0" cost_r="5"><attributes><attr name="radius" value="10"/></attributes></step>
      <step cost_g="0" cost_r="20"><attributes><attr name="radius" value="20"/></attributes></step>
    </steps>
  </upgrade>
</upgrades>)";

class ShopPurchaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDir = testsupport::makeTempDir("shop");
        (void)file::UserDataFileContainer::instance().setPath(mDir.wstring());
        rules.defs = parseUpgrades(kUpgrades, L"test upgrades");
        ASSERT_EQ(rules.defs.size(), 1u);
    }

    /// A profile store as the game keeps it: the purse mirrors its gems into the profile.
    struct Game
    {
        file::Profiles file;
        std::unique_ptr<ProfileProgress> progress;
        Purse purse;

        Game()
        {
            file.load();
            progress = std::make_unique<ProfileProgress>(file);
            purse.addGems(progress->gems());
            purse.onGemsChanged = [this](int gems) { progress->setGems(gems); };
        }
    };

    std::filesystem::path mDir;
    UpgradeRules rules;
};

} // namespace

TEST_F(ShopPurchaseTest, AStepIsPaidSavedOnceAndSurvivesARestart)
{
    {
        Game game;
        game.progress->setGems(22);
        game.purse.addGems(22);
        const int writesBefore = game.file.writes;

        EXPECT_EQ(buyUpgradeStep(rules.defs[0], *game.progress, game.purse, rules), ShopBuy::Bought);
        EXPECT_EQ(game.purse.gems, 17);
        EXPECT_EQ(game.progress->upgradeLevel(7), 0);
        EXPECT_EQ(rules.boughtLevel(7), 0);
        EXPECT_EQ(game.file.writes, writesBefore + 1); // the level and the gems in one save

        // The second step costs 20: not enough.
        EXPECT_EQ(buyUpgradeStep(rules.defs[0], *game.progress, game.purse, rules), ShopBuy::TooExpensive);
        EXPECT_EQ(game.purse.gems, 17);
        EXPECT_EQ(game.progress->upgradeLevel(7), 0);
        EXPECT_EQ(game.file.writes, writesBefore + 1);
    }
    // A restart reads both back, and the battle's rules give the bought reach.
    Game again;
    EXPECT_EQ(again.progress->gems(), 17);
    EXPECT_EQ(again.progress->upgradeLevel(7), 0);
    UpgradeRules battle;
    battle.defs = rules.defs;
    battle.bought = again.progress->boughtLevels();
    TDProto tower;
    tower.id = 10000;
    tower.r = 200.0f;
    const IdAvailable all = [](int) { return true; };
    EXPECT_FLOAT_EQ(battle.upgraded(tower, all).r, 220.0f);

    again.purse.addGems(10);
    EXPECT_EQ(buyUpgradeStep(rules.defs[0], *again.progress, again.purse, rules), ShopBuy::Bought);
    EXPECT_EQ(again.purse.gems, 7);
    EXPECT_EQ(buyUpgradeStep(rules.defs[0], *again.progress, again.purse, rules), ShopBuy::Complete);
    EXPECT_EQ(again.progress->upgradeLevel(7), 1);
}

TEST_F(ShopPurchaseTest, AnUpgradeWithoutStepsCannotBeBought)
{
    Game game;
    game.purse.addGems(100);
    UpgradeDef empty;
    empty.id = 9;
    EXPECT_EQ(buyUpgradeStep(empty, *game.progress, game.purse, rules), ShopBuy::Complete);
    EXPECT_EQ(game.purse.gems, 100);
    EXPECT_EQ(game.progress->upgradeLevel(9), -1);
}

TEST_F(ShopPurchaseTest, HugeGemCountsAndLostEpisodesLoadSafely)
{
    std::ofstream(mDir / "profiles.xml")
        << "<Profiles currentProfile=\"X\"><Profile name=\"X\"><gems amount=\"99999999999999\"/><levels>"
           "<level n=\"0\" episode=\"41\" mode=\"1\" stars=\"3\"/><level n=\"3\" episode=\"-5\" mode=\"7\" "
           "stars=\"3\"/><level n=\"0\" episode=\"0\" mode=\"1\" stars=\"2\"/></levels></Profile></Profiles>";
    Game game;
    EXPECT_EQ(game.progress->gems(), ProfileProgress::kMaxGems);
    EXPECT_EQ(game.purse.gems, ProfileProgress::kMaxGems);
    // Earning more stays in range.
    game.progress->addGems(INT_MAX);
    EXPECT_EQ(game.progress->gems(), ProfileProgress::kMaxGems);

    EpisodeSetupMap setup;
    setup[0] = {2, 0, 0, true};
    const UnlockTable unlocks;
    const CampaignRules campaign(setup, unlocks, game.progress->levelStars());
    EXPECT_EQ(campaign.totalStars(), 2); // the results of episodes that do not exist count for nothing
    EXPECT_TRUE(campaign.levelPlayable(0, 1, td::GameMode::Normal));

    // The stored results are kept: nothing of the player's file is thrown away.
    EXPECT_EQ(game.progress->levelStars().size(), 3u);
    EXPECT_EQ(buyUpgradeStep(rules.defs[0], *game.progress, game.purse, rules), ShopBuy::Bought);
    EXPECT_EQ(game.purse.gems, ProfileProgress::kMaxGems - 5);
}
