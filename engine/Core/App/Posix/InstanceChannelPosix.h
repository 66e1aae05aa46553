#pragma once
// One running instance per user and window caption. The first instance listens on a local
// (abstract Unix) socket named after the user and the caption; a later start connects to it,
// asks it to show its window and ends. The kernel frees the name when the process ends, so a
// crashed instance never leaves a stale lock behind.

#include <string>

namespace app {

class InstanceChannelPosix
{
public:
    enum class Claim
    {
        First,   // this process now holds the name
        Other,   // another process holds it and has been asked to show its window
        Unavailable, // the name could not be used; behave as the first instance
    };

    InstanceChannelPosix() = default;
    InstanceChannelPosix(const InstanceChannelPosix&) = delete;
    InstanceChannelPosix& operator=(const InstanceChannelPosix&) = delete;
    ~InstanceChannelPosix();

    Claim claim(const std::string& caption);
    /// True when another start asked this instance to show its window since the last call.
    bool pollRestoreRequest();
    void release();

    /// The socket name used for a caption (without the leading zero byte).
    static std::string socketName(const std::string& caption);

private:
    int mFd = -1;
};

} // namespace app
