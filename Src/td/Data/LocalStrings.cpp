#include "td/Data/LocalStrings.h"

#include "Core/App/Log.h"
#include "td/Data/DataFiles.h"
#include "td/Data/TextSplitter.h"

#include <utf8.h>

#include <cwctype>
#include <utility>

LocalStrings::LocalStrings() : LocalStrings(L"td/strings.csv") {}

LocalStrings::LocalStrings(std::wstring path) : mPath(std::move(path))
{
    const std::string bytes = td::readDataFile(mPath);
    if (bytes.empty())
    {
        CV_LOG_ERROR(L"Strings table '%s' is missing or empty; every text reads \"???\"\n", mPath);
        return;
    }
    if (!utf8::is_valid(bytes.begin(), bytes.end()))
        CV_LOG_ERROR(L"Strings table '%s' holds invalid UTF-8; the broken bytes read as U+FFFD\n", mPath);
    parse(bytes);
}

void LocalStrings::parse(const std::string& bytes)
{
    TextSplitter lines(bytes, '\n', true);
    std::string line;
    while (lines.next(line))
    {
        TextSplitter fields(line, ';', false);
        std::string key;
        std::string text;
        (void)fields.next(key);
        (void)fields.next(text);
        // Trimming stopped at the carriage return, so a blank before it is kept on purpose.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        mTexts[td::widen(key)] = td::widen(text);
    }
}

void LocalStrings::appendMissing(const std::wstring& key)
{
    // A key holding a line break or a separator could not be read back as itself and would
    // split or corrupt the table's lines, so such keys stay in memory only.
    if (key.find_first_of(L"\r\n;") != std::wstring::npos)
        return;
    if (!td::appendLineToDataFile(mPath, td::narrow(key) + ";???\r\n"))
        CV_LOG(L"Strings table '%s' not updated with the missing key '%s'\n", mPath, key);
}

std::wstring LocalStrings::get(const std::wstring& key)
{
    auto it = mTexts.find(key);
    if (it == mTexts.end() && key.empty())
        return std::wstring(); // no text asked for: nothing to show and no line to add
    if (it == mTexts.end())
    {
        appendMissing(key);
        it = mTexts.emplace(key, kPlaceholder).first;
    }
    const std::wstring& text = it->second;
    if (text.size() <= 1 || text.find(L'\\') == std::wstring::npos)
        return text;
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'n')
        {
            out += L'\n';
            ++i;
        }
        else
        {
            out += text[i];
        }
    }
    return out;
}

std::wstring withNumber(const std::wstring& text, long long number, const std::wstring& separator)
{
    const std::wstring digits = std::to_wstring(number);
    const std::size_t at = text.find(L"%d");
    // A signed place ("+%d%") takes a negative number's own sign: "Fire rate -11%", not "+-11%".
    if (at != std::wstring::npos && number < 0 && at > 0 && text[at - 1] == L'+')
        return text.substr(0, at - 1) + digits + text.substr(at + 2);
    if (at != std::wstring::npos)
        return text.substr(0, at) + digits + text.substr(at + 2);
    const bool word = !text.empty() && std::iswalnum(static_cast<wint_t>(text.back()));
    return text + (word ? separator : std::wstring()) + digits;
}
