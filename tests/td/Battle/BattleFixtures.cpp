#include "BattleFixtures.h"

#include "Core/App/Random.h"
#include "td/Data/SheetLoader.h"

#include <tinyxml2.h>

#include <map>

namespace battletest {

namespace {

const char* const kColumns[] = {"parent", "id", "levelid", "strength", "health", "speed", "r", "cost", "cooldown",
                                "fps", "dropChance", "straight", "air", "carrier", "invisible", "invisibleArea",
                                "regen", "healer", "summon", "ammoid", "haste_buff", "explodeStr", "explodeRadius",
                                "raiseDead", "psd", "img", "onFire", "onAmmo", "onHit"};

} // namespace

std::string unitRow(int id, std::initializer_list<std::pair<const char*, std::string>> columns)
{
    std::map<std::string, std::string> v = {{"parent", "-1"}, {"id", std::to_string(id)}, {"strength", "1"},
                                            {"health", "100"}, {"speed", "100"}, {"fps", "10"}};
    for (const auto& [k, val] : columns)
        v[k] = val;
    std::string line;
    for (const char* c : kColumns)
    {
        if (!line.empty())
            line += ';';
        line += v.count(c) ? v[c] : std::string(std::string(c) == "psd" || std::string(c) == "img" ? "" : "0");
    }
    return line + "\n";
}

std::string unitsSheet(const std::string& rows)
{
    std::string header;
    for (const char* c : kColumns)
        header += (header.empty() ? "" : ";") + std::string(c);
    return header + "\n" + rows;
}

void useTables(TDMap& map, const std::string& unitsCsv, const std::string& ammoCsv)
{
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* data = doc.NewElement("data");
    doc.InsertEndChild(data);
    tinyxml2::XMLElement* towers = data->InsertNewChildElement("towers");
    tinyxml2::XMLElement* units = data->InsertNewChildElement("units");
    tinyxml2::XMLElement* ammo = data->InsertNewChildElement("ammo");
    (void)towers;
    loadSheetText(unitsCsv, *units, L"units");
    if (!ammoCsv.empty())
        loadSheetText(ammoCsv, *ammo, L"ammo");
    map.protoStore.fill(*data);
    map.reloadTables = false;
}

void buyGlobalUpgrade(TDMap& map, std::initializer_list<std::pair<const char*, float>> attributes)
{
    UpgradeDef def;
    def.id = 900 + static_cast<int>(map.upgrades.defs.size());
    def.targets = {-1};
    UpgradeStep step;
    for (const auto& [name, value] : attributes)
        step.attributes[name] = value;
    def.steps.push_back(step);
    map.upgrades.defs.push_back(def);
    map.upgrades.bought[def.id] = 0;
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
    math::setRandomCounter(0);
    map.artLoaded = true;
    map.loadLevelFrom(levelText, nullptr);
}

int runUntilEnd(TDMap& map, float dt, float maxTime)
{
    int frames = 0;
    for (float t = 0.0f; t < maxTime && map.screenState == ScreenState::Battle; t += dt)
    {
        map.update(dt);
        ++frames;
    }
    return frames;
}

} // namespace battletest
