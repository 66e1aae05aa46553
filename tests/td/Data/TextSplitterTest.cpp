/*
 * Checks a splitter that hands out delimiter-separated fields one at a time through next, nextInt
 * and nextFloat, with count and position available alongside. A local helper drains a splitter
 * into a vector, so a table of cases can compare whole results, and a second, fresh splitter
 * checks count for the same input. Two further tests walk one splitter by hand. They show that
 * count does not depend on how far reading has got, that numeric fields convert as C does, and
 * that an exhausted splitter returns false and leaves its out-parameter alone.
 */
#include "td/Data/TextSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds its own splitter and calls next until it returns false, collecting every field in the
// order handed out.
std::vector<std::string> tokens(const std::string& text, char delimiter, bool skipEmpty)
{
    TextSplitter s(text, delimiter, skipEmpty);
    std::vector<std::string> out;
    std::string t;
    while (s.next(t))
        out.push_back(t);
    return out;
}

struct SplitCase
{
    const char* name;
    std::string text;
    char delimiter;
    bool skipEmpty;
    std::vector<std::string> expected;
    // Fields count() must report. With skipEmpty it counts only non-empty fields, so " \n\t\n"
    // gives 0.
    int count;
};

TEST(TextSplitter, SplitsTrimsAndCounts)
{
    const SplitCase cases[] = {
        {"fields keep empties", "a;;b;", ';', false, {"a", "", "b", ""}, 4},
        {"blanks and tabs trimmed", " \ta b\t ;\t c ", ';', false, {"a b", "c"}, 2},
        {"carriage return survives trimming", "x \r;y", ';', false, {"x \r", "y"}, 2},
        {"empty text is one empty field", "", ';', false, {""}, 1},
        {"skip empty lines", "\n a \n\t\n\nb\n", '\n', true, {"a", "b"}, 2},
        {"skip empty, nothing left", " \n\t\n", '\n', true, {}, 0},
        {"skip empty, last token kept", "a\nb", '\n', true, {"a", "b"}, 2},
        {"addon list", "/acid//beam/ ", '/', true, {"acid", "beam"}, 2},
        {"utf-8 bytes untouched", "\xc3\xa9t\xc3\xa9;x", ';', false, {"\xc3\xa9t\xc3\xa9", "x"}, 2},
    };
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tokens(c.text, c.delimiter, c.skipEmpty), c.expected);
        TextSplitter s(c.text, c.delimiter, c.skipEmpty);
        EXPECT_EQ(s.count(), c.count);
    }
}

TEST(TextSplitter, CountIgnoresPositionAndExhaustionIsFinal)
{
    TextSplitter s("a;b;c", ';', true);
    std::string t;
    ASSERT_TRUE(s.next(t));
    EXPECT_EQ(s.count(), 3);
    ASSERT_TRUE(s.next(t));
    ASSERT_TRUE(s.next(t));
    EXPECT_EQ(t, "c");
    // After the last field has been handed out, position is already -1, before any failing call to
    // next.
    EXPECT_EQ(s.position(), -1);
    t = "kept";
    EXPECT_FALSE(s.next(t));
    EXPECT_EQ(t, "kept");
}

TEST(TextSplitter, NumbersFollowCRulesAndKeepTargetWhenExhausted)
{
    TextSplitter s("12abc; -7 ;x;2.5e1;99999999999;", ';', false);
    int i = 0;
    float f = 0.0f;
    ASSERT_TRUE(s.nextInt(i));
    EXPECT_EQ(i, 12);
    ASSERT_TRUE(s.nextInt(i));
    EXPECT_EQ(i, -7);
    ASSERT_TRUE(s.nextInt(i));
    // "x" has no digits: the read still succeeds and yields 0.
    EXPECT_EQ(i, 0);
    ASSERT_TRUE(s.nextFloat(f));
    EXPECT_FLOAT_EQ(f, 25.0f);
    ASSERT_TRUE(s.nextInt(i));
    EXPECT_EQ(i, 2147483647); // clamped, not undefined
    ASSERT_TRUE(s.nextInt(i));
    // The trailing ';' leaves an empty last field, which reads as 0 and still counts as a field.
    EXPECT_EQ(i, 0);
    i = 42;
    f = 4.5f;
    EXPECT_FALSE(s.nextInt(i));
    EXPECT_FALSE(s.nextFloat(f));
    EXPECT_EQ(i, 42);
    EXPECT_FLOAT_EQ(f, 4.5f);
}

} // namespace
