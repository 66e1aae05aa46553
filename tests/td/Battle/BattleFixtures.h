#pragma once
// Small inline levels and unit tables shared by the battle suites.

#include "td/Battle/TDMap.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace battletest {

/// One units-sheet line: a top-level row with the given id, 1 life at the goal, health 100,
/// speed 100, fps 10 and every other column 0 or empty, then the given column overrides.
std::string unitRow(int id, std::initializer_list<std::pair<const char*, std::string>> columns = {});
/// The units sheet (header included) of the given lines.
std::string unitsSheet(const std::string& rows);

/// Fills the map's store from a units sheet (and optional ammo and tower sheets) and stops level
/// loads from reading the data folder.
void useTables(TDMap& map, const std::string& unitsCsv, const std::string& ammoCsv = {},
               const std::string& towersCsv = {});

/// One towers- or ammo-sheet line: parent -1, type 1, the id, fps 10, every flag off, then the
/// overrides (column names as in the sheets: "strength", "r", "cooldown", "speed", "cost", "ammoid",
/// "aimed", "air", "splash", "stun", "levelid", "require", "goldIncome", "health", ...).
std::string towerRow(int id, std::initializer_list<std::pair<const char*, std::string>> columns = {});
/// A towers or ammo sheet (header included) of the given lines.
std::string towersSheet(const std::string& rows);

/// A map with the straight road and one open spot per x (at y 300, 80 above the road), the given
/// tables, every id unlocked and money to spend. Units and towers are added by the test.
void towerBattle(TDMap& map, const std::string& unitsCsv, const std::string& towersCsv,
                 const std::string& ammoCsv, std::initializer_list<float> spotXs, int money = 1000,
                 const std::string& waves = {});

/// Gives the map one bought game-wide upgrade step with these attributes (percent values).
void buyGlobalUpgrade(TDMap& map, std::initializer_list<std::pair<const char*, float>> attributes);

/// A straight road of three points, 0 -> 1000 along y = 380 (spawn 1, middle 2, goal 3).
std::string straightLevel(const std::string& waves, int budget = 100);

/// Loads level text the way a level start does, and marks the battle ready to run.
void load(TDMap& map, const std::string& levelText);

/// Runs frames of dt until the level ends or maxTime passes; returns the frames run.
int runUntilEnd(TDMap& map, float dt = 1.0f / 60.0f, float maxTime = 600.0f);

/// Writes a text file, creating its folders.
void writeFile(const std::filesystem::path& path, const std::string& text);

/// Runs with a data folder as the current directory, as the game does, while it lives.
class DataFolder
{
public:
    explicit DataFolder(const std::filesystem::path& dir);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    std::filesystem::path mOld;
};

} // namespace battletest
