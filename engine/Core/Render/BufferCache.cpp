/*
 * Runs a cache's frame cycle: BeginFrame opens the frame, Allocate picks a buffer and locks it on
 * first use so it refills from element 0, and EndFrame unlocks every locked buffer, sending the
 * frame's data and leaving used counts at 0 for the next frame.
 */
#include "Core/Render/BufferCache.h"

#include "Core/Render/BufferCacheImpl.h"

namespace render {

BufferDoubleCacheBase::~BufferDoubleCacheBase() = default;

CVResultEnum BufferDoubleCacheBase::CreateMain(std::uint32_t capacity)
{
    return CreateBuffer(capacity, mMain);
}

CVResultEnum BufferDoubleCacheBase::BeginFrame()
{
    if (mInFrame)
        return CV_FAIL;
    mInFrame = true;
    return CV_OK;
}

CVResultEnum BufferDoubleCacheBase::EndFrame()
{
    bool unlockFailed = false;
    // Unlocking happens before the open-frame check, so no buffer stays locked even when EndFrame
    // is misused.
    if (mMain != nullptr && mMain->locked() && mMain->Unlock() != CV_OK)
        unlockFailed = true;
    for (Buffer* page : mPages)
        if (page->locked() && page->Unlock() != CV_OK)
            unlockFailed = true;
    if (!mInFrame)
        return CV_FAIL;
    mInFrame = false;
    return unlockFailed ? CV_FAIL : CV_OK;
}

CVResultEnum BufferDoubleCacheBase::Allocate(std::uint32_t count, void*& ptr, Allocation& out)
{
    ptr = nullptr;
    if (!mInFrame || mMain == nullptr)
        return CV_FAIL;
    auto freeSpace = [](const Buffer* b) { return b->capacity() - b->used(); };
    Buffer* chosen = nullptr;
    // The main buffer is tried first, then pages in creation order; the first with room wins.
    if (freeSpace(mMain) >= count)
        chosen = mMain;
    else
        for (Buffer* page : mPages)
            if (freeSpace(page) >= count)
            {
                chosen = page;
                break;
            }
    if (chosen == nullptr)
    {
        // A fresh page could not hold it either, so none is made; e.g. page 4096, count 5000
        // fails.
        if (count > mPageSize)
            return CV_FAIL;
        Buffer* page = nullptr;
        CV_RETURN_IF_FAILED(CreateBuffer(mPageSize, page));
        mPages.push_back(page);
        chosen = page;
    }
    // Locking resets used to 0, so it must come before out.first is read.
    if (!chosen->locked())
        CV_RETURN_IF_FAILED(chosen->Lock());
    out.first = chosen->used();
    out.count = count;
    out.buffer = chosen;
    std::uint32_t reserved = 0;
    CV_RETURN_IF_FAILED(chosen->Reserve(count, ptr, reserved));
    // A short reservation counts as failure even though out is already filled.
    return reserved < count ? CV_FAIL : CV_OK;
}

template class BufferDoubleCache<VertexBuffer<SVertex2D>>;
template class BufferDoubleCache<VertexBuffer<SVertexGeom>>;
template class BufferDoubleCache<IndexBuffer<unsigned short>>;
template class BufferDoubleCache<IndexBuffer<unsigned int>>;

} // namespace render
