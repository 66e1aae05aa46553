/*
 * Runs the game as an application. Options and an optional input script are read before the window
 * opens, and init wires the shared renderer, particles, music and sound hooks before making the
 * root GameWindow, whose shell drives the screens. Each frame goes through updateFrame, which
 * plays the script at a fixed frame time, skips work for a menu at rest, or updates and then
 * sleeps out a frame budget. Every input handler records the time of input before passing the
 * event on, and menuAtRest reads that time. Borders and the loading screen draw the decorated side
 * panels.
 */
#include "td/Shell/Game.h"

#include "Core/App/Log.h"
#include "Core/App/ProcessClock.h"
#include "Core/App/WideText.h"
#include "Core/Input/KeyMap.h"
#include "Core/Render/FrameRenderer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Resource/Image.h"
#include "Framework/Widget/FrameManager.h"
#include "td/Data/LocalStrings.h"
#include "td/Data/TDFrameEntry.h"
#include "td/Data/TDResources.h"
#include "td/Manifest/TDDataManifest.h"
#include "td/Shell/FrameShot.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/GameWindow.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/TDSplashScreens.h"
#include "td/Shell/ShellResources.h"
#include "Core/Sound/SoundSystem.h"
#include "td/Sound/GameMusic.h"
#include "td/Sound/SoundTags.h"
#include "Core/Render/Particles/ParticleSystem.h"
#include "td/Data/GameConstants.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

app::Application* createGame() { return new Game(); }

// 16667 µs is about 1/60 s, the interactive frame budget.
constexpr auto kFrameBudget = std::chrono::microseconds(16667);
// The menus only animate their buttons: half the frame rate is enough and halves the idle cost.
constexpr auto kMenuFrameBudget = std::chrono::microseconds(33333);

} // namespace

// mStarted is the reference for the "after the game object was made" figure of the first-frame
// log.
Game::Game() : mStarted(std::chrono::steady_clock::now())
{
    mVendorFolder = L"Brackwen";
    mGameFolder = L"Fenrow";
    mWidth = 1024;
    mHeight = 768;
    mMaxWidth = 1366;
}

// The visible-area source captures this, so the shared hooks are cleared before the object goes.
Game::~Game()
{
    ShellResources::setRenderer(nullptr);
    ShellResources::setVisibleAreaSource(nullptr);
}

void Game::registerFactory() { app::Application::setFactory(&createGame); }

// The cast relies on the registered factory having made a Game.
Game& Game::get() { return static_cast<Game&>(framework::GameApplication::get()); }

// A bad option or an unplayable script ends the run with exit code 2 before any window opens.
CVResultEnum Game::onPreInit()
{
    mOptions = GameOptions::parse(arguments());
    if (!mOptions.error.empty())
    {
        CV_LOG_ERROR(L"%s\n", mOptions.error);
        setExitCode(2);
        finishAll();
        return CV_FAIL;
    }
    mCaption = LocalStrings::instance().get(L"game_caption");
    // A missing caption string falls back to the game's name.
    if (mCaption == LocalStrings::kPlaceholder)
        mCaption = L"Fenrow";
    // The window opens in the mode the current profile last used.
    mProfiles = std::make_unique<FileShellProfiles>();
    // mWindowed is 0 when the profile last ran full screen.
    mWindowed = mProfiles->fullScreen() ? 0 : 1;
    if (!mOptions.scriptPath.empty())
    {
        std::ifstream file(app::utf8FromWide(mOptions.scriptPath), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        mScript = std::make_unique<InputScript>();
        // The message says "cannot read the file" when the stream failed, otherwise it gives the
        // parser's error.
        if (!file || !mScript->parse(text.str(), error))
        {
            CV_LOG_ERROR(L"input script '%s' cannot be played: %s\n", mOptions.scriptPath,
                         app::wideFromUtf8(file ? error : std::string("cannot read the file")));
            setExitCode(2);
            finishAll();
            return CV_FAIL;
        }
        CV_LOG(L"Playing input script '%s' (%d events)\n", mOptions.scriptPath,
               static_cast<int>(mScript->events().size()));
    }
    return CV_OK;
}

CVResultEnum Game::onInit()
{
    ShellResources::setRenderer(render());
    ShellResources::setVisibleAreaSource([this]() { return visibleArea(); });
    // Interactive play waits for the vertical blank where the driver offers it; scripts run flat out.
    if (render() && !mScript)
        mVerticalSync = render()->SetVerticalSync(true);
    CV_LOG(L"Frame pacing: %s\n", mScript ? L"fixed frame time, no waiting"
                                 : mVerticalSync ? L"vertical sync, at most 60 frames a second"
                                                  : L"at most 60 frames a second");
    TDResources::instance().setRender(render());
    render::ParticleSystem& particles = render::ParticleSystem::instance();
    particles.SetEffectFolder(td::kEffectFolder);
    if (particles.LoadLibrary(td::kEffectLibrary, render()) != CV_OK)
        CV_LOG_ERROR(L"no particle effect library: the game runs without effects\n");
    // The shell's music, sound and audio-activity hooks forward to the game's music player, the
    // sound sheet and the sound system.
    ShellResources::setMusicPlayer([](const std::string& track) { playMusicTrack(track); });
    ShellResources::setSoundPlayer([](const std::string& tag) { (void)rook::SoundTags::instance().play(tag); });
    ShellResources::setAudioActivity([](bool active) {
        if (active)
            sound::SoundSystem::instance().resume();
        else
            sound::SoundSystem::instance().pause();
    });
    mRoot = new GameWindow();
    return setScreen(mRoot);
}

CVResultEnum Game::onUpdate(float) { return CV_OK; }

// Hands over the profiles made in onPreInit once; a later call, or one with none left, gets a new
// FileShellProfiles.
std::unique_ptr<ShellProfiles> Game::takeProfiles()
{
    if (!mProfiles)
        return std::make_unique<FileShellProfiles>();
    return std::move(mProfiles);
}

// The new mode is stored in the profile only when the switch succeeded, the mode actually changed
// and the shell exists.
CVResultEnum Game::SwitchScreenMode()
{
    const bool wasWindowed = isWindowed();
    const CVResultEnum result = GameApplication::SwitchScreenMode();
    GameShell* shell = mRoot ? mRoot->shell() : nullptr;
    if (result == CV_OK && shell && isWindowed() != wasWindowed)
        shell->profiles().setFullScreen(!isWindowed());
    return result;
}

// Takes one of three paths. A script frame uses the fixed frame time and plays that frame's
// events. The frame after the first one has its dt capped. A menu at rest only pumps sound and
// paces. Every other frame updates and draws, then paces unless a script runs.
CVResultEnum Game::updateFrame(float dt)
{
    if (mScript)
    {
        // A fixed frame time makes a script replay the same frames regardless of machine speed.
        dt = kScriptFrameTime;
        ++mFrame;
        playScript();
    }
    else if (mFirstFrameCarriedLoad)
    {
        // The sound sheet was read after the first picture went up: that time was spent before
        // anything moved, so it counts as one ordinary frame and the first logo fades in fully.
        mFirstFrameCarriedLoad = false;
        // A first frame that took, say, 400 ms still advances only kScriptFrameTime.
        dt = std::min(dt, kScriptFrameTime);
    }
    else if (menuAtRest())
    {
        // Nothing on screen moves: the window's events are still taken (by the window task), the
        // music goes on, and the frame is neither updated nor drawn.
        sound::SoundSystem::pump();
        // mLastDrawn is not refreshed here, so once kRestRedraw has passed since the last draw,
        // menuAtRest turns false and a frame is drawn again.
        pace();
        return CV_OK;
    }
    const CVResultEnum result = GameApplication::updateFrame(dt);
    mLastDrawn = std::chrono::steady_clock::now();
    // Runs once, after the first presented frame. It logs the start-up figures, loads the sound
    // samples and marks the next frame to carry that load time.
    if (!mFirstFrameLogged)
    {
        mFirstFrameLogged = true;
        // The frame is presented: the figures a cold start is judged by.
        const app::ProcessTimes t = app::ProcessClock::now();
        const auto sinceGame = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStarted);
        CV_LOG(L"First frame drawn %d ms after the process started (%d ms of processor time, %d ms after the "
               L"game object was made)\n",
               static_cast<int>(t.sinceStartMs), static_cast<int>(t.cpuMs), static_cast<int>(sinceGame.count()));
        // The sound sheet's samples load once the first picture is up (a click needs them first).
        rook::SoundTags::instance().loadOnce();
        mFirstFrameCarriedLoad = true;
    }
    if (!mScript)
        pace();
    return result;
}

// In MainMenu, Profiles, NewProfileName and RenameProfile the budget is 33333 µs, elsewhere 16667
// µs. A menu frame that ended 10 ms after the previous one sleeps about 23.3 ms.
void Game::pace()
{
    // A frame shorter than 1/60 s sleeps out the rest, so an idle screen does not spin a core.
    // When the driver waits for the vertical blank, the present already took that time.
    GameShell* shell = mRoot ? mRoot->shell() : nullptr;
    const ScreenState s = shell ? shell->state() : ScreenState::None;
    const bool menu = s == ScreenState::MainMenu || s == ScreenState::Profiles || s == ScreenState::NewProfileName ||
                      s == ScreenState::RenameProfile;
    const auto budget = menu ? kMenuFrameBudget : kFrameBudget;
    const auto now = std::chrono::steady_clock::now();
    // A zero mLastFrame marks the first call, which does not sleep.
    if (mLastFrame.time_since_epoch().count() != 0 && now - mLastFrame < budget)
        std::this_thread::sleep_for(budget - (now - mLastFrame));
    mLastFrame = std::chrono::steady_clock::now();
}

// Only MainMenu and Profiles can rest, and only with no dialog or banner, no input for
// kMenuSettleTime, and a draw within kRestRedraw.
bool Game::menuAtRest() const
{
    GameShell* shell = mRoot ? mRoot->shell() : nullptr;
    if (!shell || shell->dialog() || shell->banner())
        return false;
    const ScreenState s = shell->state();
    if (s != ScreenState::MainMenu && s != ScreenState::Profiles)
        return false;
    const auto now = std::chrono::steady_clock::now();
    return now - mLastInput > kMenuSettleTime && now - mLastDrawn < kRestRedraw;
}

// Each input handler stamps the input time first, which wakes a resting menu on the next frame.
CVResultEnum Game::onPointerDown(const input::Point& position, int button)
{
    noteInput();
    return GameApplication::onPointerDown(position, button);
}

CVResultEnum Game::onPointerUp(const input::Point& position, int button)
{
    noteInput();
    return GameApplication::onPointerUp(position, button);
}

CVResultEnum Game::onPointerDoubleClick(const input::Point& position, int button)
{
    noteInput();
    return GameApplication::onPointerDoubleClick(position, button);
}

CVResultEnum Game::onPointerMove(const input::Point& position)
{
    noteInput();
    return GameApplication::onPointerMove(position);
}

CVResultEnum Game::onPointerDrag(const input::Point& position)
{
    noteInput();
    return GameApplication::onPointerDrag(position);
}

CVResultEnum Game::onWheel(const input::Point& position, int delta)
{
    noteInput();
    return GameApplication::onWheel(position, delta);
}

CVResultEnum Game::onKeyDown(int key)
{
    noteInput();
    return GameApplication::onKeyDown(key);
}

CVResultEnum Game::onKeyUp(int key)
{
    noteInput();
    return GameApplication::onKeyUp(key);
}

CVResultEnum Game::onChar(wchar_t character)
{
    noteInput();
    return GameApplication::onChar(character);
}

// Plays the events the script holds for the current frame through the same handlers as real input,
// all on pointer button 1.
void Game::playScript()
{
    GameShell* shell = mRoot ? mRoot->shell() : nullptr;
    if (!shell)
        return;
    std::vector<ScriptEvent> pendingShots;
    for (const ScriptEvent& e : mScript->take(mFrame))
    {
        const input::Point p{e.x, e.y};
        switch (e.verb)
        {
        case ScriptEvent::Verb::Move:
            (void)onPointerMove(p);
            break;
        case ScriptEvent::Verb::Down:
            (void)onPointerDown(p, 1);
            break;
        case ScriptEvent::Verb::Up:
            (void)onPointerUp(p, 1);
            break;
        // A click is a move, a press and a release at one point, so hover state is set before the
        // press.
        case ScriptEvent::Verb::Click:
            (void)onPointerMove(p);
            (void)onPointerDown(p, 1);
            (void)onPointerUp(p, 1);
            break;
        case ScriptEvent::Verb::Key:
            // The kAltEnter key switches the screen mode instead of sending key events.
            if (e.key == InputScript::kAltEnter)
            {
                (void)SwitchScreenMode();
                break;
            }
            (void)onKeyDown(e.key);
            (void)onKeyUp(e.key);
            break;
        case ScriptEvent::Verb::Text:
            for (wchar_t c : e.text)
                (void)onChar(c);
            break;
        case ScriptEvent::Verb::Shot:
            // A failed shot sets exit code 3, and the script goes on.
            if (!writeShot(e.text))
                setExitCode(3);
            break;
        case ScriptEvent::Verb::Quit:
            CV_LOG(L"Input script ends at frame %d\n", static_cast<int>(mFrame));
            quit();
            break;
        }
    }
}

void Game::quit() { finishAll(); }

void Game::drawLoadingScreen()
{
    if (!frameRenderer() || !frameRenderer()->CanDraw())
        return;
    // The picture is read when the first level loads, not at start-up: the splash does not need it.
    if (!mLoadingImageTried)
    {
        mLoadingImageTried = true;
        const std::wstring path = app::wideFromUtf8(td::manifest::kLoadingPicture);
        if (resource::loadImage(render(), path, nullptr, mLoadingImage) != CV_OK)
            CV_LOG_ERROR(L"no loading picture '%s': level loads show black\n", path);
    }
    (void)frameRenderer()->DrawFrame(
        [this](render::Graphics& g) {
            drawSidePanels(g);
            if (mLoadingImage)
                g.DrawImage(render::textureImageOf(*mLoadingImage),
                            render::DestRect{math::Rect{0.0f, 0.0f, 1024.0f, 768.0f}});
            return CV_OK;
        },
        [this](render::Graphics& g) { return drawBorders(&g); }, screenLayout().barsEnabled);
}

void Game::drawSidePanels(render::Graphics& g) { mSidePanels.draw(g, render(), visibleArea()); }

// Splash bars come first. Without decorated panels the base borders are drawn. Otherwise the
// decorated bars are drawn, with every shown shade laid over each bar.
CVResultEnum Game::drawBorders(render::Graphics* graphics)
{
    if (graphics && TDSplashScreens::drawBars(*graphics, screenLayout()))
        return CV_OK;
    if (!graphics || !sidePanelsShown())
        return GameApplication::drawBorders(graphics);
    mSidePanels.drawBars(*graphics, render(), screenLayout());
    // A window that dims the picture dims the decorated bars beside it too.
    if (screenLayout().barsEnabled && mRoot && mRoot->shell())
        for (const TDFrameEntry* shade : mRoot->shell()->shownShades())
            for (const app::FloatRect& bar : screenLayout().bars)
            {
                graphics->SetColor(shade->color);
                graphics->DrawImage(render::textureImageOf(*shade->image),
                                    render::DestRect{math::Rect{bar.x, bar.y, bar.width, bar.height}});
            }
    // Resets the colour that the shade loop may have left tinted.
    graphics->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    return CV_OK;
}

bool Game::sidePanelsShown() const
{
    // Before the root screen exists (and while a level loads) the state is the shell's own.
    GameShell* shell = mRoot ? mRoot->shell() : nullptr;
    return !shell || GameShell::showsSidePanels(shell->state());
}

// Draws the frame manager's windows into an offscreen 1024×768 target with its own orthographic
// projection, then saves that target.
bool Game::writeShot(const std::wstring& path)
{
    if (!render() || !frameManager())
        return false;
    std::unique_ptr<render::RenderTarget> target;
    if (render()->CreateRenderTarget(1024, 768, target) != CV_OK || !target)
    {
        CV_LOG_ERROR(L"shot '%s': no render target\n", path);
        return false;
    }
    math::Matrix4 ortho;
    render::Render::CreateOrthoProjection(1024.0f, 768.0f, false, ortho);
    target->setProjection(ortho);
    {
        render::Graphics g(*target);
        (void)g.Clear(render::ClearTarget, Color4(0, 0, 0, 1));
        (void)frameManager()->Draw(&g);
    }
    const bool ok = writeFrameShot(*render(), *target, path);
    if (ok)
        CV_LOG(L"Shot '%s' at frame %d\n", path, static_cast<int>(mFrame));
    else
        CV_LOG_ERROR(L"shot '%s' cannot be written\n", path);
    return ok;
}

// Regaining focus counts as input, so a resting menu is drawn again at once.
void Game::onActivate()
{
    noteInput();
    if (mRoot && mRoot->shell())
        mRoot->shell()->focusGained();
}

void Game::onDeactivate()
{
    if (mRoot && mRoot->shell())
        mRoot->shell()->focusLost();
}
