#include "Core/File/Posix/FileHandlePosix.h"

#include "Core/File/TextEncoding.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file {
namespace {

// Repeats a read or write step until count bytes have moved, the step reports the end (0) or an
// error other than an interrupted call. Returns the bytes moved.
template <class Step> std::uint64_t transferAll(std::uint64_t count, Step step)
{
    std::uint64_t done = 0;
    while (done < count)
    {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::uint64_t>(n);
    }
    return done;
}

} // namespace

FileHandlePosix::~FileHandlePosix() { close(); }

CVResultEnum FileHandlePosix::open(const std::wstring& path, FileAccess access, FileDisposition disposition)
{
    close();
    int flags = O_CLOEXEC;
    switch (access)
    {
    case AccessRead: flags |= O_RDONLY | O_NONBLOCK; break;
    case AccessWrite: flags |= O_WRONLY; break;
    default: flags |= O_RDWR; break;
    }
    switch (disposition)
    {
    case CreateOrTruncate: flags |= O_CREAT | O_TRUNC; break;
    case CreateIfAbsent: flags |= O_CREAT | O_EXCL; break;
    default: break;
    }
    const std::string native = toNarrow(path);
    int fd = -1;
    do
        fd = ::open(native.c_str(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return CV_FAIL;
    // A folder opens read-only on Linux; it is never a file here. Reading is for regular files
    // only: a pipe or device in a data folder would block a read forever (hence the non-blocking
    // open, which means nothing for a regular file).
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (access == AccessRead && !S_ISREG(st.st_mode)))
    {
        ::close(fd);
        return CV_FAIL;
    }
    mFd = fd;
    mPath = path;
    return CV_OK;
}

void FileHandlePosix::close()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mPath.clear();
}

std::uint64_t FileHandlePosix::size() const
{
    struct stat st {};
    if (mFd < 0 || ::fstat(mFd, &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t FileHandlePosix::read(void* dest, std::uint64_t count)
{
    if (mFd < 0)
        return 0;
    auto* p = static_cast<char*>(dest);
    return transferAll(count, [&](std::uint64_t done) { return ::read(mFd, p + done, count - done); });
}

std::uint64_t FileHandlePosix::readAt(std::uint64_t offset, void* dest, std::uint64_t count)
{
    if (mFd < 0)
        return 0;
    auto* p = static_cast<char*>(dest);
    return transferAll(count, [&](std::uint64_t done) {
        return ::pread(mFd, p + done, count - done, static_cast<off_t>(offset + done));
    });
}

std::uint64_t FileHandlePosix::write(const void* src, std::uint64_t count)
{
    if (mFd < 0)
        return 0;
    const auto* p = static_cast<const char*>(src);
    return transferAll(count, [&](std::uint64_t done) { return ::write(mFd, p + done, count - done); });
}

std::uint64_t FileHandlePosix::seek(std::int64_t offset, int origin)
{
    if (mFd < 0)
        return 0;
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek(mFd, static_cast<off_t>(offset), whence);
    if (pos < 0)
        pos = ::lseek(mFd, 0, SEEK_CUR);
    return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
}

CVResultEnum FileHandlePosix::sync()
{
    return mFd >= 0 && ::fsync(mFd) == 0 ? CV_OK : CV_FAIL;
}

} // namespace file
