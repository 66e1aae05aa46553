// The click dispatch of the game's screens: what a released click does in each screen state, and
// what Escape does.

#include "Core/Input/KeyMap.h"
#include "td/Battle/TDMap.h"
#include "td/Campaign/CampaignFlow.h"
#include "td/Data/LocalStrings.h"
#include "td/Shell/BattleScreen.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/HUD.h"
#include "td/Shell/ShellProfiles.h"

// Every release of the mouse lands here, whatever screen is shown.
void GameShell::onClick(float x, float y)
{
    // The map's tutorial hears of every click, even one that no button takes.
    mMap->sendTutorialEvent("click");
    const ScreenState s = state();
    bool ended = false;
    if (s == ScreenState::Battle)
        ended = mBattle->click(x, y);
    else if (s != ScreenState::Loading && s != ScreenState::Splash && s != ScreenState::None)
        ended = dispatch(mHud->nameAt(x, y), x, y);
    // A true result means the handler already left the screen, for example by resuming the battle,
    // so the release and the pointer reset are skipped.
    if (ended)
        return;
    // The release goes to the top window only when that window took the press: a window uncovered
    // by this click's pop must not act on a release it never saw pressed.
    if (HUDWindow* top = mHud->top(); top && top == mPressTarget)
        top->mouseUp(x, y);
    // The pointer is reported at (-1, -1) after the click.
    mHud->mouseMove(-1.0f, -1.0f);
}

// Routes the name of the clicked button by the current screen state; true only when a handler says
// the click has been fully dealt with.
bool GameShell::dispatch(const std::wstring& name, float x, float y)
{
    switch (state())
    {
    case ScreenState::EpisodeSelect:
    case ScreenState::LevelSelect:
    case ScreenState::Shop:
    case ScreenState::UnlockMessage:
        return campaign::dispatch(*this, state(), name, x, y);
    case ScreenState::Victory:
    case ScreenState::Defeat:
        return dispatchBattleEnd(name);
    case ScreenState::IngameMenu:
        return dispatchIngameMenu(name);
    case ScreenState::MainMenu:
        return dispatchMainMenu(name);
    case ScreenState::Profiles:
        return dispatchProfiles(name);
    case ScreenState::NewProfileName:
        if (name == L"cancel")
        {
            mHud->popWindow();
            // Cancel goes back to the main menu when the name input was opened by its play or shop
            // button (menuOrigin "mmenu" or "shop"), and to the profile list otherwise.
            setState(menuOrigin == L"mmenu" || menuOrigin == L"shop" ? ScreenState::MainMenu : ScreenState::Profiles);
        }
        return false;
    case ScreenState::ModalMessage:
    case ScreenState::ConvertCrystals:
        return dispatchModal(name);
    default:
        return false;
    }
}

bool GameShell::dispatchBattleEnd(const std::wstring& name)
{
    // Done or close leaves the result window for the shop (openShop(1), returning to "game");
    // restart reloads the level without a pop here; menu goes to the level select.
    if (name == L"done" || name == L"close")
    {
        mHud->popWindow();
        shopReturnTarget = L"game";
        openShop(1);
    }
    else if (name == L"restart")
        loadLevel();
    else if (name == L"menu")
    {
        mHud->popWindow();
        openLevelSelect();
    }
    return false;
}

bool GameShell::dispatchIngameMenu(const std::wstring& name)
{
    if (name == L"resume" || name == L"close")
    {
        mMap->sendTutorialEvent("game_resumed");
        mHud->popWindow();
        setState(ScreenState::Battle);
        // True because the state is Battle again: onClick then skips passing the release on.
        return true;
    }
    if (name == L"restart")
    {
        mHud->popWindow();
        loadLevel();
        return true;
    }
    if (name == L"mmenu")
    {
        mHud->popWindow();
        openMainMenu();
        return true;
    }
    if (name == L"options")
    {
        // The menu stays under the dialog: its release lets the button spring back.
        if (onOptions)
            onOptions();
        return false;
    }
    // Levels pops the menu but returns false, so onClick still releases the new top window, but
    // only if that window took the press.
    if (name == L"levels")
    {
        mHud->popWindow();
        openLevelSelect();
    }
    return false;
}

bool GameShell::dispatchMainMenu(const std::wstring& name)
{
    if (name == L"play")
    {
        // An empty current name means no named profile yet (the file-backed profiles report the
        // default profile as empty), so play first asks for a name and remembers where it came
        // from.
        if (mProfiles->currentName().empty())
        {
            menuOrigin = L"mmenu";
            setState(ScreenState::NewProfileName);
            openNameInput();
        }
        else
        {
            mHud->popWindow();
            openEpisodeSelect();
        }
    }
    else if (name == L"shop")
    {
        if (mProfiles->currentName().empty())
        {
            menuOrigin = L"shop";
            setState(ScreenState::NewProfileName);
            openNameInput();
        }
        else
        {
            mHud->popWindow();
            shopReturnTarget = L"mmenu";
            openShop(0);
        }
    }
    else if (name == L"options")
    {
        if (onOptions)
            onOptions();
    }
    else if (name == L"profile")
    {
        mHud->popWindow();
        openProfiles();
    }
    else if (name == L"cloze")
    {
        if (onQuit)
            onQuit();
    }
    return false;
}

bool GameShell::dispatchProfiles(const std::wstring& name)
{
    LocalStrings& strings = LocalStrings::instance();
    if (name == L"create")
    {
        // Creating is refused once kMaxProfiles (5) names are listed; a message is shown instead,
        // and it returns to the profile list.
        if (mProfiles->listNames().size() >= ShellProfiles::kMaxProfiles)
            showMessage(strings.get(L"profiles_maxcount"), strings.get(L"profiles_error"), ScreenState::Profiles);
        else
        {
            setState(ScreenState::NewProfileName);
            openNameInput();
        }
    }
    else if (name == L"back" || name == L"confirm")
    {
        mHud->popWindow();
        openMainMenu();
    }
    else if (name == L"rename")
    {
        // Renaming needs a current named profile; with none, the click does nothing.
        if (!mProfiles->currentName().empty())
        {
            setState(ScreenState::RenameProfile);
            openNameInput();
        }
    }
    return false;
}

bool GameShell::dispatchModal(const std::wstring& name)
{
    if (name == L"ok" || name == L"cancel")
    {
        mHud->popWindow();
        // ConvertCrystals sits over a battle, so closing it returns to Battle; ModalMessage leaves
        // the state unchanged here.
        if (state() == ScreenState::ConvertCrystals)
            setState(ScreenState::Battle);
    }
    return false;
}

// Returns true when Escape was used; other screens are left to the campaign code.
bool GameShell::escape()
{
    // Escape answers the way back of the screen shown: the in-level menu opens or closes, a
    // message or question is declined, the name input is cancelled, the profile list goes back.
    if (mDialog)
    {
        // A dialog takes Escape first and is closed by clearing alive, the way every window closes
        // itself.
        mDialog->alive = false;
        return true;
    }
    // While a window is pending, Escape is used up but does nothing, so it cannot act on the
    // screen that is being replaced.
    if (mHud->pendingCount() != 0)
        return true; // a screen is on its way in
    switch (state())
    {
    case ScreenState::Battle:
        openIngameMenu();
        return true;
    case ScreenState::IngameMenu:
        return dispatchIngameMenu(L"resume");
    case ScreenState::ModalMessage:
    case ScreenState::ConvertCrystals:
        dispatchModal(L"cancel");
        return true;
    case ScreenState::NewProfileName:
        dispatch(L"cancel", 0.0f, 0.0f);
        return true;
    case ScreenState::RenameProfile:
        // Cancelling a rename drops the typed name, so a later name input starts empty.
        typedName.clear();
        mHud->popWindow();
        setState(ScreenState::Profiles);
        return true;
    case ScreenState::Profiles:
        dispatchProfiles(L"back");
        return true;
    case ScreenState::Splash:
        mHud->popWindow();
        openMainMenu();
        return true;
    default:
        return campaign::escape(*this);
    }
}
