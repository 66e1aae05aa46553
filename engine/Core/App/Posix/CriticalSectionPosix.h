#pragma once
// Platform layer of app::CriticalSection: a recursive mutex.

#include <mutex>

namespace app {

class CriticalSectionPosix
{
protected:
    void lockNative() { mMutex.lock(); }
    void unlockNative() { mMutex.unlock(); }

private:
    std::recursive_mutex mMutex;
};

} // namespace app
