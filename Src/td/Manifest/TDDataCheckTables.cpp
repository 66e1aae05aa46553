// Data-folder checks of the tables, level files, scripts and strings.

#include "Core/File/TextEncoding.h"
#include "td/Battle/LevelLoader.h"
#include "td/Manifest/TDDataCheckContext.h"
#include "td/Manifest/TDDataManifest.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace td::datacheck {

namespace {

// Removes only ' ' characters; tabs stay. Setup, unlock and sound lines go through it before
// splitting, so "0; 5" reads like "0;5".
std::string stripSpaces(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// Linear scan that returns the first row with the id, whichever sheet it came from. The pointer
// points into c.rows, so it is valid only while rows is not appended to.
const SheetRow* findRow(const Context& c, int id)
{
    for (const SheetRow& r : c.rows)
        if (r.id() == id)
            return &r;
    return nullptr;
}

// The whole text must parse as a number. "12" and "1.5" pass; "12a" and "" fail.
bool isNumber(const std::string& s)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// Reads one main sheet and appends its rows to c.rows and their ids to c.ids. A psd is accepted
// through c.spriteSetNames or a layered image; when spriteSetNames is empty, only the layered
// lookup counts.
void checkSheet(Context& c, const char* rel, const char* sheetName)
{
    std::string text;
    if (!c.readText(rel, text))
    {
        c.error(rel, "sheet is missing");
        return;
    }
    // splitLines keeps lines made only of blanks or tabs, so they are dropped here. Every later
    // index counts only non-blank lines.
    std::vector<std::string> lines;
    for (const std::string& l : splitLines(text))
        if (!trim(l).empty())
            lines.push_back(l);
    if (lines.empty())
    {
        c.error(rel, "sheet is empty");
        return;
    }
    std::vector<std::string> header;
    for (const std::string& h : splitFields(lines[0], ';'))
        header.push_back(trim(h));
    for (const std::string& col : manifest::requiredSheetColumns())
        if (std::find(header.begin(), header.end(), col) == header.end())
            c.error(rel, "header has no column \"" + col + "\"");
    const auto& known = manifest::knownSheetColumns();
    for (const std::string& h : header)
        if (!h.empty() && std::find(known.begin(), known.end(), h) == known.end())
            c.warning(rel, "column \"" + h + "\" is not read by the game");
    std::map<int, bool> topLevel;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        // i+1 is the row's place among non-blank lines, so it equals the file line number only
        // when the sheet has no blank lines.
        const std::string where = std::string(rel) + ":" + std::to_string(i + 1);
        if (lines[i].find(',') != std::string::npos)
            c.error(where, "a comma (read as a decimal point) in a field");
        const auto fields = splitFields(lines[i], ';');
        if (fields.size() != header.size())
            c.error(where, "has " + std::to_string(fields.size()) + " fields, the header " + std::to_string(header.size()));
        SheetRow row;
        row.sheet = sheetName;
        for (size_t k = 0; k < header.size() && k < fields.size(); ++k)
            row.fields[header[k]] = trim(fields[k]);
        const std::string idText = row.get("id");
        if (!isNumber(idText))
        {
            c.error(where, "row has no numeric id");
            // A row without a numeric id is neither stored nor added to c.ids, so later references
            // to it fail.
            continue;
        }
        const int id = row.id();
        // c.ids spans every sheet read so far. A duplicate is reported but still stored, and
        // findRow keeps returning the first row.
        if (c.ids.count(id))
            c.error(where, "id " + idText + " is used twice (ids are shared by all sheets)");
        c.ids.insert(id);
        const std::string parent = row.get("parent");
        // topLevel is local to one sheet and holds only top-level ids. A parent must therefore be
        // a top-level row earlier in the same sheet. Example: row 10 with parent -1, then row 11
        // with parent 10, passes. Row 12 with parent 11 fails, because 11 is itself a child.
        if (parent.empty() || parent == "-1")
            topLevel[id] = true;
        else if (!topLevel.count(std::atoi(parent.c_str())))
            c.error(where, "parent " + parent + " is not an earlier top-level row (write -1 for top-level rows)");
        const std::string psd = row.get("psd"), img = row.get("img");
        if (!psd.empty())
        {
            if (!c.spriteSetNames.count("td/" + psd) && c.layered("td/" + psd).source == LayerList::Source::None)
                c.error(where, "psd \"" + psd + "\" names no sprite set or layered image");
            // An fps that is empty or not a number reads as 0 through atof, so it fails whenever
            // psd is set.
            if (std::atof(row.get("fps").c_str()) <= 0)
                c.error(where, "row with art needs fps > 0");
        }
        // An img may name either a picture found through the extension list or a sprite set.
        if (!img.empty() && !c.imageExists("td/" + img) && !c.spriteSetNames.count("td/" + img))
            c.error(where, "img \"" + img + "\" is missing");
        const std::string air = row.get("air");
        if (!air.empty() && air != "0" && air != "1")
            c.warning(where, "air is \"" + air + "\"; only 1 makes a unit fly or a tower hit flyers");
        c.rows.push_back(row);
    }
}

// Only the exact texts "true" and "1" count; "TRUE" or "yes" do not.
bool truthy(const std::string& v) { return v == "true" || v == "1"; }

} // namespace

// All three sheets are read before the cross-row pass, so a tower may name an ammo row that comes
// later. ids are shared, so each id may appear in only one sheet.
void checkSheets(Context& c)
{
    checkSheet(c, manifest::kUnitsSheet, "units");
    checkSheet(c, manifest::kTowersSheet, "towers");
    checkSheet(c, manifest::kAmmoSheet, "ammo");
    bool anyBuildable = false;
    for (const SheetRow& r : c.rows)
    {
        const std::string where = r.sheet + " row " + r.get("id");
        if (r.sheet == "towers")
        {
            // The type must be exactly the text "1".
            anyBuildable = anyBuildable || r.get("type") == "1";
            // strength "-1" marks a tower that does not shoot. Any other text, even an empty one,
            // requires ammoid to name a row. An empty ammoid becomes 0 through atoi, and the row
            // is looked for in every sheet.
            const bool shoots = r.get("strength") != "-1";
            const int ammo = std::atoi(r.get("ammoid").c_str());
            if (shoots && !findRow(c, ammo))
                c.error(where, "ammunition row " + r.get("ammoid") + " does not exist");
        }
        if (r.sheet == "units" && truthy(r.get("summon")) && !findRow(c, std::atoi(r.get("ammoid").c_str())))
            c.error(where, "summoner's portal row " + r.get("ammoid") + " does not exist");
    }
    if (!anyBuildable)
        c.error(manifest::kTowersSheet, "no tower row has type 1 (nothing to build)");
    // findRow does not check the sheet, so any row with the id satisfies this.
    for (int id : manifest::hardwiredUnitIds())
        if (!findRow(c, id))
            c.error(manifest::kUnitsSheet, "unit " + std::to_string(id) + " (spawned by abilities) is missing");
}

void checkSetupAndLevels(Context& c)
{
    std::string text;
    if (!c.readText(manifest::kSetupSheet, text))
    {
        c.error(manifest::kSetupSheet, "setup sheet is missing");
        return;
    }
    // Only lines with exactly 5 fields, after spaces are removed, are read; others are skipped
    // silently, and so are lines whose first field is -1. Only episode, normal and hardcore are
    // taken, and a repeated episode id keeps its last line.
    for (const std::string& line : splitLines(text))
    {
        const auto f = splitFields(stripSpaces(line), ';');
        if (f.size() != 5 || f[0] == "-1")
            continue;
        c.episodes[std::atoi(f[0].c_str())] = {std::atoi(f[1].c_str()), std::atoi(f[2].c_str())};
    }
    if (c.episodes.empty())
        c.error(manifest::kSetupSheet, "no episode rows (episode;normal;hardcore;stars;open)");
    const LayerList& plates = c.layered("td/episode_select");
    int index = 0;
    for (const auto& [episode, counts] : c.episodes)
    {
        (void)index;
        c.neededKeys.insert("episode" + std::to_string(episode));
        c.neededKeys.insert("episodeHardcore" + std::to_string(episode));
        // Plates are numbered from 1 with a literal "0" before the number: episode 0 needs
        // "plates/chapter_01", episode 9 needs "plates/chapter_010". They are checked only when
        // the layered list is readable.
        if (plates.readable && !plates.find("plates/chapter_0" + std::to_string(episode + 1)))
            c.error("td/episode_select", "plate \"plates/chapter_0" + std::to_string(episode + 1) + "\" is missing");
        for (int hard = 0; hard < 2; ++hard)
        {
            const int count = hard ? counts.second : counts.first;
            for (int level = 0; level < count; ++level)
            {
                const std::string rel = manifest::levelFile(episode, level, hard != 0);
                std::string xml;
                if (!c.readText(rel, xml))
                {
                    c.error(rel, "level file is missing");
                    continue;
                }
                // The game's own level reader decides what the level is; the rules below only
                // look at what it read (and at attributes it leaves to defaults).
                LevelData parsed;
                tinyxml2::XMLDocument doc;
                const tinyxml2::XMLElement* map = nullptr;
                // Both the game's reader and a raw tinyxml2 parse with a <map> root must succeed.
                // The raw document is kept because waves are checked from the XML attributes
                // themselves.
                if (parseLevel(xml, episode, level, toWide(rel), parsed) &&
                    doc.Parse(xml.c_str(), xml.size()) == tinyxml2::XML_SUCCESS)
                    map = doc.FirstChildElement("map");
                if (!map)
                {
                    c.error(rel, "level file does not parse (the level would be won at once)");
                    continue;
                }
                if (c.layered(parsed.pictureFolder).source == LayerList::Source::None)
                    c.error(rel, "level picture \"" + parsed.pictureFolder + "\" is missing");
                std::map<int, std::pair<float, float>> points;
                std::vector<int> spawns, goals;
                for (const TDPoint& p : parsed.points)
                {
                    // When point ids repeat, the later point's coordinates win.
                    points[p.id] = {p.x, p.y};
                    if (p.isSpawn())
                        spawns.push_back(p.id);
                    if (p.isGoal())
                        goals.push_back(p.id);
                }
                if (spawns.empty())
                    c.error(rel, "no spawn point");
                if (goals.size() != 1)
                    c.error(rel, "needs exactly one goal point, has " + std::to_string(goals.size()));
                for (const TDLink& l : parsed.links)
                {
                    if (!points.count(l.sid) || !points.count(l.eid))
                        c.error(rel, "link " + std::to_string(l.sid) + "-" + std::to_string(l.eid) + " names a missing point");
                    else if (points[l.sid] == points[l.eid])
                        c.error(rel, "zero-length link " + std::to_string(l.sid) + "-" + std::to_string(l.eid));
                }
                if (parsed.spots.empty())
                    c.warning(rel, "no build spots");
                const auto* waves = map->FirstChildElement("waves");
                const auto* wave = waves ? waves->FirstChildElement("wave") : nullptr;
                if (!wave)
                    c.error(rel, "no waves");
                int w = 0;
                // After the first <wave>, every following sibling element counts as a wave
                // whatever its name, and waves are numbered from 0.
                for (; wave; wave = wave->NextSiblingElement(), ++w)
                {
                    const std::string where = rel + " wave " + std::to_string(w);
                    if (!wave->Attribute("spawn"))
                        c.error(where, "has no \"spawn\" (it would use point 0)");
                    else if (std::find(spawns.begin(), spawns.end(), wave->IntAttribute("spawn")) == spawns.end())
                        c.error(where, "\"spawn\" " + std::string(wave->Attribute("spawn")) + " is not a spawn point");
                    // Every child element of a wave is taken as a unit entry. Its id must resolve,
                    // through findRow's first match, to a row of the units sheet.
                    for (const auto* u = wave->FirstChildElement(); u; u = u->NextSiblingElement())
                    {
                        const SheetRow* row = findRow(c, u->IntAttribute("id"));
                        if (!row || row->sheet != "units")
                            c.error(where, "unit id " + std::to_string(u->IntAttribute("id")) + " is not a unit row");
                        if (!u->Attribute("upgrade"))
                            c.warning(where, "entry without \"upgrade\" takes the unit's last tier");
                    }
                }
            }
        }
        ++index;
    }
}

// Three parts that share no early exit except the last. The spell buttons, the unlock table and
// the sound sheet read c.rows and c.episodes, so they give full results only after checkSheets and
// checkSetupAndLevels.
void checkSpellsUnlocksSounds(Context& c)
{
    std::string text;
    if (!c.readText(manifest::kSpellsSheet, text))
        c.error(manifest::kSpellsSheet, "spell sheet is missing");
    int slots = 0;
    std::set<int> spellIds;
    for (const std::string& line : splitLines(text))
    {
        if (trim(line).empty())
            continue;
        const auto f = splitFields(trim(line), ';');
        // Lines whose first field is "#" are skipped. Every other non-blank line counts as a slot,
        // even a malformed one.
        if (trim(f[0]) == "#")
            continue;
        ++slots;
        if (f.size() < 5)
        {
            c.error(manifest::kSpellsSheet, "line \"" + line + "\" needs name;protoId;icon;iconAlt;key");
            continue;
        }
        if (!findRow(c, std::atoi(f[1].c_str())))
            c.error(manifest::kSpellsSheet, "spell row " + trim(f[1]) + " does not exist");
        spellIds.insert(std::atoi(f[1].c_str()));
        for (int k = 2; k <= 3; ++k)
        {
            const std::string icon = trim(f[static_cast<size_t>(k)]);
            if (!c.imageExists(icon) || !c.imageExists("td/" + icon))
                c.error(manifest::kSpellsSheet, "spell icon \"" + icon + "\" is missing (as written or under td/)");
        }
    }
    if (slots == 0)
        c.error(manifest::kSpellsSheet, "no spell slots");

    // Unlock window icons: every id with an icon needs its message string.
    const LayerList& message = c.layered("td/data/message");
    std::set<int> icons;
    for (const std::string& n : message.childrenOf("icons"))
        if (n.rfind("icons/id", 0) == 0)
        {
            // "icons/id" is 8 characters, so "icons/id42" gives id 42 and needs the key
            // "unlock_42".
            icons.insert(std::atoi(n.c_str() + 8));
            c.neededKeys.insert("unlock_" + n.substr(8));
        }
    // These ids need an icon only when the message image could be read.
    for (int id : manifest::hardcoreAnnouncedIds())
        if (message.readable && !icons.count(id))
            c.error("td/data/message", "icon \"icons/id" + std::to_string(id) + "\" is missing (announced in hardcore)");
    if (!c.readText(manifest::kUnlocks, text))
        c.error(manifest::kUnlocks, "unlock table is missing (no tower or spell would be available)");
    // What a level may make available: tower rows (base rows and tiers) and the spells of the
    // spell buttons; announcements are ids with an icon.
    std::set<int> usable = spellIds;
    for (const SheetRow& r : c.rows)
        if (r.sheet == "towers")
            usable.insert(r.id());
    std::set<std::pair<int, int>> listed;
    for (const std::string& line : splitLines(text))
    {
        const auto f = splitFields(stripSpaces(line), ';');
        if (f.size() < 3)
            continue;
        // Lines with fewer than 3 fields are ignored. The third field is a comma list in which -1
        // stands for nothing.
        listed.insert({std::atoi(f[0].c_str()), std::atoi(f[1].c_str())});
        const auto ids = splitFields(f[2], ',');
        bool announces = false;
        for (const std::string& id : ids)
        {
            if (id.empty())
                continue;
            const int v = std::atoi(id.c_str());
            announces = announces || icons.count(v);
            if (v != -1 && !usable.count(v) && !icons.count(v))
                c.error(manifest::kUnlocks, "level " + f[0] + ";" + f[1] + ": id " + id +
                                                " is neither a tower, a spell nor an announcement with an icon");
        }
        const auto row = c.episodes.find(std::atoi(f[0].c_str()));
        const int level = std::atoi(f[1].c_str());
        // Only the normal level count bounds the level, so a line for a hardcore-only level number
        // is warned.
        if (row == c.episodes.end() || level < 0 || level >= row->second.first)
            c.warning(manifest::kUnlocks, "line for episode " + f[0] + " level " + f[1] +
                                              ", which the set-up sheet does not have");
        // Example: "0;3;5,7" where neither 5 nor 7 has an icon gives this warning; a list starting
        // with -1 never does.
        if (!ids.empty() && ids[0] != "-1" && !announces)
            c.warning(manifest::kUnlocks, "level " + f[0] + ";" + f[1] + " announces nothing with an icon");
    }
    // Every normal level of every episode should have its own line; hardcore levels are not
    // required here.
    for (const auto& [episode, counts] : c.episodes)
        for (int level = 0; level < counts.first; ++level)
            if (!listed.count({episode, level}))
                c.warning(manifest::kUnlocks, "no line for episode " + std::to_string(episode) + " level " +
                                                  std::to_string(level) + " (nothing available there)");

    // Returning here also skips the expected-tag warnings below.
    if (!c.readText(manifest::kSoundsSheet, text))
    {
        c.warning(manifest::kSoundsSheet, "sound sheet is missing (silence)");
        return;
    }
    std::set<std::string> tags;
    for (const std::string& line : splitLines(text))
    {
        const auto f = splitFields(stripSpaces(line), ';');
        if (f[0].empty() || f[0][0] == '#')
            continue;
        tags.insert(f[0]);
        if (f.size() > 1 && !f[1].empty() && !c.fileExists(manifest::kSoundFolder + f[1]))
            c.warning(manifest::kSoundFolder + f[1], "sound file is missing");
    }
    // Per row: each tower adds "tower<id>shot". A top-level unit adds "enemy<id>hit" and a tier
    // adds "enemy<id>die", so id 12 with parent -1 gives "enemy12hit" and its tier 13 gives
    // "enemy13die". Ammo adds "ammo<id>hit" only when onHit is set. Five spell tags are always
    // expected.
    std::vector<std::string> expected = manifest::fixedSoundTags();
    for (const SheetRow& r : c.rows)
    {
        const bool top = r.get("parent").empty() || r.get("parent") == "-1";
        if (r.sheet == "towers")
            expected.push_back("tower" + r.get("id") + "shot");
        if (r.sheet == "units")
            expected.push_back(std::string(top ? "enemy" + r.get("id") + "hit" : "enemy" + r.get("id") + "die"));
        if (r.sheet == "ammo" && !r.get("onHit").empty())
            expected.push_back("ammo" + r.get("id") + "hit");
    }
    for (int k = 0; k < 5; ++k)
        expected.push_back("spell" + std::to_string(k));
    for (const std::string& t : expected)
        if (!tags.count(t))
            c.warning(manifest::kSoundsSheet, "no entry for sound tag \"" + t + "\"");
}

// Upgrades are optional, and a missing or broken file does not stop the tutorial part. Each
// upgrade adds string keys to c.neededKeys, so this must run before checkStrings.
void checkUpgradesAndTutorial(Context& c)
{
    tinyxml2::XMLDocument doc;
    std::string text;
    if (!c.readText(manifest::kUpgrades, text))
        c.warning(manifest::kUpgrades, "no upgrades (the shop stays empty)");
    else if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !doc.FirstChildElement("upgrades"))
        c.error(manifest::kUpgrades, "does not parse");
    else
    {
        const LayerList& shop = c.layered("td/shop");
        // After the first <upgrade>, the loop takes every following sibling element as an upgrade,
        // whatever its name.
        for (const auto* u = doc.FirstChildElement("upgrades")->FirstChildElement("upgrade"); u; u = u->NextSiblingElement())
        {
            const std::string id = u->Attribute("id") ? u->Attribute("id") : "?";
            const std::string where = std::string(manifest::kUpgrades) + " upgrade " + id;
            // A missing section reads as -1 and is reported.
            const int section = u->IntAttribute("section", -1);
            if (section < 0 || section > 2)
                c.error(where, "section must be 0, 1 or 2");
            const char* icon = u->Attribute("icon");
            if (!icon || (shop.readable && !shop.find(std::string("icons/") + icon)))
                c.error(where, std::string("shop icon \"icons/") + (icon ? icon : "") + "\" is missing");
            const auto* targets = u->FirstChildElement("targets");
            const auto* target = targets ? targets->FirstChildElement() : nullptr;
            if (!target)
                c.error(where, "has no targets");
            for (; target; target = target->NextSiblingElement())
            {
                // Target -1 is accepted. Any other id must be in c.ids, from any sheet; a target
                // without an id attribute reads as 0.
                const int t = target->IntAttribute("id");
                if (t != -1 && !c.ids.count(t))
                    c.error(where, "target " + std::to_string(t) + " is not a table row");
            }
            const auto* steps = u->FirstChildElement("steps");
            int n = 0;
            // Step keys are numbered from 0 in document order. Upgrade "speed" with 3 steps needs
            // upgrade_speed_step0 to upgrade_speed_step2, plus _name and _complete.
            for (const auto* s = steps ? steps->FirstChildElement() : nullptr; s; s = s->NextSiblingElement())
                c.neededKeys.insert("upgrade_" + id + "_step" + std::to_string(n++));
            if (n == 0)
                c.error(where, "has no steps");
            c.neededKeys.insert("upgrade_" + id + "_name");
            c.neededKeys.insert("upgrade_" + id + "_complete");
        }
    }

    tinyxml2::XMLDocument tut;
    if (!c.readText(manifest::kTutorial, text))
    {
        c.warning(manifest::kTutorial, "no tutorial");
        return;
    }
    if (tut.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !tut.FirstChildElement("tutorial"))
    {
        c.error(manifest::kTutorial, "does not parse");
        return;
    }
    const LayerList& pictures = c.layered("td/data/tutorial");
    for (const auto* s = tut.FirstChildElement("tutorial")->FirstChildElement("step"); s; s = s->NextSiblingElement("step"))
    {
        const std::string where = std::string(manifest::kTutorial) + " step " + (s->Attribute("id") ? s->Attribute("id") : "?");
        if (!s->Attribute("activate") || !s->Attribute("complete"))
            c.error(where, "needs \"activate\" and \"complete\"");
        if (!s->FirstChildElement("condition"))
            c.error(where, "has no condition");
        const auto* show = s->FirstChildElement("show");
        if (!show)
        {
            c.error(where, "has no show");
            continue;
        }
        // A show without a folder is looked up as an empty group name.
        const std::string folder = show->Attribute("folder") ? show->Attribute("folder") : "";
        const auto groups = pictures.topGroups();
        if (pictures.readable && std::find(groups.begin(), groups.end(), folder) == groups.end())
            c.error(where, "picture group \"" + folder + "\" is missing in td/data/tutorial");
        for (const auto* t = show->FirstChildElement("text"); t; t = t->NextSiblingElement("text"))
        {
            const char* place = t->Attribute("place");
            if (!place || (pictures.readable && !pictures.find(place)))
                c.error(where, std::string("text box \"") + (place ? place : "") + "\" is missing");
            if (const char* key = t->Attribute("string"))
                c.neededKeys.insert(key);
        }
    }
}

// Must run last among the checks that fill c.neededKeys, because only keys added by then are
// tested.
void checkStrings(Context& c)
{
    std::string text;
    if (!c.readText(manifest::kStrings, text))
    {
        c.error(manifest::kStrings, "strings table is missing (every text reads \"???\")");
        return;
    }
    for (const std::string& line : splitLines(text))
    {
        if (line.empty())
            continue;
        const size_t semi = line.find(';');
        if (semi == std::string::npos)
        {
            c.warning(manifest::kStrings, "line without \";\": " + line);
            continue;
        }
        // The key is the text before the first ';' with no trimming, so "key ;x" stores "key ". A
        // repeated key is merged silently.
        c.stringKeys.insert(line.substr(0, semi));
    }
    std::set<std::string> needed(manifest::fixedStringKeys().begin(), manifest::fixedStringKeys().end());
    needed.insert(c.neededKeys.begin(), c.neededKeys.end());
    for (const std::string& key : needed)
        if (!c.stringKeys.count(key))
            c.error(manifest::kStrings, "key \"" + key + "\" is missing (the game would append it)");
}

} // namespace td::datacheck
