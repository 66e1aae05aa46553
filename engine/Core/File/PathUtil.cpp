/*
 * String helpers for wide paths that treat "/" and "\" alike and touch only the text, never the
 * file system.
 */
#include "Core/File/PathUtil.h"

#include <algorithm>

namespace file {
namespace {

bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

std::size_t lastSeparator(const std::wstring& path) { return path.find_last_of(L"/\\"); }

} // namespace

std::wstring toForwardSlashes(const std::wstring& path)
{
    std::wstring out = path;
    std::replace(out.begin(), out.end(), L'\\', L'/');
    return out;
}

std::wstring stripTrailingSeparators(const std::wstring& path)
{
    std::size_t end = path.size();
    // Every trailing separator is dropped, so "a\\//" becomes "a". A path made only of separators
    // becomes empty.
    while (end > 0 && isSeparator(path[end - 1]))
        --end;
    return path.substr(0, end);
}

std::wstring normalizeFolder(const std::wstring& folder)
{
    std::wstring out = stripTrailingSeparators(toForwardSlashes(folder));
    // An empty result stays empty rather than becoming "/", which would name the file-system root.
    if (out.empty())
        return out;
    return out + L'/';
}

std::wstring directoryOf(const std::wstring& path)
{
    const std::size_t pos = lastSeparator(path);
    // The separator is kept, so a file name can be appended directly: "a/b/c.png" gives "a/b/".
    return pos == std::wstring::npos ? std::wstring() : path.substr(0, pos + 1);
}

std::wstring fileNameOf(const std::wstring& path)
{
    const std::size_t pos = lastSeparator(path);
    return pos == std::wstring::npos ? path : path.substr(pos + 1);
}

std::wstring baseNameOf(const std::wstring& path)
{
    const std::wstring name = fileNameOf(path);
    // The dot is searched only within the file name, so "a.d/file" has no extension and its base
    // name is "file".
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

std::wstring extensionOf(const std::wstring& path)
{
    const std::wstring name = fileNameOf(path);
    const std::size_t dot = name.rfind(L'.');
    // The dot is included. ".hidden" gives the extension ".hidden" and an empty base name.
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

} // namespace file
