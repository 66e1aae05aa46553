/*
 * Keeps one running instance per user and caption through an abstract Unix socket name. claim
 * first tries to bind and listen. If the name is taken, it connects to the holder, which counts as
 * a restore request, and reports Other. The listening socket is non-blocking, so
 * pollRestoreRequest can drain pending connections each frame without waiting. release closes the
 * socket, and both claim and the destructor call it.
 */
#include "Core/App/Posix/InstanceChannelPosix.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace app {
namespace {

// Zeroing the whole address leaves sun_path[0] at zero, which selects the abstract namespace; the
// name is cut to fit the rest of sun_path.
socklen_t makeAddress(const std::string& name, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // Abstract namespace: a leading zero byte, then the name (not zero-terminated).
    const std::size_t length = std::min(name.size(), sizeof(address.sun_path) - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    // The length counts only the bytes used, since an abstract name is not zero-terminated and
    // extra zero bytes would become part of it; a 20-byte name gives offsetof(sun_path) + 21.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

} // namespace

InstanceChannelPosix::~InstanceChannelPosix() { release(); }

void InstanceChannelPosix::release()
{
    if (mFd >= 0)
        close(mFd);
    mFd = -1;
}

std::string InstanceChannelPosix::socketName(const std::string& caption)
{
    // FNV-1a keeps long or unusual captions apart once the readable part is cut short.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : caption)
        hash = (hash ^ c) * 16777619u;
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), "-%08x", hash);
    std::string readable;
    for (unsigned char c : caption)
    {
        if (readable.size() >= 60)
            break;
        readable += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '_';
    }
    return "corvane-instance-" + std::to_string(static_cast<unsigned long>(getuid())) + "-" + readable + suffix;
}

InstanceChannelPosix::Claim InstanceChannelPosix::claim(const std::string& caption)
{
    // Closing any earlier socket first keeps a repeated claim from leaking a descriptor.
    release();
    sockaddr_un address{};
    const socklen_t length = makeAddress(socketName(caption), address);

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Claim::Unavailable;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0)
    {
        if (listen(fd, 8) != 0)
        {
            close(fd);
            return Claim::Unavailable;
        }
        mFd = fd;
        return Claim::First;
    }
    // errno is saved before close, which may change it.
    const int bindError = errno;
    close(fd);
    if (bindError != EADDRINUSE)
        return Claim::Unavailable;

    const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0)
        return Claim::Unavailable;
    Claim result = Claim::Unavailable;
    if (connect(client, reinterpret_cast<const sockaddr*>(&address), length) == 0)
    {
        const char request[] = "restore\n";
        (void)!send(client, request, sizeof(request) - 1, MSG_NOSIGNAL);
        result = Claim::Other;
    }
    close(client);
    return result;
}

bool InstanceChannelPosix::pollRestoreRequest()
{
    if (mFd < 0)
        return false;
    bool requested = false;
    for (;;)
    {
        const int connection = accept4(mFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0)
            break;
        requested = true;
        close(connection);
    }
    return requested;
}

} // namespace app
