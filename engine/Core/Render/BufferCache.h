#pragma once
// Per-frame caches of dynamic buffers. Draw code asks a cache for n vertices or indices, writes them
// through the returned pointer and passes the allocation on to its draw. A cache owns a main buffer
// and adds overflow pages when a frame needs more room; pages live as long as the cache and are
// refilled from element 0 every frame.

#include "Core/App/ResultCode.h"
#include "Core/Render/Buffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace render {

class Render;

/// The space one request got: the first element's index in its buffer, the count and the buffer.
struct Allocation
{
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    Buffer* buffer = nullptr;
};

class BufferDoubleCacheBase
{
public:
    BufferDoubleCacheBase(Render& render, std::uint32_t pageSize) : mRender(render), mPageSize(pageSize) {}
    virtual ~BufferDoubleCacheBase();
    BufferDoubleCacheBase(const BufferDoubleCacheBase&) = delete;
    BufferDoubleCacheBase& operator=(const BufferDoubleCacheBase&) = delete;

    /// Fails when a frame is already open.
    CVResultEnum BeginFrame();
    /// Unlocks every locked buffer; fails when no frame was open or an unlock failed.
    CVResultEnum EndFrame();
    /// count elements from the main buffer or the first page with room, creating a page when none
    /// has; fails outside a frame and for requests larger than a page that fit nowhere.
    CVResultEnum Allocate(std::uint32_t count, void*& ptr, Allocation& out);

    bool inFrame() const { return mInFrame; }
    std::uint32_t pageSize() const { return mPageSize; }
    std::size_t pageCount() const { return mPages.size(); }
    Buffer* mainBuffer() const { return mMain; }

protected:
    /// Creates one buffer of count elements (dynamic) for the main buffer or a page.
    virtual CVResultEnum CreateBuffer(std::uint32_t count, Buffer*& out) = 0;
    /// Takes ownership of the main buffer once created.
    CVResultEnum CreateMain(std::uint32_t capacity);

    Render& mRender;
    bool mInFrame = false;
    Buffer* mMain = nullptr;
    std::uint32_t mPageSize = 0;
    std::vector<Buffer*> mPages;
    std::vector<std::unique_ptr<Buffer>> mOwned;
};

/// Cache of vertices of one format (B = VertexBuffer<V>) or of indices (B = IndexBuffer<I>).
template <class B> class BufferDoubleCache final : public BufferDoubleCacheBase
{
public:
    using Element = typename B::Element;

    /// Makes the cache and its main buffer; out stays null on failure.
    static CVResultEnum Make(Render& render, std::uint32_t mainCapacity, std::uint32_t pageSize,
                             std::unique_ptr<BufferDoubleCache>& out)
    {
        auto cache = std::unique_ptr<BufferDoubleCache>(new BufferDoubleCache(render, pageSize));
        CV_RETURN_IF_FAILED(cache->CreateMain(mainCapacity));
        out = std::move(cache);
        return CV_OK;
    }

    CVResultEnum AllocateTyped(std::uint32_t count, Element*& ptr, Allocation& out)
    {
        void* raw = nullptr;
        const CVResultEnum r = Allocate(count, raw, out);
        ptr = static_cast<Element*>(raw);
        return r;
    }

private:
    BufferDoubleCache(Render& render, std::uint32_t pageSize) : BufferDoubleCacheBase(render, pageSize) {}
    CVResultEnum CreateBuffer(std::uint32_t count, Buffer*& out) override;
};

using IndexCache16 = BufferDoubleCache<IndexBuffer<unsigned short>>;
using IndexCache32 = BufferDoubleCache<IndexBuffer<unsigned int>>;

/// The creator of a vertex format's cache.
template <class V> class BufferDoubleCacheCreatorConcrete;

} // namespace render
