// Level files with their path caches: any bytes must load (or be refused) and the battle must run
// on what loaded. The input is the level text, then optionally kCacheMark and the cache bytes that
// are applied to that level (the seeds pair each generated level with its baked cache).

#include "td/Battle/TDMap.h"
#include "td/Data/SheetLoader.h"

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kCacheMark = "\n--cache--\n";

void fillTables(TDMap& map)
{
    static const char* const kUnits =
        "parent;id;levelid;strength;health;speed;r;cooldown;fps;carrier;summon;ammoid;regen;healer;invisible;"
        "haste_buff;raiseDead;explodeStr;explodeRadius;straight;air;psd;img;onFire;onAmmo;onHit\n"
        "-1;0;0;1;10;90;0;0;10;0;0;0;0;0;0;0;0;0;0;0;0;;;;;\n"
        "-1;1;0;1;10;80;60;1;10;1;1;900;1;1;1;1;1;5;40;0;0;;;;;\n"
        "1;1;1;2;20;70;60;1;10;0;0;0;0;0;0;0;0;0;0;0;0;;;;;\n"
        "-1;2;0;1;10;120;0;0;10;0;0;0;0;0;0;0;0;0;0;1;1;;;;;\n"
        "-1;11;0;1;10;90;0;0;10;0;0;0;0;0;0;0;0;0;0;0;0;;;;;\n"
        "-1;39;0;1;10;90;0;0;10;0;0;0;0;0;0;0;0;0;0;0;0;;;;;\n";
    static const char* const kAmmo = "parent;id;cooldown;speed;psd;img;onFire;onAmmo;onHit\n-1;900;1;0.3;;;p;;\n";
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* data = doc.NewElement("data");
    doc.InsertEndChild(data);
    data->InsertNewChildElement("towers");
    loadSheetText(kUnits, *data->InsertNewChildElement("units"), L"units");
    loadSheetText(kAmmo, *data->InsertNewChildElement("ammo"), L"ammo");
    map.protoStore.fill(*data);
    map.reloadTables = false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDMap map;
    fillTables(map);
    map.artLoaded = true;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t mark = input.find(kCacheMark);
    if (mark == std::string_view::npos)
    {
        map.loadLevelFrom(std::string(input), nullptr);
    }
    else
    {
        const std::string_view cache = input.substr(mark + kCacheMark.size());
        const std::vector<uint8_t> cacheBytes(cache.begin(), cache.end());
        map.loadLevelFrom(std::string(input.substr(0, mark)), &cacheBytes);
    }
    for (int i = 0; i < 300 && map.screenState == ScreenState::Battle; ++i)
        map.update(0.05f);
    return 0;
}
