// The battle frame with many walking units (with their abilities), the same with 40 towers firing
// and their bullets in flight, loading a level with and without its path cache, and saving a
// profiles file with ten full profiles.

#include "Core/App/Random.h"
#include "Core/File/UserDataFileContainer.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Battle/TDWaves.h"
#include "td/Data/SheetLoader.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Profile/Profiles.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <string>

namespace {

// Walkers, and units with regeneration, a haste aura, invisibility and a healing aura.
const char* const kUnits =
    "parent;id;strength;health;speed;r;cost;cooldown;fps;regen;haste_buff;invisible;healer;psd;img;onFire;onAmmo;onHit\n"
    "-1;1;0;100;40;0;5;0;10;0;0;0;0;;;;;\n"
    "-1;2;0;100;30;0;5;2;10;1;0;0;0;;;;;\n"
    "-1;3;0;100;50;80;5;3;10;0;1;0;0;;;;;\n"
    "-1;4;0;100;35;0;5;5;10;0;0;1;0;;;;;\n"
    "-1;5;0;100;25;80;5;2;10;0;0;0;1;;;;;\n";

/// A winding road of 12 points and two spawn points, about 3 000 map units long.
std::string level(int unitCount)
{
    std::string xml = "<map><li>td/data/bench/map.psd</li><budget>100</budget><points>";
    for (int i = 0; i < 12; ++i)
    {
        int x = 40 + (i % 2 == 0 ? 0 : 940);
        int y = 20 + i * 60;
        xml += "<p x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' id='" + std::to_string(i + 1) + "'>";
        if (i == 0)
            xml += "<a name='spawn' value='1'/>";
        if (i == 11)
            xml += "<a name='goal' value='1'/>";
        xml += "</p>";
    }
    xml += "<p x='500' y='0' id='20'><a name='spawn' value='1'/></p></points><links>";
    for (int i = 1; i < 12; ++i)
        xml += "<l sid='" + std::to_string(i) + "' eid='" + std::to_string(i + 1) + "' anchor_x='510' anchor_y='" +
               std::to_string(20 + i * 60 - 90) + "'/>";
    xml += "<l sid='20' eid='2' anchor_x='800' anchor_y='0'/></links><waves>";
    // Every unit is on the map from the start, on lanes spread over the road.
    for (int s : {1, 20})
    {
        xml += "<wave spawn='" + std::to_string(s) + "' timeout='0' linked='" + (s == 1 ? "-1" : "0") + "'>";
        for (int i = 0; i < unitCount / 2; ++i)
            xml += "<u id='" + std::to_string(1 + i % 5) + "' upgrade='1' x='0' y='" + std::to_string(-130 + (i % 14) * 10) +
                   "'/>";
        xml += "</wave>";
    }
    return xml + "</waves></map>";
}

// Four kinds of tower: homing arrows, splashing straight shots, instant poison and a lobbed shell.
const char* const kTowers = "parent;type;id;strength;cooldown;speed;r;aimed;splash;dot;ammoid;cost;fps;air\n"
                            "-1;1;10;5;0.5;500;300;1;0;0;2000;10;10;1\n"
                            "-1;1;20;8;1;350;300;0;1;0;2005;10;10;0\n"
                            "-1;1;30;2;1;-1;300;0;0;1;2007;10;10;0\n"
                            "-1;1;40;20;2;300;320;0;1;0;2003;10;10;0\n";
const char* const kAmmo = "parent;id;r;fps;onHit\n-1;2000;0;10;hit\n-1;2005;80;10;hit\n-1;2007;0;10;\n"
                          "-1;2003;100;10;hit\n";

/// Units with a huge health, so the crowd stays the same size while towers shoot at it.
std::string sturdyUnits()
{
    std::string csv = kUnits;
    size_t at = 0;
    while ((at = csv.find(";100;", at)) != std::string::npos)
        csv.replace(at, 5, ";100000000;");
    return csv;
}

void fillTables(TDMap& map, const std::string& units = kUnits)
{
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* data = doc.NewElement("data");
    doc.InsertEndChild(data);
    loadSheetText(kTowers, *data->InsertNewChildElement("towers"), L"bench towers");
    tinyxml2::XMLElement* unitsElement = data->InsertNewChildElement("units");
    loadSheetText(kAmmo, *data->InsertNewChildElement("ammo"), L"bench ammo");
    loadSheetText(units, *unitsElement, L"bench units");
    map.protoStore.fill(*data);
    map.reloadTables = false;
}

/// Two frames start the waves and spawn everything; the units are then spread along the road so
/// they do not all stand on one spot.
void spawnAndSpread(TDMap& map)
{
    map.update(1.0f / 60.0f);
    map.update(1.0f / 60.0f);
    for (size_t i = 0; i < map.units.size(); ++i)
    {
        TDUnit& u = *map.units[i];
        u.routeIndex = static_cast<int>(i % 8);
        u.progress = static_cast<float>(i % 97) / 100.0f;
    }
}

/// One frame; walkers near the goal go back to the start, so the crowd stays the same.
void frameWithConstantCrowd(TDMap& map)
{
    map.update(1.0f / 60.0f);
    for (auto& u : map.units)
        if (u->routeIndex >= 9)
            u->routeIndex = 0;
}

void BM_BattleFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TDMap map;
    fillTables(map);
    map.artLoaded = true;
    math::setRandomCounter(0);
    map.loadLevelFrom(level(count), nullptr);
    spawnAndSpread(map);
    for (auto _ : state)
        frameWithConstantCrowd(map);
    state.counters["units"] = static_cast<double>(map.units.size());
}
BENCHMARK(BM_BattleFrame)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

/// 40 build spots beside the road of level(): two columns along its zigzag.
std::string withSpots(std::string xml)
{
    std::string spots = "<spots>";
    for (int i = 0; i < 40; ++i)
        spots += "<spot x='" + std::to_string(120 + (i % 8) * 110) + "' y='" + std::to_string(40 + (i / 8) * 140) + "'/>";
    spots += "</spots>";
    return xml.insert(xml.find("<waves>"), spots);
}

void BM_BattleFrameWithTowers(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TDMap map;
    fillTables(map, sturdyUnits());
    map.unlocks.parse("0;0;-1\n");
    map.artLoaded = true;
    math::setRandomCounter(0);
    map.loadLevelFrom(withSpots(level(count)), nullptr);
    map.purse.money = 1000000;
    const int rows[] = {10, 20, 30, 40};
    for (int i = 0; i < 40; ++i)
        map.buildTower(rows[i % 4], i);
    spawnAndSpread(map);
    // Let the towers turn and the first volleys fly.
    for (int i = 0; i < 120; ++i)
        frameWithConstantCrowd(map);
    for (auto _ : state)
        frameWithConstantCrowd(map);
    state.counters["units"] = static_cast<double>(map.units.size());
    state.counters["towers"] = static_cast<double>(map.towers.size());
    state.counters["bullets"] = static_cast<double>(map.bullets.size());
}
BENCHMARK(BM_BattleFrameWithTowers)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_SaveProfiles(benchmark::State& state)
{
    char folder[] = "/tmp/bench-profiles-XXXXXX";
    if (!::mkdtemp(folder))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    (void)file::UserDataFileContainer::instance().setPath(std::wstring(folder, folder + sizeof folder - 1));
    file::Profiles profiles;
    profiles.load();
    ProfileProgress progress(profiles);
    progress.autoSave = false;
    for (int p = 0; p < 10; ++p)
    {
        progress.switchTo(L"Player" + std::to_wstring(p));
        for (int e = 0; e < 3; ++e)
            for (int l = 0; l < 8; ++l)
                for (int m : {0, 1, 2, 3})
                    progress.saveLevelResult(e, l, m, LevelResult{120, 9, 2500, 3, 0, m});
        for (int id = 1; id <= 20; ++id)
            progress.setUpgradeLevel(id, 2);
        for (int step = 1; step <= 40; ++step)
            progress.setTutorialStepState(step, 2);
        progress.setGems(140);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(profiles.save());
    state.counters["bytes"] = static_cast<double>(profiles.text().size());
}
BENCHMARK(BM_SaveProfiles)->Unit(benchmark::kMillisecond);

void BM_LoadLevel(benchmark::State& state)
{
    const bool withCache = state.range(0) != 0;
    const std::string xml = level(40);
    TDMap source;
    fillTables(source);
    source.loadLevelFrom(xml, nullptr);
    const std::vector<uint8_t> cache = source.pathCache.write();
    for (auto _ : state)
    {
        TDMap map;
        fillTables(map);
        map.loadLevelFrom(xml, withCache ? &cache : nullptr);
        benchmark::DoNotOptimize(map.pathCache.records().size());
    }
    state.SetLabel(withCache ? "with cache" : "computing the cache");
}
BENCHMARK(BM_LoadLevel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
