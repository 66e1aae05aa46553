/*
 * Drives the campaign menus: it opens the episode select, level select and shop windows, routes
 * their button presses, announces levels and moves on to the next one. Each open function sets the
 * shell's screen state before pushing its window. dispatch picks a handler by that state, so the
 * state and the top window must stay in step. Handlers pop the top window before opening the next.
 * The shop finds its way back through shopReturnTarget and, after a level, through
 * map.levelOutcome. Hardcore mode is left by restoring the profile's saved mode.
 */
#include "td/Campaign/CampaignFlow.h"

#include "Core/App/Log.h"
#include "td/Battle/TDMap.h"
#include "td/Campaign/HUDEpisodeSelectIOS.h"
#include "td/Campaign/HUDLevelSelect.h"
#include "td/Campaign/HUDShopWindow.h"
#include "td/Campaign/HUDUnlockMessage.h"
#include "td/Data/LocalStrings.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Shell/BattleScreen.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/HUD.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/ShellResources.h"
#include "td/Tutorial/TutorialEvents.h"

#include <algorithm>

namespace campaign {

ProfileProgress& progress(GameShell& shell) { return shell.profiles().progress(); }

// Built afresh on each call from the map's episode setup, its unlock table and the current stars,
// so it reflects progress at that moment.
CampaignRules rules(GameShell& shell)
{
    TDMap& map = shell.map();
    return CampaignRules(map.episodeSetup, map.unlocks, progress(shell).levelStars());
}

bool upgradeAvailableAtProgress(const UpgradeDef& def, const CampaignRules& rules, td::GameMode mode)
{
    // True when any target is -1 or available at the current progress. An empty target list gives
    // false.
    return std::any_of(def.targets.begin(), def.targets.end(),
                       [&](int id) { return id == -1 || rules.idAvailableAtProgress(id, mode); });
}

void openEpisodeSelect(GameShell& shell)
{
    shell.setState(ScreenState::EpisodeSelect);
    shell.hud().pushWindow(std::make_unique<HUDEpisodeSelectIOS>(shell));
}

void openLevelSelect(GameShell& shell)
{
    shell.setState(ScreenState::LevelSelect);
    shell.hud().pushWindow(std::make_unique<HUDLevelSelect>(shell));
}

void openShop(GameShell& shell, int variant)
{
    shell.setState(ScreenState::Shop);
    shell.hud().pushWindow(std::make_unique<HUDShopWindow>(shell, variant));
}

namespace {

bool dispatchEpisodeSelect(GameShell& shell, const std::wstring& name, float x, float y)
{
    HUD& hud = shell.hud();
    if (name == L"back")
    {
        hud.popWindow();
        shell.openMainMenu();
        return true;
    }
    if (name == L"shop")
    {
        hud.popWindow();
        // Remembered so that "back_ac" in the shop returns to the episode select.
        shell.shopReturnTarget = L"episodes";
        openShop(shell, 0);
        return true;
    }
    HUDWindow* top = hud.top();
    // With no top window or no tile under the point, i is -1. An episode is taken only when the
    // rules allow it.
    const int i = top ? top->indexAt(x, y) : -1;
    if (i != -1 && rules(shell).episodeAvailable(i))
    {
        ShellResources::playSound("simple");
        shell.map().episode = i;
        hud.popWindow();
        openLevelSelect(shell);
        return true;
    }
    return false;
}

void restoreSavedMode(GameShell& shell)
{
    shell.map().mode = td::gameModeFrom(shell.profiles().savedMode());
}

bool dispatchLevelSelect(GameShell& shell, const std::wstring& name, float x, float y)
{
    HUD& hud = shell.hud();
    TDMap& map = shell.map();
    if (name == L"back")
    {
        hud.popWindow();
        // Leaving the hardcore list returns to the same episode's normal list, with the saved mode
        // restored, rather than to the episode select.
        if (td::isHardcore(map.mode))
        {
            restoreSavedMode(shell);
            openLevelSelect(shell);
        }
        else
            openEpisodeSelect(shell);
        return true;
    }
    if (name == L"upgrade")
    {
        hud.popWindow();
        shell.shopReturnTarget = L"levels";
        openShop(shell, 0);
        return true;
    }
    if (name == L"unlocked_d")
    {
        hud.popWindow();
        map.mode = td::GameMode::Hardcore;
        openLevelSelect(shell);
        return true;
    }
    if (name == L"locked_d")
    {
        const CampaignRules r = rules(shell);
        // A press on the locked hardcore button marks the episode visited in hardcore with its
        // level count, then shows a message that returns to LevelSelect.
        progress(shell).setEpisodeVisited(map.episode, td::GameMode::Hardcore, r.hardcoreLevels(map.episode));
        LocalStrings& strings = LocalStrings::instance();
        shell.showMessage(strings.get(L"HardcoreUnlockMessage"), strings.get(L"HardcoreTitle"),
                          ScreenState::LevelSelect);
        return true;
    }
    // Named buttons not handled above are left to the caller. Only a press on no named button is
    // tested as a level tile.
    if (!name.empty())
        return false;
    HUDWindow* top = hud.top();
    const int i = top ? top->indexAt(x, y) : -1;
    if (i != -1 && rules(shell).levelPlayable(map.episode, i, map.mode))
    {
        ShellResources::playSound("simple");
        map.level = i;
        hud.popWindow();
        shell.startLevel();
        return true;
    }
    return false;
}

bool dispatchShop(GameShell& shell, const std::wstring& name)
{
    HUD& hud = shell.hud();
    TDMap& map = shell.map();
    if (name == L"back_ac")
    {
        map.sendTutorialEvent("shop_state_changed");
        const std::wstring target = shell.shopReturnTarget;
        // With any other target, the press is still consumed, but the shop stays open.
        if (target == L"mmenu" || target == L"levels" || target == L"episodes")
        {
            hud.popWindow();
            if (target == L"mmenu")
                shell.openMainMenu();
            else if (target == L"levels")
                openLevelSelect(shell);
            else
                openEpisodeSelect(shell);
        }
        return true;
    }
    if (name == L"return_ac")
    {
        map.sendTutorialEvent("shop_state_changed");
        hud.popWindow();
        const int outcome = map.levelOutcome;
        // Reset before acting so a later return does not reuse it. Outcome 1 reloads the level, 2
        // goes to the next level, and anything else opens the level select.
        map.levelOutcome = -1;
        if (outcome == 1)
            shell.loadLevel();
        else if (outcome == 2)
            nextLevel(shell);
        else
            openLevelSelect(shell);
        return true;
    }
    return false;
}

bool dispatchUnlockMessage(GameShell& shell, const std::wstring& name)
{
    if (name != L"ok")
        return false;
    TDMap& map = shell.map();
    shell.hud().popWindow();
    shell.setState(ScreenState::Battle);
    if (auto banner = shell.battle().makeLevelBanner())
        shell.setBanner(std::move(banner));
    // announceLevel paused the game at speed 0 while this window was open, so speed is restored
    // here before the buttons are refreshed.
    map.gameSpeed = 1.0f;
    shell.battle().refreshSpeedButtons();
    map.sendTutorialEvent("unlock_window_close");
    // Sent last, after the window is gone and the battle state is set.
    map.sendTutorialEvent(tutorial::kLevelBegun); // the level's lessons may start now
    return true;
}

} // namespace

bool dispatch(GameShell& shell, ScreenState state, const std::wstring& name, float x, float y)
{
    switch (state)
    {
    case ScreenState::EpisodeSelect:
        return dispatchEpisodeSelect(shell, name, x, y);
    case ScreenState::LevelSelect:
        return dispatchLevelSelect(shell, name, x, y);
    case ScreenState::Shop:
        return dispatchShop(shell, name);
    case ScreenState::UnlockMessage:
        return dispatchUnlockMessage(shell, name);
    default:
        return false;
    }
}

bool escape(GameShell& shell)
{
    switch (shell.state())
    {
    case ScreenState::EpisodeSelect:
    case ScreenState::LevelSelect:
        // Escape acts as the "back" button, which both handlers check before using the
        // coordinates.
        return dispatch(shell, shell.state(), L"back", 0.0f, 0.0f);
    case ScreenState::Shop:
    {
        // After a level the way on is the only way out.
        auto* shop = dynamic_cast<HUDShopWindow*>(shell.hud().top());
        return dispatchShop(shell, shop && shop->variant == 1 ? L"return_ac" : L"back_ac");
    }
    case ScreenState::UnlockMessage:
        return dispatchUnlockMessage(shell, L"ok");
    default:
        return false;
    }
}

void announceLevel(GameShell& shell)
{
    TDMap& map = shell.map();
    // The ids announced for the current episode, level and mode, taken from the campaign rules.
    const std::vector<int> ids = rules(shell).announcedIds(map.episode, map.level, map.mode);
    // A level that opens everything has nothing new to announce; it still starts with its name and
    // hint like every other level.
    const bool opensEverything = !ids.empty() && ids.front() == -1;
    // Each tower and spell is announced once per profile: a restart or a replay goes straight on.
    const std::vector<int> fresh = opensEverything ? std::vector<int>{} : progress(shell).notAnnounced(ids);
    if (!fresh.empty())
    {
        auto window = std::make_unique<HUDUnlockMessage>(fresh);
        // An empty kept list means no fresh id had an icon. The level then falls through to its
        // banner.
        if (!window->kept().empty())
        {
            // Marked announced as the window opens, so a restart does not show it again.
            progress(shell).setAnnounced(window->kept());
            shell.setState(ScreenState::UnlockMessage);
            map.gameSpeed = 0.0f;
            shell.battle().refreshSpeedButtons();
            shell.hud().pushWindow(std::move(window));
            return;
        }
        CV_LOG(L"Level %d-%d announces no id with an icon; its name is shown instead\n", map.episode + 1,
               map.level + 1);
    }
    if (auto banner = shell.battle().makeLevelBanner())
        shell.setBanner(std::move(banner));
}

void nextLevel(GameShell& shell)
{
    TDMap& map = shell.map();
    const CampaignRules r = rules(shell);
    // The level is advanced before the checks. In hardcore with 5 levels, finishing level 4 makes
    // it 5, which is not below 5, so the saved mode is restored and the episode select opens,
    // leaving map.level past the last level.
    map.level += 1;
    if (td::isHardcore(map.mode) && map.level >= r.hardcoreLevels(map.episode))
    {
        restoreSavedMode(shell);
        openEpisodeSelect(shell);
        return;
    }
    if (!td::isHardcore(map.mode) && map.level >= r.normalLevels(map.episode))
    {
        openEpisodeSelect(shell);
        return;
    }
    shell.startLevel();
}

} // namespace campaign
