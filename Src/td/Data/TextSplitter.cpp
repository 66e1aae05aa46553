/*
 * Splits a byte string on one delimiter character. nextFrom reads the piece from a position up to
 * the next delimiter, trims blanks and tabs, and moves the position past that delimiter, or to -1
 * after the last piece. next, nextInt and nextFloat advance the stored position, while count scans
 * with its own position and caches the result.
 */
#include "td/Data/TextSplitter.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <limits>
#include <utility>

TextSplitter::TextSplitter(std::string text, char delimiter, bool skipEmpty)
    : mText(std::move(text)), mDelimiter(delimiter), mSkipEmpty(skipEmpty)
{
}

std::string_view TextSplitter::trim(std::string_view s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

bool TextSplitter::nextFrom(long long& position, std::string& token) const
{
    while (position >= 0)
    {
        const size_t start = static_cast<size_t>(position);
        const size_t found = mText.find(mDelimiter, start);
        const bool last = found == std::string::npos;
        const size_t end = last ? mText.size() : found;
        std::string_view piece = trim(std::string_view(mText).substr(start, end - start));
        // Once the position is -1, the loop condition fails and every later call returns false.
        // Example: "a,,b" gives "a", "", "b" without skipping and "a", "b" with it; an empty text
        // gives one empty token unless empty tokens are skipped.
        position = last ? -1 : static_cast<long long>(found + 1);
        if (mSkipEmpty && piece.empty())
            continue;
        token.assign(piece);
        return true;
    }
    return false;
}

bool TextSplitter::next(std::string& token) { return nextFrom(mPosition, token); }

bool TextSplitter::nextInt(int& value)
{
    std::string token;
    if (!next(token))
        return false;
    value = toInt(token);
    return true;
}

bool TextSplitter::nextFloat(float& value)
{
    std::string token;
    if (!next(token))
        return false;
    value = toFloat(token);
    return true;
}

int TextSplitter::count()
{
    if (mCachedCount >= 0)
        return mCachedCount;
    int n = 0;
    if (mSkipEmpty)
    {
        long long pos = 0;
        std::string token;
        while (nextFrom(pos, token))
            ++n;
    }
    else
    {
        const auto delimiters = std::count(mText.begin(), mText.end(), mDelimiter);
        // Without skipping, the count is the number of delimiters plus one, even for an empty
        // text; capping at INT_MAX - 1 keeps the +1 from overflowing int.
        n = static_cast<int>(std::min<std::ptrdiff_t>(delimiters, INT_MAX - 1)) + 1;
    }
    mCachedCount = n;
    return n;
}

int TextSplitter::toInt(const std::string& s)
{
    errno = 0;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    // Example: "3000000000" gives INT_MAX instead of a wrapped value; text with no leading number
    // gives 0.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

float TextSplitter::toFloat(const std::string& s)
{
    const double v = std::atof(s.c_str());
    // Out-of-range doubles become infinities explicitly rather than through an undefined cast.
    if (v > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (v < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}
