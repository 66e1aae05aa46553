#pragma once
// A task that owns a run loop. The application is the one thread object of the system and runs
// its loop on the process's main thread; no second OS thread is started.

#include "Core/App/Task.h"

namespace app {

class ThreadBase
{
public:
    virtual ~ThreadBase() = default;
    /// Runs the timed loop until the thread's task is finished and has no children.
    virtual void runLoop() = 0;
};

class Thread : public ThreadBase, public base::Task
{
public:
    using base::Task::Task;

    /// Each iteration: leave when finished and childless, else tick the timer and update with
    /// its delta (the result is not examined; a failing frame only skips the rest of that frame).
    void runLoop() override;
    /// Frames run by the last runLoop.
    std::uint64_t frameCount() const { return mFrames; }

private:
    std::uint64_t mFrames = 0;
};

} // namespace app
