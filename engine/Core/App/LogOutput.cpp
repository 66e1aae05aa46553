#include "Core/App/LogOutput.h"

#include "Core/App/WideText.h"

#include <cstdio>

namespace base {

void LogDebugOutput::write(const std::wstring& text)
{
    const std::string bytes = app::utf8FromWide(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

LogUtf8File::LogUtf8File(const std::wstring& path)
{
    mStream.open(app::utf8FromWide(path), std::ios::out | std::ios::binary | std::ios::trunc);
}

void LogUtf8File::write(const std::wstring& text)
{
    if (!mStream.good())
        return;
    const std::string bytes = app::utf8FromWide(text);
    mStream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    mStream.flush();
}

} // namespace base
