// The battle frame with many walking units (with their abilities), and loading a level with and
// without its path cache.

#include "Core/App/Random.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDUnit.h"
#include "td/Battle/TDWaves.h"
#include "td/Data/SheetLoader.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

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

void fillTables(TDMap& map)
{
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* data = doc.NewElement("data");
    doc.InsertEndChild(data);
    data->InsertNewChildElement("towers");
    tinyxml2::XMLElement* units = data->InsertNewChildElement("units");
    data->InsertNewChildElement("ammo");
    loadSheetText(kUnits, *units, L"bench units");
    map.protoStore.fill(*data);
    map.reloadTables = false;
}

void BM_BattleFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TDMap map;
    fillTables(map);
    map.artLoaded = true;
    math::setRandomCounter(0);
    map.loadLevelFrom(level(count), nullptr);
    map.update(1.0f / 60.0f);
    map.update(1.0f / 60.0f); // the waves start, then spawn everything
    // Spread the units along the road so they do not all stand on one spot.
    for (size_t i = 0; i < map.units.size(); ++i)
    {
        TDUnit& u = *map.units[i];
        u.routeIndex = static_cast<int>(i % 8);
        u.progress = static_cast<float>(i % 97) / 100.0f;
    }
    for (auto _ : state)
    {
        map.update(1.0f / 60.0f);
        // Keep the crowd constant: walkers near the goal go back to the start.
        for (auto& u : map.units)
            if (u->routeIndex >= 9)
                u->routeIndex = 0;
    }
    state.counters["units"] = static_cast<double>(map.units.size());
}
BENCHMARK(BM_BattleFrame)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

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
