#pragma once
// The process-wide log. Every CV_LOG / CV_LOG_ERROR call becomes one record per output: HTML
// outputs (log.html) get the record wrapped in its block decorations, text outputs (standard
// error) get the bare text. The log never fails its callers.

#include "Core/App/Log.h"
#include "Core/App/LogOutput.h"
#include "Core/App/Singletone.h"

#include <memory>
#include <string>
#include <vector>

namespace base {

/// The exact header every HTML output starts with.
extern const wchar_t* const kLogHtmlHeader;
/// Written to every HTML output when the log is destroyed.
extern const wchar_t* const kLogHtmlFooter;

/// Where a record came from, in the bounded form kept with it (file at most 256 bytes, date 256,
/// function 2048). It never reaches an output.
struct LogRecordSource
{
    std::string file; // "Core/App/Sdl/ApplicationSdl"
    std::string date;
    std::string function;
    int line = 0;
};

class Log
{
public:
    virtual ~Log();

    /// Takes ownership and writes the HTML header to it at once.
    void addHtmlOutput(LogOutput* output);
    /// Takes ownership and writes "log initialized\n" to it at once.
    void addTextOutput(LogOutput* output);

    /// One log call: formats the record and writes it to every output.
    void write(const wchar_t* format, const LogSource& source, std::initializer_list<LogArg> args);
    /// An already formatted text (multi-line compiler messages and the like).
    void writeText(const std::wstring& text, const LogSource& source, const LogBlock& block);

    std::size_t htmlOutputCount() const { return mHtml.size(); }
    std::size_t textOutputCount() const { return mText.size(); }
    /// The source of the last record written.
    const LogRecordSource& lastSource() const { return mLastSource; }

protected:
    /// Footers, then deletes: HTML outputs first, then text outputs.
    void closeOutputs();

private:
    void emit(const std::wstring& prefix, const std::wstring& text, const std::wstring& suffix, bool fileOnly);

    std::vector<std::unique_ptr<LogOutput>> mHtml;
    std::vector<std::unique_ptr<LogOutput>> mText;
    LogRecordSource mLastSource;
};

class MainLog final : public Singletone<MainLog>, public Log
{
public:
    MainLog() = default;
    ~MainLog() override;
};

/// "/…/engine/Core/App/Sdl/ApplicationSdl.cpp" → "Core/App/Sdl/ApplicationSdl";
/// "/…/Src/td/TDMap.cpp" → "Src/td/TDMap" (relative to the source root, no extension).
std::string shortSourcePath(const char* file);

} // namespace base
