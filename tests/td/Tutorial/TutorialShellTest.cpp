// The tutorial in the game shell: a fresh player's first level stages its first lesson on the
// battle and the panel, and the skip button's question is answered in the root frame's dialog slot.

#include "td/Tutorial/TDTutorial.h"
#include "td/Tutorial/TutorialLink.h"

#include "Core/File/FileManager.h"
#include "Core/Input/KeyMap.h"
#include "Support/TestPaths.h"
#include "td/Battle/TDMap.h"
#include "td/Campaign/HUDShopWindow.h"
#include "td/Campaign/HUDTabs.h"
#include "td/Hud/TDBattleScreen.h"
#include "td/Menus/HUDModalMessage.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/HUD.h"
#include "td/Shell/ShellProfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class TutorialShellTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(file::FileManager::instance().setDataFolder(testsupport::gameDir().wstring()), CV_OK);
    }
    void SetUp() override
    {
        shell = std::make_unique<GameShell>(std::make_unique<ShellProfiles>());
        link = std::make_unique<TutorialLink>(*shell, &root);
        shell->map().episode = 0;
        shell->map().level = 0;
        shell->startLevel();
        shell->update(1.0f / 60.0f);
        // What the level brings is announced first; its lesson waits for the window to close.
        ASSERT_EQ(shell->state(), ScreenState::UnlockMessage);
        EXPECT_FALSE(link->tutorial().shown());
        shell->keyPressed(input::KEY_ESCAPE);
        shell->update(1.0f / 60.0f);
    }
    void TearDown() override
    {
        link.reset();
        shell.reset();
    }
    HUDBattlePanel& panel() { return dynamic_cast<TDBattleScreen&>(shell->battle()).panel(); }
    /// Press and release on the skip button; true when the tutorial took both.
    bool pressSkip()
    {
        const auto& p = link->tutorial().overlay().skipButton().position();
        const bool down = link->pointerDown(p.x, p.y);
        return link->pointerUp(p.x, p.y) && down;
    }

    layer::Layer root;
    std::unique_ptr<GameShell> shell;
    std::unique_ptr<TutorialLink> link;
};

TEST_F(TutorialShellTest, TheFirstLevelStagesTheFirstLessonAfterItsLoad)
{
    TDTutorial& t = link->tutorial();
    ASSERT_TRUE(t.shown());
    EXPECT_EQ(t.shownStep()->id, 0);
    // The level's own resets came first; the lesson's commands hold.
    EXPECT_EQ(shell->map().gameSpeed, 0.0f);
    EXPECT_EQ(panel().uiLock, 2);
    EXPECT_EQ(shell->map().spotRestriction, 0);
    EXPECT_EQ(root.children().size(), 3u);

    // A restart stages it again at once: what the level brings was announced the first time.
    shell->loadLevel();
    shell->update(1.0f / 60.0f);
    EXPECT_EQ(shell->state(), ScreenState::Battle);
    EXPECT_TRUE(t.shown());
    EXPECT_EQ(shell->map().gameSpeed, 0.0f); // the lesson's pause holds
    EXPECT_EQ(panel().uiLock, 2);
}

TEST_F(TutorialShellTest, SkipAsksInTheDialogSlotAndEscapeLetsTheLessonGoOn)
{
    TDTutorial& t = link->tutorial();
    ASSERT_TRUE(pressSkip());
    ASSERT_NE(dynamic_cast<HUDConfirmTutorialCancelDialog*>(shell->dialog()), nullptr);
    EXPECT_FALSE(pressSkip()); // the question is open: the button does not react
    shell->keyPressed(input::KEY_ESCAPE);
    shell->update(1.0f / 60.0f);
    link->update(1.0f / 60.0f);
    EXPECT_EQ(shell->dialog(), nullptr);
    EXPECT_TRUE(t.shown());
    EXPECT_TRUE(t.enabled());

    ASSERT_TRUE(pressSkip());
    auto* dialog = dynamic_cast<HUDConfirmTutorialCancelDialog*>(shell->dialog());
    ASSERT_NE(dialog, nullptr);
    dialog->onSecondButton();
    EXPECT_FALSE(t.enabled());
    EXPECT_FALSE(t.shown());
    EXPECT_EQ(panel().uiLock, 0);
    EXPECT_EQ(shell->map().spotRestriction, -1);
    EXPECT_TRUE(root.children().empty());
    // No later level shows a lesson.
    shell->loadLevel();
    shell->update(1.0f / 60.0f);
    shell->keyPressed(input::KEY_ESCAPE);
    shell->update(1.0f / 60.0f);
    EXPECT_FALSE(t.shown());
}

TEST_F(TutorialShellTest, TheShopLessonEndsWithAPurchaseATabOrLeaving)
{
    /// A press and release at a point of the shop.
    const auto click = [this](float x, float y) {
        shell->pointerMove(x, y);
        shell->pointerDown(x, y, 1);
        shell->pointerUp(x, y, 1);
        shell->update(1.0f / 60.0f);
    };
    struct Case
    {
        const char* name;
        std::function<void(HUDShopWindow&)> act;
        bool bought;
    };
    const Case cases[] = {
        {"buying the first plate",
         [&](HUDShopWindow& shop) {
             for (float y = 170.0f; y < 300.0f; y += 2.0f)
                 for (float x = 500.0f; x < 900.0f; x += 2.0f)
                     if (shop.buyButtonAt(x, y) == 0)
                         return click(x + 10.0f, y + 10.0f);
             ADD_FAILURE() << "no buy button";
         },
         true},
        {"another tab",
         [&](HUDShopWindow& shop) {
             ASSERT_NE(shop.tabs, nullptr);
             ASSERT_GT(shop.tabs->tabs.size(), 1u);
             const base::ImageRect& r = shop.tabs->tabs[1].rect;
             click(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
         },
         false},
        {"leaving", [&](HUDShopWindow&) { shell->keyPressed(input::KEY_ESCAPE); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (&c != cases)
        {
            TearDown();
            SetUp(); // a fresh player for each way out
        }
        TDTutorial& t = link->tutorial();
        // The first lessons are done (they lock the shop while they run), as after the first level.
        shell->map().sendTutorialEvent("tower_built");
        shell->map().sendTutorialEvent("game_play");
        ASSERT_FALSE(t.shown());
        shell->map().purse.addGems(100);
        shell->openShop(0);
        shell->update(1.0f / 60.0f);
        ASSERT_EQ(shell->state(), ScreenState::Shop);
        auto* shop = dynamic_cast<HUDShopWindow*>(shell->hud().top());
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(t.shown());
        ASSERT_EQ(t.shownStep()->id, 5);
        const int gems = shell->map().purse.gems;
        c.act(*shop);
        EXPECT_EQ(shell->map().purse.gems < gems, c.bought);
        EXPECT_FALSE(t.shown() && t.shownStep()->id == 5);
        const auto lesson = std::find_if(t.steps().begin(), t.steps().end(), [](const TutorialStep& st) { return st.id == 5; });
        ASSERT_NE(lesson, t.steps().end());
        EXPECT_EQ(lesson->state, 2);
    }
}

TEST_F(TutorialShellTest, TheSkipButtonLeavesTheShopsCrystalsInSight)
{
    shell->openShop(0);
    shell->update(1.0f / 60.0f);
    link->update(1.0f / 60.0f);
    ASSERT_EQ(shell->state(), ScreenState::Shop);
    const TDFrameEntry* counter = shell->hud().top() ? shell->hud().top()->findImage(L"gem_counter") : nullptr;
    ASSERT_NE(counter, nullptr);
    HUDLayerButton& skip = link->tutorial().overlay().skipButton();
    const base::ImageRect& r = counter->rect;
    for (const float fx : {0.05f, 0.5f, 0.95f})
        for (const float fy : {0.1f, 0.5f, 0.9f})
            EXPECT_FALSE(skip.hitTest(r.x + fx * r.width, r.y + fy * r.height));

    // In battle it stands at the top right, where its layout has it.
    shell->loadLevel();
    shell->update(1.0f / 60.0f);
    link->update(1.0f / 60.0f);
    EXPECT_GT(skip.position().x, 512.0f);
}

} // namespace
