#pragma once
// How long the running process has existed and how much processor time it has used, for the
// start-up figures of the log ("First frame drawn ... ms after the process started").
//
//   const app::ProcessTimes t = app::ProcessClock::now();
//   if (t.sinceStartMs >= 0) ...   // unknown on a system that does not tell the start time

#include "Core/App/Posix/ProcessClockPosix.h"

namespace app {

struct ProcessTimes
{
    /// Wall time since the program was started, in milliseconds (to the system's tick, 10 ms
    /// here), or -1 when the system does not tell it.
    double sinceStartMs = -1.0;
    /// Processor time of all the process's threads so far, in milliseconds.
    double cpuMs = 0.0;
};

class ProcessClock : public ProcessClockPosix
{
public:
    static ProcessTimes now();
};

} // namespace app
