/*
 * Measures frame time from the high-resolution counter: start fixes the reference count, and each
 * tick turns the counts since the last tick into seconds.
 */
#include "Core/App/TimerLocal.h"

namespace app {

void TimerLocal::start()
{
    mFrequency = counterFrequency();
    mPrevious = counterNow();
    mDelta = 0.0f;
}

void TimerLocal::tick()
{
    const std::int64_t now = counterNow();
    mDelta = deltaSeconds(mPrevious, now, mFrequency);
    mPrevious = now;
}

float TimerLocal::deltaSeconds(std::int64_t previous, std::int64_t now, std::int64_t frequency)
{
    // A non-positive frequency gives a delta of 0 instead of a division by it.
    if (frequency <= 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(now - previous) / static_cast<double>(frequency));
}

} // namespace app
