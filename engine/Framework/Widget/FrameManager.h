#pragma once
// The frame stack: frames drawn bottom to top, pointer input to the top frame, key input to the
// active frame. Additions and removals can be deferred to the next update so that a frame may
// close itself from inside its own event handler; removed frames marked for deletion are deleted
// through the deferred-deletion queue. The stack is a task that the application updates once per
// frame before drawing it.

#include "Core/App/DeferredDeletable.h"
#include "Core/App/Task.h"
#include "Framework/Widget/Frame.h"

#include <vector>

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
    ~FrameManager() override;

    CVResultEnum AddFrame(Frame* frame, bool onTop, bool activate, bool deferred);
    CVResultEnum AddModal(Frame* frame, bool deferred);
    /// CV_FAIL when the frame is not in the stack.
    CVResultEnum RemoveFrame(Frame* frame, bool deleteFrame, bool deferred);
    void SetActive(Frame* frame);
    Frame* activeFrame() const { return mActive; }
    std::size_t frameCount() const { return mFrames.size(); }
    bool contains(const Frame* frame) const;

    /// Draws every frame in stack order.
    CVResultEnum Draw(render::Graphics* graphics);

    CVResultEnum PointerDown(const input::Point& position, int button);
    CVResultEnum PointerUp(const input::Point& position, int button);
    CVResultEnum PointerDoubleClick(const input::Point& position, int button);
    CVResultEnum PointerMove(const input::Point& position);
    CVResultEnum PointerDrag(const input::Point& position);
    CVResultEnum Wheel(const input::Point& position, int delta);
    CVResultEnum KeyDown(int key);
    CVResultEnum KeyUp(int key);
    CVResultEnum Char(wchar_t character);

protected:
    /// Applies pending additions and removals, then updates every frame.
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

    void insert(Frame* frame, Kind kind, bool activate);
    CVResultEnum removeNow(Frame* frame, bool deleteFrame);
    void applyPending();
    Frame* topFrame() const;

    std::vector<Entry> mFrames;
    Frame* mActive = nullptr;
    std::vector<PendingAdd> mPendingAdd;
    std::vector<PendingRemove> mPendingRemove;
    input::Point mPointer;
};

} // namespace widget
