// Levels the greedy builder of fenrow-tool balance loses must still be winnable: each script in
// tests/data/balance is a player's build for one level, played with fenrow-tool sim on the generated
// data folder. A change to the levels or the sheets that makes one of them lose fails here.
//
// A script's name gives the level and mode: level_EE_LL_<mode>.txt, mode easy, normal, hard or hardcore.
//
// Some levels need a tower tier or a spell that the greedy builder never picks. For those, the folder
// "without" holds the same build with that one item replaced by what a player would try instead
// (another tower on the same spot, another spell at its best moment): each of them must lose.

#include "Support/RunCommand.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct HandWin
{
    fs::path script;
    int episode = 0; // from 1, as the tool takes it
    int level = 0;
    int mode = 0;
};

/// Episode, level and mode from a script's name, "level_EE_LL_<mode>.txt"; false for any other name.
bool parseName(const std::string& name, HandWin& w)
{
    static const char* const kModes[] = {"easy", "normal", "hard", "hardcore"};
    const std::string prefix = "level_";
    const std::string suffix = ".txt";
    // "level_" "EE" "_" "LL" "_" mode ".txt"
    if (name.size() <= prefix.size() + 6 + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(name[i])) != 0; };
    const std::size_t at = prefix.size();
    if (!digit(at) || !digit(at + 1) || name[at + 2] != '_' || !digit(at + 3) || !digit(at + 4) || name[at + 5] != '_')
        return false;
    const std::string mode = name.substr(at + 6, name.size() - suffix.size() - at - 6);
    const auto found = std::find(std::begin(kModes), std::end(kModes), mode);
    if (found == std::end(kModes))
        return false;
    w.episode = std::stoi(name.substr(at, 2));
    w.level = std::stoi(name.substr(at + 3, 2));
    w.mode = static_cast<int>(found - std::begin(kModes));
    return true;
}

/// The scripts of tests/data/balance with the level and mode their names give; a name that does not
/// follow the pattern is a fault of the folder, reported by the test.
std::vector<HandWin> handWins(std::vector<std::string>& badNames)
{
    std::vector<HandWin> out;
    for (const fs::directory_entry& e : fs::directory_iterator(testsupport::testDataDir() / "balance"))
    {
        if (e.is_directory())
            continue; // "without": the losing companions, played by their own test
        const std::string name = e.path().filename().string();
        HandWin w;
        if (!parseName(name, w))
        {
            badNames.push_back(name);
            continue;
        }
        w.script = e.path();
        out.push_back(w);
    }
    std::sort(out.begin(), out.end(), [](const HandWin& a, const HandWin& b) { return a.script < b.script; });
    return out;
}

struct SimRun
{
    int status = -1;
    std::string out; // the result as JSON
    std::string err; // actions that could not be carried out
};

/// fenrow-tool sim on the generated data folder with these arguments.
SimRun runSim(const std::string& args, const fs::path& errFile)
{
    const fs::path game = testsupport::gameDir();
    const testsupport::CommandRun ran = testsupport::runCommand(
        (game / "fenrow-tool").string() + " sim --data_path " + game.string() + " " + args + " 2>" + errFile.string());
    SimRun run;
    run.status = ran.status;
    run.out = ran.out;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return run;
}

/// The script's actions without its comments, one a line.
std::string actionsOf(const fs::path& script)
{
    std::ifstream in(script);
    std::string line, out;
    while (std::getline(in, line))
    {
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            out += line + "\n";
    }
    return out;
}

std::string levelArgs(const HandWin& w)
{
    return "--episode " + std::to_string(w.episode) + " --level " + std::to_string(w.level) + " --mode " +
           std::to_string(w.mode);
}

} // namespace

TEST(HandWins, EveryScriptWinsItsLevelWithEveryActionCarriedOut)
{
    if (!fs::exists(testsupport::gameDir() / "td" / "levels_hardcore"))
        GTEST_SKIP() << "no generated data folder";
    std::vector<std::string> badNames;
    const std::vector<HandWin> wins = handWins(badNames);
    EXPECT_TRUE(badNames.empty()) << "not named level_EE_LL_<mode>.txt: " << badNames.front();

    // The levels the greedy builder cannot be trusted with: hardcore ones and the hardest of the
    // last episode. Their scripts must be there.
    for (const char* needed : {"level_01_01_hardcore.txt", "level_02_01_hardcore.txt", "level_03_01_hardcore.txt"})
        EXPECT_TRUE(std::any_of(wins.begin(), wins.end(), [&](const HandWin& w) { return w.script.filename() == needed; }))
            << needed << " is missing";

    const fs::path errFile = testsupport::makeTempDir("hand-wins") / "stderr.txt";
    for (const HandWin& w : wins)
    {
        SCOPED_TRACE(w.script.filename().string());
        const SimRun run = runSim(levelArgs(w) + " --actions " + w.script.string(), errFile);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("\"outcome\": \"victory\""), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(HandWins, TheBuildersRecordedPlayReplaysToTheSameBattle)
{
    // A hand win is often the greedy builder's recorded play with a few corrections: the record must
    // give back the very battle it was taken from, to the frame.
    if (!fs::exists(testsupport::gameDir() / "td" / "levels_hardcore"))
        GTEST_SKIP() << "no generated data folder";
    const fs::path dir = testsupport::makeTempDir("hand-wins-record");
    const fs::path script = dir / "played.txt";
    HandWin normal11;
    normal11.episode = 1;
    normal11.level = 1;
    normal11.mode = 1;
    const SimRun played = runSim(levelArgs(normal11) + " --greedy --record " + script.string(), dir / "err1.txt");
    ASSERT_EQ(played.status, 0) << played.err;
    std::ifstream in(script);
    const std::string actions((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(actions.find("0.0000 build "), std::string::npos) << actions;

    const SimRun replayed = runSim(levelArgs(normal11) + " --actions " + script.string(), dir / "err2.txt");
    EXPECT_EQ(replayed.status, 0);
    EXPECT_EQ(replayed.err, "");
    EXPECT_EQ(replayed.out, played.out);
    EXPECT_NE(played.out.find("\"outcome\": \"victory\""), std::string::npos) << played.out;
}

TEST(HandWins, EachNeededItemsCompanionLosesWithoutIt)
{
    if (!fs::exists(testsupport::gameDir() / "td" / "levels_hardcore"))
        GTEST_SKIP() << "no generated data folder";
    // item: what the hand win uses and the companion does not (" <tier row>" in a build or upgrade,
    // "cast 5 " for the hymn); the companion is the hand win with that item's actions replaced.
    struct Needed
    {
        const char* what;
        const char* win;
        const char* without;
        const char* item;
    };
    const Needed kNeeded[] = {
        {"the portal mage (teleporting tier)", "level_01_01_hardcore.txt", "level_01_01_hardcore_teleport.txt", " 30100"},
        {"the shock cannon (stunning tier)", "level_01_01_hardcore.txt", "level_01_01_hardcore_stun.txt", " 20200"},
        {"the hymn", "level_02_01_hardcore.txt", "level_02_01_hardcore_hymn.txt", "cast 5 "},
        {"the lookout (revealing support tier)", "level_02_01_hardcore.txt", "level_02_01_hardcore_reveal.txt", " 40002"},
    };
    const fs::path dir = testsupport::testDataDir() / "balance";
    const fs::path errFile = testsupport::makeTempDir("hand-wins-needed") / "stderr.txt";
    for (const Needed& n : kNeeded)
    {
        SCOPED_TRACE(std::string(n.what) + ": " + n.without);
        HandWin w;
        ASSERT_TRUE(parseName(n.win, w));
        const std::string won = actionsOf(dir / n.win), lost = actionsOf(dir / "without" / n.without);
        ASSERT_FALSE(lost.empty()) << "no companion script";
        EXPECT_NE(won.find(n.item), std::string::npos) << n.win << " does not use the item";
        EXPECT_EQ(lost.find(n.item), std::string::npos) << "the companion still uses the item";
        // The companion is the hand win with the item's lines replaced (a tower's tiers on one spot
        // are at most four lines), and it may leave out what comes after its defeat.
        std::istringstream lostLines(lost);
        std::string line;
        int replaced = 0;
        while (std::getline(lostLines, line))
            replaced += won.find(line + "\n") == std::string::npos ? 1 : 0;
        EXPECT_GE(replaced, 1);
        EXPECT_LE(replaced, 4);

        const SimRun run = runSim(levelArgs(w) + " --actions " + (dir / "without" / n.without).string(), errFile);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("\"outcome\": \"defeat\""), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "") << "a companion that cannot carry out its actions proves nothing";
    }
}
