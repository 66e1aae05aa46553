/*
 * The handler only stores the signal number in a sig_atomic_t, and the loop later reads and clears
 * it with takeTerminationSignal. SA_RESTART lets system calls interrupted by the signal resume.
 * When two signals arrive between takes, the later one is kept.
 */
#include "Core/App/Posix/TerminationSignalPosix.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t gCaught = 0;

void recordTermination(int signal) { gCaught = signal; }

} // namespace

void catchTerminationSignals()
{
    struct sigaction action = {};
    action.sa_handler = &recordTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int takeTerminationSignal()
{
    const int signal = gCaught;
    if (signal != 0)
        gCaught = 0;
    return signal;
}

const char* terminationSignalName(int signal)
{
    switch (signal)
    {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    default:
        return "signal";
    }
}

} // namespace app
