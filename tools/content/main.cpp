// fenrow-content: builds the game's complete data folder from the sources in content/.
//
//   fenrow-content --src <content folder> --out <data folder> [--preview <folder>] [--fonts <folder>]
//                  [--only levels|screens]   (that part alone, into a scratch folder, to look at it)
//   fenrow-content --src <content folder> --icons <folder>      (only the desktop icon, every size)
//
// Tables, strings, scripts and level files are copied; every picture is drawn here; the
// output is the same, byte for byte, on every run.

#include "Art.h"
#include "DialogAnims.h"
#include "AudioEffects.h"
#include "AudioMusic.h"
#include "Effects.h"
#include "Fonts.h"
#include "Icon.h"
#include "Levels.h"
#include "Logos.h"
#include "Output.h"
#include "Screens.h"
#include "Sprites.h"
#include "Terrain.h"
#include "Tutorial.h"
#include "Units.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using namespace gen;

namespace {

bool copyFile(const fs::path& from, const fs::path& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "fenrow-content: cannot read %s\n", from.string().c_str());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return writeText(to, ss.str());
}

/// Copies the hand-written tables, scripts and level files of content/ (everything but art/).
bool copySources(const fs::path& src, const fs::path& data)
{
    bool ok = true;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(src))
    {
        if (!e.is_regular_file())
            continue;
        const fs::path rel = fs::relative(e.path(), src);
        if (*rel.begin() == "art")
            continue;
        if (*rel.begin() == "fx")
            continue; // effect sources: writeEffects compiles them into td/fx/
        files.push_back(rel);
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& rel : files)
        ok = copyFile(src / rel, data / rel) && ok;
    return ok;
}

std::vector<int> announcedIds(const fs::path& unlocks)
{
    std::set<int> ids;
    std::ifstream in(unlocks);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream ls(line);
        std::string ep, lvl, list;
        if (!std::getline(ls, ep, ';') || !std::getline(ls, lvl, ';') || !std::getline(ls, list))
            continue;
        std::istringstream ids_(list);
        std::string id;
        while (std::getline(ids_, id, ','))
        {
            const int v = std::atoi(id.c_str());
            if (v >= 100000)
                ids.insert(v);
        }
    }
    std::vector<int> out(ids.begin(), ids.end());
    for (int hardcore : {36, 37, 38})
        out.push_back(hardcore);
    return out;
}

std::vector<std::string> shopIcons(const fs::path& upgrades)
{
    std::set<std::string> icons;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(upgrades.string().c_str()) == tinyxml2::XML_SUCCESS)
        if (const auto* root = doc.FirstChildElement("upgrades"))
            for (const auto* u = root->FirstChildElement("upgrade"); u; u = u->NextSiblingElement())
                if (const char* icon = u->Attribute("icon"))
                    icons.insert(icon);
    return {icons.begin(), icons.end()};
}

bool writeLogos(const Output& out)
{
    bool ok = writePng(out.data / "logo/brackwen.png", paintStudioLogo());
    ok = writePng(out.data / "logo/corvane.png", paintEngineLogo()) && ok;
    if (!out.preview.empty())
    {
        ok = writePng(out.preview / "logo_brackwen.png", paintStudioLogo()) && ok;
        ok = writePng(out.preview / "logo_corvane.png", paintEngineLogo()) && ok;
    }
    {
        // the ground the logos stand on, stretched over the whole screen: small, as it is smooth
        Surface s(683, 384);
        paintBackdrop(s.cr(), s, "splash");
        ok = writePng(out.data / "logo/backdrop.png", s) && ok;
    }
    return ok;
}

bool writeLoadingAndSides(const Output& out)
{
    bool ok = true;
    Surface loading(1024, 768);
    paintBackdrop(loading.cr(), loading, "loading");
    Surface logo(600, 200);
    paintLogo(logo.cr(), 600, 200);
    loading.blit(logo, 212, 250);
    // an hourglass as the "please wait" sign
    cairo_t* cr = loading.cr();
    cairo_move_to(cr, 492, 500);
    cairo_line_to(cr, 532, 500);
    cairo_line_to(cr, 512, 530);
    cairo_line_to(cr, 532, 560);
    cairo_line_to(cr, 492, 560);
    cairo_line_to(cr, 512, 530);
    cairo_close_path(cr);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    setColor(cr, pal("parchment"));
    cairo_fill(cr);
    ok = writeDds(out.data / "td/data/loading.dds", loading) && ok;

    // the coin shown under a build spot that pays income
    Surface income(28, 28);
    paintIcon(income.cr(), "coin", 28, 28);
    ok = writePng(out.data / "td/data/context/small_icons/income.png", income) && ok;
    if (!out.preview.empty())
        ok = writePng(out.preview / "td_data_loading.png", loading) && ok;

    // side pictures: the castle gallery beside the screen, as one .psd with layers "l" and "r".
    // 171 columns fill the margins of a 1366-wide screen; the rest reaches into the bars of
    // windows up to 32:9 (853 logical units from the 1024-wide picture's edge at 768 high).
    constexpr int kSideWidth = 854;
    Surface l(kSideWidth, 768), r(kSideWidth, 768);
    paintSidePicture(l, false);
    paintSidePicture(r, true);
    std::error_code ec;
    fs::remove_all(out.data / "td/data/sides", ec); // a folder of that name would win over the file
    ok = writePsd(out.data / "td/data/sides.psd", kSideWidth, 768, {{"l", 0, 0, &l, 255}, {"r", 0, 0, &r, 255}}) && ok;
    if (!out.preview.empty())
    {
        Surface pv(2 * kSideWidth, 768);
        pv.blit(l, 0, 0);
        pv.blit(r, kSideWidth, 0);
        ok = writePng(out.preview / "td_data_sides.png", pv) && ok;
    }
    return ok;
}

int usage()
{
    std::fprintf(stderr, "usage: fenrow-content --src <content folder> --out <data folder> [--preview <folder>] [--fonts <folder>]\n"
                         "                      [--only levels|screens]\n"
                         "       fenrow-content --src <content folder> --icons <folder>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path src, icons, fonts = "/usr/share/fonts/truetype/dejavu";
    std::string only; // "levels" or "screens": that part alone, to look at it quickly
    Output out;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (!std::strcmp(argv[i], "--src"))
            src = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out"))
            out.data = argv[i + 1];
        else if (!std::strcmp(argv[i], "--preview"))
            out.preview = argv[i + 1];
        else if (!std::strcmp(argv[i], "--fonts"))
            fonts = argv[i + 1];
        else if (!std::strcmp(argv[i], "--icons"))
            icons = argv[i + 1];
        else if (!std::strcmp(argv[i], "--only"))
            only = argv[i + 1];
        else
            return usage();
    }
    if (!src.empty() && !icons.empty() && out.data.empty())
        return loadPalette(src / "art/palette.txt") && writeIcons(icons) ? 0 : 1;
    if (src.empty() || out.data.empty())
        return usage();
    if (!loadPalette(src / "art/palette.txt") || !initFaces(fonts))
        return 1;

    const bool all = only.empty();
    bool ok = true;
    if (all)
    {
        ok = copySources(src, out.data) && ok;
        ok = writeFonts(out, glyphSetFromStrings(src / "td/strings.csv")) && ok;
    }
    if (all || only == "screens")
    {
        ok = writeLogos(out) && ok;
        ok = writeLoadingAndSides(out) && ok;
    }

    std::vector<LevelInfo> levels;
    for (const char* mode : {"levels_normal", "levels_hardcore"})
    {
        std::vector<fs::path> files;
        if (fs::is_directory(src / "td" / mode))
            for (const auto& e : fs::directory_iterator(src / "td" / mode))
                if (e.path().extension() == ".xml")
                    files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files)
        {
            LevelInfo info;
            info.hardcore = std::strcmp(mode, "levels_hardcore") == 0;
            int e = 1, l = 1;
            std::sscanf(f.filename().string().c_str(), "level_%d_%d", &e, &l);
            info.episode = e - 1;
            if (!readLevel(f, info))
            {
                ok = false;
                continue;
            }
            levels.push_back(info);
        }
    }

    ScreenContext ctx;
    ctx.unlockIds = announcedIds(src / "td/unlocks.csv");
    ctx.shopIcons = shopIcons(src / "td/upgrades.xml");
    {
        std::ifstream in(src / "td/strings.csv");
        std::string line;
        while (std::getline(in, line))
        {
            const size_t semi = line.find(';');
            if (semi != std::string::npos)
                ctx.strings[line.substr(0, semi)] = line.substr(semi + 1);
        }
    }
    for (const LevelInfo& l : levels)
        if (!l.hardcore && l.file.filename() == "level_01_01.xml")
            ctx.tutorialSpots = l.spots;
    if (all || only == "screens")
        ok = writeScreens(out, src / "art/screens", ctx) && ok;
    if (all)
    {
        ok = writeTutorialArt(out, ctx.tutorialSpots) && ok;
        std::vector<UnitLook> looks;
        ok = loadUnitLooks(src / "art/units.txt", looks) && ok;
        ok = writeUnitFolders(out, looks) && ok;
        ok = writeTowerFolders(out) && ok;
        ok = writeUiParts(out) && ok;
        ok = writeEffectSets(out) && ok;
        ok = writeSpellArt(out) && ok;
        ok = writeEffects(out, src / "fx/effects.xml") && ok;
        ok = writeDialogAnims(out, src / "art/dialogs/anims.xml") && ok;
    }
    if (all || only == "levels")
    {
        for (const LevelInfo& l : levels)
            ok = writeLevelScene(out, l) && ok;
        if (!out.preview.empty())
            ok = writeBattleMapSheet(out.preview) && ok; // every battle map side by side, to compare them
    }
    if (all)
    {
        ok = writeSoundEffects(out, src / "td/sounds_sheet.csv") && ok;
        ok = writeMusic(out) && ok;
    }
    shutdownFaces();
    if (!ok)
    {
        std::fprintf(stderr, "fenrow-content: the data folder is incomplete\n");
        return 1;
    }
    return 0;
}
