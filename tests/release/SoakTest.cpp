// Random input for a while: clicks and drags anywhere, Escape, Enter, Alt+Enter, arrows, letters
// and typed text, from a fresh per-user folder and from one with progress. The game must play the
// whole script, end normally, and leave a profiles file that loads. FENROW_SOAK_FRAMES sets the
// length of each run (tools/soak/soak.sh runs long ones and samples the memory).

#include "ChildProcess.h"
#include "ProfileResults.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using release::Child;
using release::readFile;

unsigned soakFrames()
{
    const char* value = std::getenv("FENROW_SOAK_FRAMES");
    return value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : 2400u;
}

struct SoakCase
{
    const char* name;
    unsigned seed;
    bool withProgress;
};

void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name; }

class SoakTest : public ::testing::TestWithParam<SoakCase>
{
};

TEST_P(SoakTest, RandomInputPlaysToTheEndAndLeavesLoadableProfiles)
{
    const SoakCase& c = GetParam();
    const fs::path work = testsupport::makeTempDir("soak");
    const fs::path user = work / "home/Brackwen/Fenrow";
    fs::create_directories(user);
    if (c.withProgress)
        fs::copy_file(testsupport::sourceDir() / "tests/release/data/profiles_progress.xml", user / "profiles.xml");
    const std::string script = release::randomInputScript(c.seed, soakFrames());
    ASSERT_FALSE(script.empty());
    std::ofstream(work / "script.txt") << script;

    // Headless: the script's frames run flat out on the null renderer (tools/soak/soak.sh plays
    // long runs through the GL renderer).
    Child game({testsupport::gameDir() / "fenrow", {"--headless", "100000", "--script", (work / "script.txt").string()},
                work, work / "home", work / "err.txt"});
    ASSERT_TRUE(game.started());
    const int code = game.waitFor(600s);
    const std::string err = readFile(work / "err.txt");
    ASSERT_EQ(code, 0) << err.substr(err.size() > 6000 ? err.size() - 6000 : 0);
    // The script ran to its last line (random clicks may also have ended the game through its menu).
    const std::string log = readFile(user / "log.html");
    EXPECT_TRUE(log.find("Input script ends at frame") != std::string::npos || log.find("</body></html>") != std::string::npos);

    // Whatever the player did, the profiles load (a profile deleted on purpose is not a loss).
    if (fs::exists(user / "profiles.xml"))
    {
        EXPECT_TRUE(release::readResults(user / "profiles.xml").parsed) << readFile(user / "profiles.xml");
    }
    for (const auto& entry : fs::directory_iterator(user))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SoakTest,
                         ::testing::Values(SoakCase{"FreshProfile", 11, false}, SoakCase{"WithProgress", 12, true}),
                         [](const ::testing::TestParamInfo<SoakCase>& p) { return std::string(p.param.name); });

} // namespace
