/*
 * Implements the buffer's write cycle on a CPU copy: Create sizes the memory and makes the device
 * object, Lock opens a write pass, Reserve hands out consecutive element ranges, and Unlock
 * uploads up to the furthest element reached. Restore and Release act on dynamic buffers only and
 * keep the CPU copy and sizes. Each buffer registers with the renderer on construction.
 */
#include "Core/Render/Buffer.h"

#include "Core/Render/Render.h"
#include "Core/Render/VertexFormat.h"

namespace render {

Buffer::Buffer(Render& render) : mRender(&render)
{
    mRender->RegisterBuffer(this);
}

Buffer::~Buffer()
{
    if (mRender != nullptr)
        mRender->UnregisterBuffer(this);
}

CVResultEnum Buffer::Create(std::uint32_t elementSize, std::uint32_t count, bool dynamic)
{
    // A second Create is refused, so a live device object never has its sizes or memory changed
    // under it.
    if (mHasDeviceObject)
        return CV_FAIL;
    mElementSize = elementSize;
    mCapacity = count;
    mDynamic = dynamic;
    // Bytes are counted in size_t, e.g. 24-byte elements x 1000 = 24000 zeroed bytes.
    mMemory.assign(static_cast<std::size_t>(elementSize) * count, 0);
    CV_RETURN_IF_FAILED(DeviceCreate());
    // Set only after DeviceCreate succeeds; otherwise Lock keeps failing.
    mHasDeviceObject = true;
    return CV_OK;
}

CVResultEnum Buffer::Lock()
{
    if (!mHasDeviceObject || mLocked)
        return CV_FAIL;
    mLocked = true;
    mUsed = 0;
    mHighWater = 0;
    return CV_OK;
}

CVResultEnum Buffer::Unlock()
{
    if (!mLocked)
        return CV_FAIL;
    mLocked = false;
    // Only elements handed out since Lock are sent, e.g. 300 of 1000 at 24 bytes = 7200 bytes.
    const std::uint32_t written = mHighWater;
    mUsed = 0;
    mHighWater = 0;
    return DeviceUpload(mMemory.data(), static_cast<std::size_t>(written) * mElementSize);
}

void Buffer::Restore()
{
    if (mDynamic && !mHasDeviceObject)
        mHasDeviceObject = DeviceCreate() == CV_OK;
}

void Buffer::Release()
{
    if (mDynamic && mHasDeviceObject)
    {
        DeviceRelease();
        mHasDeviceObject = false;
        // A lost buffer cannot stay locked, so the next frame must Lock again after Restore.
        mLocked = false;
        mUsed = 0;
    }
}

int Buffer::RequireLocked() const
{
    return (!mHasDeviceObject || !mLocked) ? 1 : 0;
}

CVResultEnum Buffer::Reserve(std::uint32_t count, void*& ptr, std::uint32_t& reserved)
{
    ptr = nullptr;
    reserved = 0;
    if (RequireLocked() != 0)
        return CV_FAIL;
    // A full buffer is not an error: the caller sees a null pointer and 0 reserved.
    if (mUsed >= mCapacity)
        return CV_OK;
    ptr = mMemory.data() + static_cast<std::size_t>(mUsed) * mElementSize;
    // Example: capacity 100, used 90, count 20 gives reserved 10 and used 100.
    if (count > mCapacity - mUsed)
    {
        reserved = mCapacity - mUsed;
        mUsed = mCapacity;
    }
    else
    {
        reserved = count;
        mUsed += count;
    }
    if (mUsed > mHighWater)
        mHighWater = mUsed;
    return CV_OK;
}

CVResultEnum VertexBufferImpl::CreateVertices(std::uint32_t formatIndex, std::uint32_t count, bool dynamic)
{
    if (formatIndex >= VertexFormatCount())
        return CV_FAIL;
    const VertexFormat& f = VertexFormatAt(formatIndex);
    mFormatIndex = formatIndex;
    mDeviceFormatCode = f.deviceFormatCode;
    return Create(f.stride, count, dynamic);
}

} // namespace render
