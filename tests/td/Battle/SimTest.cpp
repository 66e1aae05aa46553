#include "td/Battle/BattleSim.h"
#include "td/Battle/PathCache.h"
#include "td/Data/DataFiles.h"

#include "BattleFixtures.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace battletest;

namespace {

void write(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

/// Runs with the data folder as the current directory, as the game does.
class DataFolder
{
public:
    explicit DataFolder(const fs::path& dir) : mOld(fs::current_path()) { fs::current_path(dir); }
    ~DataFolder() { fs::current_path(mOld); }

private:
    fs::path mOld;
};

} // namespace

TEST(Sim, StartsTheLevelFileOfEpisodeLevelAndModeAndRepeatsItself)
{
    const fs::path dir = testsupport::makeTempDir("battle-sim");
    write(dir / "td/units_sheet.csv", unitsSheet(unitRow(1, {{"strength", "2"}, {"speed", "300"}})));
    const std::string waves = "<waves><wave spawn='1' timeout='1'><u id='1' upgrade='1'/><u id='1' upgrade='1' x='30'/>"
                              "</wave></waves>";
    write(dir / "td/levels_normal/level_01_03.xml", straightLevel(waves, 120));
    write(dir / "td/levels_hardcore/level_01_03.xml", straightLevel(waves, 75));
    DataFolder inside(dir);

    SimOptions o;
    o.episode = 0;
    o.level = 2;
    SimResult normal = runSim(o);
    EXPECT_EQ(normal.levelFile, L"td/levels_normal/level_01_03.xml");
    EXPECT_EQ(normal.outcome, "victory");
    EXPECT_EQ(normal.money, 120);
    EXPECT_EQ(normal.lives, 21.0f);
    EXPECT_EQ(normal.escaped, 2);
    EXPECT_EQ(normal.spawned, 2);
    EXPECT_EQ(simResultJson(runSim(o)), simResultJson(normal));

    o.mode = td::GameMode::Hardcore;
    SimResult hardcore = runSim(o);
    EXPECT_EQ(hardcore.levelFile, L"td/levels_hardcore/level_01_03.xml");
    EXPECT_EQ(hardcore.outcome, "defeat");
    EXPECT_EQ(hardcore.money, 75);
    EXPECT_EQ(hardcore.maxLives, 1.0f);
    EXPECT_EQ(hardcore.escaped, 1);

    // A level file that is missing is an error, not a won empty map.
    o.mode = td::GameMode::Normal;
    o.level = 5;
    SimResult missing = runSim(o);
    EXPECT_EQ(missing.outcome, "error");
    EXPECT_EQ(missing.levelFile, L"td/levels_normal/level_01_06.xml");
    EXPECT_EQ(missing.frames, 0);

    // A shipped cache is read instead of computed: one whose first link is a short hop
    // (two samples, 10 units apart, on lane -20 of entries without "y") lets the walkers cross it at once.
    o.level = 2;
    PathCache shortcut;
    shortcut.store(0, -20, Polyline{CurveSample{0, 1, 0, 380, 0}, CurveSample{0, 1, 10, 380, 0}});
    const std::vector<uint8_t> bytes = shortcut.write();
    std::ofstream(dir / "td/levels_normal/level_01_03.cache", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    SimResult cached = runSim(o);
    EXPECT_EQ(cached.escaped, 2);
    EXPECT_LT(cached.gameTime, normal.gameTime - 1.0f);
}
