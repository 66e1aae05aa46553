#pragma once
// The frame timer: the time between two ticks of the high-resolution counter, in seconds.
// No smoothing, clamping or minimum: a stall shows up as one large delta.

#include "Core/App/Posix/TimerLocalPosix.h"

#include <cstdint>

namespace app {

class TimerBase
{
public:
    virtual ~TimerBase() = default;
    virtual void start() = 0;
    virtual void tick() = 0;
    /// The last delta in seconds.
    float delta() const { return mDelta; }

protected:
    float mDelta = 0.0f;
};

class TimerLocal : public TimerLocalPosix, public TimerBase
{
public:
    /// Reads the frequency and makes now the previous tick.
    void start() override;
    /// delta = (now - previous tick) / frequency; now becomes the previous tick.
    void tick() override;

    /// The tick arithmetic on given counts, for callers that supply their own counter.
    static float deltaSeconds(std::int64_t previous, std::int64_t now, std::int64_t frequency);

private:
    std::int64_t mFrequency = 1;
    std::int64_t mPrevious = 0;
};

} // namespace app
