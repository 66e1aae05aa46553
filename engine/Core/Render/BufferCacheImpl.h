/*
 * Makes the buffers behind each cache: BufferMaker chooses, by the cache's buffer type, a dynamic
 * vertex buffer of V's format or a dynamic index buffer of sizeof(I)-byte elements. CreateBuffer
 * keeps each buffer in mOwned and hands back a raw pointer, so the main buffer and pages live as
 * long as the cache. The creator builds one format's vertex cache, taking zero sizes from the
 * format.
 */
#pragma once
// Template bodies of the buffer caches. Include this where a cache of a new vertex or index type is
// instantiated (the built-in ones are instantiated in BufferCache.cpp).

#include "Core/Render/BufferCache.h"
#include "Core/Render/Render.h"
#include "Core/Render/VertexFormat.h"

namespace render {

namespace detail {

template <class B> struct BufferMaker;

template <class V> struct BufferMaker<VertexBuffer<V>>
{
    static CVResultEnum make(Render& render, std::uint32_t count, std::unique_ptr<Buffer>& out)
    {
        std::unique_ptr<VertexBufferImpl> impl;
        // Dynamic, so Release and Restore act on it when the device is lost.
        CV_RETURN_IF_FAILED(render.CreateVertexBuffer(V::formatIndex(), count, true, impl));
        out = std::move(impl);
        return CV_OK;
    }
};

template <class I> struct BufferMaker<IndexBuffer<I>>
{
    static CVResultEnum make(Render& render, std::uint32_t count, std::unique_ptr<Buffer>& out)
    {
        std::unique_ptr<IndexBufferImpl> impl;
        // sizeof(I) is the element size: 2 bytes for unsigned short, 4 for unsigned int.
        CV_RETURN_IF_FAILED(render.CreateIndexBuffer(sizeof(I), count, true, impl));
        out = std::move(impl);
        return CV_OK;
    }
};

} // namespace detail

template <class B> CVResultEnum BufferDoubleCache<B>::CreateBuffer(std::uint32_t count, Buffer*& out)
{
    std::unique_ptr<Buffer> buffer;
    CV_RETURN_IF_FAILED(detail::BufferMaker<B>::make(mRender, count, buffer));
    // The pointer stays valid after the move, since mOwned now holds the same object.
    out = buffer.get();
    mOwned.push_back(std::move(buffer));
    return CV_OK;
}

template <class V> class BufferDoubleCacheCreatorConcrete final : public BufferDoubleCacheCreator
{
public:
    CVResultEnum CreateCache(Render& render, std::uint32_t mainCapacity, std::uint32_t pageSize,
                             BufferDoubleCacheBase*& outCache) const override
    {
        const VertexFormat& f = VertexFormatAt(V::formatIndex());
        std::unique_ptr<BufferDoubleCache<VertexBuffer<V>>> cache;
        // Zero picks the format's default, e.g. (0, 512) uses the format's main capacity with
        // 512-element pages.
        CV_RETURN_IF_FAILED(BufferDoubleCache<VertexBuffer<V>>::Make(
            render, mainCapacity != 0 ? mainCapacity : f.mainCapacity, pageSize != 0 ? pageSize : f.pageSize, cache));
        // The caller owns the cache from here; on failure outCache is left unchanged.
        outCache = cache.release();
        return CV_OK;
    }
};

} // namespace render
