// The game killed with SIGKILL at random moments of a level and right at its end (when the result
// is saved), over and over on one per-user folder: profiles.xml must always load and hold every
// result it held before the kill began. FENROW_KILL_RUNS sets the number of kills (a handful by
// default; tools/soak/kill-test.sh runs 200), FENROW_KILL_SEED the random moments.

#include "ChildProcess.h"
#include "ProfileResults.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using release::Child;
using release::readFile;
using Clock = std::chrono::steady_clock;

unsigned fromEnv(const char* name, unsigned fallback)
{
    const char* value = std::getenv(name);
    return value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

/// The level's result is being saved (a temporary file beside profiles.xml once the level has
/// started: the saves of start-up come before it) or has been (the log says how the level ended;
/// the result is saved before that line is written).
bool saveSeen(const fs::path& user)
{
    const std::string log = readFile(user / "log.html");
    if (log.find("Starting level 1-1") == std::string::npos)
        return false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(user, ec))
        if (entry.path().filename().string().rfind("profiles.xml.tmp", 0) == 0)
            return true;
    return log.find("Level 1-1 lost") != std::string::npos || log.find("Level 1-1 won") != std::string::npos;
}

class KillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(user);
        fs::copy_file(testsupport::sourceDir() / "tests/release/data/profiles_progress.xml", user / "profiles.xml");
        // The hardcore level has one life: with no tower built, the first unit at the goal ends it.
        // Headless, the script runs the frames flat out; the level's announcement holds the battle
        // until it is closed.
        std::ofstream(work / "wait.txt") << "60 key escape\n60000 quit\n";
    }
    void TearDown() override { fs::remove_all(work); }

    Child start()
    {
        // The log of the run before still says how its level ended, and a save cut off by a kill
        // leaves its temporary file behind: neither must look like this run's level end.
        std::error_code ec;
        fs::remove(user / "log.html", ec);
        for (const auto& entry : fs::directory_iterator(user, ec))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                fs::remove(entry.path(), ec);
        return Child({testsupport::gameDir() / "fenrow",
                      {"--headless", "100000", "--level", "1", "1", "--mode", "hardcore", "--script",
                       (work / "wait.txt").string()},
                      work,
                      work / "home", work / "err.txt"});
    }

    /// Checks the folder after a kill; false (with a failure) when a result was lost.
    bool intact(const release::SavedResults& before, int run)
    {
        const release::SavedResults after = release::readResults(user / "profiles.xml");
        const std::string lost = release::lostResult(before, after);
        EXPECT_TRUE(lost.empty()) << "kill " << run << ": " << lost << "\n" << readFile(user / "profiles.xml");
        for (const auto& entry : fs::directory_iterator(user))
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
                << "kill " << run << ": " << entry.path();
        return lost.empty();
    }

    fs::path work = testsupport::makeTempDir("kill");
    fs::path user = work / "home/Brackwen/Fenrow";
};

TEST_F(KillTest, ProfilesSurviveKillsDuringPlayAndAtLevelEnd)
{
    // First run: how long until the level ends and its result is saved.
    Clock::duration levelEnd{};
    pid_t killedPid = 0;
    {
        const release::SavedResults results = release::readResults(user / "profiles.xml");
        Child game = start();
        ASSERT_TRUE(game.started());
        const auto began = Clock::now();
        while (game.running() && !saveSeen(user) && Clock::now() - began < 300s)
            std::this_thread::sleep_for(1ms);
        levelEnd = Clock::now() - began;
        ASSERT_TRUE(game.running()) << readFile(work / "err.txt");
        ASSERT_TRUE(saveSeen(user)) << "the level did not end in 300 s";
        game.kill(SIGKILL);
        (void)game.waitFor(10s);
        killedPid = game.pid();
        ASSERT_TRUE(intact(results, 0));
    }

    std::mt19937 random(fromEnv("FENROW_KILL_SEED", 1));
    const unsigned runs = fromEnv("FENROW_KILL_RUNS", 4);
    const auto latest = std::chrono::duration_cast<std::chrono::microseconds>(levelEnd * 13 / 10);
    int atSave = 0;
    for (unsigned run = 1; run <= runs; ++run)
    {
        const release::SavedResults results = release::readResults(user / "profiles.xml");
        Child game = start();
        ASSERT_TRUE(game.started());
        const auto began = Clock::now();
        if (run % 2 == 0)
        {
            // At the level's end: the moment a save shows, plus up to a few milliseconds.
            while (game.running() && !saveSeen(user) && Clock::now() - began < latest * 2)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
            ++atSave;
        }
        else
        {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % latest.count()));
        }
        const double at = std::chrono::duration<double>(Clock::now() - began).count();
        const bool wasRunning = game.running();
        game.kill(SIGKILL);
        (void)game.waitFor(10s);
        if (!intact(results, static_cast<int>(run)))
            break;
        std::printf("kill %u %s after %.2f s%s: profiles intact\n", run, run % 2 == 0 ? "at the level end" : "in play", at,
                    wasRunning ? "" : " (had ended)");
        std::fflush(stdout);
    }
    // A last start clears what the kills left: the temporary file of a save cut off by a kill goes,
    // one of a process still running (pid 1) stays, and nothing else is touched.
    {
        const std::string dead = "profiles.xml.tmp" + std::to_string(killedPid) + "-0";
        std::ofstream(user / dead) << "<Profiles";
        std::ofstream(user / "profiles.xml.tmp1-0") << "<Profiles";
        std::ofstream(work / "short.txt") << "5 quit\n";
        Child game({testsupport::gameDir() / "fenrow",
                    {"--headless", "10", "--script", (work / "short.txt").string()},
                    work,
                    work / "home",
                    work / "err.txt"});
        ASSERT_TRUE(game.started());
        EXPECT_EQ(game.waitFor(60s), 0) << readFile(work / "err.txt");
        EXPECT_FALSE(fs::exists(user / dead));
        EXPECT_TRUE(fs::exists(user / "profiles.xml.tmp1-0"));
        EXPECT_NE(readFile(work / "err.txt").find("left by a save that did not finish"), std::string::npos)
            << readFile(work / "err.txt");
        EXPECT_TRUE(fs::exists(user / "profiles.xml"));
    }
    RecordProperty("kills", static_cast<int>(runs) + 1);
    RecordProperty("killsAtLevelEnd", atSave);
    std::printf("%u kills (%d at a level end), level end after %.1f s\n", runs + 1, atSave + 1,
                std::chrono::duration<double>(levelEnd).count());
}

} // namespace
