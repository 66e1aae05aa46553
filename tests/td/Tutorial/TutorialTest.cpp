/*
 * Checks TDTutorial: how the XML script becomes steps, how events start and finish steps within
 * their episode, level and shop conditions, and what their commands do to the map and the host. It
 * also covers replay on a level load, hiding while paused, skipping, and keeping state in a
 * profile. Going by the assertions, a step's stored state is 0 before it starts, 1 while it runs
 * and 2 once done. The fixture builds each tutorial over a TutorialHost whose callbacks count
 * refreshes and skip questions and record the locks. It also gives the tutorial a store, the
 * MemoryTutorialStore unless a test passes one, and a root layer for the overlay. The last two
 * tests check the real script's texts against their boxes with fonts loaded on the null renderer,
 * and the names accepted as game events.
 */
#include "td/Tutorial/TDTutorial.h"
#include "td/Tutorial/TutorialEvents.h"

#include "Core/File/FileManager.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Render/Render.h"
#include "Framework/Layer/TextLayer.h"
#include "Support/TestPaths.h"
#include "td/Battle/TDMap.h"
#include "td/Data/LocalStrings.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Profile/Profiles.h"
#include "td/Shell/ShellResources.h"
#include "td/Tutorial/TutorialOverlay.h"
#include "td/Tutorial/TutorialScript.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Two lessons of the first level and one that reacts anywhere.
const char* kScript = R"(<?xml version="1.0"?>
<tutorial>
  <step id="0" activate="level_1_1_start" complete="tower_built">
    <condition shop="-1" episode="0" level="0"/>
    <show folder="step_00"><text place="step_00/text1|box" string="tut_build"/></show>
    <cmds><cmd param="pause" value="1"/><cmd param="spot" value="0"/><cmd param="blockUI" value="2"/></cmds>
    <onComplete><cmd param="spot" value="-1"/></onComplete>
  </step>
  <step id="1" activate="tower_built" complete="game_play">
    <condition shop="-1" episode="0" level="0"/>
    <show folder="step_01"><text place="step_01/text1|box" string="tut_play"/></show>
    <cmds><cmd param="blockUI" value="1"/></cmds>
    <onComplete><cmd param="blockUI" value="0"/></onComplete>
  </step>
  <step id="5" activate="shop_open" complete="shop_open">
    <condition/>
    <show folder="step_05"/>
    <cmds><cmd param="addGems" value="5"/></cmds>
  </step>
</tutorial>)";

class TutorialTest : public ::testing::Test
{
protected:
    // The overlay's pictures and the real script are read from the game folder, once for the whole
    // suite.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(file::FileManager::instance().setDataFolder(testsupport::gameDir().wstring()), CV_OK);
    }

    void SetUp() override { make(kScript); }

    // Destroys the old tutorial before building the new one on the same root, so tests can swap
    // scripts or stores. The store defaults to memory, which outlives every rebuild unless a test
    // resets it.
    void make(const std::string& script, TutorialStore* store = nullptr)
    {
        tutorial.reset();
        TutorialHost host;
        host.map = &map;
        host.refreshSpeedButtons = [this] { ++refreshes; };
        host.setUiLock = [this](int v) { uiLock = v; };
        host.setShopLock = [this](int v) { shopLock = v; };
        host.askSkip = [this] { ++skipQuestions; };
        tutorial = std::make_unique<TDTutorial>(host, store ? *store : memory,
                                                parseTutorialScript(script, L"test tutorial"));
        tutorial->setRootLayer(&root);
    }

    // Reads memory only; tests that pass another store ask that store directly.
    int state(int id) { return memory.stepState(id); }
    /// Clicks the skip button's centre.
    bool clickSkip()
    {
        // Sends only a release, no press; the result is whether the tutorial took it.
        const auto& p = tutorial->overlay().skipButton().position();
        return tutorial->pointerReleased(p.x, p.y);
    }

    TDMap map;
    MemoryTutorialStore memory;
    layer::Layer root;
    std::unique_ptr<TDTutorial> tutorial;
    // Counters and values recorded by the host callbacks set up in make.
    int refreshes = 0;
    int uiLock = 0;
    int shopLock = 0;
    int skipQuestions = 0;
};

TEST_F(TutorialTest, ScriptReadsStepsConditionsCommandsAndTexts)
{
    const std::vector<TutorialStep>& steps = tutorial->steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].activateEvent, L"level_1_1_start");
    EXPECT_EQ(steps[0].completeEvent, L"tower_built");
    EXPECT_EQ(steps[0].shop, -1);
    EXPECT_EQ(steps[0].showFolder, L"step_00");
    EXPECT_EQ(steps[0].texts.at(L"step_00/text1|box"), L"tut_build");
    ASSERT_EQ(steps[0].activationCommands.size(), 3u);
    EXPECT_EQ(steps[0].activationCommands[1].name, L"spot");
    EXPECT_EQ(steps[0].completionCommands[0].value, -1);
    // A step without a shop attribute gets 0, which the tests treat as everywhere.
    EXPECT_EQ(steps[2].shop, 0); // absent: everywhere
    EXPECT_TRUE(steps[2].completionCommands.empty());
}

TEST_F(TutorialTest, MalformedScriptsGiveNoTutorialAndNothingHappens)
{
    // Empty text, an unclosed tag, plain text, the wrong root element, and trailing junk after the
    // root: none yields a step.
    for (const char* text : {"", "<tutorial", "not xml at all", "<lessons><step id=\"0\"/></lessons>",
                             "<tutorial><step id=\"0\" activate=\"x\"><cmds><cmd/></cmds></step></tutorial>x<"})
    {
        SCOPED_TRACE(text);
        make(text);
        EXPECT_TRUE(tutorial->steps().empty());
        tutorial->onEvent("level_1_1_start");
        EXPECT_FALSE(tutorial->shown());
        // The overlay is still built, with the localised skip label, even when the script gives
        // nothing.
        EXPECT_EQ(tutorial->overlay().skipButton().label(), LocalStrings::instance().get(L"tutorial_skip_label"));
    }
    // A step without condition or show is read with its defaults.
    make("<tutorial><step id=\"7\" activate=\"a\" complete=\"b\"/></tutorial>");
    ASSERT_EQ(tutorial->steps().size(), 1u);
    // Its defaults let the step start anywhere; it runs, with state 1.
    tutorial->onEvent("a");
    EXPECT_TRUE(tutorial->shown());
    EXPECT_EQ(state(7), 1);
}

TEST_F(TutorialTest, StepsStartAndFinishOnTheirEventsInTheirPlace)
{
    map.episode = 0;
    // Level 1 fails the level steps' condition (level 0); the shop step's empty condition matches
    // anywhere.
    map.level = 1; // another level: the level steps do not react, the shop step does
    tutorial->onEvent("level_1_1_start");
    EXPECT_EQ(state(0), 0);
    tutorial->onEvent("shop_open");
    EXPECT_EQ(state(5), 1);
    // addGems ran as the shop step started.
    EXPECT_EQ(map.purse.gems, 5);
    // Activation and completion share the name: the first event starts the step and only the next
    // one completes it.
    tutorial->onEvent("shop_open"); // the same name completes it
    EXPECT_EQ(state(5), 2);
    EXPECT_FALSE(tutorial->shown());

    map.level = 0;
    tutorial->onEvent("level_1_1_start");
    EXPECT_EQ(state(0), 1);
    ASSERT_TRUE(tutorial->shown());
    EXPECT_EQ(tutorial->shownStep()->id, 0);
    // Step 1 is not running yet, so its completion event starts nothing.
    tutorial->onEvent("game_play"); // no step waits for it now
    EXPECT_EQ(state(1), 0);
    // One event finishes step 0 and starts step 1, whose picture stays.
    tutorial->onEvent("tower_built");
    EXPECT_EQ(state(0), 2);
    EXPECT_EQ(state(1), 1);
    ASSERT_TRUE(tutorial->shown());
    EXPECT_EQ(tutorial->shownStep()->id, 1);
    tutorial->onEvent("game_play");
    EXPECT_EQ(state(1), 2);
    EXPECT_FALSE(tutorial->shown());
    // Done steps never come back.
    tutorial->onEvent("level_1_1_start");
    EXPECT_FALSE(tutorial->shown());
}

TEST_F(TutorialTest, AStepNamingSeveralCompleteEventsEndsOnAnyOfThem)
{
    struct Case
    {
        const char* complete;
        const char* event;
        bool done;
    };
    // Names split on '|' must match one part exactly: the whole piped string and a prefix don't
    // match, and "a|" still matches "a".
    const Case cases[] = {
        {"shop_upgrade_bought|shop_state_changed", "shop_upgrade_bought", true},
        {"shop_upgrade_bought|shop_state_changed", "shop_state_changed", true},
        {"shop_upgrade_bought|shop_state_changed", "shop_open", false},
        {"shop_upgrade_bought|shop_state_changed", "shop_upgrade_bought|shop_state_changed", false},
        {"shop_upgrade_bought|shop_state_changed", "shop_upgrade", false}, // no partial names
        {"a|b|c", "c", true},
        {"shop_state_changed", "shop_state_changed", true}, // one event, as before
        {"shop_state_changed", "shop_upgrade_bought", false},
        {"a|", "a", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.complete) + " <- " + c.event);
        // A fresh store each case, since a done step would never start again.
        memory = MemoryTutorialStore();
        make(std::string("<tutorial><step id=\"5\" activate=\"go\" complete=\"") + c.complete +
             "\"><condition/><show folder=\"step_05\"/><onComplete><cmd param=\"addGems\" value=\"2\"/>"
             "</onComplete></step></tutorial>");
        map.purse.gems = 0;
        tutorial->onEvent("go");
        ASSERT_EQ(state(5), 1);
        tutorial->onEvent(c.event);
        EXPECT_EQ(state(5), c.done ? 2 : 1);
        EXPECT_EQ(tutorial->shown(), !c.done);
        EXPECT_EQ(map.purse.gems, c.done ? 2 : 0); // the completion commands run once, with the step
        // The step is already done, so a further event runs no commands: the gems stay at 2.
        tutorial->onEvent("shop_state_changed"); // a later event of the list changes nothing more
        EXPECT_EQ(state(5), 2);
        EXPECT_EQ(map.purse.gems, 2);
    }
}

TEST_F(TutorialTest, CommandsActOnTheBattleThePanelAndTheStore)
{
    struct Case
    {
        const char* param;
        int value;
        float speed;
        int spot;
        int ui;
        int shop;
        float drop;
        int money;
        int gems;
    };
    // pause 1 sets speed 0 and pause 0 sets 1, while other values leave the 2.0 in place. blockUI
    // reaches the host and uiLock(); dropChanceOverride sets the map and the store; the money and
    // gem commands add to the purse; unknown names do nothing.
    const Case cases[] = {
        {"pause", 1, 0.0f, -1, 0, 0, 0.0f, 0, 0},
        {"pause", 0, 1.0f, -1, 0, 0, 0.0f, 0, 0},
        {"pause", 7, 2.0f, -1, 0, 0, 0.0f, 0, 0}, // other values leave the speed
        {"spot", 2, 2.0f, 2, 0, 0, 0.0f, 0, 0},
        {"spot", -1, 2.0f, -1, 0, 0, 0.0f, 0, 0},
        {"blockUI", 3, 2.0f, -1, 3, 0, 0.0f, 0, 0},
        {"blockShop", 1, 2.0f, -1, 0, 1, 0.0f, 0, 0},
        {"dropChanceOverride", 1, 2.0f, -1, 0, 0, 1.0f, 0, 0},
        {"addMoney", 40, 2.0f, -1, 0, 0, 0.0f, 40, 0},
        {"addGems", 3, 2.0f, -1, 0, 0, 0.0f, 0, 3},
        {"noSuchCommand", 9, 2.0f, -1, 0, 0, 0.0f, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.param) + " " + std::to_string(c.value));
        // The map, the store and the locks are reset so each case starts from the same values.
        map.gameSpeed = 2.0f;
        map.spotRestriction = -1;
        map.dropChanceOverride = 0.0f;
        map.purse.money = 0;
        map.purse.gems = 0;
        memory = MemoryTutorialStore();
        uiLock = shopLock = 0;
        make(std::string("<tutorial><step id=\"0\" activate=\"go\" complete=\"x\"><condition/><show folder=\"s\"/>"
                         "<cmds><cmd param=\"") +
             c.param + "\" value=\"" + std::to_string(c.value) + "\"/></cmds></step></tutorial>");
        const int before = refreshes;
        tutorial->onEvent("go");
        EXPECT_EQ(map.gameSpeed, c.speed);
        EXPECT_EQ(map.spotRestriction, c.spot);
        EXPECT_EQ(uiLock, c.ui);
        EXPECT_EQ(tutorial->uiLock(), c.ui);
        EXPECT_EQ(shopLock, c.shop);
        EXPECT_EQ(map.dropChanceOverride, c.drop);
        // The store keeps the override as an integer alongside the map's float.
        EXPECT_EQ(memory.param("dropChanceOverride"), static_cast<int>(c.drop));
        EXPECT_EQ(map.purse.money, c.money);
        EXPECT_EQ(map.purse.gems, c.gems);
        // Only pause asks the host to refresh the speed buttons, even when its value changes
        // nothing.
        EXPECT_EQ(refreshes - before, std::string(c.param) == "pause" ? 1 : 0);
    }

    // resetSpell readies every spell; completeStep finishes another step from any state.
    map.spellButtons = {SpellButton{0, 3000, 5.0f, 10.0f}, SpellButton{1, 3001, 1.0f, 10.0f}};
    make("<tutorial><step id=\"3\" activate=\"go\" complete=\"x\"><condition/><show folder=\"s\"/>"
         "<cmds><cmd param=\"resetSpell\"/><cmd param=\"completeStep\" value=\"4\"/></cmds></step>"
         "<step id=\"4\" activate=\"go2\" complete=\"y\"><condition/><show folder=\"s\"/></step></tutorial>");
    tutorial->onEvent("go");
    EXPECT_TRUE(map.spellButtons[0].ready());
    EXPECT_TRUE(map.spellButtons[1].ready());
    // Step 4 is marked done without ever having started.
    EXPECT_EQ(state(4), 2);
    tutorial->onEvent("go2");
    // A done step is not started by its own activation event.
    EXPECT_EQ(state(4), 2);
}

TEST_F(TutorialTest, ALevelLoadReplaysUnfinishedLessonsAndHandlesItsStartAfterTheReset)
{
    tutorial->onEvent("level_1_1_start");
    EXPECT_EQ(state(0), 1);
    // A restart before step 1 is done: step 0 starts again. The start event comes during the
    // load; its commands must survive the level's reset of the locks.
    tutorial->onEvent(tutorial::kLevelLoading);
    tutorial->onEvent("level_1_1_start");
    EXPECT_EQ(uiLock, 2); // not handled yet
    uiLock = 0;           // the panel resets its locks while the level loads
    // Held events run now, after the level's reset of the locks set uiLock to 0, so step 0's
    // commands leave uiLock 2, spot 0 and speed 0.
    tutorial->onEvent(tutorial::kLevelBegun);
    EXPECT_EQ(state(0), 1);
    EXPECT_EQ(uiLock, 2);
    EXPECT_EQ(map.spotRestriction, 0);
    EXPECT_EQ(map.gameSpeed, 0.0f);
    EXPECT_TRUE(tutorial->shown());

    tutorial->onEvent("tower_built");
    tutorial->onEvent("game_play");
    ASSERT_EQ(state(1), 2);
    tutorial->onEvent(tutorial::kLevelLoading);
    tutorial->onEvent("level_1_1_start");
    tutorial->onEvent(tutorial::kLevelBegun);
    // With step 1 done, the load does not replay step 0.
    EXPECT_EQ(state(0), 2); // the finished lesson is not replayed
    EXPECT_FALSE(tutorial->shown());
    EXPECT_EQ(uiLock, 0);

    // A restart does not announce the level's start: an unfinished first lesson starts all the same.
    memory.setStepState(1, 0);
    tutorial->onEvent(tutorial::kLevelLoading);
    tutorial->onEvent(tutorial::kLevelBegun);
    EXPECT_EQ(state(0), 1);
    EXPECT_TRUE(tutorial->shown());
    // Ending the level hides the picture but keeps the step running.
    tutorial->levelEnded();
    EXPECT_FALSE(tutorial->shown());
    EXPECT_EQ(state(0), 1);

    // A load that fails holds nothing back.
    tutorial->onEvent(tutorial::kLevelLoading);
    // A failed load releases the hold: the next event is handled at once.
    tutorial->onEvent(tutorial::kLevelFailed);
    tutorial->onEvent("shop_open");
    EXPECT_EQ(state(5), 1);
}

TEST_F(TutorialTest, ForcedGemDropsEndWithTheLessonThatAskedForThem)
{
    // The second level's lessons as the game has them: a spell, then a gem from its victims.
    make(R"(<tutorial>
  <step id="3" activate="level_1_2_start" complete="spell_casted">
    <condition shop="-1" episode="0" level="1"/><show folder="step_03"/>
  </step>
  <step id="4" activate="spell_casted" complete="gem_collected">
    <condition shop="-1" episode="0" level="1"/><show folder="step_04"/>
    <cmds><cmd param="dropChanceOverride" value="1"/></cmds>
    <onComplete><cmd param="dropChanceOverride" value="0"/></onComplete>
  </step>
</tutorial>)");
    // Sets the level and loads it without any start event.
    auto load = [this](int level) {
        map.level = level;
        tutorial->onEvent(tutorial::kLevelLoading);
        tutorial->onEvent(tutorial::kLevelBegun);
    };
    load(1);
    tutorial->onEvent("spell_casted");
    ASSERT_EQ(state(4), 1);
    EXPECT_EQ(map.dropChanceOverride, 1.0f);

    // The level is left before a gem is collected: the first level drops gems as usual again,
    // and so does the second until its lesson reaches the gem again.
    load(0);
    EXPECT_EQ(state(4), 0);
    EXPECT_EQ(map.dropChanceOverride, 0.0f);
    EXPECT_EQ(memory.param("dropChanceOverride"), 0);
    load(1);
    // Back on level 1 the override stays 0 until step 4 starts again on spell_casted.
    EXPECT_EQ(map.dropChanceOverride, 0.0f);
    tutorial->onEvent("spell_casted");
    EXPECT_EQ(map.dropChanceOverride, 1.0f);

    // A lesson still going when its level loads keeps its drops (a script whose drop lesson is
    // not among the replayed ones).
    make(R"(<tutorial><step id="8" activate="go" complete="done"><condition/><show folder="s"/>
    <cmds><cmd param="dropChanceOverride" value="1"/></cmds></step></tutorial>)");
    tutorial->onEvent("go");
    load(0);
    // Step 8 is still running after the load, and its override is kept.
    EXPECT_EQ(state(8), 1);
    EXPECT_EQ(map.dropChanceOverride, 1.0f);
}

TEST_F(TutorialTest, TheInLevelMenuHidesThePictureAndResumeShowsIt)
{
    tutorial->onEvent("level_1_1_start");
    ASSERT_TRUE(tutorial->overlay().attached());
    // Pausing hides the picture and the skip button without changing the step's state.
    tutorial->onEvent(tutorial::kGamePaused);
    EXPECT_FALSE(tutorial->shown());
    EXPECT_FALSE(tutorial->overlay().skipButton().visible());
    EXPECT_FALSE(clickSkip()); // the hidden button does not react
    tutorial->onEvent(tutorial::kGameResumed);
    EXPECT_TRUE(tutorial->shown());
    EXPECT_TRUE(tutorial->overlay().skipButton().visible());
}

TEST_F(TutorialTest, SkipAsksFirstThenSwitchesEverythingOff)
{
    map.gameSpeed = 1.0f;
    // With no step shown the skip button takes no click.
    EXPECT_FALSE(clickSkip()); // nothing shown: no button
    tutorial->onEvent("level_1_1_start");
    ASSERT_TRUE(tutorial->shown());
    // Declined: the lesson goes on.
    EXPECT_TRUE(clickSkip());
    EXPECT_EQ(skipQuestions, 1);
    EXPECT_TRUE(tutorial->skipAsked());
    EXPECT_FALSE(tutorial->shown());
    EXPECT_TRUE(tutorial->overlay().attached()); // the picture stays while the question is open
    // While the question is open, further clicks are not taken.
    EXPECT_FALSE(clickSkip());
    // Declining shows the step again, still running.
    tutorial->onEvent(tutorial::kSkipDeclined);
    EXPECT_TRUE(tutorial->shown());
    EXPECT_EQ(state(0), 1);
    // Confirmed: no picture, no lock, and no later event shows a step.
    EXPECT_TRUE(clickSkip());
    // Confirming disables the tutorial, detaches the overlay, and releases the UI lock and the
    // spot restriction.
    tutorial->onEvent(tutorial::kSkipConfirmed);
    EXPECT_FALSE(tutorial->enabled());
    EXPECT_FALSE(tutorial->overlay().attached());
    EXPECT_TRUE(root.children().empty());
    EXPECT_EQ(uiLock, 0);
    EXPECT_EQ(map.spotRestriction, -1);
    // The store reports it is no longer available.
    EXPECT_FALSE(memory.available());
    tutorial->onEvent("tower_built");
    tutorial->onEvent("shop_open");
    EXPECT_FALSE(tutorial->shown());
    // After the skip, events start no step: step 5 stays at 0.
    EXPECT_EQ(state(5), 0);
}

TEST_F(TutorialTest, AStepWaitingForAnEventThatNeverComesCanBeSkipped)
{
    // The complete event is never sent, so only a skip can end this step.
    make("<tutorial><step id=\"0\" activate=\"go\" complete=\"never_sent\"><condition/><show folder=\"step_00\"/>"
         "<cmds><cmd param=\"pause\" value=\"1\"/><cmd param=\"blockUI\" value=\"4\"/><cmd param=\"blockShop\" value=\"1\"/>"
         "<cmd param=\"spot\" value=\"99\"/></cmds></step></tutorial>");
    tutorial->onEvent("go");
    ASSERT_TRUE(clickSkip());
    tutorial->onEvent(tutorial::kSkipConfirmed);
    // Confirming releases every lock the step set, both UI and shop, and the spot.
    EXPECT_EQ(uiLock, 0);
    EXPECT_EQ(shopLock, 0);
    EXPECT_EQ(map.spotRestriction, -1);
}

TEST_F(TutorialTest, PicturesAndTextsOfTheShownStepComeFromTheTutorialFolder)
{
    tutorial->onEvent("level_1_1_start");
    const TutorialOverlay& o = tutorial->overlay();
    EXPECT_FALSE(o.images().empty());
    ASSERT_EQ(o.texts().size(), 1u);
    EXPECT_EQ(o.texts()[0]->text(), LocalStrings::instance().get(L"tut_build"));
    // Image container, text container, skip button: appended in this order.
    ASSERT_EQ(root.children().size(), 3u);
    EXPECT_EQ(root.children()[2], &tutorial->overlay().skipButton());
    // Step 1's text replaces step 0's in the one text layer.
    tutorial->onEvent("tower_built");
    ASSERT_EQ(o.texts().size(), 1u);
    EXPECT_EQ(o.texts()[0]->text(), LocalStrings::instance().get(L"tut_play"));
}

TEST(TutorialTextTest, EveryLessonTextFitsItsBalloonAtFullSize)
{
    // Runs over the real script and strings, with fonts loaded on a 1024x768 null renderer.
    ASSERT_EQ(file::FileManager::instance().setDataFolder(testsupport::gameDir().wstring()), CV_OK);
    render::RenderNull renderer;
    render::RenderInitParam p;
    p.clientWidth = 1024;
    p.clientHeight = 768;
    ASSERT_EQ(renderer.InitRender(nullptr, p), CV_OK);
    // The renderer is registered before the fonts load; at the end the fonts are released first
    // and then the renderer unset.
    ShellResources::setRenderer(&renderer);
    ShellResources::loadFonts();
    ASSERT_NE(ShellResources::font(tutorial::kTextFont), nullptr);
    {
        const std::vector<TutorialStep> steps = loadTutorialScript();
        ASSERT_FALSE(steps.empty());
        layer::Layer root;
        TutorialOverlay overlay;
        overlay.setRoot(&root);
        std::size_t shown = 0;
        for (const TutorialStep& step : steps)
        {
            SCOPED_TRACE(std::string(step.showFolder.begin(), step.showFolder.end()));
            std::map<std::wstring, std::wstring> texts;
            for (const auto& [place, key] : step.texts)
                texts[place] = LocalStrings::instance().get(key);
            overlay.show(step.showFolder, texts);
            // Every text of the script has its box in the folder.
            ASSERT_EQ(overlay.texts().size(), step.texts.size());
            ASSERT_EQ(overlay.textBoxes().size(), overlay.texts().size());
            for (std::size_t i = 0; i < overlay.texts().size(); ++i)
            {
                const layer::TextLayer& text = *overlay.texts()[i];
                const math::Rect& box = overlay.textBoxes()[i];
                SCOPED_TRACE(std::string(text.text().begin(), text.text().end()));
                // The placeholder would mean the key has no string.
                EXPECT_NE(text.text(), LocalStrings::kPlaceholder);
                EXPECT_FLOAT_EQ(text.scale().x, 1.0f); // not shrunk to fit
                math::Rect block;
                ASSERT_TRUE(text.textBox(block));
                // textBox gives the text block relative to the layer's position; its edges are
                // checked against the box the folder gives.
                const float left = text.position().x + block.x;
                const float top = text.position().y + block.y;
                EXPECT_GE(left, box.x);
                EXPECT_LE(left + block.w, box.x + box.w);
                EXPECT_GE(top, box.y);
                EXPECT_LE(top + block.h, box.y + box.h);
                ++shown;
            }
        }
        EXPECT_GT(shown, 0u);
    }
    ShellResources::releaseFonts();
    ShellResources::setRenderer(nullptr);
}

TEST_F(TutorialTest, TheSkipButtonLightsAndShrinksWhileHovered)
{
    tutorial->onEvent("level_1_1_start");
    HUDLayerButton& b = tutorial->overlay().skipButton();
    EXPECT_FALSE(b.litShown());
    // A move to the button's position marks it hovered at once.
    tutorial->pointerMoved(b.position().x, b.position().y);
    EXPECT_TRUE(b.hovered);
    tutorial->update(1.0f / 60.0f);
    EXPECT_TRUE(b.litShown()); // from the first frame under the pointer
    for (int i = 0; i < 10; ++i)
        tutorial->update(0.05f);
    EXPECT_FLOAT_EQ(b.scale, 0.9f);
    tutorial->pointerMoved(-100.0f, -100.0f);
    // After the pointer leaves, one long update returns the button to scale 1 and unlit.
    tutorial->update(1.0f);
    EXPECT_FLOAT_EQ(b.scale, 1.0f);
    EXPECT_FALSE(b.litShown());
}

// Each block loads the profiles afresh from the temporary folder, so it sees only what the
// previous block saved.
TEST_F(TutorialTest, StepStatesAndSkipSurviveAProfileSaveAndLoad)
{
    (void)file::UserDataFileContainer::instance().setPath(testsupport::makeTempDir("tutorial").wstring());
    {
        file::Profiles profiles;
        profiles.load();
        ProfileProgress progress(profiles);
        ProfileTutorialStore store(progress);
        make(kScript, &store);
        tutorial->onEvent("level_1_1_start");
        tutorial->onEvent("tower_built");
        // tower_built finished step 0 and started step 1.
        EXPECT_EQ(store.stepState(0), 2);
    }
    {
        file::Profiles profiles;
        profiles.load();
        ProfileProgress progress(profiles);
        ProfileTutorialStore store(progress);
        make(kScript, &store);
        EXPECT_TRUE(tutorial->enabled());
        EXPECT_EQ(store.stepState(0), 2);
        // Step 1 was saved as running.
        EXPECT_EQ(store.stepState(1), 1);
        tutorial->onEvent("game_play");
        tutorial->onEvent("shop_open");
        ASSERT_TRUE(clickSkip());
        // Step 1 is done by game_play; the confirmed skip is saved as well.
        tutorial->onEvent(tutorial::kSkipConfirmed);
    }
    file::Profiles profiles;
    profiles.load();
    ProfileProgress progress(profiles);
    ProfileTutorialStore store(progress);
    make(kScript, &store);
    // The skip survives the reload: the tutorial starts disabled and no event shows a step.
    EXPECT_FALSE(tutorial->enabled());
    EXPECT_EQ(store.stepState(1), 2);
    tutorial->onEvent("shop_open");
    EXPECT_FALSE(tutorial->shown());
    // The tutorial is destroyed here, before the store, progress and profiles it was built over
    // leave scope.
    tutorial.reset();
}

TEST(TutorialEventsTest, TheDataCheckKnowsTheEventsTheGameSends)
{
    struct Case
    {
        const char* name;
        bool sent;
    };
    // Accepted names include level_<n>_<n>_start with no leading zero, wave_vanish_<n> with a
    // number, and named events. game_paused and near-misses of the patterns are rejected.
    const Case cases[] = {
        {"tower_built", true},      {"level_1_1_start", true}, {"level_12_30_start", true},
        {"wave_vanish_3", true},    {"spell_casted", true},    {"level_01_1_start", false},
        {"level_1_start", false},   {"level_1_1_started", false}, {"wave_vanish_", false},
        {"tower_build", false},     {"", false},               {"game_paused", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tutorial::isGameEvent(c.name), c.sent) << c.name;
}

} // namespace
