/*
 * Keeps the frame stack and routes input through it. mFrames stays ordered normal frames, then
 * on-top frames, then modal ones; it is the draw order and, read backwards, the hit-test order.
 * Handlers can ask for additions and removals with deferred set, and taskUpdate applies them after
 * the frames' widget updates, then runs the queued deletions. Removing or destroying a frame first
 * drops the manager's capture, hover and active references to it. Pointer events go to the
 * captured widget while a capture is held; keys go only to the active frame's listener.
 */
#include "Framework/Widget/FrameManager.h"

#include "Core/App/Log.h"

#include <algorithm>

namespace widget {

// Owned by the application, not by a parent task; it never finishes by itself.
FrameManager::FrameManager() : Task(false, false, false, false) {}

FrameManager::~FrameManager()
{
    // Frames still in the stack, or waiting to join it, belong to the stack.
    std::vector<Entry> frames;
    frames.swap(mFrames);
    mActive = nullptr;
    mHoverFrame = nullptr;
    mHasCapture = false;
    for (const Entry& entry : frames)
    {
        // Clearing mManager keeps the frame's destructor from calling frameDestroyed on a manager
        // that is being torn down.
        entry.frame->mManager = nullptr;
        deferDelete(entry.frame);
    }
    for (const PendingAdd& pending : mPendingAdd)
        deferDelete(pending.frame);
    mPendingAdd.clear();
    mPendingRemove.clear();
    if (mOwnsCursor)
        deferDelete(mCursor);
    mCursor = nullptr;
    // Runs the queued deletions now, since no later taskUpdate will.
    flush();
}

bool FrameManager::contains(const Frame* frame) const
{
    return std::any_of(mFrames.begin(), mFrames.end(), [frame](const Entry& e) { return e.frame == frame; });
}

void FrameManager::insert(Frame* frame, Kind kind, bool activate)
{
    // A duplicate is logged and ignored, so a frame queued twice is inserted once.
    if (contains(frame))
    {
        CV_LOG_ERROR(L"AddFrame: the frame is already in the stack\n");
        return;
    }
    const auto firstOf = [this](auto pred) { return std::find_if(mFrames.begin(), mFrames.end(), pred); };
    // Example: with [N, T, M], a new on-top frame goes before M, giving [N, T, T2, M]. A new
    // normal frame then goes before T, giving [N, N2, T, T2, M]. Modal frames are always appended.
    if (kind == KindOnTop)
    {
        if (!mFrames.empty() && mFrames.back().kind == KindModal)
            mFrames.insert(firstOf([](const Entry& e) { return e.kind == KindModal; }), {frame, kind});
        else
            mFrames.push_back({frame, kind});
    }
    else if (kind == KindNormal)
    {
        mFrames.insert(firstOf([](const Entry& e) { return e.kind != KindNormal; }), {frame, kind});
    }
    else
    {
        mFrames.push_back({frame, kind});
    }
    frame->mManager = this;
    frame->notifyManagerRecursive(true);
    if (activate && frame != mActive)
        SetActive(frame);
}

CVResultEnum FrameManager::AddFrame(Frame* frame, bool onTop, bool activate, bool deferred)
{
    if (!frame)
        return CV_FAIL;
    const Kind kind = onTop ? KindOnTop : KindNormal;
    // A deferred frame is only queued. It is not yet in the stack, contains() returns false for
    // it, and it gets no input until the next taskUpdate.
    if (deferred)
        mPendingAdd.push_back({frame, kind, activate});
    else
        insert(frame, kind, activate);
    return CV_OK;
}

CVResultEnum FrameManager::AddModal(Frame* frame, bool deferred)
{
    if (!frame)
        return CV_FAIL;
    if (deferred)
        mPendingAdd.push_back({frame, KindModal, true});
    else
        insert(frame, KindModal, true);
    return CV_OK;
}

CVResultEnum FrameManager::RemoveFrame(Frame* frame, bool deleteFrame, bool deferred)
{
    if (deferred)
    {
        // Deferred removals are not checked here. A frame that is no longer stacked by the safe
        // point is logged by removeNow then.
        mPendingRemove.push_back({frame, deleteFrame});
        return CV_OK;
    }
    return removeNow(frame, deleteFrame);
}

CVResultEnum FrameManager::removeNow(Frame* frame, bool deleteFrame)
{
    const auto it = std::find_if(mFrames.begin(), mFrames.end(), [frame](const Entry& e) { return e.frame == frame; });
    if (it == mFrames.end())
    {
        CV_LOG_ERROR(L"RemoveFrame: the frame is not in the stack\n");
        (void)PointerMove(mPointer);
        return CV_FAIL;
    }
    // A capture held inside the frame would send the next press to a widget that is gone.
    if (mHasCapture && mCapture.widget && mCapture.widget->isWithin(frame))
        dropCapture();
    if (mHoverFrame == frame)
    {
        // The hover is cleared through the frame, so widget listeners get OnHoverChanged(false)
        // while the frame is still stacked.
        frame->SetHoveredWidget(nullptr);
        mHoverFrame = nullptr;
    }
    if (mActive == frame)
    {
        frame->mActive = false;
        mActive = nullptr;
    }
    // Notified before mManager is cleared, mirroring insert, which sets mManager before notifying.
    frame->notifyManagerRecursive(false);
    frame->mManager = nullptr;
    // Looked up again rather than reusing it, so the erase does not depend on an iterator taken
    // before the listener callbacks above ran.
    mFrames.erase(std::find_if(mFrames.begin(), mFrames.end(), [frame](const Entry& e) { return e.frame == frame; }));
    // Queued rather than deleted here, so a handler of this frame that is still running keeps a
    // live object until the next flush.
    if (deleteFrame)
        deferDelete(frame);
    return CV_OK;
}

void FrameManager::frameDestroyed(Frame* frame)
{
    // Runs from ~Frame, so the frame leaves every list at once rather than at a safe point. The
    // erase-remove forms handle an entry that appears zero times or several times.
    forgetWidget(frame);
    mFrames.erase(std::remove_if(mFrames.begin(), mFrames.end(), [frame](const Entry& e) { return e.frame == frame; }),
                  mFrames.end());
    mPendingAdd.erase(std::remove_if(mPendingAdd.begin(), mPendingAdd.end(),
                                     [frame](const PendingAdd& p) { return p.frame == frame; }),
                      mPendingAdd.end());
    mPendingRemove.erase(std::remove_if(mPendingRemove.begin(), mPendingRemove.end(),
                                        [frame](const PendingRemove& p) { return p.frame == frame; }),
                         mPendingRemove.end());
    // A cursor frame being destroyed must not be queued for deletion again by SetCursorFrame or
    // the manager's destructor, so ownership is dropped with it.
    if (mCursor == frame)
    {
        mCursor = nullptr;
        mOwnsCursor = false;
    }
    frame->mManager = nullptr;
}

void FrameManager::forgetWidget(Widget* widget)
{
    if (mHasCapture && mCapture.widget == widget)
        dropCapture();
    // Cleared directly, without OnHoverChanged callbacks, since the widget is going away.
    if (widget->mFrame && widget->mFrame->mHovered == widget)
        widget->mFrame->mHovered = nullptr;
    widget->mHovered = false;
    if (static_cast<Widget*>(mActive) == widget)
        mActive = nullptr;
    if (static_cast<Widget*>(mHoverFrame) == widget)
        mHoverFrame = nullptr;
}

void FrameManager::SetActive(Frame* frame)
{
    if (frame == mActive)
        return;
    // The old frame's flag and mActive are cleared before OnDeactivate runs, so the handler
    // already sees no active frame.
    if (mActive)
    {
        Frame* old = mActive;
        old->mActive = false;
        mActive = nullptr;
        (void)old->OnDeactivate();
    }
    mActive = frame;
    if (mActive)
    {
        mActive->mActive = true;
        (void)mActive->OnActivate();
    }
}

void FrameManager::SetHoverFrame(Frame* frame)
{
    if (frame == mHoverFrame)
        return;
    Frame* old = mHoverFrame;
    // Stored before the old frame clears its widget, so callbacks from that clearing see the new
    // hover frame.
    mHoverFrame = frame;
    if (old)
        old->SetHoveredWidget(nullptr);
}

void FrameManager::SetCapture(const CaptureRecord& capture)
{
    // Capturing the same widget again keeps its mCaptured flag set. A record with a null widget
    // leaves no capture.
    if (mHasCapture && mCapture.widget && mCapture.widget != capture.widget)
        mCapture.widget->mCaptured = false;
    mCapture = capture;
    mHasCapture = capture.widget != nullptr;
    if (capture.widget)
        capture.widget->mCaptured = true;
}

void FrameManager::dropCapture()
{
    if (mHasCapture && mCapture.widget)
        mCapture.widget->mCaptured = false;
    mHasCapture = false;
    mCapture = CaptureRecord();
}

CVResultEnum FrameManager::ReleaseCapture(bool redispatch)
{
    if (!mHasCapture)
        return CV_OK;
    dropCapture();
    // Example: a slider is released after the pointer has left it. With redispatch, a move at
    // mPointer lets the widget now under the pointer take the hover.
    return redispatch ? PointerMove(mPointer) : CV_OK;
}

void FrameManager::OnFocusLost()
{
    dropCapture();
    if (mHoverFrame)
    {
        Frame* frame = mHoverFrame;
        mHoverFrame = nullptr;
        frame->SetHoveredWidget(nullptr);
    }
}

void FrameManager::SetCursorFrame(Frame* frame, bool owns)
{
    // The previous cursor frame is deleted only when owned and different from the new one, so
    // passing the same frame again keeps it alive.
    if (mCursor && mOwnsCursor && mCursor != frame)
        deferDelete(mCursor);
    mCursor = frame;
    mOwnsCursor = owns;
}

CVResultEnum FrameManager::taskUpdate(float dt)
{
    // Indexes are used and the size is reread on each pass, so no iterator is held across widget
    // updates.
    for (std::size_t i = 0; i < mFrames.size(); ++i)
        CV_RETURN_IF_FAILED(mFrames[i].frame->updateTree(dt));
    if (mCursor)
        CV_RETURN_IF_FAILED(mCursor->updateTree(dt));

    // Both lists are swapped out, so requests made while they are applied (for example from
    // OnActivate) wait for the next update. Additions run before removals, so a frame added and
    // removed in the same update is inserted and then taken out.
    std::vector<PendingAdd> additions;
    additions.swap(mPendingAdd);
    for (const PendingAdd& pending : additions)
        insert(pending.frame, pending.kind, pending.activate);
    std::vector<PendingRemove> removals;
    removals.swap(mPendingRemove);
    // A stale removal is logged by removeNow; it must not cost the rest of the frame.
    for (const PendingRemove& pending : removals)
        (void)removeNow(pending.frame, pending.deleteFrame);
    flush();
    return CV_OK;
}

CVResultEnum FrameManager::Draw(render::Graphics* graphics)
{
    for (std::size_t i = 0; i < mFrames.size(); ++i)
        CV_RETURN_IF_FAILED(mFrames[i].frame->rootLayer()->Render(graphics));
    if (mCursor)
        CV_RETURN_IF_FAILED(mCursor->rootLayer()->Render(graphics));
    return CV_OK;
}

CVResultEnum FrameManager::dispatchCaptured(PointerKind kind, const input::Point& position, int value)
{
    // Copied because the listener calls below can replace or drop mCapture.
    const CaptureRecord record = mCapture;
    WidgetListener* listener = record.widget->listener();
    if (!listener)
    {
        // Nobody could release it otherwise.
        if (kind == PointerKind::Up)
            return ReleaseCapture(true);
        return CV_OK;
    }
    const layer::Point3 raw{position.x, position.y, 0.0f};
    const layer::Layer* space = record.layer;
    // The point is converted into the captured layer's space, or its parent's when
    // relativeToParent is set. With no layer it stays in root coordinates.
    if (space && record.relativeToParent)
        space = space->parent();
    const layer::Point3 point = space ? space->rootToLocal(raw) : raw;
    switch (kind)
    {
    case PointerKind::Down:
        return listener->OnCapturedDown(record, point, value);
    case PointerKind::Up:
        return listener->OnCapturedUp(record, point, value);
    case PointerKind::DoubleClick:
        return listener->OnCapturedDoubleClick(record, point, value);
    case PointerKind::Move:
        return listener->OnCapturedMove(record, point);
    case PointerKind::Drag:
        return listener->OnCapturedDrag(record, point);
    case PointerKind::Wheel:
        return listener->OnCapturedWheel(record, point, value);
    }
    return CV_OK;
}

CVResultEnum FrameManager::dispatchPointer(PointerKind kind, const input::Point& position, int value)
{
    mPointer = position;
    // The cursor frame follows the pointer even while a capture is held. mPointer is the position
    // that ReleaseCapture and removeNow replay.
    if (mCursor)
        mCursor->rootLayer()->SetPosition(position.x, position.y);
    if (mHasCapture)
        return dispatchCaptured(kind, position, value);

    const layer::Point3 point{position.x, position.y, 0.0f};
    bool handled = false;
    // Frames are tried from the top down. Example: with [screen, toast, modal dialog], a click
    // outside the dialog is tested only against the dialog's root, and the search ends there.
    for (std::size_t i = mFrames.size(); i-- > 0;)
    {
        if (i >= mFrames.size())
            continue; // a handler took frames out
        // Copied so the entry's kind can still be read if the handler changes mFrames.
        const Entry entry = mFrames[i];
        layer::Layer* root = entry.frame->rootLayer();
        switch (kind)
        {
        case PointerKind::Down:
        case PointerKind::DoubleClick:
            CV_RETURN_IF_FAILED(layer::HitTestDown(root, point, value, handled));
            break;
        case PointerKind::Up:
            CV_RETURN_IF_FAILED(layer::HitTestUp(root, point, value, handled));
            break;
        case PointerKind::Move:
            CV_RETURN_IF_FAILED(layer::HitTestMove(root, point, handled));
            break;
        case PointerKind::Drag:
            CV_RETURN_IF_FAILED(layer::HitTestDrag(root, point, handled));
            break;
        case PointerKind::Wheel:
            CV_RETURN_IF_FAILED(layer::HitTestWheel(root, point, value, handled));
            break;
        }
        // Nothing below a modal frame gets pointer input.
        if (handled || entry.kind == KindModal)
            break;
    }
    if (handled)
        return CV_OK;
    // An unhandled press takes away the active frame unless that frame is stacked as modal, in
    // which case it keeps the keys.
    if (kind == PointerKind::Down || kind == PointerKind::DoubleClick)
    {
        const auto active = std::find_if(mFrames.begin(), mFrames.end(),
                                         [this](const Entry& e) { return e.frame == mActive; });
        if (mActive && !(active != mFrames.end() && active->kind == KindModal))
            SetActive(nullptr);
    }
    else if ((kind == PointerKind::Move || kind == PointerKind::Drag) && mHoverFrame)
    {
        Frame* frame = mHoverFrame;
        mHoverFrame = nullptr;
        frame->SetHoveredWidget(nullptr);
    }
    return CV_OK;
}

CVResultEnum FrameManager::PointerDown(const input::Point& position, int button)
{
    return dispatchPointer(PointerKind::Down, position, button);
}

CVResultEnum FrameManager::PointerUp(const input::Point& position, int button)
{
    return dispatchPointer(PointerKind::Up, position, button);
}

CVResultEnum FrameManager::PointerDoubleClick(const input::Point& position, int button)
{
    return dispatchPointer(PointerKind::DoubleClick, position, button);
}

CVResultEnum FrameManager::PointerMove(const input::Point& position)
{
    return dispatchPointer(PointerKind::Move, position, 0);
}

CVResultEnum FrameManager::PointerDrag(const input::Point& position)
{
    return dispatchPointer(PointerKind::Drag, position, 0);
}

CVResultEnum FrameManager::Wheel(const input::Point& position, int delta)
{
    return dispatchPointer(PointerKind::Wheel, position, delta);
}

CVResultEnum FrameManager::KeyDown(int key)
{
    // With no active frame, or an active frame without a listener, the key is dropped and CV_OK is
    // returned.
    return mActive && mActive->listener() ? mActive->listener()->OnKeyDown(key) : CV_OK;
}

CVResultEnum FrameManager::KeyUp(int key)
{
    return mActive && mActive->listener() ? mActive->listener()->OnKeyUp(key) : CV_OK;
}

CVResultEnum FrameManager::Char(wchar_t character)
{
    return mActive && mActive->listener() ? mActive->listener()->OnChar(character) : CV_OK;
}

} // namespace widget
