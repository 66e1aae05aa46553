/*
 * Forwards each stream operation to the platform file handle and narrows its 64-bit results to the
 * 32-bit stream interface.
 */
#include "Core/File/Stream.h"

#include <algorithm>

namespace base {
namespace {

constexpr std::uint64_t kMax32 = 0xFFFFFFFFu;

// The value saturates instead of wrapping; for example, a 5 GiB size is reported as 0xFFFFFFFF
// rather than as its low 32 bits.
std::uint32_t clamp32(std::uint64_t v) { return static_cast<std::uint32_t>(std::min(v, kMax32)); }

} // namespace

FileStream::~FileStream() = default;

CVResultEnum FileStream::open(const std::wstring& path, file::FileAccess access, file::FileDisposition disposition)
{
    return mHandle.open(path, access, disposition);
}

void FileStream::close() { mHandle.close(); }

std::uint32_t FileStream::size() const { return clamp32(mHandle.size()); }

std::uint32_t FileStream::read(void* dest, std::uint32_t count) { return clamp32(mHandle.read(dest, count)); }

std::uint32_t FileStream::write(const void* src, std::uint32_t count) { return clamp32(mHandle.write(src, count)); }

std::uint32_t FileStream::seek(std::int32_t offset, int origin) { return clamp32(mHandle.seek(offset, origin)); }

std::uint32_t FileStream::readAt(std::uint64_t offset, void* dest, std::uint32_t count)
{
    return clamp32(mHandle.readAt(offset, dest, count));
}

CVResultEnum FileStream::sync() { return mHandle.sync(); }

} // namespace base
