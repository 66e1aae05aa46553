#pragma once
// Platform layer of app::ProcessClock: the process's start time from "/proc/self/stat" against
// the boot clock, and the process's processor-time clock.

#include <string>

namespace app {

class ProcessClockPosix
{
public:
    /// The start time field of a "/proc/<pid>/stat" line, in clock ticks since boot; -1 when the
    /// line cannot be read (the command name in parentheses may hold spaces and parentheses).
    static long long startTicksFromStat(const std::string& statLine);

protected:
    /// Milliseconds since the process was started, or -1.
    static double sinceStartMs();
    static double processorMs();
};

} // namespace app
