#include "td/Data/DataFiles.h"

#include <utf8.h>

#include <cstdio>
#include <iterator>
#include <memory>

namespace td {
namespace {

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

std::wstring widen(const std::string& utf8)
{
    std::string fixed;
    utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(fixed));
    std::wstring out;
    utf8::unchecked::utf8to32(fixed.begin(), fixed.end(), std::back_inserter(out));
    return out;
}

std::string narrow(const std::wstring& wide)
{
    std::string out;
    for (wchar_t c : wide)
    {
        auto cp = static_cast<std::uint32_t>(c);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        utf8::unchecked::append(cp, std::back_inserter(out));
    }
    return out;
}

std::string readDataFile(const std::wstring& path)
{
    FilePtr f(std::fopen(narrow(path).c_str(), "rb"));
    if (!f)
        return {};
    std::string bytes;
    char buffer[16384];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
        bytes.append(buffer, got);
    if (std::ferror(f.get()))
        return {};
    if (bytes.size() > 2 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    return bytes;
}

bool appendToDataFile(const std::wstring& path, const std::string& bytes)
{
    // "r+" opens existing files only: a missing table is never created here.
    FilePtr f(std::fopen(narrow(path).c_str(), "r+b"));
    if (!f)
        return false;
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        return false;
    return std::fflush(f.get()) == 0;
}

} // namespace td
