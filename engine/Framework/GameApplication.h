#pragma once
// The game application: the engine's start-up sequence, the per-frame update and draw, the
// mapping of the logical screen onto the window (windowed or full screen, with bars) and the
// switch between the two modes. The game derives from it, names its folders in its constructor,
// sets its caption in onPreInit and makes its first screen in onInit.
//
// It is also the input object's listener (events go to the frame manager), the coordinate
// converter (window pixels → logical) and the deferred-deletion queue flushed once per frame.
//
// Start-up reads the command line through a table of options (commandLine()): "--help",
// "--version", "--data_path <folder>", "--pack <mount list>" and the testing option
// "--headless <frames>"; the game adds its own options in its constructor.
//
// Headless runs: setHeadless(frames) before run() starts the whole frame (start-up, the task
// tree, the screens and their drawing) on the null back ends — no window, render::RenderNull,
// input::InputNull — and ends after that many frames of a fixed length:
//
//   MyGame* game = new MyGame();            // the singleton registry deletes it at exit
//   game->setFolders(dataFolder, userFolder);
//   game->setHeadless(30);
//   game->run();                            // start-up, 30 frames, shutdown of the task tree
//   auto* r = static_cast<render::RenderNull*>(game->render());   // the last frame's commands

#include "Core/App/Application.h"
#include "Core/App/BackEnd.h"
#include "Core/App/DeferredDeletable.h"
#include "Core/App/Monitor.h"
#include "Core/App/ScreenLayout.h"
#include "Core/Input/InputListener.h"
#include "Framework/CommandLine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace input {
class Input;
}
namespace render {
class FrameRenderer;
class Graphics;
class Render;
} // namespace render
namespace tinyxml2 {
class XMLDocument;
}
namespace widget {
class BaseBoard;
class FrameManager;
} // namespace widget

namespace framework {

class GameWindow;

class GameApplication : public app::Application,
                        public input::InputListener,
                        public input::CoordConverter,
                        public base::DeferredDeleteManager
{
public:
    GameApplication();
    ~GameApplication() override;

    /// The application as a game application (the game's class always is one).
    static GameApplication& get();

    CVResultEnum Init() override;
    /// Fills the two bar rectangles (black).
    virtual CVResultEnum drawBorders(render::Graphics* graphics);
    /// Input, onUpdate, the frame manager, the deferred deletions, then the frame is drawn.
    virtual CVResultEnum updateFrame(float dt);
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    /// Toggles windowed and full screen; does nothing when the window would not fit.
    virtual CVResultEnum SwitchScreenMode();
    /// Whether the windowed size fits the monitor's work area (true without a window).
    bool windowedFits() const;
    virtual CVResultEnum onInit() = 0;
    virtual CVResultEnum onUpdate(float dt) = 0;
    virtual CVResultEnum onPreInit() { return CV_OK; }

    /// Frame length of headless runs (a 60 Hz display).
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
    /// Runs on the null back ends and ends after `frames` frames of `frameTime` seconds each
    /// (0 frames: until requestQuit). Call before run(); "--headless <frames>" does the same.
    void setHeadless(std::uint32_t frames, float frameTime = kHeadlessFrameTime);
    app::BackEnd backEnd() const { return mBackEnd; }
    /// Ends the program: the window closes (or the headless run stops) and the loop ends.
    void requestQuit() { finishAll(); }

    /// The name and version "--help" and "--version" print ("fenrow", "0.1").
    void setProgramInfo(std::wstring name, std::wstring version);
    /// The option table start-up parses; the game adds its options before run().
    CommandLine& commandLine() { return mCommandLine; }
    const CommandLine& commandLine() const { return mCommandLine; }

    /// Lists the data files start-up needs that the data folder lacks (data-relative paths).
    using StartupCheck = std::function<std::vector<std::wstring>()>;
    /// With a check set, start-up ends with exit code 1 when it finds any file missing.
    void setStartupCheck(StartupCheck check) { mStartupCheck = std::move(check); }
    /// False when the per-user folder cannot be made or written: nothing the player does is saved.
    bool userDataWritable() const { return mUserDataWritable; }

    /// Makes a board the current screen: the old one leaves the frame manager, the new one gets the
    /// screen rectangle, its Init runs, and it joins the frame manager.
    CVResultEnum setScreen(widget::BaseBoard* frame);

    // Accessors used by the rest of the engine and the game.
    /// The window; null on the null back ends.
    GameWindow* window() const { return mWindow.get(); }
    widget::FrameManager* frameManager() const { return mFrameManager.get(); }
    input::Input* input() const { return mInput.get(); }
    render::Render* render() const { return mRender.get(); }
    render::FrameRenderer* frameRenderer() const { return mFrameRenderer.get(); }
    std::uint32_t logicalWidth() const { return mWidth; }
    std::uint32_t logicalHeight() const { return mHeight; }
    std::uint32_t logicalMaxWidth() const { return mMaxWidth; }
    const app::FloatRect& visibleArea() const { return mVisibleArea; }
    const app::FloatRect& screenRect() const { return mScreenRect; }
    const app::ScreenLayout& screenLayout() const { return mLayout; }
    bool isWindowed() const { return mWindowed != 0; }
    const std::wstring& caption() const { return mCaption; }
    const std::wstring& userDataFolder() const { return mUserDataFolder; }
    widget::BaseBoard* currentScreen() const { return mCurrentScreen; }
    const tinyxml2::XMLDocument* config() const { return mConfig.get(); }

    // input::CoordConverter
    input::Point toLogical(const input::Point& pixel) const override;

    // input::InputListener: everything goes to the frame manager; leaving does nothing.
    CVResultEnum onPointerDown(const input::Point& position, int button) override;
    CVResultEnum onPointerUp(const input::Point& position, int button) override;
    CVResultEnum onPointerDoubleClick(const input::Point& position, int button) override;
    CVResultEnum onPointerMove(const input::Point& position) override;
    CVResultEnum onPointerDrag(const input::Point& position) override;
    CVResultEnum onWheel(const input::Point& position, int delta) override;
    CVResultEnum onPointerLeave(const input::Point& position) override;
    CVResultEnum onKeyDown(int key) override;
    CVResultEnum onKeyUp(int key) override;
    CVResultEnum onChar(wchar_t character) override;

    /// The window is about to be destroyed: the renderer lets go of it.
    void onWindowDestroying();

protected:
    /// The monitors the layout is computed for (the platform's list; tests substitute their own).
    virtual bool queryMonitors(app::MonitorList& monitors);
    /// Stores the layout's values (visible area, bars, converter) in the application.
    void applyLayout(const app::ScreenLayout& layout);
    /// Tells the player once that progress will not be saved (a message box where a display
    /// exists); the game may show its own notice instead.
    virtual void onUserDataUnwritable(const std::wstring& message);

    std::wstring mVendorFolder;
    std::wstring mGameFolder;
    std::wstring mCaption;
    std::uint32_t mWidth = 1024;
    std::uint32_t mHeight = 768;
    std::uint32_t mMaxWidth = 1366;
    std::uint8_t mWindowed = 1;

private:
    /// Help, version and misuse end the program here; false when it must not go on.
    bool readCommandLine();
    CVResultEnum openUserFolder();
    CVResultEnum openDataFolder();
    /// Moves to the installed data folder when it is complete; the start-up items still missing.
    std::vector<std::wstring> openInstalledDataFolder(const std::vector<std::wstring>& missingBeside);
    /// Ends start-up with exit code 1: the message goes to the log (and standard error) and, where
    /// a display exists, into a message box.
    CVResultEnum failStartup(const std::wstring& message);
    CVResultEnum createBackEnds();
    CVResultEnum startPackWriter();
    CVResultEnum readEngineConfig();
    /// Configures the dialog effects from the "DialogEffects" section and lets dialogs use them.
    void configureDialogEffects();
    void drawFrame();
    void releaseRenderer();

    app::BackEnd mBackEnd = app::BackEnd::Platform;
    std::uint32_t mHeadlessFrames = 0;
    float mHeadlessFrameTime = kHeadlessFrameTime;
    std::wstring mProgramName = L"fenrow";
    std::wstring mProgramVersion;
    CommandLine mCommandLine;
    StartupCheck mStartupCheck;
    bool mUserDataWritable = true;

    std::unique_ptr<input::Input> mInput;
    std::unique_ptr<GameWindow> mWindow;
    std::unique_ptr<render::Render> mRender;
    std::unique_ptr<render::FrameRenderer> mFrameRenderer; // offscreen target and the frame's draw order
    std::unique_ptr<widget::FrameManager> mFrameManager;
    std::wstring mUserDataFolder;
    app::MonitorList mMonitors;
    std::unique_ptr<tinyxml2::XMLDocument> mConfig;
    app::ScreenLayout mLayout;
    app::FloatRect mVisibleArea;
    app::FloatRect mScreenRect;
    widget::BaseBoard* mCurrentScreen = nullptr;
};

} // namespace framework
