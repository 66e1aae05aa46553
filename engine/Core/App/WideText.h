#pragma once
// UTF-8 ⇄ wide (UTF-32 on Linux) conversions for the application layer: command-line arguments,
// environment paths and log text. Invalid input never fails: bad bytes and code points become
// U+FFFD. (Content files go through the file layer's own text conversion.)

#include <string>
#include <string_view>

namespace app {

std::string utf8FromWide(std::wstring_view text);
std::wstring wideFromUtf8(std::string_view text);

} // namespace app
