#pragma once
// A frame: one unit of the frame manager's stack (a screen, a dialog, a window). It is given a
// rectangle in logical coordinates, updated once per frame, drawn bottom to top with the others and
// told about input while it is the active (keys) or top (pointer) frame. Frames are deleted at the
// frame's safe point through the deferred-deletion queue.
//
// BaseBoard is the frame a screen derives from; its Init hook runs when the board becomes the
// current screen.

#include "Core/App/DeferredDeletable.h"
#include "Core/App/ResultCode.h"
#include "Core/Input/InputListener.h"

namespace render {
class Graphics;
}

namespace widget {

class FrameManager;

struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class Frame : public base::DeferredDeletable
{
public:
    Frame() = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame() override = default;

    void setRect(const Rect& rect) { mRect = rect; }
    const Rect& rect() const { return mRect; }
    FrameManager* manager() const { return mManager; }
    bool active() const { return mActive; }

    virtual CVResultEnum Update(float) { return CV_OK; }
    virtual CVResultEnum Draw(render::Graphics*) { return CV_OK; }
    virtual CVResultEnum OnActivate() { return CV_OK; }
    virtual CVResultEnum OnDeactivate() { return CV_OK; }

    virtual CVResultEnum OnPointerDown(const input::Point&, int) { return CV_OK; }
    virtual CVResultEnum OnPointerUp(const input::Point&, int) { return CV_OK; }
    virtual CVResultEnum OnPointerDoubleClick(const input::Point&, int) { return CV_OK; }
    virtual CVResultEnum OnPointerMove(const input::Point&) { return CV_OK; }
    virtual CVResultEnum OnPointerDrag(const input::Point&) { return CV_OK; }
    virtual CVResultEnum OnWheel(const input::Point&, int) { return CV_OK; }
    virtual CVResultEnum OnKeyDown(int) { return CV_OK; }
    virtual CVResultEnum OnKeyUp(int) { return CV_OK; }
    virtual CVResultEnum OnChar(wchar_t) { return CV_OK; }

private:
    friend class FrameManager;
    Rect mRect;
    FrameManager* mManager = nullptr;
    bool mActive = false;
};

class BaseBoard : public Frame
{
public:
    /// Runs when the board becomes the current screen; an error is returned by setScreen.
    virtual CVResultEnum Init() { return CV_OK; }
};

} // namespace widget
