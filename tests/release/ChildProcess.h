#pragma once
// Runs any program (an installed fenrow, a tool) as a child process with its own working folder,
// per-user folder, output files and limits: what a player's machine does to the game, in a test.

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace release {

struct ChildSpec
{
    std::filesystem::path program;
    std::vector<std::string> args;
    std::filesystem::path cwd;             // empty: the test's own
    std::filesystem::path home;            // XDG_DATA_HOME; DISPLAY is dropped
    std::filesystem::path err;             // standard error goes here
    std::filesystem::path out{};           // standard output goes here (default: discarded)
    long long fileSizeLimit = -1;          // RLIMIT_FSIZE in bytes (SIGXFSZ ignored): a full disk
    bool asNobody = false;                 // run as user "nobody" when the test runs as root
};

class Child
{
public:
    explicit Child(const ChildSpec& spec);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return mPid > 0; }
    pid_t pid() const { return mPid; }
    bool running();
    /// The exit code; -1 when it did not end in time, -2 when a signal ended it.
    int waitFor(std::chrono::milliseconds limit);
    void kill(int sig);

private:
    void joinErrorDrain();

    pid_t mPid = -1;
    // With a file size limit, standard error comes through a pipe (a file would be limited too).
    std::thread mErrorDrain;
    bool mExited = false;
    int mCode = -1;
};

/// The whole content of a file ("" when it cannot be read).
std::string readFile(const std::filesystem::path& path);
/// How often part occurs in text.
std::size_t countOf(const std::string& text, const std::string& part);
/// A random input script for `fenrow --script` from tools/soak/random-input.sh (seed, frames).
std::string randomInputScript(unsigned seed, unsigned frames);

} // namespace release
