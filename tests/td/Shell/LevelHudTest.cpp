// The in-level panel and the result window on the first level of the generated data: counters,
// speed buttons, spell buttons and their recharge, and the result window's count-up and stars.

#include "ShellFixture.h"

#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Data/LocalStrings.h"
#include "td/Hud/HUDLevelWindows.h"
#include "td/Hud/TDBattleScreen.h"

namespace {

class LevelHudTest : public ShellFixture
{
public:
    void SetUp() override
    {
        ShellFixture::SetUp();
        toFirstLevel();
        ASSERT_EQ(state(), ScreenState::Battle);
        screen = dynamic_cast<TDBattleScreen*>(&shell->battle());
        ASSERT_NE(screen, nullptr);
    }
    HUDBattlePanel& panel() { return screen->panel(); }
    std::wstring counter(const wchar_t* slot)
    {
        const std::wstring* t = panel().text(slot);
        return t ? *t : L"<none>";
    }
    /// Centre of a panel button's rectangle.
    void centreOf(const wchar_t* name, float& x, float& y)
    {
        TDButtonFrame* b = panel().findButton(name);
        ASSERT_NE(b, nullptr);
        x = b->rect.x + b->rect.width / 2.0f;
        y = b->rect.y + b->rect.height / 2.0f;
    }
    bool visible(const wchar_t* name)
    {
        TDButtonFrame* b = panel().findButton(name);
        return b && b->visible;
    }
    void runFor(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            frame(0.05f);
    }

    TDBattleScreen* screen = nullptr;
};

TEST_F(LevelHudTest, CountersFollowTheBattle)
{
    TDMap& map = shell->map();
    EXPECT_EQ(counter(L"mana"), livesText(map.lives, map.maxLives));
    const int waves = static_cast<int>(map.waveManager.waves.size());
    EXPECT_EQ(counter(L"waves"), LocalStrings::instance().get(L"game_wave") + L" " + waveCountText(0, waves));
    EXPECT_EQ(counter(L"coins"), std::to_wstring(map.purse.displayedMoney));

    map.lives -= 1.5f;
    map.purse.addGems(3);
    frame();
    EXPECT_EQ(counter(L"mana"), livesText(map.lives, map.maxLives));
    EXPECT_EQ(counter(L"crystals"), std::to_wstring(map.purse.gems));

    // Lives and waves as the counters write them.
    EXPECT_EQ(livesText(25.0f, 25.0f), L"25/25");
    EXPECT_EQ(livesText(24.5f, 25.0f), L"24.5/25");
    EXPECT_EQ(waveCountText(0, 6), L"1/6");
    EXPECT_EQ(waveCountText(6, 6), L"6/6"); // never above the total once the last wave is cleared
}

TEST_F(LevelHudTest, SpeedButtonsSetTheSpeedAndLightTheirButton)
{
    TDMap& map = shell->map();
    struct Case
    {
        const wchar_t* press;
        int uiLock;
        float speed; // expected afterwards
    };
    const Case cases[] = {
        {L"speed_btn", 0, 2.0f}, {L"pause_btn", 0, 0.0f}, {L"play_btn", 0, 1.0f},
        {L"speed_btn", 1, 1.0f}, // a tutorial lock keeps double speed away
        {L"pause_btn", 2, 0.0f}, {L"play_btn", 2, 0.0f}, // the stronger lock also holds the pause
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.press, c.press + std::wcslen(c.press)) + " lock " + std::to_string(c.uiLock));
        panel().uiLock = c.uiLock;
        float x = 0.0f;
        float y = 0.0f;
        centreOf(c.press, x, y);
        click(x, y);
        frame();
        EXPECT_EQ(map.gameSpeed, c.speed);
        const int lit = static_cast<int>(c.speed);
        EXPECT_EQ(visible(L"pause_btn_ac"), lit == 0);
        EXPECT_EQ(visible(L"play_btn_ac"), lit == 1);
        EXPECT_EQ(visible(L"speed_btn_ac"), lit == 2);
        EXPECT_EQ(visible(L"speed_btn"), lit != 2);
        EXPECT_FALSE(visible(L"options_btn_ac"));
    }
}

TEST_F(LevelHudTest, SpellButtonArmsCastsAndRechargesOnBattleTimeOnly)
{
    TDMap& map = shell->map();
    ASSERT_FALSE(panel().spellButtons.empty()); // the first level offers its first spell
    HUDSpellButton& button = *panel().spellButtons.front();
    click(button.centreX, button.centreY);
    EXPECT_EQ(map.armedSpell, button.key);
    click(400.0f, 330.0f); // on the path
    EXPECT_EQ(map.armedSpell, -1);
    frame();
    ASSERT_TRUE(button.recharging());
    const float left = button.rechargeLeft();
    EXPECT_GT(left, 1.0f);
    EXPECT_EQ(rechargeDigit(left), static_cast<int>(left + 1.0f));

    // A recharging button cannot be armed, and the recharge waits while the battle is paused.
    click(button.centreX, button.centreY);
    EXPECT_EQ(map.armedSpell, -1);
    map.gameSpeed = 0.0f;
    runFor(1.0f);
    EXPECT_FLOAT_EQ(button.rechargeLeft(), left);

    map.gameSpeed = 2.0f;
    runFor(left / 2.0f + 0.2f);
    EXPECT_FALSE(button.recharging());
    EXPECT_TRUE(button.glinting()); // the glint of a button ready again
    click(button.centreX, button.centreY);
    EXPECT_EQ(map.armedSpell, button.key);
}

TEST_F(LevelHudTest, RingMenuBuildsUpgradesAndMovesToAnotherSpotInOneClick)
{
    TDMap& map = shell->map();
    TDBattleControls& controls = screen->controls();
    const BuildSpot a = map.spots[3];
    const BuildSpot b = map.spots[5];
    click(a.x, a.y);
    ASSERT_NE(controls.menu, nullptr);
    EXPECT_EQ(controls.menu->spotIndex, 3);
    runFor(0.3f);
    // A click on another spot while the menu is open moves the menu there at once.
    click(b.x, b.y);
    ASSERT_NE(controls.menu, nullptr);
    EXPECT_EQ(controls.menu->spotIndex, 5);
    runFor(0.3f);
    const int money = map.purse.money;
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_EQ(controls.menu->items.size(), 1u); // the first level builds archers only
    controls.menu->layout();
    controls.menu->itemCentre(controls.menu->items[0], false, x, y);
    click(x, y);
    ASSERT_NE(map.towerAt(5), nullptr);
    EXPECT_EQ(map.purse.money, money - 70);
    // The release that built the tower opened nothing new; the next click on a spot opens its menu
    // while the old one still fades.
    ASSERT_NE(controls.menu, nullptr);
    EXPECT_EQ(controls.menu->state, TDContextMenu::Closing);
    click(a.x, a.y);
    ASSERT_NE(controls.menu, nullptr);
    EXPECT_EQ(controls.menu->spotIndex, 3);
    EXPECT_EQ(controls.menu->state, TDContextMenu::Opening);

    // The tower's menu: the sale and the upgrade.
    runFor(0.3f);
    click(b.x, b.y - 20.0f);
    ASSERT_NE(controls.menu, nullptr);
    ASSERT_EQ(controls.menu->tower, map.towerAt(5));
    runFor(0.3f);
    map.purse.addMoney(200);
    ASSERT_EQ(controls.menu->items.size(), 2u); // the sale and the one upgrade
    controls.menu->layout(); // what drawing the menu does
    controls.menu->itemCentre(controls.menu->items[1], false, x, y);
    click(x, y);
    ASSERT_NE(map.towerAt(5), nullptr);
    EXPECT_EQ(map.towerAt(5)->tierLevel, 1);
    // What the upgrade changed floats above the tower in the player's words.
    ASSERT_FALSE(map.floatingTexts.empty());
    const std::wstring& info = map.floatingTexts.back().text;
    EXPECT_EQ(info.find(L"towerUpgradeInfo"), std::wstring::npos) << std::string(info.begin(), info.end());
    EXPECT_NE(info.find(L"%"), std::wstring::npos);
    EXPECT_EQ(info.find(L"%%"), std::wstring::npos);
}

TEST(LevelResultWindowTest, StarsByLivesKept)
{
    struct Case
    {
        float lives;
        int stars;
    };
    for (const Case& c : {Case{25.0f, 3}, Case{24.0f, 2}, Case{12.5f, 2}, Case{12.0f, 1}, Case{1.0f, 1},
                          Case{0.0f, 0}, Case{-2.0f, 0}})
    {
        SCOPED_TRACE(c.lives);
        EXPECT_EQ(HUDLevelResultWindow::starsFor(c.lives, 25.0f), c.stars);
    }
    EXPECT_EQ(HUDLevelResultWindow::starsFor(5.0f, 0.0f), 0);
    EXPECT_EQ(HUDLevelResultWindow::counted(200, 0.0f), 0);
    EXPECT_EQ(HUDLevelResultWindow::counted(200, 0.5f), 100);
    EXPECT_EQ(HUDLevelResultWindow::counted(200, 3.0f), 200);
}

TEST_F(LevelHudTest, ResultWindowCountsUpLineByLineAndShowsTheStars)
{
    TDMap& map = shell->map();
    struct Case
    {
        int kills;
        int combo;
        bool comboLine; // the combo line is counted only without a kill score
    };
    for (const Case& c : {Case{120, 7, false}, Case{0, 7, true}})
    {
        SCOPED_TRACE(c.kills);
        map.lives = map.maxLives / 2.0f;
        map.purse.killMoney = c.kills;
        map.purse.comboBonus = c.combo;
        HUDLevelResultWindow window(map, true, 0);
        EXPECT_EQ(window.stars, 2);
        ASSERT_NE(window.findImage(L"star1"), nullptr);
        EXPECT_TRUE(window.findImage(L"star1")->visible);
        EXPECT_FALSE(window.findImage(L"star2")->visible);

        const int life = static_cast<int>(map.lives * 100.0f);
        LocalStrings& strings = LocalStrings::instance();
        std::vector<int> phases;
        auto step = [&](float dt) {
            window.update(dt);
            window.countUp(); // what drawing does each frame
            if (phases.empty() || phases.back() != window.phase)
                phases.push_back(window.phase);
        };
        // Grows in for a quarter of a second, then each line takes a second.
        for (int i = 0; i < 20; ++i)
            step(0.05f);
        EXPECT_EQ(window.scale, 1.0f);
        for (int i = 0; i < 100; ++i)
            step(0.05f);
        const std::vector<int> expected = c.comboLine ? std::vector<int>{0, 1, 2, 3, 4, 5}
                                                      : std::vector<int>{0, 1, 3, 4, 5};
        EXPECT_EQ(phases, expected);
        EXPECT_EQ(*window.text(L"killScore"), withNumber(strings.get(L"game_kill_score"), c.kills, L": "));
        EXPECT_EQ(*window.text(L"lifeBonus"), withNumber(strings.get(L"game_life_bonus"), life, L": "));
        EXPECT_EQ(*window.text(L"totalScore"), withNumber(strings.get(L"game_total_score"), life + c.kills, L": "));
        EXPECT_EQ(window.text(L"goldBonus")->empty(), !c.comboLine);
        // A combo line that stays empty leaves no hole: the life bonus takes its place.
        EXPECT_EQ(window.findTextSlot(L"lifeBonus")->rect.y == window.findTextSlot(L"goldBonus")->rect.y,
                  !c.comboLine);
    }

    // A defeat hides the stars and says so.
    HUDLevelResultWindow lost(map, false, 0);
    EXPECT_EQ(lost.stars, 0);
    for (const wchar_t* star : {L"star0", L"star1", L"star2"})
        EXPECT_FALSE(lost.findImage(star)->visible);
    EXPECT_EQ(*lost.text(L"levelResult"), LocalStrings::instance().get(L"game_lose"));
}

TEST_F(LevelHudTest, TheResultRibbonCarriesTheDifficultyInEveryMode)
{
    TDMap& map = shell->map();
    LocalStrings& strings = LocalStrings::instance();
    struct Case
    {
        td::GameMode mode;
        const wchar_t* key;
    };
    const Case cases[] = {{td::GameMode::Easy, L"diff_easy"},
                          {td::GameMode::Normal, L"diff_normal"},
                          {td::GameMode::Hard, L"diff_hard"},
                          {td::GameMode::Hardcore, L""}};
    for (const Case& c : cases)
        for (bool won : {true, false})
        {
            SCOPED_TRACE(testing::Message() << td::modeIndex(c.mode) << (won ? " won" : " lost"));
            map.mode = c.mode;
            HUDLevelResultWindow window(map, won, 0);
            const TDFrameEntry* ribbon = window.findImage(won ? L"diffictly" : L"diffictly_lose");
            ASSERT_NE(ribbon, nullptr);
            EXPECT_TRUE(ribbon->visible);
            // The difficulty's name is written on the ribbon, not somewhere else.
            const TDFrameEntry* slot = window.findTextSlot(L"gameName");
            ASSERT_NE(slot, nullptr);
            const float cx = slot->rect.x + slot->rect.width / 2.0f;
            const float cy = slot->rect.y + slot->rect.height / 2.0f;
            EXPECT_TRUE(HUDWindow::contains(ribbon->rect, cx, cy));
            EXPECT_EQ(*window.text(L"gameName"), strings.get(c.key));
            EXPECT_FALSE(window.text(L"gameName")->empty());
            EXPECT_FALSE(window.text(L"levelName")->empty());
        }
    map.mode = td::GameMode::Normal;
}

} // namespace
