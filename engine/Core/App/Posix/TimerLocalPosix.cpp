/*
 * Reads CLOCK_MONOTONIC as whole nanoseconds, so the counter runs at a fixed 10^9 counts per
 * second.
 */
#include "Core/App/Posix/TimerLocalPosix.h"

#include <time.h>

namespace app {

std::int64_t TimerLocalPosix::counterFrequency() { return 1000000000; }

std::int64_t TimerLocalPosix::counterNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace app
