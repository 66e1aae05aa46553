#pragma once
// TextSplitter: the one line and field splitter of every text table the game reads (sheets,
// strings, sounds, unlocks, logo list). It works on the file's bytes as they are (UTF-8, no
// conversion) and trims exactly blanks and tabs from both ends of each token, so a carriage
// return at the end of a line survives trimming and is the reader's to remove.

#include <string>
#include <string_view>

class TextSplitter
{
public:
    TextSplitter(std::string text, char delimiter, bool skipEmpty);

    /// Next token, trimmed. False once the text is exhausted (token is then left unchanged).
    bool next(std::string& token);
    /// Next token read with atoi rules (leading number, 0 for text). False, target unchanged,
    /// when no token is left.
    bool nextInt(int& value);
    /// Next token read with atof rules. False, target unchanged, when no token is left.
    bool nextFloat(float& value);
    /// Number of tokens in the whole text (independent of the current position); cached.
    int count();

    /// Position of the next token, -1 once exhausted.
    long long position() const { return mPosition; }

    /// Removes blanks and tabs (only those two) from both ends.
    static std::string_view trim(std::string_view s);
    /// atoi rules without the overflow hazard: out-of-range values clamp to the int range.
    static int toInt(const std::string& s);
    /// atof rules.
    static float toFloat(const std::string& s);

private:
    bool nextFrom(long long& position, std::string& token) const;

    std::string mText;
    char mDelimiter;
    bool mSkipEmpty;
    long long mPosition = 0;
    int mCachedCount = -1;
};
