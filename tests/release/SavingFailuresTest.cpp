// Saving on a machine that does not let the game save: a per-user folder that cannot be written,
// and a disk that is full when the level's result is saved. The game plays on, says so in a clear
// line, and the profiles on disk stay exactly as they were.

#include "ChildProcess.h"
#include "ProfileResults.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using release::Child;
using release::readFile;

struct FailureCase
{
    const char* name;
    bool readOnlyFolder;   // the per-user folder (and the profiles in it) cannot be written
    long long diskSpace;   // bytes a file may grow to; -1: no limit
    const char* logLine;   // what standard error must say
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SavingFailuresTest : public ::testing::TestWithParam<FailureCase>
{
protected:
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(user, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(work, ec);
    }
    fs::path work = testsupport::makeTempDir("savefail");
    fs::path user = work / "home/Brackwen/Fenrow";
};

TEST_P(SavingFailuresTest, TheLevelPlaysToItsEndAndTheSavedProfilesStayAsTheyWere)
{
    const FailureCase& c = GetParam();
    fs::create_directories(user);
    fs::copy_file(testsupport::sourceDir() / "tests/release/data/profiles_progress.xml", user / "profiles.xml");
    const std::string before = readFile(user / "profiles.xml");
    // Everyone may pass through and read (the game runs as another user when the test runs as the
    // superuser, who may write anywhere); only the per-user folder's owner might write.
    for (const fs::path& p : {work, work / "home", work / "home/Brackwen"})
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(user, c.readOnlyFolder ? fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                                 fs::perms::others_exec
                                           : fs::perms::all);
    // The hardcore level ends at the first unit that reaches the goal; its result is then saved.
    // Escape closes what the level announces first.
    std::ofstream(work / "script.txt") << "60 key escape\n5400 quit\n";

    Child game({testsupport::gameDir() / "fenrow",
                {"--headless", "100000", "--level", "1", "1", "--mode", "hardcore", "--script",
                 (work / "script.txt").string()},
                work,
                work / "home", work / "err.txt", {}, c.diskSpace, c.readOnlyFolder});
    ASSERT_TRUE(game.started());
    const int code = game.waitFor(300s);
    const std::string err = readFile(work / "err.txt");
    EXPECT_EQ(code, 0) << err;
    EXPECT_NE(err.find("Level 1-1 lost"), std::string::npos) << err;
    EXPECT_NE(err.find(c.logLine), std::string::npos) << err;
    // Said once, not at every save that followed (the level's result, exit), and at exit the
    // player learns that the latest progress is not on disk.
    EXPECT_EQ(release::countOf(err, "profiles.xml': "), 1u) << err;
    EXPECT_NE(err.find("The latest progress could not be saved"), std::string::npos) << err;
    EXPECT_EQ(readFile(user / "profiles.xml"), before);
    // Nothing half-written is left behind.
    for (const auto& entry : fs::directory_iterator(user))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavingFailuresTest,
    ::testing::Values(FailureCase{"ReadOnlyFolder", true, -1, "progress and settings will not be saved"},
                      FailureCase{"FullDisk", false, 0, "Cannot write"}),
    [](const ::testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

} // namespace
