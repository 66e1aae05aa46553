// Game data subcommands: sheets (the game tables as JSON), text (a string drawn with a game
// font), sprites (the sprite sets with their animations).

#include "Commands.h"
#include "ToolCommon.h"
#include "ToolGraphics.h"

#include "Core/Render/Font/BMFont.h"
#include "Core/Render/Font/DrawTextParam.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Resource/ResourceManager.h"
#include "td/Data/EpisodeSetup.h"
#include "td/Data/GameTables.h"
#include "td/Data/SpellSlot.h"
#include "td/Data/TDProto.h"
#include "td/Data/LocalStrings.h"
#include "td/Data/TDProtoStore.h"
#include "td/Data/TDResources.h"

#include <tinyxml2.h>

#include "Core/File/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

namespace tool {
namespace {

// ---- JSON ------------------------------------------------------------------------------------

std::string jsonString(const std::string& utf8)
{
    // Every byte that remains is 0x20 or above, or one of the named escapes, so UTF-8 sequences
    // pass through unescaped.
    const std::string valid = toNarrow(toWide(utf8)); // malformed sequences become U+FFFD
    std::string out = "\"";
    // The bytes are read as unsigned so that UTF-8 bytes of 0x80 and above are not taken as
    // control characters by the test below.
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

// JSON has no NaN or infinity, so these become strings. Other values are written by to_chars,
// which gives the shortest text that reads back to the same float (0.1f prints as 0.1) and does
// not depend on the locale.
std::string jsonFloat(float v)
{
    if (std::isnan(v))
        return "\"nan\"";
    if (std::isinf(v))
        return v > 0 ? "\"inf\"" : "\"-inf\"";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminator, so the string is built from the written range.
    return std::string(buf, res.ptr);
}

// Zero-padded to eight hex digits, so 0xff becomes "000000ff".
std::string hex8(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// Writes one record as a JSON object with no trailing newline. The caller adds the comma between
// records. Each field is written with the separator in front of it: sep is empty for the first
// field and "," after it. Tiers are written one level deeper with withTiers false, so the nesting
// stops there.
void printProto(const TDProto& p, const std::string& indent, bool withTiers)
{
    std::printf("%s{", indent.c_str());
    const char* sep = "";
    auto field = [&](const char* name, const std::string& value) {
        std::printf("%s\n%s  \"%s\": %s", sep, indent.c_str(), name, value.c_str());
        sep = ",";
    };
    // Each column holds a pointer to a member. The lambda picks a format from the member's type at
    // compile time: strings are escaped, bools are written as literals, floats go through
    // jsonFloat and any other type goes through to_string.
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
    // null when the row has no sprite set.
    field("art", p.art ? jsonString(narrow(p.art->name)) : std::string("null"));
    if (withTiers)
    {
        // An empty tier list stays on one line, as "[]".
        if (p.tiers.empty())
        {
            field("tiers", "[]");
        }
        else
        {
            // The pending separator is written first, so that it closes the previous field.
            std::printf("%s\n%s  \"tiers\": [\n", sep, indent.c_str());
            for (size_t i = 0; i < p.tiers.size(); ++i)
            {
                printProto(p.tiers[i], indent + "    ", false);
                // A comma after every tier except the last.
                std::printf("%s\n", i + 1 < p.tiers.size() ? "," : "");
            }
            std::printf("%s  ]", indent.c_str());
        }
    }
    std::printf("\n%s}", indent.c_str());
}

// True only when the whole text is a number inside [lo, hi], bounds included. NaN fails both
// comparisons, and "inf" parses but lies above any finite hi.
bool parseNumber(const std::string& text, double lo, double hi)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && v >= lo && v <= hi;
}

} // namespace

// Writes one JSON document to stdout with three arrays: the table records with their tiers, the
// episodes, and the spell slots.
int cmdSheets(const Args& argsIn)
{
    Args args = argsIn;
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    if (!args.empty())
        return fail("usage: fenrow-tool sheets [--data_path D]");

    // As the battle does: the sprite folders first, so that rows can name their sets, then the
    // tables with each row's art (no renderer: the sets carry no pictures).
    TDResources& res = TDResources::instance();
    res.loadStartupFolders();
    TDProtoStore store;
    EpisodeSetupMap episodes;
    // The callback gives each table row its sprite set, which is later written as the record's
    // "art".
    readGameTables(store, episodes, [&](const tinyxml2::XMLElement& row) { return res.setForRow(row); });
    const std::vector<SpellSlot> slots = loadSpellSlots();

    std::printf("{\n  \"records\": [\n");
    for (size_t i = 0; i < store.records().size(); ++i)
    {
        printProto(store.records()[i], "    ", true);
        std::printf("%s\n", i + 1 < store.records().size() ? "," : "");
    }
    std::printf("  ],\n  \"episodes\": [");
    // A comma goes in front of every episode after the first.
    size_t n = 0;
    for (const auto& [id, e] : episodes)
        std::printf("%s\n    {\"id\": %d, \"levelsNormal\": %d, \"levelsHardcore\": %d, \"starsRequired\": %d, "
                    "\"alwaysOpen\": %s}",
                    n++ ? "," : "", id, e.levelsNormal, e.levelsHardcore, e.starsRequired,
                    e.alwaysOpen ? "true" : "false");
    // The closing bracket goes on its own indented line only after a non-empty list, so an empty
    // list prints as "[]".
    std::printf("%s],\n  \"spellSlots\": [", episodes.empty() ? "" : "\n  ");
    for (size_t i = 0; i < slots.size(); ++i)
        std::printf("%s\n    {\"name\": %s, \"protoId\": %d, \"icon\": %s, \"iconAlt\": %s, \"key\": %d}", i ? "," : "",
                    jsonString(slots[i].name).c_str(), slots[i].protoId, jsonString(slots[i].icon).c_str(),
                    jsonString(slots[i].iconAlt).c_str(), slots[i].key);
    std::printf("%s]\n}\n", slots.empty() ? "" : "\n  ");
    return 0;
}

int cmdText(const Args& argsIn)
{
    Args args = argsIn;
    std::string fontName;
    std::string widthText;
    std::string alignText;
    bool missing = false;
    // missing tells an option given without a value apart from one not given at all. Each option
    // is checked right after it is taken, before the next call can reset the flag.
    const bool hasFont = takeOption(args, "--font", fontName, &missing);
    if (missing)
        return fail("--font needs a font name");
    if (takeOption(args, "--width", widthText, &missing) && !parseNumber(widthText, 0.0, 16384.0))
        return fail("--width takes a width in units, not '%s'", widthText.c_str());
    if (missing)
        return fail("--width needs a value");
    if (takeOption(args, "--align", alignText, &missing) && !parseNumber(alignText, 0.0, 3.0))
        return fail("--align takes 0 (left), 1 (right), 2 (centre) or 3 (justify), not '%s'", alignText.c_str());
    if (missing)
        return fail("--align needs a value");
    // The text options are already removed at this point, so rejectUnknownOptions only sees what
    // is left.
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    if (!hasFont || args.size() != 2)
        return fail("usage: text [--data_path D] --font <name> [--width w] [--align a] \"<text or key>\" <out.png>");
    const std::filesystem::path out = std::filesystem::absolute(args[1]);

    // A key of the strings table gives its text; anything else is drawn as it stands. The table
    // is only asked for keys it has, so checking a text never adds a line to it.
    std::wstring text = widen(args[0]);
    {
        LocalStrings strings;
        if (strings.has(text))
            text = strings.get(text);
    }
    render::TextLayoutOptions options;
    // strtof and strtol run without checks here, because parseNumber has already accepted the
    // text.
    options.wrapWidth = widthText.empty() ? 0.0f : std::strtof(widthText.c_str(), nullptr);
    options.alignment = alignText.empty() ? 0 : static_cast<int>(std::strtol(alignText.c_str(), nullptr, 10));

    GlSession s;
    if (s.start() != CV_OK)
        return 1;

    auto font = resource::ResourceManager::getResource<render::BMFont>(L"td/data/fonts/" + widen(fontName));
    if (!font)
        return fail("no font '%s'", fontName.c_str());
    // The font needs the renderer before Load, because its pages are loaded onto the device.
    font->setRender(&s.render());
    if (font->Load() != CV_OK)
        return fail("font '%s' cannot be loaded (td/data/fonts/%s.fnt; see the log)", fontName.c_str(),
                    fontName.c_str());
    // Called without graphics, only to measure the laid-out block, which sets the size of the
    // target.
    render::BlockSize block;
    (void)font->RenderText(nullptr, nullptr, text, options, &block);

    constexpr int kMargin = 8;
    // For a block 100.2 units wide: ceil gives 101, and the margins bring it to 117. The result is
    // clamped to 16 to 4096.
    const int w = std::clamp(static_cast<int>(std::ceil(block.width)) + 2 * kMargin, 16, 4096);
    const int h = std::clamp(static_cast<int>(std::ceil(block.height)) + 2 * kMargin, 16, 4096);
    std::unique_ptr<render::RenderTarget> target;
    if (s.render().CreateRenderTarget(w, h, target) != CV_OK)
        return fail("cannot make a %d x %d target", w, h);
    // A fixed frame sequence: begin frame, begin scene, draw, end scene, present, playback, then
    // read the pixels. Each step runs only if the ones before it succeeded.
    bool ok = s.render().BeginFrame() && s.render().RecordBeginScene() == CV_OK;
    if (ok)
    {
        render::Graphics g(*target);
        // White glyphs on a dark ground, so the picture reads in any viewer.
        ok = g.Clear(render::ClearTarget, Color4(0.15f, 0.15f, 0.18f, 1.0f)) == CV_OK &&
             render::DrawText(g, text, font.get(), options)
                     .Translate(static_cast<float>(kMargin), static_cast<float>(kMargin))
                     .Draw() == CV_OK;
    }
    ok = ok && s.render().RecordEndScene() == CV_OK && s.render().RecordPresent() == CV_OK &&
         s.render().Playback() == CV_OK;
    std::vector<std::uint32_t> pixels;
    int pw = 0;
    int ph = 0;
    if (!ok || s.render().ReadPixels(target.get(), pixels, pw, ph) != CV_OK)
        return fail("drawing the text failed");
    // The target is dropped before the font and before the session ends.
    target.reset();
    font.release(); // the pages hold device textures: release them while the renderer exists
    if (!writePng(out, pixels, pw, ph))
        return fail("cannot write '%s'", args[1].c_str());
    // The measured block size, not the padded picture size.
    std::printf("%g %g\n", static_cast<double>(block.width), static_cast<double>(block.height));
    return 0;
}

int cmdSprites(const Args& argsIn)
{
    Args args = argsIn;
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    if (!args.empty())
        return fail("usage: fenrow-tool sprites [--data_path D]");
    // The sets the battle builds: the sprite folders, then the art of every table row. No
    // renderer: frames are listed without loading their pictures.
    TDResources& res = TDResources::instance();
    res.loadStartupFolders();
    TDProtoStore store;
    EpisodeSetupMap episodes;
    // Loading the tables with the same callback as sheets also adds the sets that the rows' art
    // names, so the listing covers them too.
    readGameTables(store, episodes, [&](const tinyxml2::XMLElement& row) { return res.setForRow(row); });
    for (const auto& set : res.sets())
    {
        std::printf("%s id=%d animated=%d image=%s%s\n", narrow(set->name).c_str(), set->id, set->animated,
                    narrow(set->imagePath).c_str(), set->source ? " (layered image)" : "");
        // Only animations with frames are listed. An empty name is shown as "".
        for (const auto& [name, frames] : set->animations)
            if (!frames.empty())
                std::printf("  %-12s %zu\n", name.empty() ? "\"\"" : name.c_str(), frames.size());
    }
    return 0;
}

} // namespace tool
