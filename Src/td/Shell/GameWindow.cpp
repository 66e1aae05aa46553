/*
 * Runs the game's root board: Init loads the fonts, builds the game shell from the profiles the
 * Game hands over, wires the shell's callbacks back to the Game and then opens either the splash
 * screens or the level requested on the command line. The frame's hooks forward the frame time,
 * drawing and input to the shell, with the tutorial link updated after it and offered left-button
 * presses and releases first. The tutorial link holds a reference to the shell, so it is built
 * after it and destroyed before it.
 */
#include "td/Shell/GameWindow.h"

#include "Core/App/Log.h"
#include "Framework/GameApplication.h"
#include "td/Battle/TDMap.h"
#include "td/Data/TDResources.h"
#include "td/Options/OptionsDialog.h"
#include "td/Options/OptionsSettings.h"
#include "td/Shell/Game.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/ShellResources.h"
#include "td/Tutorial/TutorialLink.h"

GameWindow::GameWindow() = default;

GameWindow::~GameWindow()
{
    // The tutorial link was built on the shell and goes first, so it never outlives it.
    mTutorial.reset();
    mShell.reset();
    // The fonts' pages are device textures: they go while the renderer exists.
    ShellResources::releaseFonts();
}

CVResultEnum GameWindow::Init()
{
    // A rectangle far larger than any screen, so every pointer position falls inside this board
    // and reaches its handlers.
    setRect({-10000.0f, -10000.0f, 20000.0f, 20000.0f});
    // Fonts are loaded before the shell because windows fetch their fonts by name when they are
    // constructed.
    ShellResources::loadFonts();
    Game& game = Game::get();
    mShell = std::make_unique<GameShell>(game.takeProfiles(), true, true);
    const app::FloatRect& area = game.visibleArea();
    // A zero width means no visible area is known yet; the shell's scaling centre is left at its
    // default then.
    if (area.width > 0.0f)
    {
        mShell->visibleCentreX = area.x + area.width / 2.0f;
        mShell->visibleCentreY = area.y + area.height / 2.0f;
    }
    // The callbacks capture the Game by reference; it is the instance returned by Game::get().
    mShell->onQuit = [&game]() { game.quit(); };
    mShell->onLoadingScreen = [&game]() { game.drawLoadingScreen(); };
    mShell->onSidePanels = [&game](render::Graphics& g) { game.drawSidePanels(g); };
    // Built after the shell exists, because the link is bound to it and to this board's hit layer.
    mTutorial = std::make_unique<TutorialLink>(*mShell, hitLayer());
    mShell->onOptions = [this]() { openOptionsDialog(*mShell); };
    // Saved display settings are restored only when the shell has a profile with progress; the
    // mode switch is handed over as a callback so the Game performs it.
    if (ProfileProgress* progress = GameOptionsHost(*mShell).progress())
        restoreSettings(*progress, game.isWindowed(), [&game]() { return game.SwitchScreenMode(); });
    const GameOptions& options = game.options();
    // The command-line numbers are 1-based and the map's are 0-based: episode 2, level 3 becomes
    // episode 1, level 2. A negative mode leaves the map's mode unchanged.
    if (options.levelEpisode > 0)
    {
        TDMap& map = mShell->map();
        map.episode = options.levelEpisode - 1;
        map.level = options.levelNumber - 1;
        if (options.levelMode >= 0)
            map.mode = td::gameModeFrom(options.levelMode);
        CV_LOG(L"Starting level %d-%d in mode %d\n", options.levelEpisode, options.levelNumber,
               td::modeIndex(map.mode));
        mShell->startLevel();
    }
    else
        mShell->openSplash();
    return CV_OK;
}

CVResultEnum GameWindow::Update(float dt)
{
    if (mShell)
        mShell->update(dt);
    if (mTutorial)
        mTutorial->update(dt);
    return CV_OK;
}

CVResultEnum GameWindow::Draw(render::Graphics* g)
{
    if (g && mShell)
        mShell->draw(*g);
    return CV_OK;
}

CVResultEnum GameWindow::PostDraw(render::Graphics* g, layer::Layer*)
{
    if (g && mShell)
        mShell->drawSlots(*g);
    return CV_OK;
}

CVResultEnum GameWindow::OnPointerDown(const input::Point& p, int button)
{
    // Only button 1 is offered to the tutorial; if it takes the press, the shell never sees it.
    if (button == 1 && mTutorial && mTutorial->pointerDown(p.x, p.y))
        return CV_OK;
    mShell->pointerDown(p.x, p.y, button);
    return CV_OK;
}

CVResultEnum GameWindow::OnPointerUp(const input::Point& p, int button)
{
    if (button == 1 && mTutorial && mTutorial->pointerUp(p.x, p.y))
        return CV_OK;
    mShell->pointerUp(p.x, p.y, button);
    return CV_OK;
}

CVResultEnum GameWindow::OnPointerMove(const input::Point& p)
{
    // The tutorial sees every move but cannot consume it: the shell always gets the move as well.
    if (mTutorial)
        mTutorial->pointerMove(p.x, p.y);
    mShell->pointerMove(p.x, p.y);
    return CV_OK;
}

CVResultEnum GameWindow::OnPointerDrag(const input::Point& p)
{
    mShell->pointerDrag(p.x, p.y);
    return CV_OK;
}

CVResultEnum GameWindow::OnPointerWheel(const input::Point&, int delta)
{
    mShell->wheel(delta);
    return CV_OK;
}

CVResultEnum GameWindow::OnKeyDown(int key)
{
    mShell->keyPressed(key);
    return CV_OK;
}

CVResultEnum GameWindow::OnChar(wchar_t c)
{
    mShell->charTyped(c);
    return CV_OK;
}
