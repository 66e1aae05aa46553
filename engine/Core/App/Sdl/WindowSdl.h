#pragma once
// The game's one top-level window on SDL: windowed (a normal window of the client size) or full
// screen (the monitor's desktop mode), its events turned into input for the input object,
// activation, closing, and the Alt+Enter mode-switch request. The window is a task: it pumps the
// event queue every frame and finishes once it has been destroyed.
//
// A second start with the same caption finds the first through InstanceChannelPosix, asks it to
// show its window and creates nothing.

#include "Core/App/Posix/InstanceChannelPosix.h"
#include "Core/App/ResultCode.h"
#include "Core/App/ScreenLayout.h"
#include "Core/App/Task.h"
#include "Core/App/WindowInput.h"

#include <cstdint>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace app {

class WindowSdl : public base::Task
{
public:
    explicit WindowSdl(WindowInput* input);
    ~WindowSdl() override;

    /// Creates and shows the window, or, when another instance owns the caption, asks it to show
    /// its window and sets anotherInstanceFound(). CV_FAIL (with a log line) when the platform
    /// refuses the window; the task then does nothing.
    CVResultEnum create(std::int32_t x, std::int32_t y, IntSize outer, IntSize client, bool windowed,
                        const std::wstring& caption);
    /// Switches style and size; CV_OK without work when neither changes.
    CVResultEnum SwitchWindowMode(IntSize outer, bool windowed);
    /// Resizes at the stored position.
    void SetWindowedSize(IntSize outer);
    void setWindowedPosition(std::int32_t x, std::int32_t y);
    /// The outer size of a windowed window with that client area. The window manager draws its
    /// frame outside what SDL controls, so this is the client size.
    static IntSize outerSizeFor(IntSize client) { return client; }
    /// Asks the window to close; it is destroyed at its next update.
    void requestClose() { finishAll(); }

    virtual bool canClose() { return true; }
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onCreated() {}
    /// Runs just before the window is destroyed (the renderer lets go of it here).
    virtual void onDestroying() {}

    bool created() const { return mCreated != 0; }
    bool destroyed() const { return mDestroyed != 0; }
    bool anotherInstanceFound() const { return mAnotherInstance; }
    bool windowed() const { return mWindowed != 0; }
    bool active() const { return mActive != 0; }
    bool pointerInside() const { return mPointerInside != 0; }
    IntSize clientSize() const { return {mClientWidth, mClientHeight}; }
    IntSize outerSize() const { return {mWidth, mHeight}; }
    const std::wstring& caption() const { return mCaption; }
    /// The SDL_Window, for the renderer (nullptr before creation and after destruction).
    SDL_Window* nativeHandle() const { return mHandle; }

    bool modeSwitchRequested() const { return mModeSwitchRequested != 0; }
    void clearModeSwitchRequest() { mModeSwitchRequested = 0; }

protected:
    CVResultEnum taskUpdate(float dt) override;
    /// Requests closing (the window is destroyed at the next update, then the task finishes).
    void finish() override { mCloseRequested = 1; }

    /// Handles one event of the queue; events of other windows are ignored.
    void processEvent(const SDL_Event& event);

private:
    void updateActivation();
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event, bool down);
    void restoreFromOtherStart();

    SDL_Window* mHandle = nullptr;
    std::uint32_t mWindowId = 0;
    std::wstring mCaption;
    std::uint8_t mCreated = 0;
    std::uint8_t mAppActive = 1;
    std::uint8_t mAltHeld = 0;
    std::uint8_t mMinimised = 0;
    std::uint8_t mActive = 1;
    std::uint8_t mWindowed = 1;
    std::int32_t mX = 0;
    std::int32_t mY = 0;
    std::int32_t mWidth = 800;
    std::int32_t mHeight = 600;
    std::int32_t mClientWidth = 800;
    std::int32_t mClientHeight = 600;
    std::uint8_t mCloseRequested = 0;
    std::uint8_t mDestroyed = 0;
    std::uint8_t mModeSwitchRequested = 0;
    std::uint8_t mPointerInside = 0;
    WindowInput* mInput; // not owned
    InstanceChannelPosix mInstance;
    bool mAnotherInstance = false;
};

/// Initialises SDL's video subsystem once; CV_FAIL with a log line when there is no display.
CVResultEnum initVideo();
/// The virtual-key code of an SDL scancode (0 when the key has none).
int virtualKeyFromScancode(int scancode);

} // namespace app
