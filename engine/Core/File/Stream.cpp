#include "Core/File/Stream.h"

#include <algorithm>
#include <cstring>

namespace base {
namespace {

// The position a seek asks for, before clamping to [0, size].
std::int64_t seekTarget(std::int32_t offset, int origin, std::uint32_t position, std::uint32_t size)
{
    switch (origin)
    {
    case SeekBegin: return offset;
    case SeekCurrent: return std::int64_t(position) + offset;
    default: return std::int64_t(size) + offset;
    }
}

std::uint32_t clampPosition(std::int64_t target, std::uint32_t size)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(target, 0, size));
}

// Reads up to count bytes from the current position, appending to out. The buffer grows with what
// the stream delivers, a chunk at a time, so that a stream claiming more than it holds (a damaged
// pack entry's window) costs no allocation for bytes it does not have. Returns the bytes read.
template <class Buffer> std::uint32_t appendFrom(Stream& stream, Buffer& out, std::uint32_t count)
{
    constexpr std::uint32_t kChunk = 1u << 20;
    std::uint32_t total = 0;
    while (total < count)
    {
        const std::uint32_t want = std::min(kChunk, count - total);
        const std::size_t have = out.size();
        out.resize(have + want);
        const std::uint32_t got = stream.read(out.data() + have, want);
        out.resize(have + got);
        total += got;
        if (got != want)
            break;
    }
    return total;
}

template <class Buffer> CVResultEnum readWholeInto(Stream& stream, Buffer& out)
{
    const std::uint32_t size = stream.size();
    out.clear();
    stream.seek(0, SeekBegin);
    if (appendFrom(stream, out, size) != size)
    {
        out.clear();
        return CV_FAIL;
    }
    return CV_OK;
}

} // namespace

MemoryStream::MemoryStream(const void* bytes, std::uint32_t length)
    : mBuffer(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + length)
{
}

MemoryStream::MemoryStream(std::vector<std::uint8_t> bytes) : mBuffer(std::move(bytes)) {}

std::uint32_t MemoryStream::read(void* dest, std::uint32_t count)
{
    const std::uint32_t n = std::min(count, size() - mPosition);
    if (n == 0)
        return 0;
    std::memcpy(dest, mBuffer.data() + mPosition, n);
    mPosition += n;
    return n;
}

std::uint32_t MemoryStream::write(const void* src, std::uint32_t count)
{
    if (count == 0)
        return 0;
    const std::uint64_t end = std::uint64_t(mPosition) + count;
    if (end > 0xFFFFFFFFu)
        return 0;
    if (end > size())
        resize(static_cast<std::uint32_t>(end), true);
    std::memcpy(mBuffer.data() + mPosition, src, count);
    mPosition += count;
    return count;
}

std::uint32_t MemoryStream::seek(std::int32_t offset, int origin)
{
    mPosition = clampPosition(seekTarget(offset, origin, mPosition, size()), size());
    return mPosition;
}

void MemoryStream::resize(std::uint32_t n, bool keep)
{
    // std::vector grows its capacity geometrically, so a buffer that is extended write by write
    // (command and vertex buffers) is not copied at every write.
    if (!keep)
        mBuffer.assign(n, 0);
    else
        mBuffer.resize(n, 0);
    mPosition = std::min(mPosition, n);
}

FrameStream::FrameStream(FileStream* underlying, bool ownsUnderlying, std::uint32_t start, std::uint32_t length)
    : mUnderlying(underlying), mOwnsUnderlying(ownsUnderlying), mStart(start), mLength(length)
{
}

FrameStream::~FrameStream()
{
    if (mOwnsUnderlying)
        delete mUnderlying;
}

std::uint32_t FrameStream::read(void* dest, std::uint32_t count)
{
    const std::uint32_t n = std::min(count, mLength - mPosition);
    if (n == 0 || !mUnderlying)
        return 0;
    // Reading at an absolute offset keeps two windows over one file independent and reaches
    // entries past 2 GiB, which a 32-bit signed seek could not.
    const std::uint32_t got = mUnderlying->readAt(std::uint64_t(mStart) + mPosition, dest, n);
    mPosition += got;
    return got;
}

std::uint32_t FrameStream::write(const void*, std::uint32_t) { return 0; }

std::uint32_t FrameStream::seek(std::int32_t offset, int origin)
{
    mPosition = clampPosition(seekTarget(offset, origin, mPosition, mLength), mLength);
    return mPosition;
}

void FrameStream::resize(std::uint32_t, bool) {}

std::string readAll(Stream& stream)
{
    std::string out;
    const std::uint32_t size = stream.size();
    const std::uint32_t pos = stream.tell();
    if (size > pos)
        appendFrom(stream, out, size - pos);
    return out;
}

CVResultEnum readWhole(Stream& stream, std::string& out) { return readWholeInto(stream, out); }

CVResultEnum readWhole(Stream& stream, std::vector<std::uint8_t>& out) { return readWholeInto(stream, out); }

} // namespace base
