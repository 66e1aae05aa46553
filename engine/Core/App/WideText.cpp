#include "Core/App/WideText.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

namespace app {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isScalarValue(std::uint32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

} // namespace

std::string utf8FromWide(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
    {
        // The wide character type is 32 bits on this platform; the code keeps to its unsigned value.
        auto cp = static_cast<std::uint32_t>(c);
        if (!isScalarValue(cp))
            cp = kReplacement;
        utf8::unchecked::append(cp, std::back_inserter(out));
    }
    return out;
}

std::wstring wideFromUtf8(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    try
    {
        if (utf8::is_valid(text.begin(), text.end()))
        {
            utf8::unchecked::utf8to32(text.begin(), text.end(), std::back_inserter(out));
            return out;
        }
        std::string fixed;
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(fixed), kReplacement);
        utf8::unchecked::utf8to32(fixed.begin(), fixed.end(), std::back_inserter(out));
    }
    catch (...)
    {
        // replace_invalid does not throw for bad input; this only keeps an exception from escaping.
        out.clear();
    }
    return out;
}

} // namespace app
