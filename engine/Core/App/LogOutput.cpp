/*
 * Writes log text as UTF-8, either to standard error or to a file descriptor. The file output
 * writes each record directly until a write or an open fails. From then on, write() appends to the
 * backlog in mKept, counts records down through mWait, and then calls writeKept. writeKept reopens
 * the file in append mode and drains the backlog. failed() closes the descriptor and doubles the
 * retry gap up to kMaxRetryGap, and a full drain resets the gap.
 */
#include "Core/App/LogOutput.h"

#include "Core/App/WideText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace base {

void LogDebugOutput::write(const std::wstring& text)
{
    const std::string bytes = app::utf8FromWide(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

LogUtf8File::LogUtf8File(const std::wstring& path) : mPath(app::utf8FromWide(path))
{
    if (!open())
        failed(errno);
}

LogUtf8File::~LogUtf8File()
{
    if (!mKept.empty() || mLost > 0)
        (void)writeKept();
    if (mFd >= 0)
        ::close(mFd);
}

bool LogUtf8File::open()
{
    // Only the first open of the run truncates: a reopen after a failure continues the file.
    const int mode = mOpenedOnce ? O_APPEND : O_TRUNC;
    // O_CLOEXEC keeps the descriptor from being inherited across exec.
    mFd = ::open(mPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | mode, 0644);
    if (mFd < 0)
        return false;
    mOpenedOnce = true;
    return true;
}

std::size_t LogUtf8File::writeSome(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(mFd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return done;
}

void LogUtf8File::keep(const std::string& bytes)
{
    // Once one record is lost, later records are counted as lost too even if they would fit, so
    // the note always follows the last kept byte.
    if (mLost == 0 && mKept.size() + bytes.size() <= kMaxKept)
        mKept += bytes;
    else
        ++mLost; // kept text stays whole records, in order, up to the first lost one
}

void LogUtf8File::failed(int error)
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mWait = mGap;
    // Successive failures wait 0, 1, 2, 4 and so on records, up to 64, before the next retry; the
    // first failure retries on the very next record.
    mGap = std::min(mGap == 0 ? 1u : 2 * mGap, kMaxRetryGap);
    if (mFailing)
        return;
    mFailing = true;
    std::fprintf(stderr, "log file '%s' cannot be written (%s); its records are kept and written when it can be\n",
                 mPath.c_str(), std::strerror(error));
    std::fflush(stderr);
}

bool LogUtf8File::writeKept()
{
    if (mFd < 0 && !open())
    {
        failed(errno);
        return false;
    }
    // A partial write removes only the written prefix, so the next attempt resumes in the middle
    // of a record.
    mKept.erase(0, writeSome(mKept));
    if (mKept.empty() && mLost > 0)
    {
        // The lost records came after everything kept: the note goes where they would have been.
        mKept = "\n(" + std::to_string(mLost) + " log records were lost: the file could not be written)\n";
        mLost = 0;
        mKept.erase(0, writeSome(mKept));
    }
    if (!mKept.empty())
    {
        failed(errno);
        return false;
    }
    mGap = 0;
    if (mFailing)
    {
        mFailing = false;
        std::fprintf(stderr, "log file '%s' is written again\n", mPath.c_str());
        std::fflush(stderr);
    }
    return true;
}

void LogUtf8File::write(const std::wstring& text)
{
    const std::string bytes = app::utf8FromWide(text);
    // While a backlog exists, new text joins it instead of going out directly, which keeps the
    // file in order.
    if (mFd < 0 || !mKept.empty() || mLost > 0)
    {
        keep(bytes);
        if (mWait > 0)
            --mWait;
        else
            (void)writeKept();
        return;
    }
    const std::size_t done = writeSome(bytes);
    if (done < bytes.size())
    {
        const int error = errno;
        keep(bytes.substr(done));
        failed(error);
    }
}

} // namespace base
