#pragma once
// The printf-style formatting of one log record. The format is parsed up to its next conversion;
// each value fills the pending conversion; block decorations collect a prefix and a suffix; when
// the call completes, the rest of the format is copied verbatim, so a conversion left without a
// value produces nothing and any later "%" sequences stay as they stand.
//
// Conversions: flags "-+ #0", a width, a precision, a length modifier (h, hh, l, ll, L, j, z, t,
// I64) and one of c d i u o x X e E f g G s p; "%%" is a percent sign. Values keep their meaning
// across conversions: a string under %d is written as text, a number under %s as its decimal form.

#include "Core/App/Log.h"

#include <string>

namespace base {

class LogRecord
{
public:
    explicit LogRecord(const wchar_t* format);

    /// Fills the pending conversion (ignored once no conversion is left).
    void addValue(const LogArg& value);
    /// Appends the prefix and prepends the suffix of a decoration.
    void addBlock(const LogBlock& block);
    /// The formatted text with the rest of the format appended; call once.
    std::wstring complete();

    bool finished() const { return mFinished; }
    const std::wstring& prefix() const { return mPrefix; }
    const std::wstring& suffix() const { return mSuffix; }

private:
    struct Conversion
    {
        std::string flags;
        int width = -1;
        int precision = -1;
        std::string length;
        wchar_t conversion = 0;
    };

    /// Copies literal text up to the next conversion and parses it; sets mFinished at the end.
    void parseToNextConversion();

    const wchar_t* mFormat;
    std::size_t mPos = 0;
    std::wstring mText;
    bool mFinished = false;
    Conversion mPending;
    std::wstring mPrefix;
    std::wstring mSuffix;
};

/// The text of one record without decorations (blocks among the arguments are skipped).
std::wstring formatLogMessage(const wchar_t* format, std::initializer_list<LogArg> args);

} // namespace base
