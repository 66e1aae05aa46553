#include "Core/App/Sdl/ApplicationSdl.h"

#include "Core/App/Log.h"
#include "Core/App/LogOutput.h"
#include "Core/App/MainLog.h"
#include "Core/App/Posix/TerminationSignalPosix.h"
#include "Core/App/WideText.h"

#include <SDL.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace app {
namespace {

constexpr std::size_t kMaxExecutablePath = 4096;

} // namespace

std::wstring normaliseUserFolder(std::wstring folder)
{
    for (wchar_t& c : folder)
    {
        if (c == L'\\')
            c = L'/';
    }
    while (!folder.empty() && folder.back() == L'/')
        folder.pop_back();
    if (folder.empty())
        return folder;
    folder += L'/';
    return folder;
}

std::wstring folderOf(const std::wstring& path)
{
    const std::size_t cut = path.find_last_of(L"/\\");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

// The application task: not owned by a parent, auto-finish, keeps its parent alive, locked.
ApplicationSdl::ApplicationSdl() : Thread(false, true, true, true) {}

ApplicationSdl::~ApplicationSdl()
{
    for (const ThreadEntry& entry : mThreads)
    {
        if (entry.owned)
            delete entry.thread;
    }
    mThreads.clear();
    clearChildren();
    if (mLogLockFd >= 0)
        close(mLogLockFd);
    if (SDL_WasInit(0) != 0)
        SDL_Quit();
}

CVResultEnum ApplicationSdl::platformInit()
{
    // A termination request from here on ends the run normally, even before the window exists.
    catchTerminationSignals();
    // The debugger output comes first so that a failure below can be reported.
    base::MainLog::instance().addTextOutput(new base::LogDebugOutput());

    char buffer[kMaxExecutablePath];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
    {
        CV_LOG_ERROR(L"Cannot find the executable's path: %s\n", std::strerror(errno));
        return CV_FAIL;
    }
    buffer[length] = '\0';
    mExecutableFolder = folderOf(wideFromUtf8(buffer));

    // The per-user base folder: $XDG_DATA_HOME, else ~/.local/share (only absolute paths count).
    std::wstring base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
    {
        base = wideFromUtf8(dataHome);
    }
    else
    {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
        {
            CV_LOG_ERROR(L"Cannot find the per-user folder: neither XDG_DATA_HOME nor HOME is set\n");
            mUserAppFolder.clear();
            return CV_OK;
        }
        base = wideFromUtf8(home) + L"/.local/share";
    }
    mUserAppFolder = normaliseUserFolder(base);
    return CV_OK;
}

void ApplicationSdl::setFolders(const std::wstring& executableFolder, const std::wstring& userAppFolder)
{
    mExecutableFolder = executableFolder;
    mUserAppFolder = normaliseUserFolder(userAppFolder);
}

bool ApplicationSdl::showErrorMessage(const std::wstring& caption, const std::wstring& text)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    if (SDL_GetNumVideoDisplays() <= 0)
        return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, utf8FromWide(caption).c_str(), utf8FromWide(text).c_str(),
                                    nullptr) == 0;
}

CVResultEnum ApplicationSdl::InitLogFile(const std::wstring& folder)
{
    mLogFolder = folder;
    if (folder.empty())
        return CV_OK;
    const std::wstring path = folder + L"log.html";
    CV_LOG(L"%s(0): Html log file\n", path);

    const std::string narrowFolder = utf8FromWide(folder);
    std::error_code error;
    std::filesystem::create_directories(narrowFolder, error);
    if (error)
    {
        CV_LOG_ERROR(L"Cannot create the folder '%s' (%s); the log goes to standard error only\n", folder,
                     error.message());
        return CV_OK;
    }

    // A second instance started while the first still runs must not truncate the running
    // instance's log under its feet; the lock is released when the process ends.
    const std::string lockPath = narrowFolder + "log.lock";
    mLogLockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (mLogLockFd >= 0 && flock(mLogLockFd, LOCK_EX | LOCK_NB) != 0)
    {
        close(mLogLockFd);
        mLogLockFd = -1;
        CV_LOG(L"'%s' belongs to a running instance; this run logs to standard error only\n", path);
        return CV_OK;
    }

    auto* file = new base::LogUtf8File(path);
    if (!file->good())
        CV_LOG_ERROR(L"Cannot write the log file '%s': %s\n", path, std::strerror(errno));
    base::MainLog::instance().addHtmlOutput(file);
    return CV_OK;
}

void ApplicationSdl::registerThread(Thread* thread, bool owned)
{
    if (thread)
        mThreads.push_back({thread, owned});
}

CVResultEnum ApplicationSdl::taskUpdate(float)
{
    // Events are pumped by the window task (SDL has one queue for the whole process), so the
    // application's own step only turns a termination signal into a shutdown and reaps finished
    // threads.
    if (const int signal = takeTerminationSignal(); signal != 0)
    {
        CV_LOG(L"%s received: shutting down\n", terminationSignalName(signal));
        finishAll();
    }
    for (auto it = mThreads.begin(); it != mThreads.end();)
    {
        if (it->thread->isFinished() && it->thread->isDone())
        {
            if (it->owned)
                delete it->thread;
            it = mThreads.erase(it);
        }
        else
        {
            ++it;
        }
    }
    if (mThreads.empty())
        setFinished(true);
    return CV_OK;
}

void ApplicationSdl::finish()
{
    for (const ThreadEntry& entry : mThreads)
        entry.thread->finishAll();
}

} // namespace app
