/*
 * Implements the byte stream: Write and Read share one position, Write pushes the end mark and
 * grows storage through Reserve, Read stops at the end mark, and handles are 1-based indices into
 * a pointer table that Rewind clears together with the data.
 */
#include "Core/Render/CommandBuffer.h"

namespace render {

bool CommandBuffer::Reserve(std::size_t needed)
{
    if (needed <= mData.size())
        return true;
    // Grow by half when that is enough, else to the request plus some slack; never shrink.
    std::size_t grown = mData.size() + mData.size() / 2;
    // Example: size 4000, needed 4100 grows to 6000; an empty buffer goes straight to needed +
    // 1024.
    if (grown < needed)
        grown = needed + 1024;
    // With a limit below needed, Reserve fails and Write stores only what fits.
    if (mLimit != 0 && grown > mLimit)
        grown = mLimit;
    if (grown < needed)
        return false;
    mData.resize(grown);
    return true;
}

std::size_t CommandBuffer::Write(const void* data, std::size_t size)
{
    if (!Reserve(mPosition + size))
    {
        // Short write: take what fits.
        const std::size_t room = mData.size() > mPosition ? mData.size() - mPosition : 0;
        size = room < size ? room : size;
    }
    if (size != 0)
        std::memcpy(mData.data() + mPosition, data, size);
    mPosition += size;
    // Writing after a Seek back overwrites without shortening the stream.
    if (mPosition > mEnd)
        mEnd = mPosition;
    return size;
}

std::size_t CommandBuffer::Read(void* data, std::size_t size)
{
    const std::size_t left = mEnd > mPosition ? mEnd - mPosition : 0;
    if (size > left)
        size = left;
    if (size != 0)
        std::memcpy(data, mData.data() + mPosition, size);
    mPosition += size;
    return size;
}

bool CommandBuffer::Seek(std::size_t position)
{
    if (position > mEnd)
        return false;
    mPosition = position;
    return true;
}

void CommandBuffer::Rewind()
{
    mPosition = 0;
    mEnd = 0;
    mHandles.clear();
}

CVResultEnum CommandBuffer::PutHandle(const void* object)
{
    std::uint32_t handle = 0;
    if (object != nullptr)
    {
        mHandles.push_back(object);
        // The first object gets 1, keeping 0 for null; the same object twice gets two handles.
        handle = static_cast<std::uint32_t>(mHandles.size());
    }
    return Put(handle);
}

CVResultEnum CommandBuffer::GetHandleRaw(const void*& object)
{
    std::uint32_t handle = 0;
    CV_RETURN_IF_FAILED(Get(handle));
    if (handle == 0)
    {
        object = nullptr;
        return CV_OK;
    }
    // Handles read after a Rewind or from stray bytes land here.
    if (handle > mHandles.size())
        return CV_FAIL;
    object = mHandles[handle - 1];
    return CV_OK;
}

} // namespace render
