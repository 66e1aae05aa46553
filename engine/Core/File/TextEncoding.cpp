/*
 * Converts between narrow byte strings and wide strings that hold one code point per character,
 * and between wide strings and UTF-16. toWide and toNarrow choose a path by encoding. UTF-8 goes
 * to the app helpers, Bytes keeps every byte recoverable, and Ansi and Oem go through the
 * code-page helpers and their high-half tables. toUtf16 and fromUtf16 split and join surrogate
 * pairs and turn anything that is not a scalar value into U+FFFD. utf16Less orders wide strings as
 * their UTF-16 forms would sort, without building those forms.
 */
#include "Core/File/TextEncoding.h"

#include "Core/App/WideText.h"

#include <utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 0x80-0x9F. The five unassigned bytes map to the C1 controls of the same value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code page 437 0x80-0xFF.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

char32_t decodeCodePage(std::uint8_t b, TextEncoding encoding)
{
    if (b < 0x80)
        return b;
    if (encoding == TextEncoding::Oem)
        return kCp437High[b - 0x80];
    // For Ansi, bytes 0xA0-0xFF decode to the code point of the same value, so only 0x80-0x9F need
    // the table.
    return b < 0xA0 ? kCp1252High[b - 0x80] : b;
}

char encodeCodePage(std::uint32_t c, TextEncoding encoding)
{
    if (c < 0x80)
        return static_cast<char>(c);
    // This mirrors decodeCodePage: Ansi 0xA0-0xFF are their own byte, so only other characters are
    // searched in a table.
    if (encoding == TextEncoding::Ansi && c >= 0xA0 && c <= 0xFF)
        return static_cast<char>(c);
    const char16_t* first = encoding == TextEncoding::Oem ? kCp437High.data() : kCp1252High.data();
    const std::size_t count = encoding == TextEncoding::Oem ? kCp437High.size() : kCp1252High.size();
    // The search is linear, and a match at table index i encodes as byte 0x80 + i; for example,
    // index 3 gives 0x83.
    const char16_t* it = std::find(first, first + count, static_cast<char16_t>(c));
    // The c <= 0xFFFF test stops a code point above U+FFFF, truncated by the char16_t cast, from
    // matching an entry.
    if (c <= 0xFFFF && it != first + count)
        return static_cast<char>(0x80 + (it - first));
    // A character with no byte in the code page becomes '?', so the output keeps one byte per
    // input character.
    return '?';
}

bool isScalarValue(std::uint32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The wide character type is 32 bits on this platform; the code keeps to its unsigned value.
std::uint32_t codeOf(wchar_t c) { return static_cast<std::uint32_t>(c); }

} // namespace

std::wstring toWide(std::string_view narrow, TextEncoding encoding)
{
    switch (encoding)
    {
    case TextEncoding::Utf8: return app::wideFromUtf8(narrow);
    case TextEncoding::Bytes:
    {
        // Each byte is taken as a signed 8-bit value and widened to 16 bits, so 0x80-0xFF become
        // U+FF80-U+FFFF; level files rely on the round trip keeping every byte.
        std::wstring out(narrow.size(), L'\0');
        for (std::size_t i = 0; i < narrow.size(); ++i)
        {
            const auto b = static_cast<std::uint8_t>(narrow[i]);
            // For example, byte 0xE9 becomes 0xFF00 | 0xE9 = U+FFE9, and toNarrow's & 0xFF gives
            // 0xE9 back.
            out[i] = static_cast<wchar_t>(b < 0x80 ? b : 0xFF00u | b);
        }
        return out;
    }
    default:
    {
        std::wstring out(narrow.size(), L'\0');
        for (std::size_t i = 0; i < narrow.size(); ++i)
            out[i] = static_cast<wchar_t>(decodeCodePage(static_cast<std::uint8_t>(narrow[i]), encoding));
        return out;
    }
    }
}

std::string toNarrow(std::wstring_view wide, TextEncoding encoding)
{
    std::string out;
    switch (encoding)
    {
    case TextEncoding::Utf8: return app::utf8FromWide(wide);
    case TextEncoding::Bytes:
        out.resize(wide.size());
        for (std::size_t i = 0; i < wide.size(); ++i)
            out[i] = static_cast<char>(codeOf(wide[i]) & 0xFF);
        return out;
    default:
        out.resize(wide.size());
        for (std::size_t i = 0; i < wide.size(); ++i)
            out[i] = encodeCodePage(codeOf(wide[i]), encoding);
        return out;
    }
}

std::u16string toUtf16(std::wstring_view wide)
{
    std::u16string out;
    out.reserve(wide.size());
    for (wchar_t wc : wide)
    {
        std::uint32_t c = codeOf(wc);
        // Surrogates and values past U+10FFFF are replaced before encoding, so they never reach
        // the pair-splitting branch.
        if (!isScalarValue(c))
            c = kReplacement;
        if (c < 0x10000)
            out += static_cast<char16_t>(c);
        else
        {
            // For example, U+1F600 - 0x10000 = 0xF600; the high unit is 0xD800 + (0xF600 >> 10) =
            // 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return out;
}

std::wstring fromUtf16(std::u16string_view utf16)
{
    std::wstring out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i)
    {
        const char16_t u = utf16[i];
        // Only a high surrogate directly followed by a low one forms a pair; the i + 1 bounds test
        // keeps a trailing high surrogate from reading past the input.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
        {
            // This inverts toUtf16: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and
            // ++i skips the low unit.
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        }
        else if (u >= 0xD800 && u <= 0xDFFF)
            out += static_cast<wchar_t>(kReplacement);
        else
            out += static_cast<wchar_t>(u);
    }
    return out;
}

bool isValidUtf8(std::string_view bytes)
{
    try
    {
        // Any exception the library throws while checking counts as invalid input.
        return utf8::is_valid(bytes.begin(), bytes.end());
    }
    catch (...)
    {
        return false;
    }
}

namespace {

// A key whose order between two different characters matches the order of their first UTF-16
// units: supplementary characters (surrogates D800-DFFF) sort after U+D7FF and before U+E000.
std::uint32_t utf16Key(std::uint32_t c)
{
    // Shifting U+E000-U+FFFF above U+10FFFF puts them after every supplementary character, as
    // E000-FFFF units sort after high surrogates; for example, U+E000 gets 0x20E000, which is more
    // than U+10000.
    if (c >= 0xE000 && c <= 0xFFFF)
        return c + 0x200000;
    return c; // supplementary characters already sort between U+DFFF and the shifted U+E000-U+FFFF
}

} // namespace

bool utf16Less(std::wstring_view a, std::wstring_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        if (a[i] != b[i])
            return utf16Key(codeOf(a[i])) < utf16Key(codeOf(b[i]));
    }
    // When one string is a prefix of the other, the shorter sorts first, so an empty string sorts
    // before any non-empty one and equal strings are not less.
    return a.size() < b.size();
}
