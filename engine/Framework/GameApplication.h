#pragma once
// The game application: the engine's start-up sequence, the per-frame update and draw, the
// mapping of the logical screen onto the window (windowed or full screen, with bars) and the
// switch between the two modes. The game derives from it, names its folders in its constructor,
// sets its caption in onPreInit and makes its first screen in onInit.
//
// It is also the input object's listener (events go to the frame manager), the coordinate
// converter (window pixels → logical) and the deferred-deletion queue flushed once per frame.

#include "Core/App/Application.h"
#include "Core/App/DeferredDeletable.h"
#include "Core/App/Monitor.h"
#include "Core/App/ScreenLayout.h"
#include "Core/Input/InputListener.h"

#include <cstdint>
#include <memory>
#include <string>

namespace input {
class InputSdl;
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
    virtual CVResultEnum onInit() = 0;
    virtual CVResultEnum onUpdate(float dt) = 0;
    virtual CVResultEnum onPreInit() { return CV_OK; }

    /// Makes a board the current screen: the old one leaves the frame manager, the new one gets the
    /// screen rectangle, its Init runs, and it joins the frame manager.
    CVResultEnum setScreen(widget::BaseBoard* frame);

    // Accessors used by the rest of the engine and the game.
    GameWindow* window() const { return mWindow; }
    widget::FrameManager* frameManager() const { return mFrameManager; }
    input::InputSdl* input() const { return mInput; }
    render::Render* render() const { return mRender; }
    render::FrameRenderer* frameRenderer() const { return mFrameRenderer; }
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

    std::wstring mVendorFolder;
    std::wstring mGameFolder;
    std::wstring mCaption;
    std::uint32_t mWidth = 1024;
    std::uint32_t mHeight = 768;
    std::uint32_t mMaxWidth = 1366;
    std::uint8_t mWindowed = 1;

private:
    CVResultEnum startPackWriter();
    CVResultEnum readEngineConfig();
    void drawFrame();

    GameWindow* mWindow = nullptr;
    render::Render* mRender = nullptr;
    render::FrameRenderer* mFrameRenderer = nullptr; // offscreen target and the frame's draw order
    widget::FrameManager* mFrameManager = nullptr;
    input::InputSdl* mInput = nullptr;
    std::wstring mUserDataFolder;
    app::MonitorList mMonitors;
    std::unique_ptr<tinyxml2::XMLDocument> mConfig;
    app::ScreenLayout mLayout;
    app::FloatRect mVisibleArea;
    app::FloatRect mScreenRect;
    widget::BaseBoard* mCurrentScreen = nullptr;
};

} // namespace framework
