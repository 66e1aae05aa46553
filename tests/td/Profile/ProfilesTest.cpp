/*
 * Tests for file::Profiles, which loads and saves profiles.xml in the per-user folder, and for
 * ProfileProgress, which reads and changes the current profile's values through a Profiles and
 * saves after each change unless autoSave is off. Each test gets an empty temporary folder before
 * any Profiles is built, and checks what was saved by loading a fresh Profiles or by reading the
 * files directly. Covered are the keeping of a backup, damaged files moved aside under numbered
 * names, out-of-range values clamped, a save killed part way through, and an unwritable folder
 * reported through the main log.
 */
#include "td/Profile/ProfileProgress.h"
#include "td/Profile/Profiles.h"

#include "Core/App/MainLog.h"
#include "Core/File/UserDataFileContainer.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// A fresh per-user folder for each test.
class ProfilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path must be set before any Profiles is built, because load and every save go under
        // it.
        mDir = testsupport::makeTempDir("profiles");
        (void)file::UserDataFileContainer::instance().setPath(mDir.wstring());
    }

    std::string read(const char* name) const
    {
        // A file that does not exist gives an empty string.
        std::ifstream in(mDir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream is flushed and closed by the end of the statement, so the file is
    // complete before the next line reads it.
    void write(const char* name, const std::string& text) const { std::ofstream(mDir / name, std::ios::binary) << text; }

    fs::path mDir;
};

} // namespace

TEST_F(ProfilesTest, FirstStartSelectRenameAndRemove)
{
    file::Profiles p;
    p.load();
    EXPECT_EQ(p.currentName(), L"Player01234567890123456789");
    EXPECT_FALSE(fs::exists(mDir / "profiles.xml")); // nothing written before the first save

    p.select(L"Ann");
    // Selecting the same name a second time adds no second entry.
    p.select(L"Ann");
    EXPECT_EQ(p.listNames(), (std::vector<std::wstring>{L"Player01234567890123456789", L"Ann"}));
    p.rename(L"Anna");
    EXPECT_EQ(p.currentName(), L"Anna");
    p.remove(L"Anna");
    EXPECT_EQ(p.currentName(), L"Player01234567890123456789");
    // Removing the last profile leaves a default profile, so the list is never empty.
    p.remove(L"Player01234567890123456789");
    EXPECT_EQ(p.listNames(), (std::vector<std::wstring>{L"Player01234567890123456789"}));
}

TEST_F(ProfilesTest, ProgressIsKeptAcrossSavesAndLoads)
{
    {
        file::Profiles p;
        p.load();
        ProfileProgress progress(p);
        EXPECT_EQ(progress.gems(), 0); // a new profile has no gems
        progress.saveLevelResult(1, 2, 1, LevelResult{100, 4, 2500, 3, 0, 1});
        // The second run keeps the best stars (3) and the best high score: the best kills plus the
        // health bonus, 100 + 2500 = 2600. Its kills, 80, replace the first run's, and its 5 gems
        // are added to the first run's 0.
        progress.saveLevelResult(1, 2, 1, LevelResult{80, 0, 1200, 2, 5, 1});
        progress.setEpisodeVisited(2, td::GameMode::Hardcore, 1);
        progress.ownSpot("#3", 0, 1, td::GameMode::Hardcore);
        progress.setUpgradeLevel(7, 2);
        progress.setMode(td::GameMode::Hardcore); // the profile keeps 0..2 only
        progress.setAnnounced({110000, 36});
    }
    file::Profiles p;
    p.load();
    ProfileProgress progress(p);
    StoredLevelResult r = progress.levelResult(1, 2, 1);
    EXPECT_EQ(r.result.stars, 3);      // the best stars stay
    EXPECT_EQ(r.result.kills, 80);     // the rest is the last run's
    EXPECT_EQ(r.high, 2600);           // the best kills + healthBonus
    EXPECT_EQ(progress.gems(), 5);     // the result's gems are added
    EXPECT_EQ(progress.lastEpisode(), 1);
    EXPECT_EQ(progress.totalStars(1), 3);
    EXPECT_EQ(progress.episodeVisited(2, td::GameMode::Hardcore), 1);
    EXPECT_EQ(progress.episodeVisited(2, td::GameMode::Normal), 0);
    EXPECT_TRUE(progress.isSpotOwned("#3", 0, 1, td::GameMode::Hardcore));
    EXPECT_FALSE(progress.isSpotOwned("#3", 0, 1, td::GameMode::Normal));
    EXPECT_EQ(progress.upgradeLevel(7), 2); // read as stored in every mode
    EXPECT_EQ(progress.mode(), td::GameMode::Normal);
    EXPECT_NE(read("profiles.xml").find("episode2h=\"1\""), std::string::npos);
    // What a level start has announced is not announced again; another profile has seen nothing.
    EXPECT_TRUE(progress.announced(110000));
    // The result keeps the input order and drops the ids already announced, 36 and 110000.
    EXPECT_EQ(progress.notAnnounced({36, 120000, 110000, 37}), (std::vector<int>{120000, 37}));
    // The new profile becomes the current one, and it has announced nothing.
    progress.createProfile(L"Bea");
    EXPECT_FALSE(progress.announced(110000));
}

TEST_F(ProfilesTest, ANewProfilePlaysNormalAndAStoredModeKeepsItsMeaning)
{
    write("profiles.xml", "<Profiles currentProfile=\"E\"><Profile name=\"E\"><mode v=\"0\"/></Profile>"
                          "<Profile name=\"H\"><mode v=\"2\"/></Profile><Profile name=\"N\"/></Profiles>");
    const std::pair<const wchar_t*, td::GameMode> cases[] = {
        {L"E", td::GameMode::Easy}, {L"H", td::GameMode::Hard}, {L"N", td::GameMode::Normal}, {L"New", td::GameMode::Normal}};
    file::Profiles p;
    p.load();
    ProfileProgress progress(p);
    // With autoSave off, switching profiles, including to the new profile "New", writes nothing.
    progress.autoSave = false;
    for (const auto& [name, mode] : cases)
    {
        progress.switchTo(name);
        EXPECT_EQ(progress.mode(), mode) << td::modeIndex(mode);
    }
    progress.setMode(td::GameMode::Easy);
    EXPECT_EQ(progress.mode(), td::GameMode::Easy);
}

TEST_F(ProfilesTest, SavingKeepsTheFormerFileAsABackup)
{
    file::Profiles p;
    p.load();
    ProfileProgress progress(p);
    // The second save keeps the first file, with 3 gems, as profiles.xml.bak. No .tmp file may be
    // left behind.
    progress.setGems(3);
    progress.setGems(4);
    EXPECT_NE(read("profiles.xml").find("amount=\"4\""), std::string::npos);
    EXPECT_NE(read("profiles.xml.bak").find("amount=\"3\""), std::string::npos);
    for (const auto& e : fs::directory_iterator(mDir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(ProfilesTest, ADamagedFileIsKeptAsideAndTheBackupLoaded)
{
    write("profiles.xml.bak", "<Profiles currentProfile=\"Bo\"><Profile name=\"Bo\"><gems amount=\"9\"/></Profile></Profiles>");
    write("profiles.xml", "<Profiles currentProfile=\"Bo\"><Profile name=\"B");
    write("profiles.xml.damaged-1", "an earlier damaged file");
    file::Profiles p;
    // The unreadable file is moved to the next unused damaged-N name (2, because 1 is taken), and
    // the backup is loaded in its place.
    p.load();
    EXPECT_EQ(p.currentName(), L"Bo");
    EXPECT_EQ(ProfileProgress(p).gems(), 9);
    EXPECT_EQ(read("profiles.xml.damaged-1"), "an earlier damaged file"); // never overwritten
    EXPECT_EQ(read("profiles.xml.damaged-2"), "<Profiles currentProfile=\"Bo\"><Profile name=\"B");

    // Without a backup the game starts with a fresh document.
    fs::remove(mDir / "profiles.xml.bak");
    write("profiles.xml", "not xml");
    p.load();
    EXPECT_EQ(p.currentName(), L"Player01234567890123456789");
    EXPECT_TRUE(fs::exists(mDir / "profiles.xml.damaged-3"));
}

TEST_F(ProfilesTest, ValuesOutOfRangeAreClamped)
{
    write("profiles.xml", "<Profiles currentProfile=\"X\"><Profile name=\"X\"><gems amount=\"-40\"/><sound v=\"7\"/>"
                          "<music v=\"nan\"/><mode v=\"9\"/><upgrades><upgrade id=\"1\" level=\"-7\"/>"
                          "<upgrade id=\"2\" level=\"99\"/></upgrades><levels><level n=\"0\" episode=\"0\" mode=\"1\" "
                          "stars=\"12\"/><level n=\"40\" episode=\"0\" mode=\"1\" stars=\"3\"/></levels></Profile>"
                          "</Profiles>");
    file::Profiles p;
    p.load();
    ProfileProgress progress(p);
    progress.autoSave = false;
    EXPECT_EQ(progress.gems(), 0);
    EXPECT_FLOAT_EQ(progress.soundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(progress.musicVolume(), 1.0f);
    EXPECT_EQ(progress.mode(), td::GameMode::Normal);
    // The lambda gives 2 as the highest level for every upgrade. A stored level of 99 is held to
    // 2, and -7 comes back as -1.
    std::map<int, int> levels = progress.boughtLevels([](int) { return 2; });
    EXPECT_EQ(levels[1], -1);
    EXPECT_EQ(levels[2], 2);
    EXPECT_EQ(progress.levelResult(0, 0, 1).result.stars, 3);
    // Only levels below 10 are kept, so level 40 and its 3 stars are dropped. The remaining
    // level's 12 stars were clamped to 3.
    progress.dropUnknownLevels([](int, int level, int) { return level < 10; });
    EXPECT_EQ(progress.totalStars(-1), 3);
}

TEST_F(ProfilesTest, AtMostFiveProfilesAreShownAndCreated)
{
    std::string text = "<Profiles currentProfile=\"P0\">";
    for (int i = 0; i < 7; ++i)
        text += "<Profile name=\"P" + std::to_string(i) + "\"/>";
    write("profiles.xml", text + "</Profiles>");
    file::Profiles p;
    p.load();
    ProfileProgress progress(p);
    // Seven profiles are stored but only five are shown, and creating another is refused while the
    // file still holds all seven.
    EXPECT_EQ(progress.shownNames().size(), 5u);
    EXPECT_FALSE(progress.createProfile(L"New"));
    EXPECT_EQ(p.listNames().size(), 7u); // the file keeps them all

    // "Delete" removes the profile marked in the list, and nothing when none is marked.
    progress.deleteChosen();
    EXPECT_EQ(p.listNames().size(), 7u);
    progress.chosenName = L"P3";
    progress.deleteChosen();
    EXPECT_EQ(p.listNames().size(), 6u);
    EXPECT_EQ(p.currentName(), L"P0");
}

TEST_F(ProfilesTest, AKilledSaveLeavesALoadableFile)
{
    file::Profiles p;
    p.load();
    ProfileProgress progress(p);
    // Two hundred level records make the file large enough that a kill is likely to land in the
    // middle of a write.
    for (int i = 0; i < 200; ++i)
        progress.levelRecord(i % 7, i, 1);
    progress.setGems(1);
    for (int round = 0; round < 12; ++round)
    {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // The child saves without end, one save per setGems, until the parent kills it.
            for (int i = 0;; ++i)
                progress.setGems(i);
        }
        ::usleep(static_cast<useconds_t>(300 + round * 450));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        file::Profiles after;
        after.load();
        EXPECT_EQ(after.currentName(), L"Player01234567890123456789");
        // After each kill, the file must still load without being moved aside as damaged.
        EXPECT_FALSE(fs::exists(mDir / "profiles.xml.damaged-1")) << "round " << round;
        EXPECT_EQ(after.listNames().size(), 1u);
    }
}

namespace {

// Error lines of the main log (kept for the whole test program: the log owns its outputs and
// still writes to them while it closes at exit, after this file's statics are gone).
std::vector<std::wstring>& loggedLines()
{
    // Allocated with new and never freed, so it still exists when the log writes during exit.
    static auto* const lines = new std::vector<std::wstring>;
    class Capture final : public base::LogOutput
    {
    public:
        void write(const std::wstring& text) override { lines->push_back(text); }
    };
    // The comma expression adds the capture output to the log just once, on the first call,
    // whichever test makes it.
    static const bool added = (base::MainLog::instance().addTextOutput(new Capture), true);
    (void)added;
    return *lines;
}

std::size_t countLines(const std::wstring& part)
{
    // Counts matching lines, each line at most once, however often the text appears in it.
    std::size_t n = 0;
    for (const std::wstring& line : loggedLines())
        n += line.find(part) != std::wstring::npos ? 1 : 0;
    return n;
}

} // namespace

TEST_F(ProfilesTest, AFolderThatCannotBeWrittenIsToldOnceAndTriedAgainAtTheRightMoments)
{
    // A per-user folder below a plain file cannot be made or written, whoever runs the test.
    write("blocked", "a file where the folder should be");
    const fs::path folder = mDir / "blocked" / "Fenrow";
    (void)file::UserDataFileContainer::instance().setPath(folder.wstring());
    loggedLines().clear();

    file::Profiles p;
    p.load();
    ProfileProgress progress(p);
    progress.setGems(5);
    progress.setSoundVolume(0.5f);
    progress.setGems(6);
    // Only the first change is tried and fails. The next two fall within the retry delay and are
    // not tried at all, and the failure is logged once.
    EXPECT_EQ(p.writes, 0);
    EXPECT_EQ(p.failedWrites, 1) << "changes within the retry delay are not tried";
    EXPECT_TRUE(p.unsaved());
    EXPECT_EQ(countLines(L"Cannot write"), 1u);
    EXPECT_EQ(p.save(file::Profiles::SaveWhen::Soon), CV_FAIL) << "a save not tried is no success";

    // The folder can be written again: the next Soon save still waits, a level's result does not.
    fs::remove(mDir / "blocked");
    fs::create_directories(folder);
    // A Soon save still waits for the retry delay, so no file appears yet. A level result, by
    // contrast, is saved at once.
    progress.setGems(7);
    EXPECT_FALSE(fs::exists(folder / "profiles.xml"));
    progress.saveLevelResult(0, 0, 1, LevelResult{10, 1, 100, 2, 3, 1});
    EXPECT_EQ(p.writes, 1);
    EXPECT_FALSE(p.unsaved());
    EXPECT_EQ(countLines(L"is written again"), 1u);
    file::Profiles reread;
    reread.load();
    ProfileProgress after(reread);
    // The 7 gems set earlier plus the level result's 3 give 10.
    EXPECT_EQ(after.gems(), 10);
    EXPECT_FLOAT_EQ(after.soundVolume(), 0.5f);
    EXPECT_EQ(after.levelResult(0, 0, 1).result.stars, 2);

    // After the delay a Soon save is tried again, and a new failure is told again.
    fs::remove_all(folder);
    write("blocked2", "");
    (void)file::UserDataFileContainer::instance().setPath((mDir / "blocked2" / "Fenrow").wstring());
    // With no delay, each change is tried again: gems 8 and 9 each fail, bringing the count to 3.
    // The new failure is logged only once, for 2 in all.
    p.retryDelay = std::chrono::milliseconds(0);
    progress.setGems(8);
    progress.setGems(9);
    EXPECT_EQ(p.failedWrites, 3);
    EXPECT_EQ(countLines(L"Cannot write"), 2u);
    EXPECT_EQ(countLines(L"could not be saved"), 0u);
    {
        file::Profiles lost;
        lost.load();
        ProfileProgress lostProgress(lost);
        lostProgress.setGems(1);
    }
    EXPECT_EQ(countLines(L"The latest progress could not be saved"), 1u);
}
