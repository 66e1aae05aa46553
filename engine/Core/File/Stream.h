#pragma once
// Byte streams: the one way the engine reads files, pack-archive entries and in-memory buffers.
// A stream has a size and a position; reads and writes return the number of bytes moved, and a
// short count is how a failure shows (streams never throw). Whoever opens a stream owns it.
//
//   std::unique_ptr<base::Stream> s = file::FileManager::instance().openStream(L"td/x.csv");
//   std::string text = s ? base::readAll(*s) : std::string();

#include "Core/App/ResultCode.h"
#include "Core/File/FileHandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace base {

/// Seek origins.
enum SeekOrigin : int
{
    SeekBegin = 0,
    SeekCurrent = 1,
    SeekEnd = 2,
};

class Stream
{
public:
    virtual bool isEof() const = 0;
    /// The stream's length in bytes.
    virtual std::uint32_t size() const = 0;
    virtual ~Stream() = default;
    /// Reads up to count bytes into dest; returns the number read (0 at the end or on error).
    virtual std::uint32_t read(void* dest, std::uint32_t count) = 0;
    /// Writes count bytes; returns the number written (0 when the stream cannot be written).
    virtual std::uint32_t write(const void* src, std::uint32_t count) = 0;
    /// Moves the position (origin: SeekBegin, SeekCurrent, SeekEnd) and returns the new position.
    virtual std::uint32_t seek(std::int32_t offset, int origin) = 0;

    /// The current position.
    std::uint32_t tell() { return seek(0, SeekCurrent); }
};

/// A file on disk. Opened with an access mode and a disposition (see file::FileHandle).
class FileStream final : public Stream
{
public:
    FileStream() = default;
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    /// Opens a native path (UTF-8 on disk). Returns CV_FAIL, without logging, when it cannot.
    CVResultEnum open(const std::wstring& path, file::FileAccess access, file::FileDisposition disposition);
    void close();
    bool isOpen() const { return mHandle.isOpen(); }
    const std::wstring& path() const { return mHandle.path(); }

    /// Always false: a file stream cannot tell the end before a read comes back short.
    bool isEof() const override { return false; }
    std::uint32_t size() const override;
    std::uint32_t read(void* dest, std::uint32_t count) override;
    std::uint32_t write(const void* src, std::uint32_t count) override;
    std::uint32_t seek(std::int32_t offset, int origin) override;

    /// Reads at an absolute offset without moving the position (archives larger than 2 GiB).
    std::uint32_t readAt(std::uint64_t offset, void* dest, std::uint32_t count);
    /// Flushes written data to the disk; CV_FAIL when the system reports an error.
    CVResultEnum sync();

private:
    file::FileHandle mHandle;
};

/// An owned, growable byte buffer. Used for decoded data and as growable command/vertex buffers.
class MemoryStream final : public Stream
{
public:
    MemoryStream() = default;
    /// A copy of the given bytes; position 0.
    MemoryStream(const void* bytes, std::uint32_t length);
    explicit MemoryStream(std::vector<std::uint8_t> bytes);

    bool isEof() const override { return mPosition == size(); }
    std::uint32_t size() const override { return static_cast<std::uint32_t>(mBuffer.size()); }
    std::uint32_t read(void* dest, std::uint32_t count) override;
    /// Grows the stream when the write passes its end.
    std::uint32_t write(const void* src, std::uint32_t count) override;
    /// Clamped to [0, size]. SeekEnd counts from the size.
    std::uint32_t seek(std::int32_t offset, int origin) override;
    /// Sets the size; with keep the first min(old, n) bytes stay, otherwise the buffer is zeroed.
    /// The position is clamped to the new size.
    void resize(std::uint32_t n, bool keep);

    const std::uint8_t* data() const { return mBuffer.data(); }
    std::uint8_t* data() { return mBuffer.data(); }
    const std::vector<std::uint8_t>& buffer() const { return mBuffer; }

private:
    std::vector<std::uint8_t> mBuffer;
    std::uint32_t mPosition = 0;
};

/// A read-only window [start, start + length) onto a file stream; serves pack-archive entries.
/// Reads past the underlying file's end come back short.
class FrameStream final : public Stream
{
public:
    FrameStream(FileStream* underlying, bool ownsUnderlying, std::uint32_t start, std::uint32_t length);
    ~FrameStream() override;
    FrameStream(const FrameStream&) = delete;
    FrameStream& operator=(const FrameStream&) = delete;

    bool isEof() const override { return mPosition == mLength; }
    std::uint32_t size() const override { return mLength; }
    std::uint32_t read(void* dest, std::uint32_t count) override;
    /// Always 0: the window is read-only.
    std::uint32_t write(const void* src, std::uint32_t count) override;
    /// Clamped to [0, length].
    std::uint32_t seek(std::int32_t offset, int origin) override;
    /// Does nothing: the window's length is fixed.
    void resize(std::uint32_t n, bool keep);

private:
    FileStream* mUnderlying;
    bool mOwnsUnderlying;
    std::uint32_t mStart;
    std::uint32_t mLength;
    std::uint32_t mPosition = 0;
};

/// Reads from the current position to the end. Returns fewer bytes when the stream comes back short.
std::string readAll(Stream& stream);
/// Reads the whole stream from its start; CV_FAIL when it delivers fewer bytes than its size.
CVResultEnum readWhole(Stream& stream, std::string& out);
CVResultEnum readWhole(Stream& stream, std::vector<std::uint8_t>& out);

} // namespace base
