/*
 * Implements the per-frame task tree. update drives a task and, through updateChildren, its
 * children depth first, while addChild only appends to a pending list under the optional lock.
 * Pending children join the live list after the existing children have been updated. Finished
 * children without children of their own are then dropped, and deleted when owned. finishAll marks
 * a whole subtree finished from the leaves up, and the destructor deletes every owned child, live
 * or pending.
 */
#include "Core/App/Task.h"

#include <algorithm>

namespace base {

Task::Task() : Task(Flags{}) {}

Task::Task(const Flags& flags)
    : Task(flags.ownedByParent, flags.autoFinish, flags.keepsParentAlive, flags.withLock)
{
}

Task::Task(bool ownedByParent, bool autoFinish, bool keepsParentAlive, bool withLock)
    : mAutoFinish(autoFinish), mOwnedByParent(ownedByParent), mKeepsParentAlive(keepsParentAlive)
{
    if (withLock)
        mLock = std::make_unique<app::CriticalSection>();
}

Task::~Task() { clearChildren(); }

CVResultEnum Task::taskUpdate(float) { return CV_OK; }

CVResultEnum Task::update(float dt)
{
    if (mFinished && mChildren.empty())
        return CV_OK;
    if (!mInitialised)
    {
        // The flag is set before taskInit runs, so a task whose init fails is not initialised
        // again on a later frame; the failure is returned for this frame only.
        mInitialised = true;
        CV_RETURN_IF_FAILED(taskInit());
    }
    CV_RETURN_IF_FAILED(updateChildren(dt));
    CV_RETURN_IF_FAILED(taskUpdate(dt));

    bool finishNow = false;
    {
        app::ScopedLock guard(mLock.get());
        // Auto-finishing needs three things: finishing was not already requested, nothing is
        // pending, and no live child has keepsParentAlive. One such child holds the parent open
        // until updateChildren has removed it.
        if (!mFinishRequested && mPendingChildren.empty() && mAutoFinish)
        {
            finishNow = std::none_of(mChildren.begin(), mChildren.end(),
                                     [](const Task* child) { return child->mKeepsParentAlive; });
        }
    }
    if (finishNow)
        finishAll();
    return CV_OK;
}

CVResultEnum Task::updateChildren(float dt)
{
    // Index loop: a child's update may add children to this task, which only touches the
    // pending list, but it keeps the walk independent of the vector's iterators anyway.
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        CV_RETURN_IF_FAILED(mChildren[i]->update(dt));

    {
        app::ScopedLock guard(mLock.get());
        // Children queued during this frame, including those added by the children just updated,
        // are appended here and first updated on the next frame.
        mChildren.insert(mChildren.end(), mPendingChildren.begin(), mPendingChildren.end());
        mPendingChildren.clear();
    }

    std::vector<Task*> kept;
    kept.reserve(mChildren.size());
    std::vector<Task*> removed;
    for (Task* child : mChildren)
    {
        // A child is removed only when it is finished and has no children of its own; a finished
        // child that still holds children stays, so its subtree keeps running.
        if (child->mFinished && child->mChildren.empty())
            removed.push_back(child);
        else
            kept.push_back(child);
    }
    mChildren.swap(kept);
    // Deletion happens after the swap, so mChildren never holds a deleted pointer; children not
    // owned by the parent are only unlinked.
    for (Task* child : removed)
    {
        if (child->mOwnedByParent)
            delete child;
    }
    return CV_OK;
}

void Task::addChild(Task* child)
{
    if (!child)
        return;
    app::ScopedLock guard(mLock.get());
    mPendingChildren.push_back(child);
}

void Task::finishAll()
{
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->finishAll();
    mFinishRequested = true;
    finish();
}

std::size_t Task::pendingChildCount() const
{
    app::ScopedLock guard(mLock.get());
    return mPendingChildren.size();
}

void Task::clearChildren()
{
    // Both lists are taken out under the lock and deleted outside it, so no child's destructor
    // runs while this task's lock is held.
    std::vector<Task*> all;
    {
        app::ScopedLock guard(mLock.get());
        all.swap(mChildren);
        all.insert(all.end(), mPendingChildren.begin(), mPendingChildren.end());
        mPendingChildren.clear();
    }
    for (Task* child : all)
    {
        if (child->mOwnedByParent)
            delete child;
    }
}

} // namespace base
