#include "td/Data/LocalStrings.h"

#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Every test works on its own strings file in a scratch folder, never on the generated data.
class LocalStringsTest : public ::testing::Test
{
protected:
    void SetUp() override { mDir = testsupport::makeTempDir("gamedata_strings"); }

    std::wstring write(const std::string& bytes)
    {
        std::ofstream(mDir / "strings.csv", std::ios::binary) << bytes;
        return (mDir / "strings.csv").wstring();
    }
    std::string contents() const
    {
        std::ifstream in(mDir / "strings.csv", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path mDir;
};

TEST_F(LocalStringsTest, ParsesEntriesLikeTheWritersExpect)
{
    LocalStrings s(write("\xEF\xBB\xBFhello;Hello\\nWorld\n"
                         "a; spaced text \r\n"
                         "slash;C:\\temp\\x;ignored column\n"
                         "nokey\n"
                         ";empty key\n"
                         "dup;first\n"
                         "dup;second\n"
                         "utf;\xc3\xa9t\xc3\xa9\n"
                         "broken;a\xff" "b\n"
                         "\t\n"));
    const struct
    {
        const wchar_t* key;
        const wchar_t* text;
    } cases[] = {
        {L"hello", L"Hello\nWorld"},
        {L"a", L"spaced text "}, // the blank before the carriage return stays
        {L"slash", L"C:\\temp\\x"},
        {L"nokey", L""},
        {L"", L"empty key"},
        {L"dup", L"second"},
        {L"utf", L"\u00e9t\u00e9"},
        {L"broken", L"a\ufffdb"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "key index " << (&c - cases));
        EXPECT_EQ(s.get(c.key), c.text);
    }
    EXPECT_EQ(contents().find("???"), std::string::npos); // nothing was missing
}

TEST_F(LocalStringsTest, MissingKeyAppendsOncePerKey)
{
    LocalStrings s(write("a;A\n"));
    EXPECT_EQ(s.get(L"x"), L"???");
    EXPECT_EQ(s.get(L"x"), L"???");
    EXPECT_EQ(s.get(L"\u00fc"), L"???");
    EXPECT_EQ(contents(), "a;A\nx;???\r\n\xc3\xbc;???\r\n");

    LocalStrings reread((mDir / "strings.csv").wstring());
    EXPECT_EQ(reread.get(L"x"), L"???");
    EXPECT_EQ(contents(), "a;A\nx;???\r\n\xc3\xbc;???\r\n");
}

TEST_F(LocalStringsTest, EmptyKeyMissingFromTheTableIsNeverAppended)
{
    LocalStrings s(write("a;A\n"));
    EXPECT_EQ(s.get(L""), L"");
    EXPECT_EQ(s.get(L""), L"");
    EXPECT_EQ(contents(), "a;A\n");
}

TEST_F(LocalStringsTest, AppendNeverDamagesExistingLines)
{
    // The last entry has no line end: the new line must not run into it.
    LocalStrings s(write("a;A"));
    EXPECT_EQ(s.get(L"x"), L"???");
    // Keys that could not be read back as themselves stay in memory only.
    EXPECT_EQ(s.get(L"evil\nb;B"), L"???");
    EXPECT_EQ(s.get(L"semi;colon"), L"???");
    EXPECT_EQ(contents(), "a;A\r\nx;???\r\n");
    LocalStrings reread((mDir / "strings.csv").wstring());
    EXPECT_EQ(reread.get(L"a"), L"A");
    EXPECT_FALSE(reread.has(L"b"));
}

TEST_F(LocalStringsTest, MissingOrReadOnlyFileIsNeverWritten)
{
    LocalStrings missing((mDir / "absent.csv").wstring());
    EXPECT_EQ(missing.size(), 0u);
    EXPECT_EQ(missing.get(L"k"), L"???");
    EXPECT_FALSE(std::filesystem::exists(mDir / "absent.csv"));

    // A table that can no longer be written (here it became a folder after loading, which even
    // root cannot open for writing): the request still answers, and nothing breaks.
    const std::wstring path = write("a;A\n");
    LocalStrings unwritable(path);
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(unwritable.get(L"k"), L"???");
    EXPECT_EQ(unwritable.get(L"a"), L"A");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

} // namespace
