#pragma once
// A recursive lock: the thread holding it may enter again; each enter needs its leave.

#include "Core/App/NoCopy.h"
#include "Core/App/Posix/CriticalSectionPosix.h"

namespace app {

class CriticalSection : public CriticalSectionPosix, private base::NoCopy
{
public:
    CriticalSection() = default;
    virtual ~CriticalSection() = default;

    virtual void enter() { lockNative(); }
    virtual void leave() { unlockNative(); }
};

/// Holds a lock (if any) for one scope.
class ScopedLock : private base::NoCopy
{
public:
    explicit ScopedLock(CriticalSection* lock) : mLock(lock)
    {
        if (mLock)
            mLock->enter();
    }
    ~ScopedLock()
    {
        if (mLock)
            mLock->leave();
    }

private:
    CriticalSection* mLock;
};

} // namespace app
