// The option table: values run up to the next option, exact value counts, misuse exit codes, and
// the usage and help texts built from the table.

#include "Framework/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fields run: name, value count, value text, description, and a testing flag that is true for
// --level and --mode. The sixth field, given only for --data_path, matches the exit code 0 its
// misuse returns; misuse of the others returns 2.
framework::CommandLine table()
{
    framework::CommandLine line;
    line.add({L"--data_path", 1, L"<folder>", L"data folder", false, 0});
    line.add({L"--help", 0, L"", L"print help"});
    line.add({L"--level", 2, L"<episode> <level>", L"start a level", true});
    line.add({L"--mode", 1, L"easy|normal|hard|hardcore", L"its mode", true});
    return line;
}

TEST(CommandLineTest, ParsesOrRefusesWithTheRightExitCode)
{
    struct Case
    {
        std::vector<std::wstring> args;
        bool ok;
        int exitCode; // when refused
        std::wstring error;
    };
    // Values run up to the next option, so "a b" is a single value and "--data_path a b" gives
    // two. An argument that follows no option is unexpected, and an option given twice is refused.
    const std::vector<Case> cases = {
        {{}, true, 0, L""},
        {{L"--level", L"1", L"2", L"--mode", L"hard"}, true, 0, L""},
        {{L"--data_path", L"a b", L"--help"}, true, 0, L""},
        {{L"--data_path"}, false, 0, L"'--data_path' takes 1 value(s) (0 given)"},
        {{L"--data_path", L"a", L"b"}, false, 0, L"'--data_path' takes 1 value(s) (2 given)"},
        {{L"--level", L"1"}, false, 2, L"'--level' takes 2 value(s) (1 given)"},
        {{L"--foo"}, false, 2, L"unknown option '--foo'"},
        {{L"stray"}, false, 2, L"unexpected argument 'stray'"},
        {{L"--help", L"--help"}, false, 2, L"'--help' is given twice"},
    };
    for (const Case& c : cases)
    {
        // Narrows the first argument character by character; this is enough for these ASCII names.
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : std::string(c.args[0].begin(), c.args[0].end()));
        // A fresh table for each case, because parse keeps what it read.
        framework::CommandLine line = table();
        std::wstring error;
        // Starts at -1 so an exit code that parse never set shows up.
        int exitCode = -1;
        EXPECT_EQ(line.parse(c.args, error, exitCode), c.ok);
        if (!c.ok)
        {
            EXPECT_EQ(exitCode, c.exitCode);
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(CommandLineTest, GivesTheValuesOfEachOption)
{
    framework::CommandLine line = table();
    std::wstring error;
    int exitCode = 0;
    ASSERT_TRUE(line.parse({L"--level", L"3", L"4", L"--mode", L"hardcore"}, error, exitCode));
    EXPECT_TRUE(line.has(L"--level"));
    EXPECT_FALSE(line.has(L"--data_path"));
    // Values come back in the order they were given; an option that was never given yields an
    // empty list.
    EXPECT_EQ(line.values(L"--level"), (std::vector<std::wstring>{L"3", L"4"}));
    EXPECT_EQ(line.values(L"--mode"), std::vector<std::wstring>{L"hardcore"});
    EXPECT_TRUE(line.values(L"--data_path").empty());
}

TEST(CommandLineTest, UsageListsThePlayersOptionsAndHelpAddsTheTestingOnes)
{
    const framework::CommandLine line = table();
    // The usage line lists only the options not marked for testing, in table order. Help puts
    // descriptions in one column: the longest option text, "--mode easy|normal|hard|hardcore" at
    // 32 characters, plus 2 spaces gives 34, so "--data_path <folder>" (20 characters) is padded
    // with 14 spaces.
    EXPECT_EQ(line.usageLine(L"fenrow"), L"usage: fenrow [--data_path <folder>] [--help]\n");
    EXPECT_EQ(line.helpText(L"fenrow"), L"usage: fenrow [--data_path <folder>] [--help]\n"
                                        L"\nOptions:\n"
                                        L"  --data_path <folder>              data folder\n"
                                        L"  --help                            print help\n"
                                        L"\nTesting options:\n"
                                        L"  --level <episode> <level>         start a level\n"
                                        L"  --mode easy|normal|hard|hardcore  its mode\n");
}

} // namespace
