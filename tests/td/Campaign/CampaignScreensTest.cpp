// The campaign screens in the running flow, headless on the generated data: main menu to episode
// select to level select to a level, the unlock announcement, the "new" markers, the tabs, the
// hardcore gate, the shop's clicks, and Escape on each screen. Counts come from the data.

#include "ShellFixture.h"

#include "Core/Input/KeyMap.h"
#include "Support/TestPaths.h"
#include "td/Battle/TDMap.h"
#include "td/Campaign/CampaignDraw.h"
#include "td/Campaign/CampaignFlow.h"
#include "td/Campaign/HUDEpisodeSelectIOS.h"
#include "td/Campaign/HUDLevelSelect.h"
#include "td/Campaign/HUDShopWindow.h"
#include "td/Campaign/HUDTabs.h"
#include "td/Campaign/HUDUnlockMessage.h"
#include "td/Data/LocalStrings.h"
#include "td/Menus/HUDMainMenu.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Shell fixture with one profile. It adds helpers that click layout buttons and level plates, walk
// from the main menu to either select screen, and clear the unlock announcement before a battle.
class CampaignScreensTest : public ShellFixture
{
public:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Every test begins with this one profile; the profile-row case expects this name to be
        // current after its click.
        addProfile(L"Ann");
    }
    /// Clicks the middle of a window button (a layout button, not a menu button).
    void clickFrame(const std::wstring& name)
    {
        // With no window on top, the lookup is null and the assertion below names the missing
        // button. A failed ASSERT inside a helper leaves only the helper, not the test.
        TDButtonFrame* b = top() ? top()->findButton(name) : nullptr;
        ASSERT_NE(b, nullptr) << std::string(name.begin(), name.end());
        // Clicks the button's centre, then runs one frame so the click's effect is applied before
        // the caller checks the state.
        click(b->rect.x + b->rect.width / 2.0f, b->rect.y + b->rect.height / 2.0f);
        frame();
    }
    void clickPlate(int level)
    {
        auto* select = topAs<HUDLevelSelect>();
        ASSERT_NE(select, nullptr);
        // at() throws for a level index past the plates shown.
        const base::ImageRect& r = select->plates.at(static_cast<std::size_t>(level)).rect;
        click(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
        frame();
    }
    void toEpisodeSelect()
    {
        toMainMenu();
        clickButton(L"play");
        frame();
        ASSERT_EQ(state(), ScreenState::EpisodeSelect);
        ASSERT_NE(topAs<HUDEpisodeSelectIOS>(), nullptr);
    }
    void toLevelSelect()
    {
        toEpisodeSelect();
        // The episode select's play button opens the episode under the carousel, here the first
        // one.
        clickFrame(L"play");
        ASSERT_EQ(state(), ScreenState::LevelSelect);
        ASSERT_NE(topAs<HUDLevelSelect>(), nullptr);
    }
    /// Clicks "ok" on the unlock window until the battle runs; returns how many were shown.
    int closeAnnouncement()
    {
        // The unlock window appears only after a frame. If no window comes, the loop does not run
        // and 0 is returned.
        frame(); // the window joins the stack
        int shown = 0;
        // The cap of 50 ends the loop even if "ok" never leaves the unlock state.
        while (state() == ScreenState::UnlockMessage && shown < 50)
        {
            ++shown;
            // The battle stays paused while each message shows.
            EXPECT_EQ(shell->map().gameSpeed, 0.0f);
            clickFrame(L"ok");
        }
        return shown;
    }
    ProfileProgress& progress() { return shell->profiles().progress(); }
    // at() throws if the data has no setup for that episode.
    int normalLevels(int episode) { return shell->map().episodeSetup.at(episode).levelsNormal; }
    int hardcoreLevels(int episode) { return shell->map().episodeSetup.at(episode).levelsHardcore; }
};

} // namespace

TEST_F(CampaignScreensTest, PlayGoesThroughBothSelectsIntoTheFirstLevel)
{
    toLevelSelect();
    auto* select = topAs<HUDLevelSelect>();
    // The level select shows one plate per normal level of episode 0, as counted from the data.
    ASSERT_EQ(static_cast<int>(select->plates.size()), normalLevels(0));
    EXPECT_TRUE(select->plates[0].playable);
    EXPECT_TRUE(select->plates[0].active);
    if (select->plates.size() > 1)
    {
        EXPECT_FALSE(select->plates[1].playable);
        // A click on a locked plate must leave the screen as it is.
        clickPlate(1); // locked: nothing
        EXPECT_EQ(state(), ScreenState::LevelSelect);
    }
    clickPlate(0);
    closeAnnouncement();
    EXPECT_EQ(state(), ScreenState::Battle);
    EXPECT_EQ(shell->map().episode, 0);
    EXPECT_EQ(shell->map().level, 0);
    // After the announcement the battle runs at normal speed with no window left on the HUD stack.
    EXPECT_EQ(shell->map().gameSpeed, 1.0f);
    EXPECT_TRUE(shell->hud().stack().empty());
}

TEST_F(CampaignScreensTest, TheUnlockWindowNamesEachNewItemAndIsSkippedWithoutIcons)
{
    // Neither id has an icon, so the window keeps nothing to show.
    HUDUnlockMessage none({999999, 888888});
    EXPECT_TRUE(none.kept().empty());

    // A level whose list names nothing with an icon starts with its name, not an empty window.
    shell->map().unlocks.parse("0;0;999999,10000\n");
    shell->map().episode = 0;
    shell->map().level = 0;
    // 999999 has no icon and 10000 is not kept either, so the level starts without a window. The
    // banner still shows the level's name, and 10000 becomes available.
    shell->startLevel();
    frame();
    EXPECT_EQ(state(), ScreenState::Battle);
    EXPECT_NE(shell->banner(), nullptr);
    EXPECT_TRUE(shell->map().idAvailable(10000));

    // A list of -1 opens everything: no window, and the level still starts with its name.
    shell->map().unlocks.parse("0;0;-1\n");
    // Cleared so that the check below can only see a banner made by this start.
    shell->setBanner(nullptr);
    shell->startLevel();
    frame();
    EXPECT_EQ(state(), ScreenState::Battle);
    EXPECT_TRUE(shell->hud().stack().empty());
    EXPECT_NE(shell->banner(), nullptr);
    // -1 opens every id, so 20000 is available as well.
    EXPECT_TRUE(shell->map().idAvailable(20000));

    // The first hardcore level announces its three ids one after another.
    shell->map().mode = td::GameMode::Hardcore;
    shell->startLevel();
    frame();
    ASSERT_EQ(state(), ScreenState::UnlockMessage);
    auto* window = topAs<HUDUnlockMessage>();
    ASSERT_NE(window, nullptr);
    // The hardcore announcement comes from the mode, not from the parsed list: three ids, shown
    // one per "ok".
    EXPECT_EQ(window->kept(), (std::vector<int>{36, 37, 38}));
    EXPECT_EQ(*window->text(L"message"), LocalStrings::instance().get(L"unlock_36"));
    clickFrame(L"ok");
    // One "ok" moves to the second id rather than closing the window.
    EXPECT_EQ(window->position(), 1);
    // The two remaining ids take two more clicks.
    EXPECT_EQ(closeAnnouncement(), 2);
    EXPECT_EQ(state(), ScreenState::Battle);
    EXPECT_NE(shell->banner(), nullptr);
}

TEST_F(CampaignScreensTest, WhatALevelBringsIsAnnouncedOncePerProfile)
{
    shell->map().unlocks.parse("0;0;110000,10000\n0;1;110000,120000\n");
    shell->map().episode = 0;
    shell->map().level = 0;
    shell->startLevel();
    // 10000 opened without a window in the test above, so only 110000 makes a window here.
    EXPECT_EQ(closeAnnouncement(), 1);
    EXPECT_TRUE(progress().announced(110000));

    // A restart goes straight into the battle with the level's name.
    shell->setBanner(nullptr);
    // A restart reloads the same level, whose ids were all announced already.
    shell->loadLevel();
    frame();
    EXPECT_EQ(state(), ScreenState::Battle);
    EXPECT_NE(shell->banner(), nullptr);
    EXPECT_EQ(shell->map().gameSpeed, 1.0f);

    // The next level announces only what is new in it.
    shell->map().level = 1;
    shell->startLevel();
    frame();
    ASSERT_EQ(state(), ScreenState::UnlockMessage);
    ASSERT_NE(topAs<HUDUnlockMessage>(), nullptr);
    // 110000 was announced on the first level, so only 120000 is new.
    EXPECT_EQ(topAs<HUDUnlockMessage>()->kept(), (std::vector<int>{120000}));
    EXPECT_EQ(closeAnnouncement(), 1);
}

TEST_F(CampaignScreensTest, EveryAnnouncedLineFitsItsBoxAtFullSize)
{
    // Every id that some level of the campaign announces, and the hardcore level's three.
    std::vector<int> ids = {36, 37, 38};
    // 8 episodes by 40 levels is a sweep wider than the data; each id is added once.
    for (int episode = 0; episode < 8; ++episode)
        for (int level = 0; level < 40; ++level)
            for (int id : shell->map().unlocks.ids(episode, level))
                if (std::find(ids.begin(), ids.end(), id) == ids.end())
                    ids.push_back(id);
    HUDUnlockMessage window(ids);
    // More than the three hardcore ids, so the sweep found announced ids in the data.
    ASSERT_GT(window.kept().size(), 3u);
    for (std::size_t i = 0; i < window.kept().size(); ++i)
    {
        // The window must be on the i-th id here, so each "ok" press below moves exactly one step.
        ASSERT_EQ(window.position(), static_cast<int>(i));
        SCOPED_TRACE(window.kept()[i]);
        // A scale of 1 means the message fitted without being shrunk.
        EXPECT_EQ(window.messageScale(), 1.0f) << std::string(window.text(L"message")->begin(), window.text(L"message")->end());
        const TDButtonFrame* ok = window.findButton(L"ok");
        ASSERT_NE(ok, nullptr);
        // Presses "ok" at its centre to step to the next id.
        window.nameAt(ok->rect.x + ok->rect.width / 2.0f, ok->rect.y + ok->rect.height / 2.0f);
    }
}

TEST_F(CampaignScreensTest, NewMarkersGoAwayOnceSeen)
{
    toEpisodeSelect();
    // A fresh profile sees the first episode marked as new.
    EXPECT_TRUE(topAs<HUDEpisodeSelectIOS>()->plates.at(0).isNew);
    clickFrame(L"play");
    auto* select = topAs<HUDLevelSelect>();
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->plates[0].isNew);
    // Opening the level select records all normal levels of episode 0 as visited in normal mode.
    EXPECT_EQ(progress().episodeVisited(0, td::GameMode::Normal), normalLevels(0));
    if (hardcoreLevels(0) > 0)
    {
        EXPECT_TRUE(select->hardcoreNew);
        // The closed hardcore gate opens a message window rather than the hardcore row.
        clickFrame(L"locked_d"); // the closed gate explains itself and counts as seen
        EXPECT_EQ(state(), ScreenState::ModalMessage);
        shell->keyPressed(input::KEY_ESCAPE);
        frame();
        EXPECT_EQ(state(), ScreenState::LevelSelect);
    }
    clickFrame(L"back");
    ASSERT_EQ(state(), ScreenState::EpisodeSelect);
    // After the visit, both the episode and the level markers are off.
    EXPECT_FALSE(topAs<HUDEpisodeSelectIOS>()->plates.at(0).isNew);
    clickFrame(L"play");
    EXPECT_FALSE(topAs<HUDLevelSelect>()->plates[0].isNew);
    EXPECT_FALSE(topAs<HUDLevelSelect>()->hardcoreNew);
}

TEST_F(CampaignScreensTest, WinningOpensTheNextLevelAndTabsKeepTheirOwnProgress)
{
    if (normalLevels(0) < 2)
        GTEST_SKIP() << "the first episode has one level";
    shell->map().mode = td::GameMode::Normal;
    shell->map().episode = 0;
    shell->map().level = 0;
    shell->startLevel();
    closeAnnouncement();
    // Wins directly rather than playing the battle out.
    shell->map().winLevel();
    frame();
    ASSERT_EQ(state(), ScreenState::Victory);
    clickFrame(L"menu");
    ASSERT_EQ(state(), ScreenState::LevelSelect);
    auto* select = topAs<HUDLevelSelect>();
    EXPECT_TRUE(select->plates[0].completed);
    // Winning level 0 opens level 1 and makes it the active plate.
    EXPECT_TRUE(select->plates[1].playable);
    EXPECT_TRUE(select->plates[1].active);

    // Easy has its own progress; the tab is remembered as the profile's mode.
    ASSERT_NE(select->tabs, nullptr);
    const base::ImageRect& easy = select->tabs->tabs[0].rect;
    // A tab click takes effect without an extra frame.
    click(easy.x + easy.width / 2.0f, easy.y + easy.height / 2.0f);
    EXPECT_EQ(shell->map().mode, td::GameMode::Easy);
    // The easy tab is stored as saved mode 0.
    EXPECT_EQ(shell->profiles().savedMode(), 0);
    EXPECT_FALSE(select->plates[0].completed);
    // Easy keeps its own progress, so the normal win shows nothing here.
    EXPECT_FALSE(select->plates[1].playable);
}

TEST_F(CampaignScreensTest, HardcoreOpensWithEveryNormalLevelAtThreeStars)
{
    if (hardcoreLevels(0) <= 0)
        GTEST_SKIP() << "the first episode has no hardcore row";
    for (int level = 0; level < normalLevels(0); ++level)
    {
        LevelResult won;
        won.stars = 3;
        // Each result is stored under mode 0 with 3 stars, once per level in the normal row.
        won.mode = 0;
        shell->profiles().saveLevelResult(0, level, won);
    }
    toLevelSelect();
    EXPECT_TRUE(topAs<HUDLevelSelect>()->findButton(L"unlocked_d")->visible);
    EXPECT_FALSE(topAs<HUDLevelSelect>()->findButton(L"locked_d")->visible);
    clickFrame(L"unlocked_d");
    ASSERT_EQ(state(), ScreenState::LevelSelect);
    EXPECT_EQ(shell->map().mode, td::GameMode::Hardcore);
    // The hardcore row shows its own plate count.
    EXPECT_EQ(static_cast<int>(topAs<HUDLevelSelect>()->plates.size()), hardcoreLevels(0));
    // The once-per-profile hardcore description opens only after a frame.
    frame();
    // The hardcore description comes once per profile.
    EXPECT_EQ(state(), ScreenState::ModalMessage);
    EXPECT_TRUE(progress().eventSeen(0));
    shell->keyPressed(input::KEY_ESCAPE);
    frame();
    // Two frames after Escape before the level select is back on top.
    frame();
    EXPECT_EQ(state(), ScreenState::LevelSelect);
    // Back leaves hardcore for the saved mode.
    shell->keyPressed(input::KEY_ESCAPE);
    frame();
    EXPECT_EQ(state(), ScreenState::LevelSelect);
    EXPECT_EQ(shell->map().mode, td::gameModeFrom(shell->profiles().savedMode()));
}

TEST_F(CampaignScreensTest, AShopClickBuysOnlyWhenReleasedOnItsButton)
{
    shell->map().purse.addGems(100);
    toMainMenu();
    clickButton(L"shop");
    frame();
    ASSERT_EQ(state(), ScreenState::Shop);
    auto* shop = topAs<HUDShopWindow>();
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->plates.empty());
    const int id = shop->plates[0].upgradeId;
    const int price = shop->plates[0].price;
    // 100 gems must cover the first plate's price, or the purchase below cannot happen.
    ASSERT_LE(price, 100);
    // Find the first plate's buy button.
    float bx = -1.0f;
    float by = -1.0f;
    // Scans a 400 by 130 area in 2-unit steps for the first point over plate 0's buy button. The
    // point used is 10 units further in, so small shakes stay on it.
    for (float y = 170.0f; y < 300.0f && bx < 0.0f; y += 2.0f)
        for (float x = 500.0f; x < 900.0f; x += 2.0f)
            if (shop->buyButtonAt(x, y) == 0)
            {
                bx = x + 10.0f;
                by = y + 10.0f;
                break;
            }
    ASSERT_GE(bx, 0.0f);

    // Off the button and back: cancelled.
    shell->pointerMove(bx, by);
    shell->pointerDown(bx, by, 1);
    shell->pointerDrag(bx - 300.0f, by);
    shell->pointerDrag(bx, by);
    shell->pointerUp(bx, by, 1);
    // Dragging off the button and back before release cancels the press.
    EXPECT_EQ(shell->map().purse.gems, 100);
    // A drag of the list that ends on the button: no purchase.
    shell->pointerDown(bx - 300.0f, by + 40.0f, 1);
    shell->pointerDrag(bx - 300.0f, by + 20.0f);
    shell->pointerDrag(bx, by);
    shell->pointerUp(bx, by, 1);
    EXPECT_EQ(shell->map().purse.gems, 100);
    // The pointer shakes a little but stays on the button: bought.
    shell->pointerDown(bx, by, 1);
    shell->pointerDrag(bx + 3.0f, by + 2.0f);
    shell->pointerUp(bx + 3.0f, by + 2.0f, 1);
    EXPECT_EQ(shell->map().purse.gems, 100 - price);
    // Upgrade levels count from 0, so the first purchase gives level 0.
    EXPECT_EQ(progress().upgradeLevel(id), 0);
    EXPECT_EQ(shell->map().upgrades.boughtLevel(id), 0);
    EXPECT_EQ(shop->plates[0].bought, 0);

    // Back to where the shop was opened from.
    shell->keyPressed(input::KEY_ESCAPE);
    frame();
    // Escape returns to the screen the shop was opened from, here the main menu.
    EXPECT_EQ(state(), ScreenState::MainMenu);
}

TEST_F(CampaignScreensTest, EveryWindowButtonLightsUnderThePointerAndSinksWhenHeldAtOnce)
{
    shell->map().purse.addGems(100);
    struct Screen
    {
        const char* name;
        std::function<void()> open;
        std::function<const campaign::HeldButton*()> held;
    };
    // Each opener walks there from the menu. The shop comes last, so the shop checks after the
    // loop use the window left on top.
    const Screen screens[] = {
        {"episode select", [this] { toEpisodeSelect(); },
         [this]() -> const campaign::HeldButton* { auto* w = topAs<HUDEpisodeSelectIOS>(); return w ? &w->heldButton : nullptr; }},
        {"level select", [this] { toLevelSelect(); },
         [this]() -> const campaign::HeldButton* { auto* w = topAs<HUDLevelSelect>(); return w ? &w->heldButton : nullptr; }},
        {"shop", [this] { toMainMenu(); clickButton(L"shop"); frame(); },
         [this]() -> const campaign::HeldButton* { auto* w = topAs<HUDShopWindow>(); return w ? &w->heldButton : nullptr; }},
    };
    for (const Screen& screen : screens)
    {
        SCOPED_TRACE(screen.name);
        screen.open();
        HUDWindow* window = top();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(screen.held(), nullptr);
        int tried = 0;
        for (const auto& b : window->buttons)
        {
            // Hidden buttons take no input, so only visible ones are tried.
            if (!b->visible)
                continue;
            SCOPED_TRACE(std::string(b->name.begin(), b->name.end()));
            ++tried;
            const float x = b->rect.x + b->rect.width / 2.0f;
            const float y = b->rect.y + b->rect.height / 2.0f;
            const auto look = [&] { return campaign::lookOf(*b, *screen.held()); };
            EXPECT_EQ(look().glow, 0.0f);
            shell->pointerMove(x, y); // the first frame under the pointer already shows it
            EXPECT_GT(look().glow, 0.0f);
            EXPECT_EQ(look().shade, 1.0f);
            shell->pointerDown(x, y, 1);
            EXPECT_LT(look().shade, 1.0f);
            EXPECT_GT(look().drop, 0.0f);
            // Dragging off and releasing there must not act, so the same window is still on top.
            shell->pointerDrag(-100.0f, -100.0f); // dragged off: back to normal, and no click
            EXPECT_EQ(look().shade, 1.0f);
            EXPECT_EQ(look().glow, 0.0f);
            shell->pointerUp(-100.0f, -100.0f, 1);
            ASSERT_EQ(top(), window);
        }
        // At least one visible button must have been tried, so the loop cannot pass empty.
        EXPECT_GT(tried, 0);
        // The level plates are buttons too.
        if (auto* select = topAs<HUDLevelSelect>())
        {
            const HUDLevelSelect::Plate& plate = select->plates.at(0);
            ASSERT_TRUE(plate.playable);
            // Plates use the same look from their own hover and held flags.
            const auto look = [&] { return campaign::lookFor(plate.hover, plate.held); };
            const float x = plate.rect.x + plate.rect.width / 2.0f;
            const float y = plate.rect.y + plate.rect.height / 2.0f;
            shell->pointerMove(x, y);
            EXPECT_GT(look().glow, 0.0f);
            shell->pointerDown(x, y, 1);
            EXPECT_LT(look().shade, 1.0f);
            shell->pointerDrag(-100.0f, -100.0f);
            EXPECT_EQ(look().shade, 1.0f);
            shell->pointerUp(-100.0f, -100.0f, 1);
            EXPECT_FALSE(plate.held);
        }
    }
    // The shop's buy buttons do the same.
    auto* shop = topAs<HUDShopWindow>();
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->plates.empty());
    float bx = 0.0f;
    float by = 0.0f;
    // The centre comes from the shop itself rather than a scan.
    ASSERT_TRUE(shop->buyButtonCentre(0, bx, by));
    EXPECT_EQ(shop->buyLook(0).glow, 0.0f);
    shell->pointerMove(bx, by);
    EXPECT_GT(shop->buyLook(0).glow, 0.0f);
    shell->pointerDown(bx, by, 1);
    EXPECT_LT(shop->buyLook(0).shade, 1.0f);
    EXPECT_GT(shop->buyLook(0).drop, 0.0f);
    shell->pointerDrag(bx - 300.0f, by);
    EXPECT_EQ(shop->buyLook(0).shade, 1.0f);
    shell->pointerUp(bx - 300.0f, by, 1);
}

TEST_F(CampaignScreensTest, EveryClickThatActsIsHeard)
{
    std::vector<std::string> sounds;
    // The sound hook is a shared static that captures this local vector, so it is reset to nullptr
    // at the end.
    ShellResources::setSoundPlayer([&](const std::string& tag) { sounds.push_back(tag); });
    struct Case
    {
        const char* name;
        std::function<void()> open;
        std::function<void()> act;
        std::function<bool()> acted;
    };
    const Case cases[] = {
        {"episode plate", [this] { toEpisodeSelect(); }, [this] { click(512.0f, 384.0f); },
         [this] { return state() == ScreenState::LevelSelect; }},
        {"level plate", [this] { toLevelSelect(); }, [this] { clickPlate(0); },
         [this] { return state() != ScreenState::LevelSelect; }},
        {"difficulty tab", [this] { toLevelSelect(); },
         [this] {
             const base::ImageRect& r = topAs<HUDLevelSelect>()->tabs->tabs.at(0).rect;
             click(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
         },
         [this] { return shell->map().mode == td::GameMode::Easy; }},
        {"profile row",
         [this] {
             addProfile(L"Bob");
             shell->openProfiles();
             frame();
         },
         [this] {
             const TDFrameEntry* row = top()->findTextSlot(L"profile1");
             ASSERT_NE(row, nullptr);
             click(row->rect.x + row->rect.width / 2.0f, row->rect.y + row->rect.height / 2.0f);
         },
         [this] { return shell->profiles().currentName() == L"Ann"; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh shell, so the cases do not share screens or profiles.
        TearDown();
        SetUp();
        c.open();
        ASSERT_NE(top(), nullptr);
        // Only sounds from the action itself count.
        sounds.clear();
        c.act();
        EXPECT_TRUE(c.acted());
        // Any acting click must play the "simple" sound at least once.
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "simple"), sounds.end());
    }
    ShellResources::setSoundPlayer(nullptr);
}

TEST_F(CampaignScreensTest, EscapeAndBackLeadTheWayHome)
{
    toLevelSelect();
    shell->keyPressed(input::KEY_ESCAPE);
    frame();
    EXPECT_EQ(state(), ScreenState::EpisodeSelect);
    clickFrame(L"shop");
    EXPECT_EQ(state(), ScreenState::Shop);
    // Back from the shop returns to the episode select it came from.
    clickFrame(L"back_ac");
    EXPECT_EQ(state(), ScreenState::EpisodeSelect);
    shell->keyPressed(input::KEY_ESCAPE);
    frame();
    EXPECT_EQ(state(), ScreenState::MainMenu);
    EXPECT_NE(topAs<HUDMainMenu>(), nullptr);
    // Only the main menu window is left on the HUD stack.
    EXPECT_EQ(shell->hud().stack().size(), 1u);
}

TEST_F(CampaignScreensTest, TheShopAfterALevelGoesOnToTheNextOrBackToTheEpisodes)
{
    // The last normal level, so winning it finishes the episode.
    const int last = normalLevels(0) - 1;
    shell->map().mode = td::GameMode::Normal;
    shell->map().episode = 0;
    shell->map().level = last;
    shell->startLevel();
    closeAnnouncement();
    shell->map().winLevel();
    frame();
    clickFrame(L"done");
    ASSERT_EQ(state(), ScreenState::Shop);
    // Variant 1 is the shop reached after a level: its back button is hidden.
    EXPECT_EQ(topAs<HUDShopWindow>()->variant, 1);
    EXPECT_FALSE(top()->findButton(L"back_ac")->visible);
    // A click on the hidden button is ignored.
    clickFrame(L"back_ac"); // hidden: nothing
    EXPECT_EQ(state(), ScreenState::Shop);
    clickFrame(L"return_ac");
    // With the episode's last level won, return goes to the episode select rather than the next
    // level.
    EXPECT_EQ(state(), ScreenState::EpisodeSelect); // the episode's last level was won
}

TEST_F(CampaignScreensTest, AProfileFromALongerCampaignOpensTheScreensSafely)
{
    // Results and the last episode of episodes the data no longer has.
    LevelResult won;
    won.stars = 3;
    won.mode = 1;
    // Results for episode 41, which the data does not have.
    for (int level = 0; level < 40; ++level)
        shell->profiles().saveLevelResult(41, level, won);
    progress().setEpisodeVisited(41, td::GameMode::Normal, 99);
    toEpisodeSelect();
    auto* episodes = topAs<HUDEpisodeSelectIOS>();
    EXPECT_GE(episodes->carousel.index, 0);
    EXPECT_LT(episodes->carousel.index, episodes->carousel.count);
    // Stars of unknown episodes count for nothing.
    EXPECT_EQ(campaign::rules(*shell).totalStars(), 0);
    const CampaignRules rules = campaign::rules(*shell);
    for (std::size_t e = 0; e < episodes->plates.size(); ++e)
        EXPECT_EQ(episodes->plates[e].locked, !rules.episodeAvailable(static_cast<int>(e)));
    // The carousel moves to the end and back without leaving its plates.
    for (int i = 0; i < 10; ++i)
    {
        // 30 frames per step give the carousel time to settle, since arrow presses are ignored
        // while it moves.
        clickFrame(L"arrow_right");
        for (int f = 0; f < 30; ++f)
            frame();
    }
    const int last = episodes->carousel.count - 1;
    // Ten steps are more than enough to reach the last plate, and the index must stop there.
    EXPECT_EQ(episodes->carousel.index, last);
    clickFrame(L"play");
    // Play opens the level select only if that episode is open; otherwise it stays put.
    EXPECT_EQ(state(), rules.episodeAvailable(last) ? ScreenState::LevelSelect : ScreenState::EpisodeSelect);
}

TEST_F(CampaignScreensTest, TheArrowsLieClearOfTheSidePlatesAndTheirPadlocks)
{
    toEpisodeSelect();
    auto* episodes = topAs<HUDEpisodeSelectIOS>();
    ASSERT_FALSE(episodes->plates.empty());
    const TDFrameEntry* plate = episodes->plates.front().image.get();
    ASSERT_NE(plate, nullptr);
    for (const float side : {-1.0f, 1.0f})
    {
        // A side plate as drawn: centred on its place, shrunk by the carousel.
        const float cx = 512.0f + side * EpisodeCarousel::kSpacing;
        const float s = EpisodeCarousel::plateScale(cx);
        const float w = plate->rect.width * s;
        const float h = plate->rect.height * s;
        for (const wchar_t* name : {L"arrow_left", L"arrow_right"})
        {
            const TDButtonFrame* arrow = episodes->findButton(name);
            ASSERT_NE(arrow, nullptr);
            const base::ImageRect& r = arrow->rect;
            // Rectangles are apart if one lies fully left, right, above or below the other.
            const bool apart = r.x + r.width <= cx - w / 2.0f || r.x >= cx + w / 2.0f ||
                               r.y + r.height <= 384.0f - h / 2.0f || r.y >= 384.0f + h / 2.0f;
            EXPECT_TRUE(apart) << "an arrow covers the plate at " << cx;
        }
    }
}

TEST_F(CampaignScreensTest, EachEpisodeShowsItsOwnMapAndOthersTheSharedOne)
{
    toMainMenu();
    const int episodes = static_cast<int>(shell->map().episodeSetup.size());
    ASSERT_GE(episodes, 3);
    const struct
    {
        int episode;
        std::wstring shown;
    } cases[] = {{0, L"maps/episode_01"}, {1, L"maps/episode_02"}, {2, L"maps/episode_03"}, {episodes + 5, L"bg"}};
    // An episode past the last has no name: the strings table appends the missing key to the data
    // folder's file, which the other tests share, so the file is put back afterwards.
    const testsupport::KeepFile strings(testsupport::gameStringsTable());
    ASSERT_TRUE(strings.kept());
    for (const auto& c : cases)
    {
        shell->map().episode = c.episode;
        // Builds the level select directly for each episode, without any navigation.
        HUDLevelSelect select(*shell);
        EXPECT_EQ(select.mapLayer, c.shown) << "episode " << c.episode;
        EXPECT_NE(select.findImage(L"bg"), nullptr);
    }
}

TEST(EpisodePlateText, StaysBetweenThePadlockAndTheFrame)
{
    const base::ImageRect plate{0.0f, 0.0f, 378.0f, 368.0f};
    const float lock = 140.0f;
    const float frame = 30.0f; // the plate picture's wooden frame
    // A text of the given width in font units, wrapped into lines 50 units tall.
    auto textOf = [](float width) {
        // Width w wrapped at `wrap` gives ceil(w / wrap) lines, 50 each. For example, 700 at a
        // wrap of 300 is 3 lines, 150 tall and 300 wide.
        return [width](float wrap) {
            const float lines = std::ceil(width / wrap);
            return std::make_pair(std::min(width, wrap), lines * 50.0f);
        };
    };
    const struct
    {
        float width;
        bool fits;
        float scale; // expected when it fits at the first try, else 0
    } cases[] = {{200.0f, true, 0.8f}, {700.0f, true, 0.0f}, {1400.0f, true, 0.0f}, {20000.0f, false, 0.45f}};
    for (const auto& c : cases)
    {
        const auto measure = textOf(c.width);
        const HUDEpisodeSelectIOS::PlateText place = HUDEpisodeSelectIOS::placePlateText(measure, plate, lock);
        // Re-measures at the chosen wrap to check the final box.
        const auto [w, h] = measure(place.wrap);
        if (c.scale > 0.0f)
        {
            EXPECT_NEAR(place.scale, c.scale, 1e-4f) << c.width;
        }
        if (!c.fits)
            continue;
        // The bottom must stay at least 8 units inside the frame: 184 - 30 - 8 = 146, in the same
        // units as centreY.
        EXPECT_LE(place.centreY + h * place.scale / 2.0f, plate.height / 2.0f - frame - 8.0f) << c.width;
        // The top must stay below the padlock, whose half height is 70.
        EXPECT_GE(place.centreY - h * place.scale / 2.0f, lock / 2.0f) << c.width;
        // The width must fit between the frame's two sides: 378 - 60 = 318.
        EXPECT_LE(w * place.scale, plate.width - 2.0f * frame) << c.width;
    }
}
