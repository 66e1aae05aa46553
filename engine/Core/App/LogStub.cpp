// Temporary log back end: writes the format and arguments to standard error. Replaced by MainLog.

#include "Core/App/Log.h"

#include <cstdio>

namespace base {

LogBlock plainBlock() { return {L"<div class=\"\">", L"</div>"}; }
LogBlock errorBlock() { return {L"<div class=\"block\">", L"</div>"}; }

void logWrite(const wchar_t* format, const LogSource&, std::initializer_list<LogArg>)
{
    std::fprintf(stderr, "%ls", format);
}

void logWriteText(const std::wstring& text, const LogSource&, const LogBlock&)
{
    std::fprintf(stderr, "%ls", text.c_str());
}

} // namespace base
