/*
 * Connects the log entry points to the process-wide MainLog and sends each record to its outputs.
 * logWrite and logWriteText forward to MainLog::instance(). Log::write formats the record with a
 * LogRecord and keeps the bounded call site. emit then sends the decorated text to HTML outputs,
 * and the bare text to text outputs unless a fileOnly block was among the arguments. Each output
 * gets a header or opening line when added, and a footer or closing line when the log closes.
 */
#include "Core/App/MainLog.h"

#include "Core/App/LogFormat.h"

#include <cstring>

namespace base {

const wchar_t* const kLogHtmlHeader =
    L"<html><head><meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">"
    L"<meta http-equiv=Content-Language content=ru><style>\n"
    L"body {font-family:verdana;}\n"
    L"hr { size:1px;color:000000 }\n"
    L"div.error { border-width:0 0 0 0px;border-style:solid;border-color:FF0000;color:AA0000;"
    L"background:#CCCCCC;font-weight:bold;padding-bottom:0px; }\n"
    L"span.info { color:000000; }\n"
    L"div.block { border-width:1px;border-style:solid;border-color:000000;padding:3px;margin-bottom:5px; }\n"
    L"div.blockhead { border-width:0px;padding:3px; font-weight:bold ;color:000000;background:#DDDDDD;}\n"
    L"</style></head>\n<body>\n";

const wchar_t* const kLogHtmlFooter = L"</body></html>";

namespace {

// strnlen caps the read, so a very long source string costs at most limit bytes.
std::string bounded(const char* text, std::size_t limit)
{
    if (!text)
        return {};
    return std::string(text, strnlen(text, limit));
}

LogRecordSource recordSource(const LogSource& source)
{
    // shortSourcePath returns a temporary, and bounded copies its c_str before the full expression
    // ends.
    return {bounded(shortSourcePath(source.file).c_str(), 256), bounded(source.date, 256),
            bounded(source.function, 2048), source.line};
}

} // namespace

std::string shortSourcePath(const char* file)
{
    if (!file)
        return {};
    std::string path(file);
#ifdef CV_SOURCE_ROOT
    const std::string root(CV_SOURCE_ROOT);
    // With CV_SOURCE_ROOT set to "/src/", "/src/engine/Core/App/Log.cpp" becomes
    // "engine/Core/App/Log.cpp" here, then "Core/App/Log" below.
    if (!root.empty() && path.compare(0, root.size(), root) == 0)
        path.erase(0, root.size());
#endif
    for (char& c : path)
    {
        if (c == '\\')
            c = '/';
    }
    // A build that names its sources relative to the build folder gives "../../engine/...".
    while (path.compare(0, 3, "../") == 0 || path.compare(0, 2, "./") == 0)
        path.erase(0, path[1] == '/' ? 2 : 3);
    // Only the engine's own prefix is removed; game sources keep their top folder, as in
    // "Src/td/TDMap".
    if (path.compare(0, 7, "engine/") == 0)
        path.erase(0, 7);
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // The extension is cut only when the last dot comes after the last slash, so a dotted folder
    // name followed by an extension-less file stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path;
}

Log::~Log() { closeOutputs(); }

void Log::addHtmlOutput(LogOutput* output)
{
    if (!output)
        return;
    mHtml.emplace_back(output);
    // Each output gets its header when it is added, so an output added late still starts with a
    // full header.
    output->write(kLogHtmlHeader);
}

void Log::addTextOutput(LogOutput* output)
{
    if (!output)
        return;
    mText.emplace_back(output);
    output->write(L"log initialized\n");
}

void Log::emit(const std::wstring& prefix, const std::wstring& text, const std::wstring& suffix, bool fileOnly)
{
    if (!mHtml.empty())
    {
        // The decorated text is built once and only when some HTML output exists.
        const std::wstring decorated = prefix + text + suffix;
        for (auto& output : mHtml)
            output->write(decorated);
    }
    // A fileOnly record stops here, after the HTML outputs already have it.
    if (fileOnly)
        return;
    for (auto& output : mText)
        output->write(text);
}

void Log::write(const wchar_t* format, const LogSource& source, std::initializer_list<LogArg> args)
{
    mLastSource = recordSource(source);
    LogRecord record(format);
    bool fileOnly = false;
    for (const LogArg& arg : args)
    {
        record.addValue(arg);
        // A single fileOnly block among the arguments makes the whole record file-only, while the
        // prefixes and suffixes of all blocks still combine.
        if (const LogBlock* block = std::get_if<LogBlock>(&arg))
            fileOnly = fileOnly || block->fileOnly;
    }
    const std::wstring text = record.complete();
    emit(record.prefix(), text, record.suffix(), fileOnly);
}

void Log::writeText(const std::wstring& text, const LogSource& source, const LogBlock& block)
{
    mLastSource = recordSource(source);
    emit(block.prefix, text, block.suffix, block.fileOnly);
}

void Log::closeOutputs()
{
    // Footers go out before clear(), and clear() deletes the outputs. A second call finds empty
    // vectors, so the chained MainLog and Log destructors close the outputs only once.
    for (auto& output : mHtml)
        output->write(kLogHtmlFooter);
    mHtml.clear();
    for (auto& output : mText)
        output->write(L"log terminated\n");
    mText.clear();
}

// This runs before Log's destructor, so the outputs are closed while the object is still a whole
// MainLog.
MainLog::~MainLog() { closeOutputs(); }

LogBlock plainBlock() { return {L"<div class=\"\">", L"</div>"}; }
LogBlock errorBlock() { return {L"<div class=\"block\">", L"</div>"}; }
LogBlock debugBlock() { return {L"<div class=\"\">", L"</div>", true}; }

void logWrite(const wchar_t* format, const LogSource& source, std::initializer_list<LogArg> args)
{
    MainLog::instance().write(format, source, args);
}

void logWriteText(const std::wstring& text, const LogSource& source, const LogBlock& block)
{
    MainLog::instance().writeText(text, source, block);
}

} // namespace base
