#pragma once
// Runs a program of the game folder (fenrow, fenrow-tool) as a child process: its own
// XDG_DATA_HOME, standard error (and optionally standard output) in files, no display, so that a
// start-up error never waits in a message box.

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class GameProcess
{
public:
    struct Options
    {
        std::filesystem::path home;   // XDG_DATA_HOME of the child
        std::filesystem::path err;    // standard error goes here
        std::filesystem::path out{};  // standard output goes here (default: discarded)
        std::string program = "fenrow";
    };

    GameProcess(const std::vector<std::string>& args, const Options& options);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return mStarted; }
    bool running();
    /// The exit code, or -1 when it did not end in time (or ended by a signal).
    int waitFor(std::chrono::milliseconds limit);
    void signal(int sig);

private:
    pid_t mPid = -1;
    bool mStarted = false;
    bool mExited = false;
    int mCode = -1;
};

/// The whole content of a file ("" when it cannot be read).
std::string readAll(const std::filesystem::path& path);

/// Fills an empty folder with the least the game needs to start: every start-up item present
/// (plain files empty, layered images as folders with an empty "layers.xml").
void writeStartupData(const std::filesystem::path& folder);

} // namespace testsupport
