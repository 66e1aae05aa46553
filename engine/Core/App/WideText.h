#pragma once
// The one UTF-8 ⇄ wide (UTF-32 on Linux) conversion of the program: command-line arguments,
// environment paths and log text use it directly; toWide / toNarrow (Core/File/TextEncoding.h)
// use it for TextEncoding::Utf8. Invalid input never fails: each malformed sequence and each
// value that is no Unicode scalar value becomes one U+FFFD.

#include <string>
#include <string_view>

namespace app {

std::string utf8FromWide(std::wstring_view text);
std::wstring wideFromUtf8(std::string_view text);

} // namespace app
