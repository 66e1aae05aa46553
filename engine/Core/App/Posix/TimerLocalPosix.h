#pragma once
// Platform layer of app::TimerLocal: the monotonic clock, counted in nanoseconds.

#include <cstdint>

namespace app {

class TimerLocalPosix
{
protected:
    static std::int64_t counterFrequency(); // counts per second
    static std::int64_t counterNow();
};

} // namespace app
