/*
 * Builds the data a battle test needs and drives the battle. unitRow and towerRow make sheet lines
 * over fixed column lists, and unitsSheet and towersSheet put the header in front. useTables turns
 * such sheets into the map's prototypes, and straightLevel wraps spots and waves in a road from x
 * 0 to 1000 at y 380. towerBattle chains these in order: tables, unlocks, spots, then load, which
 * resets the random counter first so that runs repeat. DataFolder switches the working directory
 * for its lifetime and restores it on destruction.
 */
#include "BattleFixtures.h"

#include "Core/App/Random.h"
#include "td/Data/SheetLoader.h"

#include <tinyxml2.h>

#include <fstream>
#include <map>

namespace battletest {

namespace {

// Column order of the units sheet: sheetLine writes its values in this order, so a column's place
// here is its place in every line.
const char* const kColumns[] = {"parent", "id", "levelid", "strength", "health", "speed", "r", "cost", "cooldown",
                                "fps", "dropChance", "straight", "air", "carrier", "invisible", "invisibleArea",
                                "regen", "healer", "summon", "ammoid", "haste_buff", "explodeStr", "explodeRadius",
                                "raiseDead", "psd", "img", "onFire", "onAmmo", "onHit", "ice", "stone",
                                "fire_dmg_only", "poisonImmun", "blocktower", "debufftower"};

const char* const kTowerColumns[] = {"parent", "type", "id", "strength", "cooldown", "health", "speed", "r", "psd",
                                     "ice", "stone", "fire_dmg_only", "poisonImmun", "splash", "firesplash", "dot",
                                     "hold", "stun", "boostTower", "showInvisible", "air", "aimed", "rotating",
                                     "ammoid", "cost", "require", "levelid", "fps", "teleportEnemy", "goldIncome",
                                     "onFire", "onAmmo", "onHit", "tierUpdates", "tierK", "tierCost"};

/// One sheet line over the given columns: the defaults, then the overrides; other columns read 0,
/// or empty for text columns ("psd", "img" and the effect names "on...").
template <size_t N>
std::string sheetLine(const char* const (&columns)[N], std::map<std::string, std::string> values,
                      std::initializer_list<std::pair<const char*, std::string>> overrides)
{
    // Overrides replace the defaults, so unitRow(1, {{"health", "30"}}) writes 30 rather than 100.
    for (const auto& [k, val] : overrides)
        values[k] = val;
    std::string line;
    for (const char* c : columns)
    {
        if (!line.empty())
            line += ';';
        const std::string name = c;
        // Any column starting with "on", such as "onHit", defaults to empty like "psd" and "img";
        // "cost" and other numeric columns default to 0.
        const bool text = name == "psd" || name == "img" || name.rfind("on", 0) == 0;
        line += values.count(name) ? values[name] : std::string(text ? "" : "0");
    }
    return line + "\n";
}

template <size_t N> std::string sheetHeader(const char* const (&columns)[N])
{
    std::string header;
    for (const char* c : columns)
        header += (header.empty() ? "" : ";") + std::string(c);
    return header + "\n";
}

} // namespace

std::string unitRow(int id, std::initializer_list<std::pair<const char*, std::string>> columns)
{
    return sheetLine(kColumns,
                     {{"parent", "-1"}, {"id", std::to_string(id)}, {"strength", "1"}, {"health", "100"},
                      {"speed", "100"}, {"fps", "10"}},
                     columns);
}

std::string unitsSheet(const std::string& rows)
{
    return sheetHeader(kColumns) + rows;
}

void useTables(TDMap& map, const std::string& unitsCsv, const std::string& ammoCsv, const std::string& towersCsv)
{
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* data = doc.NewElement("data");
    doc.InsertEndChild(data);
    tinyxml2::XMLElement* towers = data->InsertNewChildElement("towers");
    tinyxml2::XMLElement* units = data->InsertNewChildElement("units");
    tinyxml2::XMLElement* ammo = data->InsertNewChildElement("ammo");
    // The towers and ammo sheets are optional: an empty string leaves their element empty, while
    // the units sheet is always loaded.
    if (!towersCsv.empty())
        loadSheetText(towersCsv, *towers, L"towers");
    loadSheetText(unitsCsv, *units, L"units");
    if (!ammoCsv.empty())
        loadSheetText(ammoCsv, *ammo, L"ammo");
    map.protoStore.fill(*data);
    map.reloadTables = false;
}

void buyGlobalUpgrade(TDMap& map, std::initializer_list<std::pair<const char*, float>> attributes)
{
    UpgradeDef def;
    // Ids start at 900 and grow with the number of defs, so a second bought upgrade gets 901.
    def.id = 900 + static_cast<int>(map.upgrades.defs.size());
    def.targets = {-1};
    UpgradeStep step;
    for (const auto& [name, value] : attributes)
        step.attributes[name] = value;
    def.steps.push_back(step);
    map.upgrades.defs.push_back(def);
    map.upgrades.bought[def.id] = 0;
}

std::string towerRow(int id, std::initializer_list<std::pair<const char*, std::string>> columns)
{
    return sheetLine(kTowerColumns, {{"parent", "-1"}, {"type", "1"}, {"id", std::to_string(id)}, {"fps", "10"}},
                     columns);
}

std::string towersSheet(const std::string& rows)
{
    return sheetHeader(kTowerColumns) + rows;
}

void towerBattle(TDMap& map, const std::string& unitsCsv, const std::string& towersCsv, const std::string& ammoCsv,
                 std::initializer_list<float> spotXs, int money, const std::string& waves)
{
    useTables(map, unitsCsv, ammoCsv, towersCsv);
    map.unlocks.parse("0;0;-1\n");
    std::string spots = "<spots>";
    // Every spot sits at y 300, which is 80 above the road at y 380, so a spot's x picks where
    // along the road it stands.
    for (float x : spotXs)
        spots += "<spot x='" + std::to_string(x) + "' y='300'/>";
    spots += "</spots>";
    load(map, straightLevel(spots + waves, money));
}

std::string straightLevel(const std::string& waves, int budget)
{
    return "<map><li>td/data/test/map.psd</li><budget>" + std::to_string(budget) +
           "</budget>"
           "<points>"
           "<p x='0' y='380' id='1'><a name='spawn' value='1'/></p>"
           "<p x='500' y='380' id='2'/>"
           "<p x='1000' y='380' id='3'><a name='goal' value='1'/></p>"
           "</points><links>"
           "<l sid='1' eid='2' anchor_x='250' anchor_y='380'/>"
           "<l sid='2' eid='3' anchor_x='750' anchor_y='380'/>"
           "</links>" +
           waves + "</map>";
}

void load(TDMap& map, const std::string& levelText)
{
    // The random counter is reset before each load, so two loads of the same level text start from
    // the same random state.
    math::setRandomCounter(0);
    map.artLoaded = true;
    map.loadLevelFrom(levelText, nullptr);
}

int runUntilEnd(TDMap& map, float dt, float maxTime)
{
    int frames = 0;
    // Stops at maxTime or as soon as the screen leaves Battle. t accumulates dt, so with dt 0.1
    // and maxTime 1 about ten frames run, and float rounding may add one.
    for (float t = 0.0f; t < maxTime && map.screenState == ScreenState::Battle; t += dt)
    {
        map.update(dt);
        ++frames;
    }
    return frames;
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    // Missing parent folders are made first, so a path like td/levels_normal/level_01_01.xml works
    // in a fresh temp dir.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The old working directory is saved before switching and the destructor restores it, so relative
// data paths resolve inside dir only while the object lives.
DataFolder::DataFolder(const std::filesystem::path& dir) : mOld(std::filesystem::current_path())
{
    std::filesystem::current_path(dir);
}

DataFolder::~DataFolder()
{
    std::filesystem::current_path(mOld);
}

} // namespace battletest
