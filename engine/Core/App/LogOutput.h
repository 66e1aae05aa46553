#pragma once
// Where log records go. The main log owns its outputs and deletes them when it is destroyed.

#include "Core/App/NoCopy.h"

#include <fstream>
#include <string>

namespace base {

class LogOutput : private NoCopy
{
public:
    virtual ~LogOutput() = default;
    virtual void write(const std::wstring& text) = 0;
};

/// The debugger output: standard error, as UTF-8, unchanged.
class LogDebugOutput final : public LogOutput
{
public:
    void write(const std::wstring& text) override;
};

/// A UTF-8 file opened with truncation. Every write is flushed; once a write fails the stream
/// stays failed and later text is dropped silently.
class LogUtf8File final : public LogOutput
{
public:
    explicit LogUtf8File(const std::wstring& path);
    void write(const std::wstring& text) override;
    bool good() const { return mStream.good(); }

private:
    std::ofstream mStream;
};

} // namespace base
