#pragma once
// LocalStrings: the table of every text the player reads, keyed by the names the program asks
// for, loaded from "td/strings.csv" (UTF-8, "key;text" lines, "\n" in a text for a line break).
// A key the table lacks reads as the visible placeholder "???" and is appended to the file once,
// so the writers find every text the program asked for. Created on first use; never reloaded.

#include "Core/App/Singletone.h"

#include <map>
#include <string>

/// A table text with a number in it: the number replaces the first "%d" when the text has one;
/// otherwise it follows the text, after separator when the text ends in a letter or digit (the
/// table trims trailing blanks, so "Kill score" + ": " + 120, "Next wave" + " " + 3).
std::wstring withNumber(const std::wstring& text, long long number, const std::wstring& separator);

class LocalStrings : public base::Singletone<LocalStrings>
{
public:
    /// Loads "td/strings.csv" from the data folder.
    LocalStrings();
    /// Loads the given table file (tools and tests).
    explicit LocalStrings(std::wstring path);

    /// The text for key with its "\n" escapes turned into line breaks; "???" for a missing key,
    /// which is then appended to the table file (once; a read-only file is left alone). The empty
    /// key reads as an empty text unless the table has it, and is never appended.
    std::wstring get(const std::wstring& key);

    /// Adds the entries of a table's bytes; later lines replace earlier ones.
    void parse(const std::string& bytes);
    bool has(const std::wstring& key) const { return mTexts.count(key) != 0; }
    std::size_t size() const { return mTexts.size(); }

    static constexpr const wchar_t* kPlaceholder = L"???";

private:
    void appendMissing(const std::wstring& key);

    std::wstring mPath;
    std::map<std::wstring, std::wstring> mTexts;
};
