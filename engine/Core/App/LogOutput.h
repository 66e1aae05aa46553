#pragma once
// Where log records go. The main log owns its outputs and deletes them when it is destroyed.

#include "Core/App/NoCopy.h"

#include <cstddef>
#include <string>

namespace base {

class LogOutput : private NoCopy
{
public:
    virtual ~LogOutput() = default;
    virtual void write(const std::wstring& text) = 0;
};

/// The debugger output: standard error, as UTF-8, unchanged.
class LogDebugOutput final : public LogOutput
{
public:
    void write(const std::wstring& text) override;
};

/// A UTF-8 file, truncated when it is first opened; every write goes straight to the file. Text
/// that cannot be written (a full disk, a file that cannot be opened) is kept, up to kMaxKept
/// bytes, and the file is reopened (appending) and the text written with a later record: at first
/// with the next record, then after ever longer gaps of up to kMaxRetryGap records, so a lasting
/// failure costs little. Records that do not fit in the kept text are counted, and a line in the
/// file says how many were lost. Standard error gets one line when the file fails and one when it
/// is written again.
class LogUtf8File final : public LogOutput
{
public:
    static constexpr std::size_t kMaxKept = 256 * 1024;
    static constexpr unsigned kMaxRetryGap = 64;

    explicit LogUtf8File(const std::wstring& path);
    /// Makes a last attempt to write what is kept.
    ~LogUtf8File() override;
    void write(const std::wstring& text) override;
    /// True when the file is open and holds everything written so far.
    bool good() const { return mFd >= 0 && mKept.empty(); }

private:
    bool open();
    /// Writes what is kept (and the note of lost records); true when all of it went out.
    bool writeKept();
    /// Writes as much of bytes as the file takes and returns how much that was.
    std::size_t writeSome(const std::string& bytes);
    void keep(const std::string& bytes);
    void failed(int error);

    std::string mPath;
    int mFd = -1;
    bool mOpenedOnce = false;
    std::string mKept;
    std::size_t mLost = 0;
    unsigned mWait = 0;
    unsigned mGap = 0;
    bool mFailing = false;
};

} // namespace base
