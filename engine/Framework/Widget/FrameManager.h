#pragma once
// The frame stack. Frames are drawn bottom to top; pointer input is hit tested on the frames from
// the top down (the first frame that handles it, or a modal frame, ends the search); keys go to
// the one active frame. A pressed button or slider captures the pointer: until it is released every
// pointer event goes to that widget alone. Frames are added and removed at once or, from inside
// an event handler, deferred to the safe point of the next update, where removed frames marked for
// deletion are deleted.
//
//   manager.AddFrame(screen, false, true, false);        // normal frame, activated, now
//   manager.AddModal(dialog, true);                      // on top of everything, next update
//   manager.RemoveFrame(dialog, true, true);             // from its own click handler
//
// The manager is a task: its update runs the frames' widget updates, applies the pending changes
// and deletes what was queued for deletion. Dialog effects run as its child tasks.

#include "Core/App/DeferredDeletable.h"
#include "Core/App/Task.h"
#include "Core/Input/InputListener.h"
#include "Framework/Widget/Frame.h"
#include "Framework/Widget/Widget.h"

#include <vector>

namespace render {
class Graphics;
}

namespace widget {

class FrameManager : public base::Task, public base::DeferredDeleteManager
{
public:
    enum Kind
    {
        KindNormal = 0,
        KindOnTop = 1,
        KindModal = 2,
    };

    FrameManager();
    /// Frames still in the stack (or waiting to join it) are deleted with the manager.
    ~FrameManager() override;

    /// Normal frames go below every on-top and modal frame; on-top frames below the modal ones.
    CVResultEnum AddFrame(Frame* frame, bool onTop, bool activate, bool deferred);
    /// Appends above everything and activates; nothing below a modal frame gets pointer input.
    CVResultEnum AddModal(Frame* frame, bool deferred);
    /// Takes a frame out of the stack (deleting it at the safe point when asked). CV_FAIL, after a
    /// pointer move is re-run, when the frame is not in the stack.
    CVResultEnum RemoveFrame(Frame* frame, bool deleteFrame, bool deferred);
    /// The frame that gets the keys (OnDeactivate on the old one, OnActivate on the new one).
    void SetActive(Frame* frame);
    /// The frame whose hovered widget was set last (the previous one drops its hovered widget).
    void SetHoverFrame(Frame* frame);
    /// Routes every pointer event to the record's widget until released.
    void SetCapture(const CaptureRecord& capture);
    /// Drops the capture; redispatch re-runs a pointer move at the last position.
    CVResultEnum ReleaseCapture(bool redispatch);
    /// The window lost the focus: the capture and the hover are dropped (no button-up will come).
    void OnFocusLost();
    /// A frame drawn last whose root layer follows the pointer (owned when owns).
    void SetCursorFrame(Frame* frame, bool owns);

    Frame* activeFrame() const { return mActive; }
    Frame* hoverFrame() const { return mHoverFrame; }
    Frame* cursorFrame() const { return mCursor; }
    const CaptureRecord* capture() const { return mHasCapture ? &mCapture : nullptr; }
    std::size_t frameCount() const { return mFrames.size(); }
    Frame* frameAt(std::size_t index) const { return index < mFrames.size() ? mFrames[index].frame : nullptr; }
    Kind kindAt(std::size_t index) const { return index < mFrames.size() ? mFrames[index].kind : KindNormal; }
    bool contains(const Frame* frame) const;
    /// The last pointer position (logical coordinates).
    const input::Point& pointer() const { return mPointer; }

    /// Renders each frame's root layer in stack order, then the cursor frame.
    CVResultEnum Draw(render::Graphics* graphics);

    // Input in logical coordinates (from the application's input listener).
    CVResultEnum PointerDown(const input::Point& position, int button);
    CVResultEnum PointerUp(const input::Point& position, int button);
    CVResultEnum PointerDoubleClick(const input::Point& position, int button);
    CVResultEnum PointerMove(const input::Point& position);
    CVResultEnum PointerDrag(const input::Point& position);
    CVResultEnum Wheel(const input::Point& position, int delta);
    CVResultEnum KeyDown(int key);
    CVResultEnum KeyUp(int key);
    CVResultEnum Char(wchar_t character);

    /// A widget is going away: drop the capture, hover and active references to it.
    void forgetWidget(Widget* widget);
    /// A stacked frame is being deleted: it leaves the stack and the pending lists at once.
    void frameDestroyed(Frame* frame);

protected:
    /// Widget updates, the cursor frame, pending additions, pending removals, deferred deletions.
    CVResultEnum taskUpdate(float dt) override;

private:
    struct Entry
    {
        Frame* frame;
        Kind kind;
    };
    struct PendingAdd
    {
        Frame* frame;
        Kind kind;
        bool activate;
    };
    struct PendingRemove
    {
        Frame* frame;
        bool deleteFrame;
    };
    enum class PointerKind
    {
        Down,
        Up,
        DoubleClick,
        Move,
        Drag,
        Wheel,
    };

    void insert(Frame* frame, Kind kind, bool activate);
    CVResultEnum removeNow(Frame* frame, bool deleteFrame);
    CVResultEnum dispatchPointer(PointerKind kind, const input::Point& position, int value);
    CVResultEnum dispatchCaptured(PointerKind kind, const input::Point& position, int value);
    void dropCapture();

    std::vector<Entry> mFrames;
    Frame* mActive = nullptr;
    Frame* mHoverFrame = nullptr;
    std::vector<PendingAdd> mPendingAdd;
    std::vector<PendingRemove> mPendingRemove;
    CaptureRecord mCapture;
    bool mHasCapture = false;
    input::Point mPointer;
    Frame* mCursor = nullptr;
    bool mOwnsCursor = false;
};

} // namespace widget
