/*
 * Wraps one SDL window as a task. create claims a per-user instance key, sets the OpenGL
 * attributes and opens the window; each taskUpdate then either destroys the window once a close
 * has been requested or drains SDL's event queue. Events are filtered by window ID and become
 * calls on the input object, activation callbacks or stored positions, while Alt+Enter only raises
 * a flag that the owner reads and clears. Size, position and mode are kept in members so they
 * survive switches between window and full screen.
 */
#include "Core/App/Sdl/WindowSdl.h"

#include "Core/App/Application.h"
#include "Core/App/Log.h"
#include "Core/App/Sdl/GlContextSdl.h"
#include "Core/App/WideText.h"

#include <SDL.h>

namespace app {
namespace {

// These match what virtualKeyFromScancode returns for left Alt, right Alt and both Enter keys.
constexpr int kAltLeft = 164;
constexpr int kAltRight = 165;
constexpr int kReturn = 13;

// Left becomes 1 and right 3; every other button gives -1, and processEvent drops those events.
int engineButton(std::uint8_t sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 3;
    default: return -1; // other buttons are not reported
    }
}

} // namespace

// The window task: not owned by its parent, no auto-finish, keeps its parent alive, locked.
WindowSdl::WindowSdl(WindowInput* input) : Task(false, false, true, true), mInput(input) {}

// taskUpdate may already have destroyed the window and cleared the handle, so this only covers a
// window that is still open.
WindowSdl::~WindowSdl()
{
    if (mHandle)
        SDL_DestroyWindow(mHandle);
    mHandle = nullptr;
}

CVResultEnum WindowSdl::create(std::int32_t x, std::int32_t y, IntSize outer, IntSize client, bool windowed,
                               const std::wstring& caption)
{
    mCaption = caption;
    const std::string narrowCaption = utf8FromWide(caption);
    // One running game per per-user folder (its profiles and log): runs with their own folders,
    // such as tests side by side, do not stand in each other's way.
    std::string instanceKey = narrowCaption;
    // For caption Game and log folder logs, the key is Game@logs.
    if (Application* application = Application::instancePtr())
        instanceKey += "@" + utf8FromWide(application->logFolder());
    if (mInstance.claim(instanceKey) == InstanceChannelPosix::Claim::Other)
    {
        // No window is made and mCreated stays 0, so every later taskUpdate returns at once.
        mAnotherInstance = true;
        if (Application* application = Application::instancePtr())
        {
            application->setAlreadyRunning();
            application->finishAll();
        }
        return CV_OK;
    }

    CV_RETURN_IF_FAILED(initVideo());
    mX = x;
    mY = y;
    mWidth = outer.width;
    mHeight = outer.height;
    mClientWidth = client.width;
    mClientHeight = client.height;
    mWindowed = windowed ? 1 : 0;

    // The renderer draws through an OpenGL context on this window.
    requestGlContextSdl();

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (!windowed)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // SDL is given the client size; outerSizeFor treats outer and client as equal.
    mHandle = SDL_CreateWindow(narrowCaption.c_str(), x, y, client.width, client.height, flags);
    if (!mHandle)
    {
        CV_LOG_ERROR(L"Cannot create the window '%s' (%dx%d): %s\n", caption, client.width, client.height,
                     SDL_GetError());
        return CV_FAIL;
    }
    // The ID picks this window's events out of SDL's one queue.
    mWindowId = SDL_GetWindowID(mHandle);
    SDL_ShowWindow(mHandle);
    // This is set before onCreated, so an override already sees created() as true.
    mCreated = 1;
    onCreated();
    return CV_OK;
}

CVResultEnum WindowSdl::SwitchWindowMode(IntSize outer, bool windowed)
{
    const std::uint8_t flag = windowed ? 1 : 0;
    // Example: switching to windowed at 1280x720 while already windowed at 1280x720 does nothing.
    if (flag == mWindowed && outer.width == mWidth && outer.height == mHeight)
        return CV_OK;
    mWindowed = flag;
    mWidth = outer.width;
    mHeight = outer.height;
    mClientWidth = outer.width;
    mClientHeight = outer.height;
    if (!mHandle)
        return CV_OK;
    if (windowed)
    {
        // Full screen is left first, so the border, size and stored windowed position apply to a
        // normal window.
        SDL_SetWindowFullscreen(mHandle, 0);
        SDL_SetWindowBordered(mHandle, SDL_TRUE);
        SDL_SetWindowSize(mHandle, outer.width, outer.height);
        SDL_SetWindowPosition(mHandle, mX, mY);
    }
    else
    {
        // The window is also given the monitor's place and size itself: without a window manager
        // (a bare X server) the full-screen request alone leaves it where it was.
        const int display = SDL_GetWindowDisplayIndex(mHandle);
        // If the display index is unknown, the window goes to 0,0 at the requested size.
        SDL_Rect bounds{0, 0, outer.width, outer.height};
        if (display >= 0)
            SDL_GetDisplayBounds(display, &bounds);
        SDL_SetWindowBordered(mHandle, SDL_FALSE);
        SDL_SetWindowPosition(mHandle, bounds.x, bounds.y);
        SDL_SetWindowSize(mHandle, outer.width, outer.height);
        // The full-screen request comes last, after the window already covers the monitor.
        SDL_SetWindowFullscreen(mHandle, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_ShowWindow(mHandle);
    SDL_RaiseWindow(mHandle);
    return CV_OK;
}

void WindowSdl::SetWindowedSize(IntSize outer)
{
    mWidth = outer.width;
    mHeight = outer.height;
    mClientWidth = outer.width;
    mClientHeight = outer.height;
    // In full screen only the stored sizes change, and the live window is left alone.
    if (mHandle && mWindowed)
    {
        SDL_SetWindowSize(mHandle, outer.width, outer.height);
        SDL_SetWindowPosition(mHandle, mX, mY);
    }
}

void WindowSdl::setWindowedPosition(std::int32_t x, std::int32_t y)
{
    // This is only stored; it takes effect at the next windowed resize or switch to windowed.
    mX = x;
    mY = y;
}

CVResultEnum WindowSdl::taskUpdate(float)
{
    // Nothing runs before creation, or once the task has finished and is done.
    if (!mCreated || (isFinished() && isDone()))
        return CV_OK;
    if (mCloseRequested && !mDestroyed)
    {
        // onDestroying runs while the window still exists, so the renderer can let go of it first;
        // releasing the instance key lets a later start claim it.
        onDestroying();
        SDL_DestroyWindow(mHandle);
        mHandle = nullptr;
        mDestroyed = 1;
        mInstance.release();
        setFinished(true);
        // Returning here keeps events from being handled for a destroyed window.
        return CV_OK;
    }
    // Another start found this instance and asked it to show its window.
    if (mInstance.pollRestoreRequest())
        restoreFromOtherStart();

    // SDL keeps one queue for the process and does not merge pointer motion, so the whole queue
    // is drained each frame; otherwise input would fall behind at low frame rates.
    SDL_Event event;
    // The loop also stops when an event requests a close; the remaining events stay queued.
    while (!mDestroyed && !mCloseRequested && SDL_PollEvent(&event) != 0)
        processEvent(event);
    return CV_OK;
}

void WindowSdl::restoreFromOtherStart()
{
    if (!mHandle)
        return;
    SDL_RestoreWindow(mHandle);
    SDL_ShowWindow(mHandle);
    SDL_RaiseWindow(mHandle);
}

void WindowSdl::updateActivation()
{
    // Callbacks fire only on a change: losing focus while minimised does not call onDeactivate a
    // second time.
    const std::uint8_t active = (mAppActive && !mMinimised) ? 1 : 0;
    if (active == mActive)
        return;
    mActive = active;
    if (active)
    {
        onActivate();
    }
    else
    {
        onDeactivate();
        // Mouse capture is let go whenever the window stops being active.
        SDL_CaptureMouse(SDL_FALSE);
    }
}

void WindowSdl::processEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        // Quitting takes the same path as requestClose, unless canClose() refuses.
        if (canClose())
            finishAll();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID == mWindowId)
            handleWindowEvent(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Key events carrying window ID 0 are accepted as well as this window's own.
        if (event.key.windowID == mWindowId || event.key.windowID == 0)
            handleKey(event, event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        if (mInput)
            mInput->text(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (mInput && event.motion.windowID == mWindowId)
            mInput->pointerMove(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const int button = engineButton(event.button.button);
        if (!mInput || button < 0 || event.button.windowID != mWindowId)
            break;
        const float x = static_cast<float>(event.button.x);
        const float y = static_cast<float>(event.button.y);
        // An even click count is a double click: counts 2 and 4 give pointerDoubleClick, while 3
        // gives pointerDown.
        if (event.type == SDL_MOUSEBUTTONUP)
            mInput->pointerUp(x, y, button);
        else if (event.button.clicks >= 2 && event.button.clicks % 2 == 0)
            mInput->pointerDoubleClick(x, y, button);
        else
            mInput->pointerDown(x, y, button);
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        if (!mInput || event.wheel.windowID != mWindowId)
            break;
        int x = 0;
        int y = 0;
        // The position comes from the current mouse state, not from the wheel event.
        SDL_GetMouseState(&x, &y);
        // Each notch counts 120: one notch with y = 1 gives 120, or -120 when the direction is
        // flipped.
        int distance = event.wheel.y * 120;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            distance = -distance;
        mInput->wheel(static_cast<float>(x), static_cast<float>(y), distance);
        break;
    }
    default:
        break;
    }
}

void WindowSdl::handleWindowEvent(const SDL_Event& event)
{
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        if (canClose())
            finishAll();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        mAppActive = 1;
        updateActivation();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        mAppActive = 0;
        updateActivation();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        mMinimised = 1;
        updateActivation();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        mMinimised = 0;
        updateActivation();
        break;
    case SDL_WINDOWEVENT_MOVED:
        // Only windowed, unminimised moves are stored, so a full-screen or minimised position
        // never replaces the spot SwitchWindowMode returns to.
        if (mWindowed && !mMinimised)
        {
            mX = event.window.data1;
            mY = event.window.data2;
        }
        break;
    case SDL_WINDOWEVENT_ENTER:
        mPointerInside = 1;
        break;
    case SDL_WINDOWEVENT_LEAVE:
    {
        // A second leave without an enter in between is ignored.
        if (!mPointerInside)
            break;
        mPointerInside = 0;
        if (!mInput || !mHandle)
            break;
        // The pointer's last position relative to the client area; it lies outside it.
        int globalX = 0;
        int globalY = 0;
        int windowX = 0;
        int windowY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(mHandle, &windowX, &windowY);
        // Example: the pointer at 50,300 on the desktop with the window at 100,200 gives -50,100.
        const float x = static_cast<float>(globalX - windowX);
        const float y = static_cast<float>(globalY - windowY);
        // The move goes first, so the input object sees the last position before the leave.
        mInput->pointerMove(x, y);
        mInput->pointerLeave(x, y);
        break;
    }
    default:
        break;
    }
}

void WindowSdl::handleKey(const SDL_Event& event, bool down)
{
    const int virtualKey = virtualKeyFromScancode(event.key.keysym.scancode);
    // mAltHeld follows either Alt key: pressing one sets it, and releasing either clears it.
    const bool alt = virtualKey == kAltLeft || virtualKey == kAltRight;
    if (down)
    {
        if (alt)
            mAltHeld = 1;
        if (virtualKey == kReturn && mAltHeld)
        {
            // Alt+Enter switches between window and full screen; the key is swallowed.
            mModeSwitchRequested = 1;
            // Clearing the flag means the next Enter switches again only after another Alt
            // key-down event.
            mAltHeld = 0;
            return;
        }
        // Keys without a code (0) are not reported.
        if (mInput && virtualKey != 0)
            mInput->keyDown(virtualKey);
    }
    else
    {
        if (alt)
            mAltHeld = 0;
        if (mInput && virtualKey != 0)
            mInput->keyUp(virtualKey);
    }
}

} // namespace app
