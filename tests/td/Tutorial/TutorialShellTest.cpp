// The tutorial in the game shell: a fresh player's first level stages its first lesson on the
// battle and the panel, and the skip button's question is answered in the root frame's dialog slot.

#include "td/Tutorial/TDTutorial.h"
#include "td/Tutorial/TutorialLink.h"

#include "Core/File/FileManager.h"
#include "Core/Input/KeyMap.h"
#include "Support/TestPaths.h"
#include "td/Battle/TDMap.h"
#include "td/Hud/TDBattleScreen.h"
#include "td/Menus/HUDModalMessage.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/HUD.h"
#include "td/Shell/ShellProfiles.h"

#include <gtest/gtest.h>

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
