#pragma once
// BattleScreen: the battle on screen, as the shell drives it. The shell owns the screen state, the
// window stack and the level flow; the battle screen draws the scene, the in-level panel (counters,
// speed and spell buttons) and the overlays, takes the clicks of the Battle state, and makes the
// level windows the flow opens. The base class is the bare behaviour (nothing drawn, the in-level
// menu and the result built from their folders); makeBattleScreen gives the game's own.
//
// Frame order, drawn by GameShell::draw:
//   1. drawScene       (in Battle, Victory, Defeat, IngameMenu, UnlockMessage, ConvertCrystals)
//   2. drawPanel       (every state but MainMenu, EpisodeSelect, LevelSelect, Splash)
//      drawTutorial    (the tutorial's pictures, between the battle and the windows)
//   3. windows of draw pass 0
//   4. drawOverlays    (ring menu, effects, highlights; the battle states of step 1)
//   5. windows of draw pass 1
//   6. the dialog slot, then the banner slot (GameShell::drawSlots, after the root frame's layers)

#include <memory>
#include <string>

class GameShell;
class HUDWindow;
namespace render {
class Graphics;
}

class BattleScreen
{
public:
    explicit BattleScreen(GameShell& shell) : mShell(shell) {}
    virtual ~BattleScreen();
    BattleScreen(const BattleScreen&) = delete;
    BattleScreen& operator=(const BattleScreen&) = delete;

    /// A level was loaded (the map holds its points, spots and waves).
    virtual void levelLoaded() {}
    /// The panel and the effects, every frame in every state (dt is the capped frame time).
    virtual void update(float) {}
    virtual void drawScene(render::Graphics&) {}
    virtual void drawPanel(render::Graphics&) {}
    virtual void drawTutorial(render::Graphics&) {}
    virtual void drawOverlays(render::Graphics&) {}

    /// Pointer pressed in Battle (wave hints and the like).
    virtual void mouseDown(float, float) {}
    /// Pointer moved, in every state (battle hover).
    virtual void mouseMove(float, float) {}
    /// Pointer released in Battle: the panel's buttons, spells, gem pickups, then the map.
    /// Returns true when the click ended there (the top window then gets no release).
    virtual bool click(float, float) { return true; }
    /// A key in Battle (after the windows had it).
    virtual void keyPressed(int) {}
    /// Toggles a debug overlay (1 or 3).
    virtual void toggleOverlay(int) {}
    /// The speed buttons show the map's gameSpeed.
    virtual void refreshSpeedButtons() {}
    /// Clears every spell button's cooldown (debug key).
    virtual void clearSpellCooldowns() {}

    /// The in-level menu (state IngameMenu): buttons resume, close, restart, mmenu, options, levels.
    virtual std::unique_ptr<HUDWindow> makeIngameMenu();
    /// The result window (Victory or Defeat): buttons done, close, restart, menu.
    virtual std::unique_ptr<HUDWindow> makeResultWindow(bool won);
    /// The banner with the level's name, shown when a level begins (banner slot); null for none.
    virtual std::unique_ptr<HUDWindow> makeLevelBanner();

protected:
    GameShell& mShell;
};

/// The game's battle screen.
std::unique_ptr<BattleScreen> makeBattleScreen(GameShell& shell);
