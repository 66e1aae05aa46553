/*
 * Checks a game data folder and gathers every issue into a report. An error marks an issue as
 * required, and a warning marks it as not required. checkDataFolder points the file manager at the
 * folder, then runs the checks in a fixed order; if the folder cannot be set, it stops with one
 * error. The checks share a Context that reads each layered list once per path. The Context also
 * holds name sets the checks fill in, such as spriteSetNames and neededKeys.
 */
#include "td/Manifest/TDDataCheck.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/TextEncoding.h"
#include "td/Data/TextSplitter.h"
#include "td/Manifest/TDDataCheckContext.h"
#include "td/Manifest/TDDataCheckImageFiles.h"
#include "td/Manifest/TDDataManifest.h"
#include "td/Manifest/TDDialogEffectsCheck.h"
#include "td/Manifest/TDEffectCheck.h"

#include <tinyxml2.h>

#include <algorithm>

namespace td {

int DataCheckReport::errorCount() const
{
    // Errors are the required issues; every other issue counts as a warning.
    return static_cast<int>(std::count_if(issues.begin(), issues.end(), [](const DataIssue& i) { return i.required; }));
}

int DataCheckReport::warningCount() const { return static_cast<int>(issues.size()) - errorCount(); }

namespace datacheck {

std::string SheetRow::get(const std::string& column) const
{
    // A missing column gives an empty string, so id() is 0 for a missing or non-numeric id.
    auto it = fields.find(column);
    return it == fields.end() ? std::string() : it->second;
}

int SheetRow::id() const { return std::atoi(get("id").c_str()); }

bool Context::fileExists(const std::string& rel) const { return files_.fileExists(toWide(rel)); }

// Tests the path against the image extensions list.
bool Context::imageExists(const std::string& rel) const { return files_.fileExists(toWide(rel), file::imageExtensions()); }

bool Context::readText(const std::string& rel, std::string& out) const
{
    const std::wstring path = toWide(rel);
    // On a missing file, out is left as it was and false is returned.
    if (!files_.fileExists(path))
        return false;
    out = file::readTextFile(path);
    return true;
}

const LayerList& Context::layered(const std::string& rel)
{
    auto it = layered_.find(rel);
    // Reads the layered list only on the first request for a path; later requests return the
    // stored list.
    if (it == layered_.end())
        it = layered_.emplace(rel, readLayerList(files_, rel)).first;
    return it->second;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> out;
    TextSplitter lines(text, '\n', true);
    std::string line;
    while (lines.next(line))
    {
        // Strips the carriage return of CRLF text, then drops empty lines, including lines that
        // held only "\r".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            out.push_back(line);
    }
    return out;
}

std::vector<std::string> splitFields(const std::string& line, char delimiter)
{
    std::vector<std::string> out;
    TextSplitter fields(line, delimiter, false);
    std::string field;
    while (fields.next(field))
        out.push_back(field);
    return out;
}

std::string trim(const std::string& s) { return std::string(TextSplitter::trim(s)); }

namespace {

bool isPositionOnly(const std::string& name)
{
    // A layer is position-only if "|box" appears anywhere in its name, if its name starts with
    // "text/", or if its last path segment is "pos" or "label". For example, "button/blue_ok/pos"
    // is position-only.
    if (name.find("|box") != std::string::npos)
        return true;
    const size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    return name.rfind("text/", 0) == 0 || base == "pos" || base == "label";
}

/// Every layer of a folder needs its picture (own file or atlas); position-only layers only warn.
void checkLayerPictures(Context& c, const std::string& path, const LayerList& list)
{
    // Only lists read from a folder are checked here.
    if (list.source != LayerList::Source::Folder)
        return;
    for (const LayerRecord& l : list.layers)
    {
        // An atlas layer needs its atlas file next to the folder's path, and is not checked for a
        // picture of its own.
        if (!l.atlas.empty())
        {
            if (!c.fileExists(path + "/" + l.atlas))
                c.error(path, "layer \"" + l.name + "\": atlas \"" + l.atlas + "\" is missing");
            continue;
        }
        // "|box" layers are never reported, so the "|box" test in isPositionOnly never decides
        // anything here.
        if (l.name.find("|box") != std::string::npos || list.hasPictureFile(l))
            continue;
        // Position-only layers and "s_point/" or "base_point/" layers get a warning; every other
        // layer without a picture gets an error.
        if (isPositionOnly(l.name) || l.name.find("s_point/") != std::string::npos || l.name.find("base_point/") != std::string::npos)
            c.warning(path, "layer \"" + l.name + "\" has no picture file");
        else
            c.error(path, "layer \"" + l.name + "\" has no picture file");
    }
}

void checkMenuButtons(Context& c, const manifest::LayeredImage& img, const LayerList& list)
{
    const std::vector<std::string> groups = list.topGroups("button");
    std::vector<std::string> order;
    for (const std::string& name : img.menuButtons)
    {
        std::string found;
        // A group matches when the part after its first underscore equals the button name and it
        // has a "/pos" layer. For "ok", the group "blue_ok" matches when "button/blue_ok/pos"
        // exists. If several groups match, the last one wins.
        for (const std::string& g : groups)
        {
            const size_t us = g.find('_');
            if (us != std::string::npos && g.substr(us + 1) == name && list.find("button/" + g + "/pos"))
                found = g;
        }
        if (found.empty())
        {
            c.error(img.path, "menu button \"" + name + "\": no group \"button/<style>_" + name + "/pos\"");
            continue;
        }
        order.push_back(found);
        c.neededKeys.insert(found);
        // The style is the part before the first underscore: "blue_ok" needs "button/blue_normal"
        // and "button/blue_over".
        const std::string style = found.substr(0, found.find('_'));
        for (const char* look : {"_normal", "_over"})
            if (!list.find("button/" + style + look))
                c.error(img.path, "menu button style picture \"button/" + style + look + "\" is missing");
    }
    // The message box takes its first group as "cancel" and its second as "ok".
    if (img.menuButtons.size() == 2 && order.size() == 2)
    {
        const auto first = std::find(groups.begin(), groups.end(), order[0]);
        const auto second = std::find(groups.begin(), groups.end(), order[1]);
        // Compares positions in the group list, so the first menu button's group must come
        // earlier.
        if (second < first)
            c.error(img.path, "button group \"" + order[0] + "\" must come before \"" + order[1] + "\"");
    }
}

} // namespace

void checkLayeredImages(Context& c)
{
    for (const manifest::LayeredImage& img : manifest::layeredImages())
    {
        const LayerList& list = c.layered(img.path);
        // A missing image is an error only when the manifest marks it required; an unreadable one
        // is always an error.
        if (list.source == LayerList::Source::None)
        {
            if (img.required)
                c.error(img.path, "layered image is missing");
            else
                c.warning(img.path, "layered image is missing");
            continue;
        }
        if (!list.readable)
        {
            c.error(img.path, "layered image cannot be read");
            continue;
        }
        for (const std::string& layer : img.layers)
            if (!list.find(layer))
                c.error(img.path, "layer \"" + layer + "\" is missing");
        checkMenuButtons(c, img, list);
        checkLayerPictures(c, img.path, list);
    }

    // HUD: at least five spell slots, and nothing but the eight speed buttons under "button/".
    const LayerList& hud = c.layered("td/ui");
    if (hud.readable)
    {
        if (hud.childrenOf("spell").size() < 5)
            c.error("td/ui", "needs five spell slots \"spell/<name>\"");
        // Any layer under "button/" whose last segment is outside this set is an error; a name
        // such as "button/x/speed_btn" still passes.
        static const std::set<std::string> speed = {"pause_btn", "play_btn", "speed_btn", "options_btn",
                                                    "pause_btn_ac", "play_btn_ac", "speed_btn_ac", "options_btn_ac"};
        for (const LayerRecord& l : hud.layers)
            if (l.name.rfind("button/", 0) == 0 && !speed.count(l.name.substr(l.name.rfind('/') + 1)))
                c.error("td/ui", "layer \"" + l.name + "\" would become an extra spell button");
    }
    // Profiles: the list maps text slot k (sorted by name) to profile k - 2.
    const LayerList& profiles = c.layered("td/data/profiles");
    if (profiles.readable)
    {
        int before = 0;
        for (const std::string& n : profiles.childrenOf("text"))
            before += n.substr(5) < "profile1" ? 1 : 0;
        if (before != 2)
            c.warning("td/data/profiles", "exactly two text slots should sort before \"text/profile1\"");
    }
}

void checkFonts(Context& c)
{
    std::string strings;
    // A missing strings table leaves the text empty, so no glyph is needed.
    c.readText(manifest::kStrings, strings);
    std::set<uint32_t> needed;
    for (const wchar_t ch : toWide(strings))
    {
        const auto cp = static_cast<uint32_t>(ch);
        // Control characters below 32 and the byte-order mark need no glyph.
        if (cp >= 32 && cp != 0xFEFF)
            needed.insert(cp);
    }
    for (const std::string& name : manifest::fontNames())
    {
        const std::string rel = std::string(manifest::kFontFolder) + name + ".fnt";
        std::string text;
        if (!c.readText(rel, text))
        {
            c.error(rel, "font is missing");
            continue;
        }
        tinyxml2::XMLDocument doc;
        // A parse failure leaves font null, which leads to the "not an XML bitmap font" error.
        const tinyxml2::XMLElement* font = doc.Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS ? doc.FirstChildElement("font") : nullptr;
        const tinyxml2::XMLElement* info = font ? font->FirstChildElement("info") : nullptr;
        const tinyxml2::XMLElement* common = font ? font->FirstChildElement("common") : nullptr;
        const tinyxml2::XMLElement* chars = font ? font->FirstChildElement("chars") : nullptr;
        if (!info || !common || !chars || !font->FirstChildElement("pages"))
        {
            c.error(rel, "not an XML bitmap font (font/info/common/pages/chars)");
            continue;
        }
        for (const char* a : {"face", "size", "bold", "italic", "unicode", "stretchH", "smooth", "aa", "padding", "spacing", "outline"})
            if (!info->Attribute(a))
                c.error(rel, std::string("info has no \"") + a + "\"");
        // Either attribute name is accepted for the charset.
        if (!info->Attribute("charset") && !info->Attribute("chasrset"))
            c.error(rel, "info has no \"charset\"");
        if (!info->BoolAttribute("unicode"))
            c.error(rel, "font is not unicode");
        // The defaults make a missing packed or alphaChnl fail (1 is not 0), and a missing colour
        // channel fail too (0 is not 4).
        if (common->IntAttribute("packed", 1) != 0 || common->IntAttribute("alphaChnl", 1) != 0 ||
            common->IntAttribute("redChnl") != 4 || common->IntAttribute("greenChnl") != 4 || common->IntAttribute("blueChnl") != 4)
            c.error(rel, "channel layout must be packed 0, alpha 0, red/green/blue 4");
        const int pages = common->IntAttribute("pages");
        for (const auto* p = font->FirstChildElement("pages")->FirstChildElement("page"); p; p = p->NextSiblingElement("page"))
        {
            // A page without an id reads as -1 and is reported out of range; valid ids run from 0
            // to pages - 1.
            if (p->IntAttribute("id", -1) < 0 || p->IntAttribute("id") >= pages)
                c.error(rel, "page id out of range");
            const char* file = p->Attribute("file");
            // Page pictures are looked up in the font folder, under any image extension.
            if (!file || !c.imageExists(std::string(manifest::kFontFolder) + file))
                c.error(rel, std::string("page picture \"") + (file ? file : "") + "\" is missing");
        }
        std::set<uint32_t> have;
        for (const auto* ch = chars->FirstChildElement("char"); ch; ch = ch->NextSiblingElement("char"))
            have.insert(ch->UnsignedAttribute("id"));
        int missing = 0;
        for (uint32_t cp : needed)
            missing += have.count(cp) ? 0 : 1;
        // One error per font gives the number of needed characters that have no glyph.
        if (missing > 0)
            c.error(rel, std::to_string(missing) + " characters of the strings table have no glyph");
    }
}

void checkSprites(Context& c)
{
    for (const std::string& folder : manifest::spriteFolders())
    {
        const LayerList& list = c.layered(folder);
        // A sprite folder must be an actual folder and readable.
        if (list.source != LayerList::Source::Folder || !list.readable)
        {
            c.error(folder, "sprite folder is missing or unreadable");
            continue;
        }
        if (!list.childrenOf("").empty())
            c.warning(folder, "root layers in a sprite folder are not part of any set");
        for (const std::string& g : list.topGroups())
            c.spriteSetNames.insert("td/" + g);
        checkLayerPictures(c, folder, list);
    }
    // Sets found by name live in the sprite folders; find their frames.
    for (const manifest::NamedSet& s : manifest::namedSets())
    {
        bool found = false;
        for (const std::string& folder : manifest::spriteFolders())
        {
            const LayerList& list = c.layered(folder);
            // The set name loses its first three characters, the length of the "td/" put before
            // group names above.
            const std::string group = s.set.substr(3);
            const auto groups = list.topGroups();
            if (std::find(groups.begin(), groups.end(), group) == groups.end())
                continue;
            found = true;
            for (const std::string& frame : s.frames)
                if (!list.find(frame))
                    c.error(folder, "set \"" + s.set + "\" has no frame \"" + frame + "\"");
            // Only the first folder holding the group has its frames checked.
            break;
        }
        if (!found)
            c.error("td/data/ui_parts", "no sprite folder holds the set \"" + s.set + "\"");
    }
    for (const char* shadow : {"td/data/ui_parts/shadows/wywern_shadow", "td/data/ui_parts/shadows/dragon_shadow"})
        if (!c.imageExists(shadow))
            c.warning(shadow, "flyer shadow picture is missing");
    for (const manifest::PathSet& p : manifest::pathSets())
    {
        const LayerList& list = c.layered(p.path);
        if (list.source == LayerList::Source::None || !list.readable)
        {
            c.error(p.path, "animated picture is missing");
            continue;
        }
        std::vector<std::string> frames = list.childrenOf(p.animation);
        // An animation needs at least two frames.
        if (frames.size() < 2)
            c.error(p.path, "animation \"" + p.animation + "\" needs at least two frames");
        checkLayerPictures(c, p.path, list);
    }
}

void checkLogos(Context& c)
{
    std::string text;
    if (!c.readText(manifest::kLogoList, text))
        c.warning(manifest::kLogoList, "no splash logos");
    for (const std::string& line : splitLines(text))
    {
        std::string l = line;
        // Spaces are removed before splitting. The pictures are the comma-separated second field
        // of each ';'-separated line, and lines with fewer than two fields are skipped.
        l.erase(std::remove(l.begin(), l.end(), ' '), l.end());
        const auto fields = splitFields(l, ';');
        if (fields.size() < 2)
            continue;
        for (const std::string& entry : splitFields(fields[1], ','))
            if (!entry.empty() && !c.imageExists(manifest::kLogoFolder + entry))
                c.warning(manifest::kLogoFolder + entry, "logo picture is missing");
    }
    if (!c.imageExists(manifest::kLogoBackdrop))
        c.warning(manifest::kLogoBackdrop, "splash backdrop is missing; the logos show on black");
    if (!c.imageExists(manifest::kLoadingPicture))
        c.warning(manifest::kLoadingPicture, "loading picture is missing");
    if (!c.imageExists(manifest::kIncomeIcon))
        c.warning(manifest::kIncomeIcon, "income icon is missing");
    for (const std::string& m : manifest::musicFiles())
        if (!c.fileExists(manifest::kMusicFolder + m))
            c.warning(manifest::kMusicFolder + m, "music track is missing");
    // The particle library counts as present at either path.
    if (!c.fileExists(manifest::kParticleLibrary) && !c.fileExists("fx2.ptc"))
        c.warning(manifest::kParticleLibrary, "particle library is missing (no effects)");
}

} // namespace datacheck

DataCheckReport checkDataFolder(const std::filesystem::path& root)
{
    file::FileManager& files = file::FileManager::instance();
    datacheck::Context c(files);
    // A folder that cannot be set gives one error, and the other checks do not run.
    if (files.setDataFolder(toWide(root.string())) != CV_OK)
    {
        c.error(root.string(), "data folder does not exist");
        return c.report();
    }
    datacheck::checkSprites(c);
    datacheck::checkSheets(c);
    datacheck::checkSetupAndLevels(c);
    datacheck::checkLayeredImages(c);
    // This check writes to the report directly, through the file manager rather than the context.
    datacheck::checkShadowedImageFiles(files, c.report());
    datacheck::checkSpellsUnlocksSounds(c);
    datacheck::checkUpgradesAndTutorial(c);
    datacheck::checkTutorialScript(c);
    datacheck::checkFonts(c);
    datacheck::checkLogos(c);
    datacheck::checkStrings(c);
    datacheck::checkAudioFiles(c);
    datacheck::checkEmitters(c);
    datacheck::checkDialogEffects(c);
    return c.report();
}

} // namespace td
