#pragma once
// Keeps the text of every main-log record written after install(), for tests that check what a
// refusal or a warning says.

#include "Core/App/MainLog.h"

#include <string>

namespace imagetest {

class LogCapture final : public base::LogOutput
{
public:
    /// Adds the capture to the main log once per process and forgets what was captured so far.
    static void install()
    {
        static const bool installed = [] {
            base::MainLog::instance().addTextOutput(new LogCapture);
            return true;
        }();
        static_cast<void>(installed);
        text().clear();
    }
    /// Kept for the whole process: the main log writes its closing line during static destruction.
    static std::wstring& text()
    {
        static std::wstring* const all = new std::wstring;
        return *all;
    }
    /// How often needle occurs in what was captured.
    static int count(const std::wstring& needle)
    {
        int n = 0;
        for (std::size_t at = text().find(needle); at != std::wstring::npos; at = text().find(needle, at + 1))
            ++n;
        return n;
    }
    void write(const std::wstring& line) override { text() += line; }
};

} // namespace imagetest
