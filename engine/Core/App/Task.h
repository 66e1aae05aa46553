#pragma once
// The task tree the main loop updates once per frame. The application is the root; its window,
// the frame manager and the frames are tasks below it.
//
// update(dt): initialise on the first call, update the children (the first failure stops the
// frame), run taskUpdate, then auto-finish when nothing keeps the task alive. A finished task keeps
// being updated while it has children; once it has none its parent removes it (and deletes it when
// it is owned by the parent). Children added during an update join at the end of the next child step.

#include "Core/App/CriticalSection.h"
#include "Core/App/NoCopy.h"
#include "Core/App/ResultCode.h"

#include <memory>
#include <vector>

namespace base {

class Task : private NoCopy
{
public:
    struct Flags
    {
        bool ownedByParent = true;     // the parent deletes the task when it removes it
        bool autoFinish = true;        // finish when no child keeps the task alive
        bool keepsParentAlive = false; // while a child, the parent does not auto-finish
        bool withLock = false;         // addChild may be called from another thread
    };

    Task();
    explicit Task(const Flags& flags);
    Task(bool ownedByParent, bool autoFinish, bool keepsParentAlive, bool withLock);
    virtual ~Task();

    /// The per-frame step; returns the first failure of this task or its children.
    CVResultEnum update(float dt);
    /// Queues a child; it joins the children at the next update of this task.
    void addChild(Task* child);
    /// Requests finishing of the whole subtree (children first, then this task).
    void finishAll();
    /// True when the task has no children.
    bool isDone() const { return mChildren.empty(); }

    bool isFinished() const { return mFinished; }
    bool isFinishRequested() const { return mFinishRequested; }
    bool isInitialised() const { return mInitialised; }
    bool isOwnedByParent() const { return mOwnedByParent; }
    bool keepsParentAlive() const { return mKeepsParentAlive; }
    const std::vector<Task*>& children() const { return mChildren; }
    std::size_t pendingChildCount() const;

protected:
    virtual CVResultEnum taskInit() { return CV_OK; }
    virtual CVResultEnum taskUpdate(float dt);
    /// Called by finishAll; the default marks the task finished.
    virtual void finish() { mFinished = true; }

    void setFinished(bool finished) { mFinished = finished; }
    /// Removes every child (deleting the owned ones) and drops pending ones; used by destructors.
    void clearChildren();

private:
    CVResultEnum updateChildren(float dt);

    bool mFinishRequested = false;
    bool mFinished = false;
    std::vector<Task*> mChildren;
    std::vector<Task*> mPendingChildren;
    bool mAutoFinish = true;
    bool mOwnedByParent = true;
    bool mKeepsParentAlive = false;
    bool mInitialised = false;
    std::unique_ptr<app::CriticalSection> mLock;
};

} // namespace base
