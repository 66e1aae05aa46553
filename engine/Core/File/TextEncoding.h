#pragma once
// Conversions between the narrow strings content files are written in (UTF-8 almost everywhere)
// and the wide strings the engine keeps paths and user-visible text in. A wide string holds one
// Unicode code point per character. Invalid input never fails a conversion: a malformed UTF-8
// sequence, an unpaired surrogate or a value past U+10FFFF becomes U+FFFD (or "?" in the 8-bit
// code pages).

#include <string>
#include <string_view>

enum class TextEncoding : int
{
    /// One byte per character; bytes 0x80-0xFF widen to U+FF80-U+FFFF so that a round trip keeps
    /// every byte.
    Bytes = 0,
    Utf8 = 1,
    /// Windows-1252, the code page of texts from outside the content files (layer names).
    Ansi = 2,
    /// Code page 437.
    Oem = 3,
};

std::wstring toWide(std::string_view narrow, TextEncoding encoding = TextEncoding::Utf8);
std::string toNarrow(std::wstring_view wide, TextEncoding encoding = TextEncoding::Utf8);

/// UTF-16 code units for formats that store them (pack archive names, UTF-16 text files).
std::u16string toUtf16(std::wstring_view wide);
/// Decodes UTF-16; unpaired surrogates become U+FFFD.
std::wstring fromUtf16(std::u16string_view utf16);

/// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

/// Orders wide strings by their UTF-16 code units (the order of pack directories and of listings).
bool utf16Less(std::wstring_view a, std::wstring_view b);
struct Utf16Less
{
    bool operator()(const std::wstring& a, const std::wstring& b) const { return utf16Less(a, b); }
};
