/*
 * Queues objects and deletes them later in batches. The queue is swapped out before each batch, so
 * destructors may queue further objects safely.
 */
#include "Core/App/DeferredDeletable.h"

#include <algorithm>

namespace base {

DeferredDeleteManager::~DeferredDeleteManager() { flush(); }

void DeferredDeleteManager::deferDelete(DeferredDeletable* object)
{
    // The linear search keeps an object from being queued twice, which would delete it twice in
    // one flush.
    if (object && std::find(mQueue.begin(), mQueue.end(), object) == mQueue.end())
        mQueue.push_back(object);
}

void DeferredDeleteManager::flush()
{
    while (!mQueue.empty())
    {
        std::vector<DeferredDeletable*> batch;
        batch.swap(mQueue);
        for (DeferredDeletable* object : batch)
            delete object;
    }
}

} // namespace base
