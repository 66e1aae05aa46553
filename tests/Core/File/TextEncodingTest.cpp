/*
 * Checks TextEncoding conversions between narrow and wide strings in both directions for each
 * encoding. It also checks that invalid UTF-8 and out-of-range code points are replaced with
 * U+FFFD, that UTF-16 encoding produces surrogate pairs, and that utf16Less orders strings as
 * their UTF-16 code units would. The table-driven cases send the same pairs through toWide and
 * toNarrow, so every row must be an exact round trip.
 */
#include "Core/File/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Builds a wide string from raw code values, one wchar_t per value, so tests can name characters
// by number; values past 0xFFFF only survive where wchar_t is 32 bits wide, as the four-byte and
// U+10FFFF cases need.
std::wstring ws(std::initializer_list<std::uint32_t> codes)
{
    std::wstring out;
    for (std::uint32_t c : codes)
        out += static_cast<wchar_t>(c);
    return out;
}

TEST(TextEncoding, ConversionsBothWays)
{
    struct Case
    {
        const char* what;
        std::string narrow;
        TextEncoding encoding;
        std::wstring wide;
    };
    // Each row must come back unchanged in both directions. The Bytes rows widen each byte as a
    // signed char, so 0xC3 becomes 0xFFC3, while bytes below 0x80 keep their value.
    const Case cases[] = {
        {"ascii", "Tower 1", TextEncoding::Utf8, L"Tower 1"},
        {"two-byte utf-8", "\xC3\xA9", TextEncoding::Utf8, ws({0xE9})},
        {"three-byte utf-8", "\xE2\x82\xAC", TextEncoding::Utf8, ws({0x20AC})},
        {"four-byte utf-8", "\xF0\x9F\x98\x80", TextEncoding::Utf8, ws({0x1F600})},
        {"bytes widen as signed", "\xC3\xA9", TextEncoding::Bytes, ws({0xFFC3, 0xFFA9})},
        {"bytes keep ascii", "a\x7F", TextEncoding::Bytes, ws({'a', 0x7F})},
        {"ansi latin-1 range", "\xE9", TextEncoding::Ansi, ws({0xE9})},
        {"ansi euro, quote and dash", "\x80\x93\x96", TextEncoding::Ansi, ws({0x20AC, 0x201C, 0x2013})},
        {"oem accents and box", "\x82\xC4", TextEncoding::Oem, ws({0xE9, 0x2500})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toWide(c.narrow, c.encoding), c.wide);
        EXPECT_EQ(toNarrow(c.wide, c.encoding), c.narrow);
    }
}

TEST(TextEncoding, BytesRoundTripKeepsEveryByte)
{
    std::string all;
    // All 256 byte values, including 0 and the ones that sign-extend, must come back unchanged
    // through the Bytes mapping.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(toNarrow(toWide(all, TextEncoding::Bytes), TextEncoding::Bytes), all);
}

TEST(TextEncoding, InvalidInputIsReplacedNotFatal)
{
    struct Case
    {
        const char* what;
        std::string narrow;
        std::wstring wide;
    };
    // A whole malformed sequence becomes a single U+FFFD, as the surrogate and overlong rows show,
    // and the valid character after it is kept.
    const Case decode[] = {
        {"stray continuation", "a\x80z", ws({'a', 0xFFFD, 'z'})},
        {"lone 0xFF", "\xFF", ws({0xFFFD})},
        {"truncated sequence at the end", "ab\xE2\x82", ws({'a', 'b', 0xFFFD})},
        {"encoded surrogate", "\xED\xA0\x80", ws({0xFFFD})},
        {"overlong slash", "\xC0\xAF/", ws({0xFFFD, '/'})},
    };
    for (const Case& c : decode)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toWide(c.narrow), c.wide);
    }
    // Encoding: lone surrogates and values past U+10FFFF become U+FFFD.
    EXPECT_EQ(toNarrow(ws({0xD800, 'x'})), "\xEF\xBF\xBDx");
    EXPECT_EQ(toNarrow(ws({0x110000})), "\xEF\xBF\xBD");
    // Ansi maps U+20AC back to byte 0x80, and a character with no Ansi byte becomes '?' rather
    // than U+FFFD.
    EXPECT_EQ(toNarrow(ws({0x20AC}), TextEncoding::Ansi), "\x80");
    EXPECT_EQ(toNarrow(ws({0x4E2D}), TextEncoding::Ansi), "?");
    // A lead byte of a two-byte sequence is invalid on its own and valid once its continuation
    // follows.
    EXPECT_FALSE(isValidUtf8("\xC3"));
    EXPECT_TRUE(isValidUtf8("\xC3\xA9"));
}

TEST(TextEncoding, Utf16RoundTripWithSurrogates)
{
    // Covers the top of the basic plane (0xFFFF), one supplementary character and the highest code
    // point, the last two of which must split into surrogate pairs.
    const std::wstring text = ws({'a', 0xE9, 0xFFFF, 0x1F600, 0x10FFFF});
    const std::u16string units = toUtf16(text);
    EXPECT_EQ(units, (std::u16string{u'a', 0xE9, 0xFFFF, 0xD83D, 0xDE00, 0xDBFF, 0xDFFF}));
    EXPECT_EQ(fromUtf16(units), text);
    // Unpaired surrogates, a low one first and a high one at the end, each decode to U+FFFD while
    // the character between them is kept.
    EXPECT_EQ(fromUtf16(std::u16string{0xDC00, u'x', 0xD800}), ws({0xFFFD, 'x', 0xFFFD}));
}

TEST(TextEncoding, Utf16OrderMatchesCodeUnitOrder)
{
    // Mixes case, a path separator, an empty string and characters on both sides of the surrogate
    // range, where UTF-16 order differs from code point order.
    std::vector<std::wstring> names = {
        L"b", L"B", L"a/b", L"a.txt", L"a", ws({0xFF21}), ws({0x1F600}), ws({0xE000}), ws({0xD7FF}), L"",
    };
    std::vector<std::wstring> expected = names;
    // The reference order compares the actual UTF-16 encodings, so utf16Less must agree with it
    // even where plain code point order would not.
    std::sort(expected.begin(), expected.end(),
              [](const std::wstring& x, const std::wstring& y) { return toUtf16(x) < toUtf16(y); });
    std::sort(names.begin(), names.end(), utf16Less);
    EXPECT_EQ(names, expected);
    // Upper case before lower case, and a supplementary character before U+E000.
    EXPECT_TRUE(utf16Less(L"B", L"a"));
    // U+1F600 begins with the lead surrogate 0xD83D, below 0xE000, so it sorts first; 0xD7FF is
    // still below every surrogate.
    EXPECT_TRUE(utf16Less(ws({0x1F600}), ws({0xE000})));
    EXPECT_TRUE(utf16Less(ws({0xD7FF}), ws({0x1F600})));
}

} // namespace
