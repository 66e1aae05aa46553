#pragma once
// Path helpers. Paths are wide strings; "/" and "\" both separate on input, and folder strings the
// engine produces end in "/".

#include <string>

namespace file {

/// Backslashes become "/", trailing separators go, then one "/" is appended. Empty or
/// separators-only input gives the empty string. "C:\x\\" -> "C:/x/".
std::wstring normalizeFolder(const std::wstring& folder);
/// Up to and including the last separator; empty when there is none.
std::wstring directoryOf(const std::wstring& path);
/// After the last separator; the whole string when there is none.
std::wstring fileNameOf(const std::wstring& path);
/// The file name without the part from its last "." on ("a/b.c.png" -> "b.c").
std::wstring baseNameOf(const std::wstring& path);
/// From the last "." of the file name on (".png"), or empty when the file name has no dot.
std::wstring extensionOf(const std::wstring& path);
/// Removes every trailing "/" and "\".
std::wstring stripTrailingSeparators(const std::wstring& path);
std::wstring toForwardSlashes(const std::wstring& path);

} // namespace file
