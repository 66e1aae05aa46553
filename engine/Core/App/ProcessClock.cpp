/*
 * Gathers both figures from the platform layer into one record.
 */
#include "Core/App/ProcessClock.h"

namespace app {

ProcessTimes ProcessClock::now()
{
    ProcessTimes t;
    t.sinceStartMs = sinceStartMs();
    t.cpuMs = processorMs();
    return t;
}

} // namespace app
