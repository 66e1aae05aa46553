#pragma once
// Vertex and index buffers. `render::Buffer` is the back end's buffer object; the draw code writes
// into it through the per-frame caches (BufferCache.h) while it is locked, and the back end sends
// the written range to the device when it is unlocked at the end of the scene.
//
// The base keeps the buffer's memory on the CPU side; a back end adds its device object by
// overriding the Device* hooks.

#include "Core/App/ResultCode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace render {

class Render;

class Buffer
{
public:
    explicit Buffer(Render& render);
    virtual ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    /// Discards the contents and maps the buffer for writing; used count = 0. Fails without a
    /// device object or when already locked.
    virtual CVResultEnum Lock();
    /// Ends writing (the written range reaches the device); used count = 0. Fails when not locked.
    virtual CVResultEnum Unlock();
    /// Re-creates a dynamic buffer's device object after a device reset (empty).
    virtual void Restore();
    /// Frees a dynamic buffer's device object when the device is lost.
    virtual void Release();
    /// Non-zero when there is no device object or the buffer is not locked.
    virtual int RequireLocked() const;
    /// Makes the device object: elementSize bytes per element, count elements. Fails when one exists.
    virtual CVResultEnum Create(std::uint32_t elementSize, std::uint32_t count, bool dynamic);

    /// Hands out up to count elements of the locked buffer: ptr = memory + used x element size,
    /// reserved = count or what is left. A full buffer gives a null pointer and 0.
    CVResultEnum Reserve(std::uint32_t count, void*& ptr, std::uint32_t& reserved);

    std::uint32_t elementSize() const { return mElementSize; }
    std::uint32_t capacity() const { return mCapacity; }
    std::uint32_t used() const { return mUsed; }
    bool locked() const { return mLocked; }
    bool dynamic() const { return mDynamic; }
    bool hasDeviceObject() const { return mHasDeviceObject; }
    /// The CPU copy of the contents (what the last frame wrote).
    const std::uint8_t* data() const { return mMemory.data(); }
    /// The renderer is going away before this buffer: do not unregister from it later.
    void DetachRender() { mRender = nullptr; }

protected:
    /// Back-end hooks: create or free the device object, and send the written bytes on unlock.
    virtual CVResultEnum DeviceCreate() { return CV_OK; }
    virtual void DeviceRelease() {}
    virtual CVResultEnum DeviceUpload(const std::uint8_t* /*bytes*/, std::size_t /*size*/) { return CV_OK; }

    Render* mRender;
    std::uint32_t mElementSize = 0;
    std::uint32_t mCapacity = 0;
    std::uint32_t mUsed = 0;
    std::uint32_t mHighWater = 0; // elements written since the lock, for the upload
    bool mLocked = false;
    bool mDynamic = false;
    bool mHasDeviceObject = false;
    std::vector<std::uint8_t> mMemory;
};

class VertexBufferImpl : public Buffer
{
public:
    explicit VertexBufferImpl(Render& render) : Buffer(render) {}
    /// Creates a buffer of count vertices of the given registered format.
    CVResultEnum CreateVertices(std::uint32_t formatIndex, std::uint32_t count, bool dynamic);
    std::uint32_t formatIndex() const { return mFormatIndex; }
    std::uint32_t deviceFormatCode() const { return mDeviceFormatCode; }

private:
    std::uint32_t mFormatIndex = 0;
    std::uint32_t mDeviceFormatCode = 0;
};

class IndexBufferImpl : public Buffer
{
public:
    explicit IndexBufferImpl(Render& render) : Buffer(render) {}
};

/// Owning, typed vertex buffer over a back-end implementation.
template <class V> class VertexBuffer
{
public:
    using Element = V;
    explicit VertexBuffer(std::unique_ptr<VertexBufferImpl> impl) : mImpl(std::move(impl)) {}
    VertexBufferImpl* impl() const { return mImpl.get(); }

private:
    std::unique_ptr<VertexBufferImpl> mImpl;
};

/// Owning, typed index buffer (I is unsigned short or unsigned int).
template <class I> class IndexBuffer
{
public:
    using Element = I;
    explicit IndexBuffer(std::unique_ptr<IndexBufferImpl> impl) : mImpl(std::move(impl)) {}
    IndexBufferImpl* impl() const { return mImpl.get(); }

private:
    std::unique_ptr<IndexBufferImpl> mImpl;
};

} // namespace render
