/*
 * Runs the game's screens around the battle by keeping a screen state in the map object and
 * routing updates, drawing and input by that state. The constructor wires the map's callbacks to
 * the profiles and sound, and may defer the heavy battle setup until the first frame is drawn or a
 * level starts. The openers set the state and then push a HUD window. enterLevel and checkLevelEnd
 * carry a level from loading to its saved result. A dialog slot and a banner slot sit outside the
 * window stack and take input or draw ahead of it.
 */
#include "td/Shell/GameShell.h"

#include "Core/App/Log.h"
#include "Core/Input/KeyMap.h"
#include "td/Battle/TDMap.h"
#include "td/Campaign/CampaignFlow.h"
#include "td/Data/DataFiles.h"
#include "td/Data/LocalStrings.h"
#include "td/Data/TDResources.h"
#include "td/Menus/HUDMainMenu.h"
#include "td/Menus/HUDModalInput.h"
#include "td/Menus/HUDModalMessage.h"
#include "td/Menus/HUDProfiles.h"
#include "td/Shell/BattleScreen.h"
#include "td/Shell/HUD.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/ShellResources.h"
#include "td/Shell/TDSplashScreens.h"
#include "td/Sound/GameMusic.h"
#include "td/Tutorial/TutorialEvents.h"

#include <algorithm>

namespace {

// The shell that instance() returns: set by the newest constructor, and cleared only by that same
// object's destructor.
GameShell* sInstance = nullptr;

/// The states whose picture is the battle behind the windows.
bool showsBattle(ScreenState s)
{
    return s == ScreenState::Battle || s == ScreenState::Victory || s == ScreenState::Defeat ||
           s == ScreenState::IngameMenu || s == ScreenState::UnlockMessage || s == ScreenState::ConvertCrystals;
}

// The states that draw the battle screen's panel: every state but the menus, the splash, the
// profile screens and None.
bool showsPanel(ScreenState s)
{
    return s != ScreenState::MainMenu && s != ScreenState::EpisodeSelect && s != ScreenState::LevelSelect &&
           s != ScreenState::Splash && s != ScreenState::Profiles && s != ScreenState::NewProfileName &&
           s != ScreenState::RenameProfile && s != ScreenState::None;
}

} // namespace

GameShell::GameShell(std::unique_ptr<ShellProfiles> profiles, bool loadTables, bool deferBattle)
    : mMap(std::make_unique<TDMap>()), mHud(std::make_unique<HUD>()), mProfiles(std::move(profiles))
{
    // With no profiles handed in, a fresh reader is used, so mProfiles is never null after this.
    if (!mProfiles)
        mProfiles = std::make_unique<ShellProfiles>();
    sInstance = this;
    mMap->reloadTables = loadTables;
    mBattle = std::make_unique<BattleScreen>(*this);
    // Marks the battle as pending so prepareBattle does its work once: here at once, or later from
    // update or enterLevel when deferred.
    mBattlePending = true;
    if (!deferBattle)
        prepareBattle();
    // Set after prepareBattle, which restores the state it found, so a new shell always starts in
    // None.
    mMap->screenState = ScreenState::None;
    mMap->mode = td::gameModeFrom(mProfiles->savedMode());
    // Added on top of what the purse already holds. The callback below then writes each later
    // change back to the profile.
    mMap->purse.addGems(mProfiles->gems());
    mMap->purse.onGemsChanged = [this](int gems) { mProfiles->setGems(gems); };
    mProfiles->onSwitched = [this] { profileSwitched(); };
    // Looks up the key in the local strings and puts the number into the text for the battle map.
    mMap->localText = [](const char* key, int value) {
        return withNumber(LocalStrings::instance().get(td::widen(key)), value, L" ");
    };
    mMap->onSound = [](const std::string& tag) { ShellResources::playSound(tag); };
    mMap->onMusic = [](const std::string& track) { ShellResources::playMusic(track); };
}

GameShell::~GameShell()
{
    // The windows may reach the shell while they go.
    mDialog.reset();
    mBanner.reset();
    mRetiredSlot.reset();
    mHud.reset();
    mBattle.reset();
    // A newer shell may have replaced the pointer; only the owner clears it.
    if (sInstance == this)
        sInstance = nullptr;
}

GameShell* GameShell::instance() { return sInstance; }

void GameShell::profileSwitched()
{
    // Set, not added: the gems of the profile left behind must not reach this one.
    mMap->mode = td::gameModeFrom(mProfiles->savedMode());
    mMap->purse.gems = mProfiles->gems();
    if (onProfileSwitched)
        onProfileSwitched();
}

void GameShell::prepareBattle()
{
    if (!mBattlePending)
        return;
    mBattlePending = false;
    // Loading sprite folders and tables may change the map's screen state, so it is put back
    // afterwards.
    const ScreenState kept = state();
    // Sprite folders are loaded only when tables are to be read and no set is loaded yet.
    if (mMap->reloadTables && TDResources::instance().sets().empty())
        TDResources::instance().loadStartupFolders();
    mBattle = makeBattleScreen(*this); // gives the map its art before the tables are read
    if (mMap->reloadTables)
        mMap->createHeadless();
    setState(kept);
}

void GameShell::setBattleScreen(std::unique_ptr<BattleScreen> screen)
{
    if (screen)
        mBattle = std::move(screen);
}

ScreenState GameShell::state() const { return mMap->screenState; }

void GameShell::setState(ScreenState s) { mMap->screenState = s; }

// ---- Openers ----

void GameShell::openSplash()
{
    setState(ScreenState::Splash);
    mHud->pushWindow(std::make_unique<TDSplashScreens>());
}

void GameShell::openMainMenu()
{
    setState(ScreenState::MainMenu);
    mHud->pushWindow(std::make_unique<HUDMainMenu>(*this));
}

void GameShell::openProfiles()
{
    setState(ScreenState::Profiles);
    // Opening the profiles forgets which menu led here.
    menuOrigin.clear();
    mHud->pushWindow(std::make_unique<HUDProfiles>(*this));
}

void GameShell::openNameInput() { mHud->pushWindow(std::make_unique<HUDModalInput>(*this)); }

void GameShell::showMessage(const std::wstring& text, const std::wstring& caption, ScreenState returnTo)
{
    setState(ScreenState::ModalMessage);
    // Kept on the shell too, so the flow knows where the message returns.
    returnState = returnTo;
    mHud->pushWindow(std::make_unique<HUDModalMessage>(*this, caption, text, returnTo));
}

void GameShell::showDialog(const std::wstring& text, const std::wstring& caption, ScreenState returnTo)
{
    setState(ScreenState::ModalMessage);
    returnState = returnTo;
    auto dialog = std::make_unique<HUDModalDialog>(*this, caption, text);
    dialog->returnTo = returnTo;
    mHud->pushWindow(std::move(dialog));
}

void GameShell::openEpisodeSelect() { campaign::openEpisodeSelect(*this); }

void GameShell::openLevelSelect() { campaign::openLevelSelect(*this); }

void GameShell::openShop(int variant) { campaign::openShop(*this, variant); }

void GameShell::openIngameMenu()
{
    // Speed 0 freezes the battle behind the menu. The speed buttons are refreshed to show it.
    mMap->gameSpeed = 0.0f;
    mBattle->refreshSpeedButtons();
    setState(ScreenState::IngameMenu);
    mBanner.reset(); // the level's name does not cover the menu
    mMap->sendTutorialEvent("game_paused");
    mHud->pushWindow(mBattle->makeIngameMenu());
}

// ---- Levels ----

int GameShell::levelCount(int episode) const
{
    auto it = mMap->episodeSetup.find(episode);
    if (it == mMap->episodeSetup.end())
        return 0;
    // Hardcore modes have their own level count per episode. An episode missing from the setup
    // gives 0.
    return td::isHardcore(mMap->mode) ? it->second.levelsHardcore : it->second.levelsNormal;
}

void GameShell::startLevel() { enterLevel(&TDMap::startLevel, true); }

void GameShell::loadLevel() { enterLevel(&TDMap::loadLevel, false); }

void GameShell::enterLevel(bool (TDMap::*load)(), bool startMusic)
{
    prepareBattle();
    if (onLoadingScreen)
        onLoadingScreen();
    // The window stack and the banner are cleared before the load, so a failed load leaves only
    // the main menu pushed below.
    mHud->clearStack();
    mBanner.reset();
    mProfiles->prepareLevel(*mMap);
    mMap->sendTutorialEvent(tutorial::kLevelLoading);
    // Calls the map's startLevel or loadLevel through the member pointer. A false result means the
    // level could not be loaded.
    if (!((*mMap).*load)())
    {
        mMap->sendTutorialEvent(tutorial::kLevelFailed);
        // The map has logged which file failed; the player goes back to choose again.
        openMainMenu();
        return;
    }
    // Lets checkLevelEnd save and show the result of this new level once.
    mResultShown = false;
    mMap->artLoaded = true;
    // Only a Loading state becomes Battle; any other state the load left is kept.
    if (mMap->screenState == ScreenState::Loading)
        mMap->screenState = ScreenState::Battle;
    mMap->gameSpeed = 1.0f;
    mBattle->levelLoaded();
    if (startMusic)
        ShellResources::playMusic(td::music::battleTrack(mMap->episode));
    showLevelBanner();
    // The level's lessons wait until what it brings has been announced (the unlock window sends
    // the start when it closes).
    if (state() != ScreenState::UnlockMessage)
        mMap->sendTutorialEvent(tutorial::kLevelBegun);
}

void GameShell::showLevelBanner()
{
    // The unlock window for what the level brings, or the level's name.
    campaign::announceLevel(*this);
}

void GameShell::nextLevel() { campaign::nextLevel(*this); }

void GameShell::checkLevelEnd()
{
    const ScreenState s = state();
    // mResultShown starts true, so nothing is saved before a level has been entered.
    if (mResultShown || (s != ScreenState::Victory && s != ScreenState::Defeat))
        return;
    mResultShown = true;
    const bool won = s == ScreenState::Victory;
    const LevelResult result = mMap->resultRecord();
    mProfiles->saveLevelResult(mMap->episode, mMap->level, result);
    // The map counts episodes and levels from 0, while the log shows them from 1: episode 0, level
    // 2 logs as "1-3".
    CV_LOG(L"Level %d-%d %s with %d stars\n", mMap->episode + 1, mMap->level + 1, won ? L"won" : L"lost",
           result.stars);
    // An empty track stops the music.
    ShellResources::playMusic(""); // the stinger of the result plays alone
    mHud->clearStack();
    mHud->pushWindow(mBattle->makeResultWindow(won));
}

// ---- Slots ----

void GameShell::setDialog(std::unique_ptr<HUDWindow> window)
{
    mRetiredSlot = std::move(mDialog); // the old one may be running its own handler
    mDialog = std::move(window);
}

void GameShell::setBanner(std::unique_ptr<HUDWindow> window) { mBanner = std::move(window); }

// ---- Frame ----

void GameShell::update(float dt)
{
    // Clamps the step to the range 0 to kMaxStep: a 0.5 s frame advances everything by 0.1 s, and
    // a negative dt becomes 0.
    dt = std::clamp(dt, 0.0f, kMaxStep);
    if (mBattlePending && mFramesDrawn > 0)
        prepareBattle(); // the first picture is up: the long load happens behind it
    // The window replaced inside its own handler during the last frame is freed now, after that
    // handler has returned.
    mRetiredSlot.reset();
    if (mDialog)
    {
        mDialog->update(dt);
        // A window that finished this frame gets onClosed before it is destroyed. onClosed may
        // open other windows.
        if (!mDialog->alive)
        {
            mDialog->onClosed();
            mDialog.reset();
        }
    }
    if (mBanner)
    {
        mBanner->update(dt);
        if (!mBanner->alive)
        {
            mBanner->onClosed();
            mBanner.reset();
        }
    }
    mMap->update(dt);
    // Runs after the map's update, so a victory or defeat reached this frame shows its result
    // window in the same frame.
    checkLevelEnd();
    mBattle->update(dt);
    mHud->update(dt);
}

bool GameShell::showsSidePanels(ScreenState state)
{
    // Every screen's picture is 1024 wide: a wider window shows the side pictures beside it;
    // the logos of the splash stay on black.
    return state != ScreenState::Splash && state != ScreenState::None;
}

void GameShell::draw(render::Graphics& g)
{
    // Counted first, so update knows from the next frame on that a picture is already up.
    ++mFramesDrawn;
    const ScreenState s = state();
    // Painting order, bottom to top: battle scene, side pictures, panel, tutorial, pass-0 windows,
    // battle overlays, pass-1 windows.
    if (showsBattle(s))
        mBattle->drawScene(g);
    if (onSidePanels && showsSidePanels(s))
        onSidePanels(g);
    if (showsPanel(s))
        mBattle->drawPanel(g);
    mBattle->drawTutorial(g);
    mHud->drawWindows(g, 0);
    if (showsBattle(s))
        mBattle->drawOverlays(g);
    mHud->drawWindows(g, 1);
}

std::vector<const TDFrameEntry*> GameShell::shownShades() const
{
    std::vector<const TDFrameEntry*> shades;
    std::vector<const HUDWindow*> windows;
    // Collects pass 0 before pass 1 to match the drawing order. The dialog comes last, as it draws
    // above everything.
    for (int pass : {0, 1})
        for (const auto& window : mHud->stack())
            if (window->drawPass == pass)
                windows.push_back(window.get());
    // Pushed even when empty; the null check below drops it.
    windows.push_back(mDialog.get());
    for (const HUDWindow* window : windows)
        if (const TDFrameEntry* shade = window ? window->pictureShade() : nullptr)
            shades.push_back(shade);
    return shades;
}

void GameShell::drawSlots(render::Graphics& g)
{
    // A question is read over the level's name, never under it.
    if (mBanner)
        mBanner->draw(g);
    if (mDialog)
        mDialog->draw(g);
}

// ---- Input ----

void GameShell::pointerDown(float x, float y, int button)
{
    // Only the left button (1) starts a press. Right presses are ignored, while their release
    // still acts in pointerUp.
    if (button != 1)
        return;
    mPressed = true;
    if (mDialog)
    {
        // An open dialog takes the whole press, and nothing beneath it sees the press. The move
        // after it refreshes the dialog's hover at the press point.
        mPressTarget = mDialog.get();
        mDialog->mouseDown(x, y);
        mDialog->mouseMove(x, y);
        return;
    }
    mHud->mouseMove(x, y);
    const ScreenState s = state();
    if (s == ScreenState::Battle)
        mBattle->mouseDown(x, y);
    if (s == ScreenState::Splash)
    {
        // On the splash, a press on the window's "done" area skips straight to the main menu.
        HUDWindow* splash = mHud->top();
        if (splash && splash->nameAt(x, y) == L"done")
        {
            mHud->popWindow();
            openMainMenu();
        }
    }
    // Taken after any window change above, so the newly pushed window, not the popped splash, owns
    // this press.
    mPressTarget = mHud->top();
    mHud->mouseDown(x, y);
}

void GameShell::pointerUp(float x, float y, int button)
{
    // A left release without a press of ours (a press before a screen change) is ignored. A right
    // release acts on the buttons like a left one but reaches no window's own release.
    if (button == 1)
    {
        // mPressed pairs each left release with one press seen here, so a release is never acted
        // on twice.
        if (!mPressed)
            return;
        mPressed = false;
    }
    else
        mPressTarget = nullptr;
    // With a dialog open, only the window that took the press gets the release. A right release
    // never reaches it, since the target was cleared.
    if (mDialog)
    {
        if (mPressTarget == mDialog.get())
            mDialog->mouseUp(x, y);
        mPressTarget = nullptr;
        return;
    }
    onClick(x, y);
    mPressTarget = nullptr;
}

void GameShell::pointerMove(float x, float y)
{
    // Kept even while a dialog has the pointer, so the last pointer position is always current.
    pointerX = x;
    pointerY = y;
    if (mDialog)
    {
        mDialog->mouseMove(x, y);
        return;
    }
    if (showsBattle(state()))
        mBattle->mouseMove(x, y);
    mHud->mouseMove(x, y);
}

void GameShell::pointerDrag(float x, float y)
{
    pointerX = x;
    pointerY = y;
    if (showsBattle(state()))
        mBattle->mouseMove(x, y);
    mHud->mouseMove(x, y);
    // Unlike a plain move, a drag reaches the battle and the stack even while a dialog is open.
    if (mDialog)
        mDialog->mouseMove(x, y);
}

void GameShell::wheel(int delta) { mHud->wheel(delta); }

void GameShell::charTyped(wchar_t c)
{
    // Typed characters do not reach the window stack while a dialog is open.
    if (mDialog)
        return;
    mHud->charTyped(c);
}

void GameShell::keyPressed(int key)
{
    // Escape goes first to the escape handler. Only when it does not take the key does escape pass
    // on like any other key.
    if (key == input::KEY_ESCAPE && escape())
        return;
    if (mDialog)
    {
        mDialog->keyPressed(key);
        return;
    }
    mHud->keyPressed(key);
    if (state() == ScreenState::Battle)
    {
        mBattle->keyPressed(key);
        // Debug keys act only in a running battle and only with cheats on.
        if (cheatsEnabled)
            debugKey(key);
    }
}

void GameShell::focusLost()
{
    ShellResources::setAudioActive(false);
    // Audio stops on any state, but only a running battle opens the pause menu.
    if (state() == ScreenState::Battle)
        openIngameMenu();
}

void GameShell::focusGained() { ShellResources::setAudioActive(true); }

void GameShell::debugKey(int key)
{
    switch (key)
    {
    case 'r':
        // Forces the tables to be read again before the current level reloads.
        mMap->reloadTables = true;
        loadLevel();
        break;
    case 'w':
        mMap->winLevel();
        break;
    case 'l':
        mMap->loseLevel();
        break;
    case 'm':
        mMap->purse.addMoney(1000);
        break;
    case 'c':
        mMap->purse.addGems(100);
        break;
    case 'h':
        mMap->lives = 100.0f;
        mMap->maxLives = 100.0f;
        break;
    case '4':
        mBattle->clearSpellCooldowns();
        break;
    case '1':
    case '3':
        // The key's digit picks the overlay: '1' toggles overlay 1 and '3' toggles overlay 3.
        mBattle->toggleOverlay(key - '0');
        break;
    default:
        break;
    }
}
