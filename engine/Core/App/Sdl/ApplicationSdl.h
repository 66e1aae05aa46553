#pragma once
// Platform layer of the application: executable and per-user folders, the log file, the thread
// list and the process's exit code. The application is the root task; it marks itself finished
// on its first update (it never has worker threads), so the loop runs exactly as long as its
// window child exists.

#include "Core/App/ResultCode.h"
#include "Core/App/Thread.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace app {

class ApplicationSdl : public Thread
{
public:
    ApplicationSdl();
    ~ApplicationSdl() override;

    /// Catches termination signals (see TerminationSignalPosix.h), finds the executable folder and
    /// the per-user folder, attaches the debugger output (stderr) to the main log. CV_FAIL when the executable's folder cannot be found; without a per-user
    /// folder (neither XDG_DATA_HOME nor HOME) userAppFolder() stays empty.
    virtual CVResultEnum platformInit();
    /// Shows an error in a message box and waits until the player closes it. False, without
    /// waiting, when no display is available.
    bool showErrorMessage(const std::wstring& caption, const std::wstring& text);
    /// Opens "log.html" in `folder` (created when missing) as an HTML output of the main log.
    /// Always CV_OK: a file that cannot be written only loses the file log; an empty folder opens
    /// nothing.
    CVResultEnum InitLogFile(const std::wstring& folder);

    const std::wstring& userAppFolder() const { return mUserAppFolder; }
    const std::wstring& executableFolder() const { return mExecutableFolder; }
    const std::wstring& logFolder() const { return mLogFolder; }
    const std::vector<std::wstring>& arguments() const { return mArguments; }
    void setArguments(std::vector<std::wstring> arguments) { mArguments = std::move(arguments); }
    bool alreadyRunning() const { return mAlreadyRunning != 0; }
    void setAlreadyRunning() { mAlreadyRunning = 1; }
    std::int32_t exitCode() const { return mExitCode; }
    /// The process's exit code: 0 unless start-up failed or the command line was misused.
    void setExitCode(std::int32_t code) { mExitCode = code; }

    /// Registers a thread; the application finishes it at shutdown and reaps it when done.
    void registerThread(Thread* thread, bool owned);

    /// For tests and tools: sets the folders that platformInit would find.
    void setFolders(const std::wstring& executableFolder, const std::wstring& userAppFolder);

protected:
    CVResultEnum taskUpdate(float dt) override;
    /// Finishes every registered thread; the application marks itself finished in taskUpdate.
    void finish() override;

private:
    struct ThreadEntry
    {
        Thread* thread;
        bool owned;
    };

    std::wstring mUserAppFolder;
    std::wstring mExecutableFolder;
    std::wstring mLogFolder;
    std::vector<std::wstring> mArguments;
    std::uint8_t mAlreadyRunning = 0;
    std::list<ThreadEntry> mThreads;
    std::int32_t mExitCode = 0;
    int mLogLockFd = -1;
};

/// "\" becomes "/", trailing "/" are removed, then exactly one "/" is appended; "" stays "".
std::wstring normaliseUserFolder(std::wstring folder);
/// The folder part of a path up to and including its last "/" or "\" ("" when there is none).
std::wstring folderOf(const std::wstring& path);

} // namespace app
