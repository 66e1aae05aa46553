#include "Core/App/Thread.h"

#include "Core/App/TimerLocal.h"

namespace app {

// Runs this task's frame loop on the calling thread, updating with timed deltas until finished and
// childless.
void Thread::runLoop()
{
    TimerLocal timer;
    timer.start();
    mFrames = 0;
    while (!(isFinished() && isDone()))
    {
        timer.tick();
        (void)update(timer.delta());
        ++mFrames;
    }
    timer.tick();
}

} // namespace app
