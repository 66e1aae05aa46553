#pragma once
// The game object: Fenrow's application. Names the per-user folders ("Brackwen/Fenrow/"), the
// logical screen (1024 × 768, up to 1366 wide) and the caption, opens the root screen, paces the
// frames (at most 60 a second when the driver does not wait for the vertical blank), pauses on
// focus loss, and plays an input script at a fixed frame time when "--script" asks for one.

#include "Framework/GameApplication.h"
#include "td/Shell/GameOptions.h"
#include "td/Shell/InputScript.h"
#include "td/Shell/SidePanels.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace render {
class Graphics;
class Image;
} // namespace render

class GameWindow;
class ShellProfiles;

class Game : public framework::GameApplication
{
public:
    Game();
    ~Game() override;

    /// Makes the singleton accessor of the application create a Game.
    static void registerFactory();
    /// The running game.
    static Game& get();

    static constexpr float kScriptFrameTime = 1.0f / 60.0f;

    const GameOptions& options() const { return mOptions; }
    /// Draws the loading picture as one whole frame at once (before a blocking level load).
    void drawLoadingScreen();
    /// Fills the margins beside the 1024-wide picture with the side pictures when the window is
    /// wider (nothing at 1024 wide).
    void drawSidePanels(render::Graphics& g);
    /// Ends the program after this frame.
    void quit();
    /// Draws the current screen into a 1024 × 768 picture and writes it as a PNG file.
    bool writeShot(const std::wstring& path);

    /// The profiles read at start-up, handed to the root screen once (a fresh reader when taken
    /// twice or never read).
    std::unique_ptr<ShellProfiles> takeProfiles();

    CVResultEnum updateFrame(float dt) override;
    /// Black bars; where the side pictures show beside the screen, a pillarboxed window's side
    /// bars carry them on outwards.
    CVResultEnum drawBorders(render::Graphics* graphics) override;
    /// The base switch; a changed mode is stored in the current profile.
    CVResultEnum SwitchScreenMode() override;
    void onActivate() override;
    void onDeactivate() override;

    // Input: noted (a menu at rest is drawn again when the player does something), then handled.
    CVResultEnum onPointerDown(const input::Point& position, int button) override;
    CVResultEnum onPointerUp(const input::Point& position, int button) override;
    CVResultEnum onPointerDoubleClick(const input::Point& position, int button) override;
    CVResultEnum onPointerMove(const input::Point& position) override;
    CVResultEnum onPointerDrag(const input::Point& position) override;
    CVResultEnum onWheel(const input::Point& position, int delta) override;
    CVResultEnum onKeyDown(int key) override;
    CVResultEnum onKeyUp(int key) override;
    CVResultEnum onChar(wchar_t character) override;

    /// How long a menu keeps drawing after the last input (its buttons' hover animations), and
    /// how often a menu at rest is drawn all the same (a window uncovered shows the menu again).
    static constexpr auto kMenuSettleTime = std::chrono::milliseconds(600);
    static constexpr auto kRestRedraw = std::chrono::milliseconds(1000);

protected:
    CVResultEnum onPreInit() override;
    CVResultEnum onInit() override;
    CVResultEnum onUpdate(float dt) override;

private:
    /// Feeds the script's events of this frame; the shots and "quit" wait until it is drawn.
    void playScript();
    void pace();
    /// A menu screen with nothing moving: no input for a while, no dialog or banner animating.
    bool menuAtRest() const;
    /// Whether the current screen has the side pictures beside it (every screen but the splash).
    bool sidePanelsShown() const;
    void noteInput() { mLastInput = std::chrono::steady_clock::now(); }

    GameOptions mOptions;
    std::unique_ptr<ShellProfiles> mProfiles;
    std::unique_ptr<InputScript> mScript;
    std::uint32_t mFrame = 0;
    bool mFirstFrameLogged = false;
    bool mFirstFrameCarriedLoad = false; // the next frame's time includes the sound sheet's load
    bool mVerticalSync = false;
    std::unique_ptr<render::Image> mLoadingImage;
    bool mLoadingImageTried = false;
    SidePanels mSidePanels;
    GameWindow* mRoot = nullptr;
    std::chrono::steady_clock::time_point mLastFrame{};
    std::chrono::steady_clock::time_point mLastInput{};
    std::chrono::steady_clock::time_point mLastDrawn{};
    std::chrono::steady_clock::time_point mStarted;
};
