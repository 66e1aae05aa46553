/*
 * Starts a program with fork and execve. The child gets the parent's environment without
 * XDG_DATA_HOME, DISPLAY and WAYLAND_DISPLAY, plus the spec's XDG_DATA_HOME, with standard output
 * and error sent to files. With a file-size limit, standard error passes through a pipe that a
 * parent thread copies into its file, so the limit does not cut it short. running polls waitpid
 * without blocking and records the exit once. waitFor polls until exit or deadline, and the
 * destructor kills a child still running before joining the thread.
 */
#include "ChildProcess.h"

#include "Support/TestPaths.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace release {
namespace {

// Used as both the group and the user id when asNobody applies.
constexpr uid_t kNobody = 65534;

} // namespace

Child::Child(const ChildSpec& spec)
{
    // argp points into these strings, so they must stay alive until execve copies them in the
    // child.
    std::vector<std::string> argv = {spec.program.string()};
    argv.insert(argv.end(), spec.args.begin(), spec.args.end());
    std::vector<char*> argp;
    for (std::string& a : argv)
        argp.push_back(a.data());
    argp.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
    {
        const std::string entry = *e;
        if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 &&
            entry.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("XDG_DATA_HOME=" + spec.home.string());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string err = spec.err.empty() ? std::string("/dev/null") : spec.err.string();
    const std::string out = spec.out.empty() ? std::string("/dev/null") : spec.out.string();

    int pipeFds[2] = {-1, -1};
    // The pipe is made only with a limit. O_CLOEXEC closes the original ends at exec. If the pipe
    // fails, mPid stays -1 and started() is false.
    if (spec.fileSizeLimit >= 0 && pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    mPid = fork();
    if (mPid != 0)
    {
        if (pipeFds[0] >= 0)
        {
            // The parent closes its write end so that read returns 0 once the child closes its
            // own; otherwise the drain thread would never end.
            close(pipeFds[1]);
            mErrorDrain = std::thread([fd = pipeFds[0], err] {
                std::ofstream file(err, std::ios::binary);
                char buffer[4096];
                ssize_t n = 0;
                while ((n = read(fd, buffer, sizeof buffer)) > 0)
                    file.write(buffer, n);
                close(fd);
            });
        }
        return;
    }
    // The child: only async-signal-safe calls from here to exec.
    const int errFd = pipeFds[1] >= 0 ? pipeFds[1] : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (errFd < 0 || outFd < 0 || dup2(errFd, 2) < 0 || dup2(outFd, 1) < 0)
        _exit(126);
    if (!spec.cwd.empty() && chdir(spec.cwd.c_str()) != 0)
        _exit(126);
    if (spec.fileSizeLimit >= 0)
    {
        // A write past the limit fails with EFBIG, as a full disk fails with ENOSPC; the signal
        // that would end the process instead is ignored (and stays ignored across exec).
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(spec.fileSizeLimit), static_cast<rlim_t>(spec.fileSizeLimit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(126);
    }
    // The group is set before the user, since after setuid the process could no longer change its
    // group. This applies only when the effective user is root.
    if (spec.asNobody && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
        _exit(126);
    execve(argp[0], argp.data(), envp.data());
    _exit(127);
}

Child::~Child()
{
    if (running())
    {
        ::kill(mPid, SIGKILL);
        (void)waitFor(std::chrono::seconds(5));
    }
    joinErrorDrain();
}

void Child::joinErrorDrain()
{
    if (mErrorDrain.joinable())
        mErrorDrain.join();
}

bool Child::running()
{
    if (mPid <= 0 || mExited)
        return false;
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) == mPid)
    {
        // mExited latches, so a reaped child is never passed to waitpid again. Any signal death
        // becomes -2.
        mExited = true;
        mCode = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    return !mExited;
}

int Child::waitFor(std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (mExited)
        joinErrorDrain(); // the pipe is at its end: standard error is whole in its file
    // On timeout the result is -1 and the child is left running.
    return mExited ? mCode : -1;
}

void Child::kill(int sig)
{
    if (running())
        ::kill(mPid, sig);
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    // The search resumes one past each match, so overlapping matches count: "aa" occurs twice in
    // "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string randomInputScript(unsigned seed, unsigned frames)
{
    const std::string command = "bash '" + (testsupport::sourceDir() / "tools/soak/random-input.sh").string() + "' " +
                                std::to_string(seed) + " " + std::to_string(frames);
    std::string script;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            script.append(buffer.data(), n);
        // A nonzero status from the script discards any output it gave, so callers see either a
        // whole script or an empty one.
        if (pclose(pipe) != 0)
            script.clear();
    }
    return script;
}

} // namespace release
