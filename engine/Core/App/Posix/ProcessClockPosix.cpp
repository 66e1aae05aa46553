#include "Core/App/Posix/ProcessClockPosix.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <time.h>
#include <unistd.h>

namespace app {

long long ProcessClockPosix::startTicksFromStat(const std::string& statLine)
{
    // "pid (comm) state ppid ..."; the start time is the 22nd field, the 20th after the
    // parenthesis that closes the command name (which is the last one on the line).
    const std::size_t close = statLine.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(statLine.substr(close + 1));
    std::string field;
    for (int i = 0; i < 20; ++i)
        if (!(fields >> field))
            return -1;
    char* end = nullptr;
    const long long ticks = std::strtoll(field.c_str(), &end, 10);
    return end && *end == '\0' && ticks >= 0 ? ticks : -1;
}

double ProcessClockPosix::sinceStartMs()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line))
        return -1.0;
    const long long ticks = startTicksFromStat(line);
    const long perSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticks < 0 || perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1.0;
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
    const double startMs = static_cast<double>(ticks) * 1000.0 / static_cast<double>(perSecond);
    return nowMs >= startMs ? nowMs - startMs : -1.0;
}

double ProcessClockPosix::processorMs()
{
    timespec used{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0)
        return 0.0;
    return static_cast<double>(used.tv_sec) * 1000.0 + static_cast<double>(used.tv_nsec) / 1.0e6;
}

} // namespace app
