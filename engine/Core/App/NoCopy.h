#pragma once
// Base for objects that must never be copied or moved: services, tasks, windows.

namespace base {

class NoCopy
{
public:
    NoCopy(const NoCopy&) = delete;
    NoCopy& operator=(const NoCopy&) = delete;

protected:
    NoCopy() = default;
    ~NoCopy() = default;
};

} // namespace base
