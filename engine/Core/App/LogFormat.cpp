/*
 * Implements the printf-style record formatting declared in LogFormat.h, and the caller's format
 * string never reaches the C library. LogRecord walks the wide format once. parseToNextConversion
 * copies literal text into mText and stops at the next valid conversion, which it stores in
 * mPending. Each addValue renders one argument against that conversion and then resumes parsing,
 * while block arguments only grow the prefix and suffix. Numbers are printed by snprintf with a
 * format rebuilt from the parsed flags, width and precision, so snprintf only sees one well-formed
 * conversion with a matching argument type.
 */
#include "Core/App/LogFormat.h"

#include "Core/App/WideText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <limits>

namespace base {
namespace {

// printNumber sizes its stack buffer from this limit, so clamping here keeps every rebuilt numeric
// field within that buffer.
constexpr int kMaxField = 1024; // widths and precisions beyond this are clamped

bool isConversionLetter(wchar_t c)
{
    // The extra check is needed because wcschr also matches the terminating null, so a 0 character
    // would otherwise count as a conversion letter.
    return std::wcschr(L"cdiuoxXeEfgGsp", c) != nullptr && c != 0;
}

// Rebuilds a narrow snprintf format from the parsed parts, where -1 means the part was absent;
// flags "0", width 5, precision -1 and tail "lld" give "%05lld".
std::string numericFormat(const std::string& flags, int width, int precision, const char* tail)
{
    std::string fmt = "%" + flags;
    if (width >= 0)
        fmt += std::to_string(width);
    if (precision >= 0)
        fmt += "." + std::to_string(precision);
    fmt += tail;
    return fmt;
}

template <class T> std::wstring printNumber(const std::string& fmt, T value)
{
    // Room for the widest clamped field plus sign, digits and exponent; anything longer is
    // truncated by snprintf, which is why the length is capped below.
    char buffer[2 * kMaxField + 64];
    const int n = std::snprintf(buffer, sizeof(buffer), fmt.c_str(), value);
    if (n < 0)
        return {};
    // snprintf returns the length it would have written, which can exceed the buffer, so only what
    // was actually stored is taken.
    const std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(n), sizeof(buffer) - 1);
    // Widening byte by byte is enough because these numeric formats produce only ASCII.
    return std::wstring(buffer, buffer + len);
}

// Pads with spaces only: on the right when left-justified, otherwise on the left. Text already at
// least width long, or a width of 0 or -1, leaves the text unchanged.
std::wstring pad(std::wstring text, int width, bool left)
{
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
    {
        const std::size_t fill = static_cast<std::size_t>(width) - text.size();
        if (left)
            text.append(fill, L' ');
        else
            text.insert(0, fill, L' ');
    }
    return text;
}

// These modifiers ask for a 64-bit value under the unsigned conversions; with any other modifier,
// or none, a small negative value prints as its 32-bit pattern.
bool hasLongLong(const std::string& length)
{
    return length == "ll" || length == "j" || length == "z" || length == "t" || length == "L" || length == "I64";
}

// Unsigned values above the int64 maximum wrap to negative, and doubles are truncated toward zero.
// NaN, infinities and doubles beyond about ±9.2e18 give 0, because converting them would be
// undefined. Strings and blocks also give 0.
std::int64_t toSigned(const LogArg& value)
{
    if (const auto* v = std::get_if<std::int64_t>(&value))
        return *v;
    if (const auto* u = std::get_if<std::uint64_t>(&value))
        return static_cast<std::int64_t>(*u);
    if (const auto* d = std::get_if<double>(&value))
    {
        if (!std::isfinite(*d) || *d >= 9.2e18 || *d <= -9.2e18)
            return 0;
        return static_cast<std::int64_t>(*d);
    }
    return 0;
}

bool isString(const LogArg& value)
{
    return std::holds_alternative<std::wstring>(value) || std::holds_alternative<std::string>(value);
}

// Narrow strings are read as UTF-8, doubles use %g so 0.5 reads "0.5" and 1e20 reads "1e+20", and
// a block gives empty text.
std::wstring asText(const LogArg& value)
{
    if (const auto* w = std::get_if<std::wstring>(&value))
        return *w;
    if (const auto* s = std::get_if<std::string>(&value))
        return app::wideFromUtf8(*s);
    if (const auto* v = std::get_if<std::int64_t>(&value))
        return std::to_wstring(*v);
    if (const auto* u = std::get_if<std::uint64_t>(&value))
        return std::to_wstring(*u);
    if (const auto* d = std::get_if<double>(&value))
        return printNumber("%g", *d);
    return {};
}

} // namespace

// A null format acts as an empty one. Parsing starts at once, so the first conversion is already
// pending when the first value arrives, and a format with no conversions is finished immediately.
LogRecord::LogRecord(const wchar_t* format) : mFormat(format ? format : L"") { parseToNextConversion(); }

void LogRecord::parseToNextConversion()
{
    // mPos carries the position between calls, so each call resumes right after the conversion
    // that was last filled.
    const std::size_t n = std::wcslen(mFormat);
    while (mPos < n)
    {
        const wchar_t c = mFormat[mPos];
        if (c != L'%')
        {
            mText += c;
            ++mPos;
            continue;
        }
        // "%%" collapses to one percent sign and is never a conversion. A lone '%' at the very end
        // falls through and is later kept as literal text.
        if (mPos + 1 < n && mFormat[mPos + 1] == L'%')
        {
            mText += L'%';
            mPos += 2;
            continue;
        }
        // Parse one conversion; an invalid one is copied as literal text.
        std::size_t p = mPos + 1;
        Conversion conv;
        // Flags are stored as narrow chars because they go straight into the rebuilt snprintf
        // format. The null test has the same reason as in isConversionLetter.
        while (p < n && std::wcschr(L"-+ #0", mFormat[p]) && mFormat[p] != 0)
            conv.flags += static_cast<char>(mFormat[p++]);
        if (p < n && std::iswdigit(mFormat[p]))
        {
            // Width stays -1 when absent. Each digit step clamps at kMaxField, so "%99999d" yields
            // a width of 1024 and the arithmetic never overflows.
            conv.width = 0;
            while (p < n && std::iswdigit(mFormat[p]))
                conv.width = std::min(kMaxField, conv.width * 10 + (mFormat[p++] - L'0'));
        }
        if (p < n && mFormat[p] == L'.')
        {
            ++p;
            // A bare '.' means precision 0, as in printf, so "%.s" prints no characters at all.
            conv.precision = 0;
            while (p < n && std::iswdigit(mFormat[p]))
                conv.precision = std::min(kMaxField, conv.precision * 10 + (mFormat[p++] - L'0'));
        }
        // Longer modifiers are tried first so that "hh" is not read as "h" and "ll" is not read as
        // "l"; only the first match is taken.
        for (const char* modifier : {"I64", "hh", "ll", "h", "l", "L", "j", "z", "t"})
        {
            const std::size_t len = std::strlen(modifier);
            bool match = p + len <= n;
            for (std::size_t k = 0; match && k < len; ++k)
                match = mFormat[p + k] == static_cast<wchar_t>(modifier[k]);
            if (match)
            {
                conv.length = modifier;
                p += len;
                break;
            }
        }
        // The conversion is left pending and parsing stops with mPos past its letter, so the next
        // resume starts with the literal text after it.
        if (p < n && isConversionLetter(mFormat[p]))
        {
            conv.conversion = mFormat[p];
            mPending = conv;
            mPos = p + 1;
            return;
        }
        // Not a conversion: keep the characters as they stand.
        mText.append(mFormat + mPos, mFormat + std::min(p + 1, n));
        mPos = std::min(p + 1, n);
    }
    // Reached only when the format is used up; after that, values are ignored and only blocks
    // still count.
    mFinished = true;
}

void LogRecord::addBlock(const LogBlock& block)
{
    // Prefixes build up in argument order and suffixes in reverse, so blocks A then B nest as
    // A.prefix B.prefix text B.suffix A.suffix.
    mPrefix += block.prefix;
    mSuffix.insert(0, block.suffix);
}

void LogRecord::addValue(const LogArg& value)
{
    // Blocks never use up a conversion. They are taken even after the format is finished, and a
    // block between two numbers leaves the pending conversion for the second number.
    if (const auto* block = std::get_if<LogBlock>(&value))
    {
        addBlock(*block);
        return;
    }
    if (mFinished)
        return;

    const Conversion& s = mPending;
    const bool left = s.flags.find('-') != std::string::npos;
    std::wstring out;
    switch (s.conversion)
    {
    case L's':
    {
        std::wstring text = asText(value);
        // Precision cuts by wide characters, not bytes, so "%.3s" of "abcdef" gives "abc".
        if (s.precision >= 0 && text.size() > static_cast<std::size_t>(s.precision))
            text.resize(static_cast<std::size_t>(s.precision));
        out = pad(std::move(text), s.width, left);
        break;
    }
    case L'c':
    {
        std::wstring text;
        // For a string, %c takes its first character. For a number, it takes the code point in
        // 1..0x10FFFF, and anything else prints only the padding.
        if (isString(value))
        {
            const std::wstring all = asText(value);
            if (!all.empty())
                text = all.substr(0, 1);
        }
        else
        {
            const std::int64_t cp = toSigned(value);
            if (cp > 0 && cp <= 0x10FFFF)
                text = std::wstring(1, static_cast<wchar_t>(cp));
        }
        out = pad(std::move(text), s.width, left);
        break;
    }
    case L'd':
    case L'i':
        // A string under %d keeps its text and is only padded; the flags other than '-' and the
        // precision do not apply to it.
        if (isString(value))
        {
            out = pad(asText(value), s.width, left);
        }
        else if (const auto* u = std::get_if<std::uint64_t>(&value);
                 u && *u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) && s.length != "h" &&
                 s.length != "hh")
        {
            // An unsigned value above the int64 maximum prints as unsigned instead of wrapping
            // negative, unless h or hh asks for narrowing; 2^63 under %d prints
            // 9223372036854775808.
            out = printNumber(numericFormat(s.flags, s.width, s.precision, "llu"), static_cast<unsigned long long>(*u));
        }
        else
        {
            std::int64_t v = toSigned(value);
            // h and hh narrow the value as printf does: 70000 under %hd becomes 4464, and 200
            // under %hhd becomes -56.
            if (s.length == "h")
                v = static_cast<short>(v);
            else if (s.length == "hh")
                v = static_cast<signed char>(v);
            // The value is always passed as long long with an lld tail, so the vararg type matches
            // no matter which length modifier the caller wrote.
            out = printNumber(numericFormat(s.flags, s.width, s.precision, "lld"), static_cast<long long>(v));
        }
        break;
    case L'u':
    case L'o':
    case L'x':
    case L'X':
    case L'p':
        if (isString(value))
        {
            out = pad(asText(value), s.width, left);
        }
        else
        {
            std::uint64_t u = 0;
            if (const auto* uv = std::get_if<std::uint64_t>(&value))
            {
                u = *uv;
            }
            else
            {
                // For example, -1 under %x prints ffffffff and under %llx prints ffffffffffffffff,
                // while -5000000000 under %x keeps its full 64-bit pattern.
                const std::int64_t v = toSigned(value);
                // A negative value prints as its 32-bit pattern, as an int would, unless the
                // format asks for a 64-bit value or the value does not fit into 32 bits.
                if (v < 0 && !hasLongLong(s.length) && v >= std::numeric_limits<std::int32_t>::min())
                    u = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
                else
                    u = static_cast<std::uint64_t>(v);
            }
            // h and hh keep only the low 16 or 8 bits, so -1 under %hx prints ffff.
            if (s.length == "h")
                u = static_cast<unsigned short>(u);
            else if (s.length == "hh")
                u = static_cast<unsigned char>(u);
            // %p ignores the caller's flags and precision. It always prints 16 upper-case hex
            // digits and then pads to the width; a pointer argument arrives here as its address.
            if (s.conversion == L'p')
            {
                out = pad(printNumber("%016llX", static_cast<unsigned long long>(u)), s.width, left);
            }
            else
            {
                // Putting the conversion letter after "ll" gives llu, llo, llx or llX, which
                // matches the unsigned long long that is passed.
                const char tail[4] = {'l', 'l', static_cast<char>(s.conversion), 0};
                out = printNumber(numericFormat(s.flags, s.width, s.precision, tail), static_cast<unsigned long long>(u));
            }
        }
        break;
    // Only e, E, f, g and G reach this case: the other letters in isConversionLetter each have
    // their own case above.
    default: // e E f g G
        if (isString(value))
        {
            out = pad(asText(value), s.width, left);
        }
        else
        {
            double d = 0.0;
            // Integers are converted to double, so 3 under %.2f prints 3.00, and very large uint64
            // values lose their low bits.
            if (const auto* dv = std::get_if<double>(&value))
                d = *dv;
            else if (const auto* uv = std::get_if<std::uint64_t>(&value))
                d = static_cast<double>(*uv);
            else
                d = static_cast<double>(toSigned(value));
            const char tail[2] = {static_cast<char>(s.conversion), 0};
            out = printNumber(numericFormat(s.flags, s.width, s.precision, tail), d);
        }
        break;
    }
    // The literal text before this conversion is already in mText, so appending here keeps the
    // output in order.
    mText += out;
    parseToNextConversion();
}

std::wstring LogRecord::complete()
{
    // The pending conversion itself is dropped and only what follows it is copied. "%d and %d!"
    // with the single value 7 gives "7 and !", and "%d %d %d" with the value 1 gives "1  %d".
    const std::size_t n = std::wcslen(mFormat);
    if (mPos < n)
        mText.append(mFormat + mPos, mFormat + n);
    mPos = n;
    mFinished = true;
    return mText;
}

// Blocks are collected in the record but their decorations are discarded here; only the text is
// returned.
std::wstring formatLogMessage(const wchar_t* format, std::initializer_list<LogArg> args)
{
    LogRecord record(format);
    for (const LogArg& arg : args)
        record.addValue(arg);
    return record.complete();
}

} // namespace base
