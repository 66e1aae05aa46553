#pragma once
// An open file of the operating system (a POSIX descriptor) with the path it was opened by.
// Paths are wide strings; they reach the system as UTF-8.

#include "Core/App/ResultCode.h"
#include "Core/File/FileAccess.h"

#include <cstdint>
#include <string>

namespace file {

class FileHandlePosix
{
public:
    FileHandlePosix() = default;
    ~FileHandlePosix();
    FileHandlePosix(const FileHandlePosix&) = delete;
    FileHandlePosix& operator=(const FileHandlePosix&) = delete;

    /// Opens a file (never a folder). CV_FAIL when the system refuses.
    CVResultEnum open(const std::wstring& path, FileAccess access, FileDisposition disposition);
    void close();
    bool isOpen() const { return mFd >= 0; }
    const std::wstring& path() const { return mPath; }

    /// The file's size, 0 when not open.
    std::uint64_t size() const;
    /// Bytes transferred; stops early only at the end of the file or on an error.
    std::uint64_t read(void* dest, std::uint64_t count);
    std::uint64_t readAt(std::uint64_t offset, void* dest, std::uint64_t count);
    std::uint64_t write(const void* src, std::uint64_t count);
    /// Sets the position (origin 0 start, 1 current, 2 end); returns the new position, or the old
    /// one when the system rejects the request.
    std::uint64_t seek(std::int64_t offset, int origin);
    CVResultEnum sync();

private:
    std::wstring mPath;
    int mFd = -1;
};

} // namespace file
