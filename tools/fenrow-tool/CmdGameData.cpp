// Game data subcommands: sheets (the game tables as JSON), text (a string drawn with a game
// font), sprites (the sprite sets with their animations).

#include "Commands.h"
#include "ToolCommon.h"

#include "td/Data/EpisodeSetup.h"
#include "td/Data/GameTables.h"
#include "td/Data/SpellSlot.h"
#include "td/Data/TDProto.h"
#include "td/Data/TDProtoStore.h"

#include <utf8.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <variant>

namespace tool {
namespace {

// ---- JSON ------------------------------------------------------------------------------------

std::string jsonString(const std::string& utf8)
{
    std::string valid;
    utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid));
    std::string out = "\"";
    for (unsigned char c : valid)
    {
        switch (c)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20)
            {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            }
            else
            {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string jsonFloat(float v)
{
    if (std::isnan(v))
        return "\"nan\"";
    if (std::isinf(v))
        return v > 0 ? "\"inf\"" : "\"-inf\"";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string hex8(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

void printProto(const TDProto& p, const std::string& indent, bool withTiers)
{
    std::printf("%s{", indent.c_str());
    const char* sep = "";
    auto field = [&](const char* name, const std::string& value) {
        std::printf("%s\n%s  \"%s\": %s", sep, indent.c_str(), name, value.c_str());
        sep = ",";
    };
    for (const TDProtoColumn& c : tdProtoColumns())
    {
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(p.*member)>;
                if constexpr (std::is_same_v<T, std::string>)
                    field(c.field, jsonString(p.*member));
                else if constexpr (std::is_same_v<T, bool>)
                    field(c.field, p.*member ? "true" : "false");
                else if constexpr (std::is_same_v<T, float>)
                    field(c.field, jsonFloat(p.*member));
                else
                    field(c.field, std::to_string(p.*member));
            },
            c.member);
        // fillColor sits between dropChance and onFire in the record.
        if (std::string(c.field) == "dropChance")
            field("fillColor", jsonString(hex8(p.fillColor)));
    }
    field("addons", jsonString(p.addons));
    std::string list = "[";
    for (size_t i = 0; i < p.addonList.size(); ++i)
        list += (i ? ", " : "") + jsonString(p.addonList[i]);
    field("addonList", list + "]");
    field("art", "null");
    if (withTiers)
    {
        if (p.tiers.empty())
        {
            field("tiers", "[]");
        }
        else
        {
            std::printf("%s\n%s  \"tiers\": [\n", sep, indent.c_str());
            for (size_t i = 0; i < p.tiers.size(); ++i)
            {
                printProto(p.tiers[i], indent + "    ", false);
                std::printf("%s\n", i + 1 < p.tiers.size() ? "," : "");
            }
            std::printf("%s  ]", indent.c_str());
        }
    }
    std::printf("\n%s}", indent.c_str());
}

} // namespace

int cmdSheets(const Args& argsIn)
{
    Args args = argsIn;
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    if (!args.empty())
        return fail("usage: fenrow-tool sheets [--data_path D]");

    TDProtoStore store;
    EpisodeSetupMap episodes;
    readGameTables(store, episodes);
    const std::vector<SpellSlot> slots = loadSpellSlots();

    std::printf("{\n  \"records\": [\n");
    for (size_t i = 0; i < store.records().size(); ++i)
    {
        printProto(store.records()[i], "    ", true);
        std::printf("%s\n", i + 1 < store.records().size() ? "," : "");
    }
    std::printf("  ],\n  \"episodes\": [");
    size_t n = 0;
    for (const auto& [id, e] : episodes)
        std::printf("%s\n    {\"id\": %d, \"levelsNormal\": %d, \"levelsHardcore\": %d, \"starsRequired\": %d, "
                    "\"alwaysOpen\": %s}",
                    n++ ? "," : "", id, e.levelsNormal, e.levelsHardcore, e.starsRequired,
                    e.alwaysOpen ? "true" : "false");
    std::printf("%s],\n  \"spellSlots\": [", episodes.empty() ? "" : "\n  ");
    for (size_t i = 0; i < slots.size(); ++i)
        std::printf("%s\n    {\"name\": %s, \"protoId\": %d, \"icon\": %s, \"iconAlt\": %s, \"key\": %d}", i ? "," : "",
                    jsonString(slots[i].name).c_str(), slots[i].protoId, jsonString(slots[i].icon).c_str(),
                    jsonString(slots[i].iconAlt).c_str(), slots[i].key);
    std::printf("%s]\n}\n", slots.empty() ? "" : "\n  ");
    return 0;
}

int cmdText(const Args&)
{
    std::fprintf(stderr, "fenrow-tool: this command is not available yet\n");
    return 1;
}

int cmdSprites(const Args&)
{
    std::fprintf(stderr, "fenrow-tool: this command is not available yet\n");
    return 1;
}

} // namespace tool
