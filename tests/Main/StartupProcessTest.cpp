// The first minute of a new user, as processes: --help, --version, unknown options, a data folder
// that is missing or incomplete, and a per-user folder that cannot be written.

#include "Support/GameProcess.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::GameProcess;
using testsupport::readAll;

// The exit code and captured output of one run. The code is -1 when the process did not start or
// did not end in time.
struct Outcome
{
    int code = -1;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string>& args, const std::filesystem::path& home, const std::string& program = "fenrow")
{
    // Both streams go to files inside home, which is also the child's XDG_DATA_HOME, so each run
    // overwrites the files of the run before.
    GameProcess process(args, {home, home / "stderr.txt", home / "stdout.txt", program});
    Outcome result;
    if (!process.started())
        return result;
    // waitFor gives -1 on a timeout or on an end by signal.
    result.code = process.waitFor(20s);
    result.out = readAll(home / "stdout.txt");
    result.err = readAll(home / "stderr.txt");
    return result;
}

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    // Searching again from one past each match also counts overlapping matches: "aa" occurs twice
    // in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class StartupProcessTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        std::error_code ignored;
        // Owner permissions are added back first, because a test may leave a read-only folder that
        // remove_all could not empty. Errors are ignored.
        std::filesystem::permissions(home, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(home, ignored);
    }
    std::filesystem::path home = testsupport::makeTempDir("startup");
    // The game's log inside the per-user folder. Whether it exists tells whether a run got past
    // option handling.
    std::filesystem::path log = home / "Brackwen" / "Fenrow" / "log.html";
};

TEST_F(StartupProcessTest, HelpAndVersionPrintAndEndWithCodeZero)
{
    const Outcome help = run({"--help"}, home);
    EXPECT_EQ(help.code, 0) << help.err;
    // rfind from position 0 can match only at the start, so the usage line must be the first thing
    // printed.
    EXPECT_EQ(help.out.rfind("usage: fenrow", 0), 0u) << help.out;
    for (const char* option : {"--data_path <folder>", "--pack <mount list>", "--help", "--version", "Testing options:",
                               "--headless <frames>"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << "\n" << help.out;

    // Both programs print their own name followed by the same version string.
    const std::string version = std::string(" ") + FENROW_VERSION + "\n";
    const Outcome game = run({"--version"}, home);
    EXPECT_EQ(game.code, 0);
    EXPECT_EQ(game.out, "fenrow" + version);
    const Outcome tool = run({"--version"}, home, "fenrow-tool");
    EXPECT_EQ(tool.code, 0);
    EXPECT_EQ(tool.out, "fenrow-tool" + version);
    EXPECT_FALSE(std::filesystem::exists(log)) << "nothing starts for --help or --version";
}

TEST_F(StartupProcessTest, UnknownOptionsPrintTheUsageOnStandardErrorAndEndWithCodeTwo)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--foo"}, {"stray"}, {"--help", "extra"}, {"--version", "--version"}, {"--headless", "many"}};
    for (const auto& args : cases)
    {
        SCOPED_TRACE(args.front() + " " + (args.size() > 1 ? args[1] : ""));
        const Outcome r = run(args, home);
        // Code 2 with standard output empty: the usage goes only to standard error.
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: fenrow"), std::string::npos) << r.err;
    }
    // Only this run checks the exact message, which quotes the option.
    EXPECT_NE(run({"--foo"}, home).err.find("unknown option '--foo'"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(log)) << "the option check comes before anything is opened";
}

TEST_F(StartupProcessTest, AMissingOrIncompleteDataFolderEndsWithCodeOneNamingFolderAndFiles)
{
    const std::filesystem::path missing = home / "no such folder";
    const Outcome none = run({"--data_path", missing.string()}, home);
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("Cannot start: the data folder '" + missing.string() + "' does not exist."), std::string::npos)
        << none.err;
    // The same error reaches the log, so the log is opened before the data folder is checked.
    EXPECT_NE(readAll(log).find("Cannot start: the data folder"), std::string::npos);

    // A folder with everything but the strings table and one font.
    const std::filesystem::path data = testsupport::makeTempDir("partdata");
    testsupport::writeStartupData(data);
    std::filesystem::remove(data / "td" / "strings.csv");
    std::filesystem::remove(data / "td" / "data" / "fonts" / "main_80.fnt");
    const Outcome part = run({"--data_path", data.string()}, home);
    EXPECT_EQ(part.code, 1);
    // The folder is quoted with a trailing slash, and the missing files follow in the listed
    // order.
    const std::string expected = "Cannot start: the data folder '" + data.string() +
                                 "/' is incomplete; missing: td/strings.csv, td/data/fonts/main_80.fnt.";
    EXPECT_NE(part.err.find(expected), std::string::npos) << part.err;
    EXPECT_NE(readAll(log).find(expected), std::string::npos) << readAll(log);

    // An empty folder names the first five and counts the rest.
    const std::filesystem::path empty = testsupport::makeTempDir("emptydata");
    const Outcome bare = run({"--data_path", empty.string()}, home);
    EXPECT_EQ(bare.code, 1);
    // Only the first two names and the closing " more." are checked, so the length of the list is
    // not fixed here.
    EXPECT_NE(bare.err.find("missing: td/strings.csv, td/data/fonts/main_32_1.fnt,"), std::string::npos) << bare.err;
    EXPECT_NE(bare.err.find(" more."), std::string::npos) << bare.err;
    // These folders lie outside home, so TearDown would not remove them.
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(empty);
}

TEST_F(StartupProcessTest, HeadlessRunOnCompleteDataEndsWithCodeZero)
{
    const std::filesystem::path data = testsupport::makeTempDir("headdata");
    testsupport::writeStartupData(data);
    const Outcome r = run({"--data_path", data.string(), "--headless", "5"}, home);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("cannot be written"), std::string::npos) << r.err;
    // The closing HTML tail shows the log was finished, not merely opened.
    EXPECT_NE(readAll(log).find("</body></html>"), std::string::npos);
    std::filesystem::remove_all(data);
}

// SIGTERM during start-up (here as soon as the log exists, long before any window could) ends the
// run as a later one does: a log line, the log closed, exit code 0.
TEST_F(StartupProcessTest, TerminationDuringStartUpEndsNormally)
{
    const std::filesystem::path data = testsupport::makeTempDir("termdata");
    testsupport::writeStartupData(data);
    GameProcess game({"--data_path", data.string(), "--headless", "0"}, {home, home / "err.txt"});
    ASSERT_TRUE(game.started());
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Polls every 5 ms until the log has content, the game has ended or 20 seconds have passed.
    while (readAll(log).empty() && game.running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    game.signal(SIGTERM);
    EXPECT_EQ(game.waitFor(20s), 0) << readAll(home / "err.txt");
    const std::string text = readAll(log);
    EXPECT_NE(text.find("SIGTERM received: shutting down"), std::string::npos) << text;
    // The closing tail must be the very last text, so nothing is written after the log is closed.
    EXPECT_TRUE(text.ends_with("</body></html>")) << text;
    std::filesystem::remove_all(data);
}

TEST_F(StartupProcessTest, AnUnwritablePerUserFolderStillStartsSaysSoOnceAndKeepsItsFiles)
{
    const std::filesystem::path data = testsupport::makeTempDir("userdata");
    testsupport::writeStartupData(data);

    // XDG_DATA_HOME names a file: nothing can be made below it.
    const std::filesystem::path file = home / "not-a-folder";
    std::ofstream(file) << "keep";
    {
        GameProcess game({"--data_path", data.string(), "--headless", "3"}, {file, home / "err1.txt"});
        ASSERT_TRUE(game.started());
        EXPECT_EQ(game.waitFor(20s), 0) << readAll(home / "err1.txt");
    }
    const std::string err = readAll(home / "err1.txt");
    // The warning must appear exactly once during the run.
    EXPECT_EQ(countOf(err, "progress and settings will not be saved"), 1u) << err;
    // The file given as XDG_DATA_HOME keeps its content.
    EXPECT_EQ(readAll(file), "keep");

    // A read-only per-user folder that holds profiles: they stay as they are. (The superuser may
    // write anywhere, so the folder is not read-only for it.)
    if (geteuid() != 0)
    {
        const std::filesystem::path folder = home / "Brackwen" / "Fenrow";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "profiles.xml") << "<profiles/>\n";
        // Read and execute only: the folder can be listed and its files read, but nothing can be
        // created or changed in it.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const Outcome r = run({"--data_path", data.string(), "--headless", "3"}, home);
        // Write permission returns right after the run, before any expectation can fail, so the
        // folder stays removable.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(countOf(r.err, "progress and settings will not be saved"), 1u) << r.err;
        EXPECT_EQ(readAll(folder / "profiles.xml"), "<profiles/>\n");
        // The first entry listed in the folder is still profiles.xml.
        EXPECT_EQ(std::filesystem::directory_iterator(folder)->path().filename(), "profiles.xml");
    }
    std::filesystem::remove_all(data);
}

} // namespace
