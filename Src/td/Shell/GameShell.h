#pragma once
// GameShell: the game's screens around the battle. It owns the battle map object, the HUD window
// stack, the battle screen, the dialog and banner slots and the player's place in the flow, and it
// decides by the screen state what a click does. The root frame (GameWindow) feeds it the frame
// time and the input and lets it draw; tests drive it directly, without a window.
//
// One frame: update(dt) advances the dialog and banner windows, the battle (only in Battle, by at
// most kMaxStep per frame), the battle screen and the window stack; draw paints in the order
// BattleScreen.h lists.

#include "td/Battle/ScreenState.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BattleScreen;
class HUD;
class HUDWindow;
class ShellProfiles;
class TDFrameEntry;
class TDMap;
namespace render {
class Graphics;
}

class GameShell
{
public:
    /// The battle map object is created here; loadTables reads its game tables (off in tests that
    /// fill them themselves).
    /// deferBattle: the sprite folders, the game tables and the battle screen wait until the first
    /// frame has been drawn (the game starts with its splash at once) or a level starts.
    explicit GameShell(std::unique_ptr<ShellProfiles> profiles, bool loadTables = true, bool deferBattle = false);
    ~GameShell();
    GameShell(const GameShell&) = delete;
    GameShell& operator=(const GameShell&) = delete;

    /// The shell of the running game (null when none exists).
    static GameShell* instance();

    /// The longest battle step one frame may take: a long frame (a level load, a dragged window)
    /// is not one giant step.
    static constexpr float kMaxStep = 0.1f;

    TDMap& map() { return *mMap; }
    HUD& hud() { return *mHud; }
    BattleScreen& battle() { return *mBattle; }
    ShellProfiles& profiles() { return *mProfiles; }
    void setBattleScreen(std::unique_ptr<BattleScreen> screen);
    /// Loads what the battle needs (sprite folders, tables, the game's battle screen) once.
    void prepareBattle();

    ScreenState state() const;
    void setState(ScreenState state);

    // ---- Openers: each sets the state, then pushes its window ----
    void openSplash();
    void openMainMenu();
    void openProfiles();
    /// The name input; the caller has set NewProfileName or RenameProfile.
    void openNameInput();
    void showMessage(const std::wstring& text, const std::wstring& caption, ScreenState returnTo);
    void showDialog(const std::wstring& text, const std::wstring& caption, ScreenState returnTo);
    void openEpisodeSelect();
    void openLevelSelect();
    void openShop(int variant);
    /// Pauses the battle and opens the in-level menu.
    void openIngameMenu();

    // ---- Levels ----
    /// Loads the level named by the map's episode, level and mode.
    void startLevel();
    /// Loads the current level file again (restart).
    void loadLevel();
    /// Shared by both: loads through the map, and on failure goes back to the main menu.
    void enterLevel(bool (TDMap::*load)(), bool startMusic);
    /// The level after the current one, or the episode select after the episode's last.
    void nextLevel();
    /// How many levels the episode has in the current mode (0 when unknown).
    int levelCount(int episode) const;

    // ---- Slots of the root frame ----
    void setDialog(std::unique_ptr<HUDWindow> window);
    HUDWindow* dialog() const { return mDialog.get(); }
    /// The shades over the whole picture of the windows shown, bottom to top: what the bars of a
    /// wide window are dimmed with.
    std::vector<const TDFrameEntry*> shownShades() const;
    void setBanner(std::unique_ptr<HUDWindow> window);
    HUDWindow* banner() const { return mBanner.get(); }

    // ---- Frame ----
    void update(float dt);
    /// The battle, the panel and the window stack.
    void draw(render::Graphics& g);
    /// The banner slot, then the dialog slot (above everything else, the banner too).
    void drawSlots(render::Graphics& g);

    // ---- Input, in logical coordinates ----
    void pointerDown(float x, float y, int button);
    void pointerUp(float x, float y, int button);
    void pointerMove(float x, float y);
    void pointerDrag(float x, float y);
    void wheel(int delta);
    void charTyped(wchar_t c);
    void keyPressed(int key);
    /// The window lost the focus (or was minimised): a running battle pauses in its menu.
    void focusLost();
    void focusGained();

    // ---- The game's side of the flow ----
    std::function<void()> onQuit;          // "cloze" in the main menu
    std::function<void()> onLoadingScreen; // draws the loading picture before a level load
    std::function<void(render::Graphics&)> onSidePanels; // fills the margins of a wide window
    /// Whether the screen of a state shows the side pictures on a wide window (all but the splash).
    static bool showsSidePanels(ScreenState state);
    std::function<void()> onOptions;       // the options dialog
    std::function<void()> onProfileSwitched; // after the battle took the new profile's mode and gems

    // ---- Flow members ----
    ScreenState returnState = ScreenState::None;
    std::wstring menuOrigin;
    std::wstring shopReturnTarget;
    std::wstring typedName;
    std::wstring languageCode = L"en";
    bool cheatsEnabled = false;
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    // The centre of the visible area in logical units (the root frame keeps it current).
    float visibleCentreX = 512.0f;
    float visibleCentreY = 384.0f;

private:
    /// The release of a click: the dispatch by state, then the top window's release.
    void onClick(float x, float y);
    /// The state's action for the clicked name; true when the click ends there.
    bool dispatch(const std::wstring& name, float x, float y);
    bool dispatchBattleEnd(const std::wstring& name);
    bool dispatchIngameMenu(const std::wstring& name);
    bool dispatchMainMenu(const std::wstring& name);
    bool dispatchProfiles(const std::wstring& name);
    bool dispatchModal(const std::wstring& name);
    void debugKey(int key);
    bool escape();
    /// A finished level: the result is saved and the result window opens (once per level).
    void checkLevelEnd();
    void showLevelBanner();
    /// Another profile became current: its mode and gems replace the last one's.
    void profileSwitched();

    std::unique_ptr<TDMap> mMap;
    std::unique_ptr<HUD> mHud;
    std::unique_ptr<BattleScreen> mBattle;
    std::unique_ptr<ShellProfiles> mProfiles;
    std::unique_ptr<HUDWindow> mDialog;
    std::unique_ptr<HUDWindow> mBanner;
    std::unique_ptr<HUDWindow> mRetiredSlot; // a slot window replaced inside its own handler
    /// The window that took the last press; only it may act on the release.
    const HUDWindow* mPressTarget = nullptr;
    bool mPressed = false;
    bool mResultShown = true;
    bool mBattlePending = false; // prepareBattle has work to do
    int mFramesDrawn = 0;
};
