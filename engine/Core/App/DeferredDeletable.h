#pragma once
// Objects that must not be deleted in the middle of a frame (widgets, dialogs) are queued on a
// DeferredDeleteManager and deleted at the frame's safe point: after the frame manager's update,
// before drawing. The game application is the manager; it also flushes in its destructor.

#include "Core/App/NoCopy.h"

#include <vector>

namespace base {

class DeferredDeletable
{
public:
    virtual ~DeferredDeletable() = default;
};

class DeferredDeleteManager
{
public:
    virtual ~DeferredDeleteManager();

    /// Queues an object; it is deleted at the next flush. A null pointer is ignored.
    void deferDelete(DeferredDeletable* object);
    /// Deletes every queued object in queue order and empties the queue. Objects queued by a
    /// destructor during the flush are deleted in the same flush.
    void flush();
    std::size_t queuedCount() const { return mQueue.size(); }

private:
    std::vector<DeferredDeletable*> mQueue;
};

} // namespace base
