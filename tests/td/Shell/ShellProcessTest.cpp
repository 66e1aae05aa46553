// The fenrow executable as a process: argument errors, the log file, a second start, and the
// exit code when the window closes.

#include "Support/GameProcess.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

const char* const kHeader =
    "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\"><meta "
    "http-equiv=Content-Language content=ru><style>\nbody {font-family:verdana;}\nhr { size:1px;color:000000 "
    "}\ndiv.error { border-width:0 0 0 "
    "0px;border-style:solid;border-color:FF0000;color:AA0000;background:#CCCCCC;font-weight:bold;padding-bottom:0px; "
    "}\nspan.info { color:000000; }\ndiv.block { border-width:1px;border-style:solid;border-color:000000;padding:3px;"
    "margin-bottom:5px; }\ndiv.blockhead { border-width:0px;padding:3px; font-weight:bold "
    ";color:000000;background:#DDDDDD;}\n</style></head>\n<body>\n";

using testsupport::GameProcess;
using testsupport::readAll;

TEST(ShellProcessTest, WrongArgumentCountsEndAtOnceWithCodeZero)
{
    const std::filesystem::path home = testsupport::makeTempDir("args");
    const std::vector<std::vector<std::string>> cases = {
        {"--data_path"}, {"--data_path", "a", "b"}, {"--pack"}, {"--pack", "a", "b"}};
    for (const auto& args : cases)
    {
        SCOPED_TRACE(args.front() + " with " + std::to_string(args.size() - 1) + " arguments");
        const auto err = home / "stderr.txt";
        GameProcess fenrow(args, {home, err});
        ASSERT_TRUE(fenrow.started());
        EXPECT_EQ(fenrow.waitFor(10s), 0);
        EXPECT_NE(readAll(err).find("usage:"), std::string::npos) << readAll(err);
    }
    // Nothing was opened: the argument check comes before the log file.
    EXPECT_FALSE(std::filesystem::exists(home / "Brackwen" / "Fenrow" / "log.html"));
    std::filesystem::remove_all(home);
}

TEST(ShellProcessTest, MissingDataFolderEndsWithCodeOneAndSaysWhy)
{
    const std::filesystem::path home = testsupport::makeTempDir("nodata");
    const auto err = home / "stderr.txt";
    GameProcess fenrow({"--data_path", (home / "no such folder").string()}, {home, err});
    ASSERT_TRUE(fenrow.started());
    EXPECT_EQ(fenrow.waitFor(10s), 1);
    EXPECT_NE(readAll(err).find("no such folder"), std::string::npos) << readAll(err);
    std::filesystem::remove_all(home);
}

TEST(ShellProcessTest, RunWritesTheLogKeepsOneInstanceAndExitsZeroWhenClosed)
{
    const std::filesystem::path home = testsupport::makeTempDir("run");
    const std::filesystem::path data = testsupport::makeTempDir("rundata");
    testsupport::writeStartupData(data);
    const std::filesystem::path log = home / "Brackwen" / "Fenrow" / "log.html";
    {
        // A previous run's log is replaced.
        std::filesystem::create_directories(log.parent_path());
        std::ofstream(log) << "old run";
    }

    GameProcess first({"--data_path", data.string()}, {home, home / "first.txt"});
    ASSERT_TRUE(first.started());
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The renderer's lines show that the window exists (a loaded machine may take seconds).
    while (readAll(log).find("Max texture Width: ") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline && first.running())
        std::this_thread::sleep_for(50ms);
    // Give the first instance time to create its window (and claim the caption).
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(first.running()) << readAll(home / "first.txt");
    const std::string running = readAll(log);
    EXPECT_EQ(running.substr(0, 589), std::string(kHeader));
    EXPECT_NE(running.find("<div class=\"\">Max texture Width: "), std::string::npos) << running;

    GameProcess second({"--data_path", data.string()}, {home, home / "second.txt"});
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.waitFor(10s), 0) << readAll(home / "second.txt");
    EXPECT_TRUE(first.running());
    // The first instance may still be logging (its first frame, its sound sheet): the second
    // start must leave what is there in place, not truncate or rewrite it.
    const std::string afterSecond = readAll(log);
    EXPECT_EQ(afterSecond.substr(0, running.size()), running) << "the second start must not touch the running log";

    // SDL turns the termination request into a quit event: the window closes and the loop ends.
    first.signal(SIGTERM);
    EXPECT_EQ(first.waitFor(10s), 0) << readAll(home / "first.txt");
    const std::string closed = readAll(log);
    EXPECT_EQ(closed.substr(0, afterSecond.size()), afterSecond);
    EXPECT_TRUE(closed.ends_with("</body></html>")) << closed;
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(data);
}

} // namespace
