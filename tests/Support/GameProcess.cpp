/*
 * Starts one program from the game folder as a child process with posix_spawn, giving it a cleaned
 * environment and files for its standard error and output, then follows it with non-blocking
 * waitpid polls. Once reaped, the exit state is latched in mExited and mCode, so later calls to
 * running and waitFor never wait on the same pid again, and the destructor kills a child that is
 * still running. readAll and writeStartupData are helpers that the start-up tests use with these
 * processes.
 */
#include "Support/GameProcess.h"

#include "Support/TestPaths.h"
#include "td/Manifest/TDDataManifest.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

GameProcess::GameProcess(const std::vector<std::string>& args, const Options& options)
{
    const std::string exe = (gameDir() / options.program).string();
    std::vector<std::string> argv = {exe};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    // argp points into the strings of argv, so argv must stay alive and unchanged until
    // posix_spawn has returned below.
    for (std::string& a : argv)
        argp.push_back(a.data());
    argp.push_back(nullptr);

    std::vector<std::string> env;
    // XDG_DATA_HOME, DISPLAY and WAYLAND_DISPLAY are dropped from the inherited environment, so
    // the child has no display and only the data home given in options.
    for (char** e = environ; *e; ++e)
    {
        const std::string entry = *e;
        if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 &&
            entry.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("XDG_DATA_HOME=" + options.home.string());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is opened, created and truncated on the err file, so each run's standard error
    // starts empty.
    posix_spawn_file_actions_addopen(&actions, 2, options.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // An empty out path sends standard output to /dev/null.
    const std::string out = options.out.empty() ? std::string("/dev/null") : options.out.string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // mStarted is true only when posix_spawn returns 0.
    mStarted = posix_spawn(&mPid, exe.c_str(), &actions, nullptr, argp.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
}

GameProcess::~GameProcess()
{
    if (running())
    {
        // SIGKILL cannot be caught, so a stuck child ends; the wait of up to 5 seconds reaps it.
        kill(mPid, SIGKILL);
        (void)waitFor(std::chrono::seconds(5));
    }
}

bool GameProcess::running()
{
    if (!mStarted || mExited)
        return false;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs and the pid once it has ended.
    if (waitpid(mPid, &status, WNOHANG) == mPid)
    {
        mExited = true;
        // A child ended by a signal gets code -1, the same value that waitFor returns on a
        // timeout.
        mCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return !mExited;
}

int GameProcess::waitFor(std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // Polls every 20 ms until the child ends or the limit passes.
    while (running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return mExited ? mCode : -1;
}

void GameProcess::signal(int sig) { kill(mPid, sig); }

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, so both iterators are equal and the
    // result is empty.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeStartupData(const std::filesystem::path& folder)
{
    for (const td::manifest::StartupItem& item : td::manifest::startupItems())
    {
        const std::filesystem::path path = folder / item.path;
        // Layered items become folders that hold an empty layers.xml. Any other item becomes an
        // empty file after its parent folders are made.
        if (item.layered)
        {
            std::filesystem::create_directories(path);
            std::ofstream(path / "layers.xml") << "<Layers/>\n";
        }
        else
        {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "";
        }
    }
}

} // namespace testsupport
