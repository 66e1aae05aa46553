// The data-folder check on the generated data folder, and on copies with one fault each.

#include "td/Manifest/TDDataCheck.h"

#include "Core/File/Archiver.h"
#include "Framework/Anim/AnimFile.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

/// The build tree's game folder (from the environment, else the one this test was built for).
fs::path gameDir()
{
    // An empty result from the environment helper falls back to the folder the build was
    // configured with.
    const fs::path fromEnv = testsupport::gameDir();
    return fromEnv.empty() ? fs::path(FENROW_GAME_DIR_DEFAULT) : fromEnv;
}

// One line per issue, marked error or warning. With errorsOnly, warnings are left out, so the text
// shown for a failing EXPECT lists only what made the check fail.
std::string describe(const td::DataCheckReport& r, bool errorsOnly)
{
    std::ostringstream o;
    for (const td::DataIssue& i : r.issues)
        if (i.required || !errorsOnly)
            o << (i.required ? "error: " : "warning: ") << i.where << ": " << i.what << "\n";
    return o.str();
}

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// trunc makes a shorter result replace the old file completely rather than leaving its old tail.
void writeAll(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary | std::ios::trunc) << s; }

// Replaces only the first match and returns false, leaving the file untouched, when the pattern is
// absent.
bool replaceOnce(const fs::path& p, const std::string& from, const std::string& to)
{
    std::string s = readAll(p);
    const size_t at = s.find(from);
    if (at == std::string::npos)
        return false;
    s.replace(at, from.size(), to);
    writeAll(p, s);
    return true;
}

/// The generated data folder, copied once for the fault cases (the tables and descriptions are
/// small; pictures are copied too, so picture lookups behave as in the real folder).
class DataCheck : public ::testing::Test
{
protected:
    // Runs once for the suite, so every fault case shares one working copy. Each case must undo
    // its fault before the next case starts.
    static void SetUpTestSuite()
    {
        copy_ = testsupport::makeTempDir("datacheck");
        const fs::path game = gameDir();
        for (const char* part : {"td", "logo"})
            fs::copy(game / part, copy_ / part, fs::copy_options::recursive);
        // Copied recursively next to td/ and logo/, together with every spell_* folder below, so
        // the copy passes the check just as the generated folder does.
        fs::copy(game / "data", copy_ / "data", fs::copy_options::recursive); // game.xml, the dialog animations
        for (const auto& e : fs::directory_iterator(game))
            if (e.is_directory() && e.path().filename().string().rfind("spell_", 0) == 0)
                fs::copy(e.path(), copy_ / e.path().filename(), fs::copy_options::recursive);
    }
    static fs::path copy_;
};
fs::path DataCheck::copy_;

TEST_F(DataCheck, GeneratedDataFolderHasNoErrors)
{
    const td::DataCheckReport report = td::checkDataFolder(gameDir());
    EXPECT_TRUE(report.passed()) << describe(report, true);
    // The copy must also pass before any fault is seeded, or later failures could not be blamed on
    // their faults.
    EXPECT_TRUE(td::checkDataFolder(copy_).passed());
}

// A fault is made either by replacing from with to once in file, or by running make. expected is a
// substring that the error-only report must contain.
struct Fault
{
    const char* name;
    std::string file; // data-relative; empty for faults made by `make`
    std::string from, to;
    std::string expected; // part of the error text
    std::function<void(const fs::path&)> make = {};
    std::vector<std::string> touched = {}; // paths `make` changes (restored afterwards)
};

/// Puts a data-relative path of the working copy back the way the generated folder has it.
void restore(const fs::path& work, const std::string& rel)
{
    // Removing first and copying back only what the generated folder has also undoes added paths,
    // such as the empty sides folder.
    fs::remove_all(work / rel);
    if (fs::exists(gameDir() / rel))
        fs::copy(gameDir() / rel, work / rel, fs::copy_options::recursive);
}

TEST_F(DataCheck, EachSeededFaultIsReportedAsAnError)
{
    const std::vector<Fault> faults = {
        {"hud text slot removed", "td/ui/layers.xml", "<Layer name=\"text/mana\"", "<Layer name=\"text/manaX\"",
         "layer \"text/mana\" is missing"},
        {"extra hud button", "td/ui/layers.xml", "<Layer name=\"button/pause_btn\"", "<Layer name=\"button/pause\"",
         "would become an extra spell button"},
        {"string key removed", "td/strings.csv", "\ngame_win;", "\ngame_winX;", "key \"game_win\" is missing"},
        {"generated string key removed", "td/strings.csv", "\nepisode1;", "\nepisodeX;", "key \"episode1\""},
        {"top-level row with parent 0", "td/towers_sheet.csv", "\n-1;1;10000;", "\n0;1;10000;", "parent 0"},
        {"comma in a field", "td/towers_sheet.csv", "air/aim", "air,aim", "a comma"},
        {"row with art but fps 0", "", "", "", "fps > 0",
         [](const fs::path& root) {
             // zero the fps column of the first ammo row
             const fs::path p = root / "td/ammo_sheet.csv";
             std::string s = readAll(p);
             const size_t row = s.find("\n-1;0;2000;");
             // Searches from the start of the first ammo row, so the first ";12;" after it is
             // taken as that row's fps field. Its four characters become the three of ";0;".
             size_t field = s.find(";12;", row);
             s.replace(field, 4, ";0;");
             writeAll(p, s);
         },
         {"td/ammo_sheet.csv"}},
        {"unknown art", "td/units_sheet.csv", ";goblin;", ";gobln;", "names no sprite set"},
        {"duplicate id", "td/ammo_sheet.csv", ";2009;", ";2008;", "used twice"},
        {"wave without spawn", "td/levels_normal/level_01_01.xml", "spawn=\"1\" wipeAward", "wipeAward",
         "has no \"spawn\""},
        {"wave with an unknown unit", "td/levels_normal/level_01_02.xml", "<u id=\"1\"", "<u id=\"999\"",
         "unit id 999"},
        {"level file missing", "td/setup_sheet.csv", "0;8;1;0;1", "0;9;1;0;1", "level file is missing"},
        {"level does not parse", "td/levels_normal/level_01_03.xml", "</map>", "</mapp>", "does not parse"},
        {"hardcore announcement icon missing", "td/data/message/layers.xml", "\"icons/id36\"", "\"icons/idX\"",
         "icons/id36"},
        {"message box buttons out of order", "", "", "", "must come before",
         [](const fs::path& root) {
             const fs::path p = root / "td/data/mm/layers.xml";
             std::string s = readAll(p);
             // Each search resumes after the text just written, so a replacement is never matched
             // again.
             auto swapAll = [&s](const std::string& a, const std::string& b) {
                 for (size_t at = s.find(a); at != std::string::npos; at = s.find(a, at + b.size()))
                     s.replace(at, a.size(), b);
             };
             // A three-step swap through a temporary name exchanges b1_ok and b1_cancel everywhere
             // in the file.
             swapAll("button/b1_cancel/", "button/TMP/");
             swapAll("button/b1_ok/", "button/b1_cancel/");
             swapAll("button/TMP/", "button/b1_ok/");
             writeAll(p, s);
         },
         {"td/data/mm/layers.xml"}},
        {"font page missing", "", "", "", "page picture",
         [](const fs::path& root) { fs::remove(root / "td/data/fonts/main_80_0.png"); },
         {"td/data/fonts/main_80_0.png"}},
        {"font with wrong channels", "td/data/fonts/main_32_1.fnt", "alphaChnl=\"0\"", "alphaChnl=\"1\"",
         "channel layout"},
        {"layer picture missing", "", "", "", "has no picture file",
         [](const fs::path& root) { fs::remove(root / "td/shop/back_header.png"); },
         {"td/shop/back_header.png"}},
        {"atlas missing", "", "", "", "atlas \"ui_atlas.png\" is missing",
         [](const fs::path& root) { fs::remove(root / "td/data/ui_parts/ui_atlas.png"); },
         {"td/data/ui_parts/ui_atlas.png"}},
        {"named frame missing", "td/data/ui_parts/layers.xml", "\"ui/radius\"", "\"ui/radiusX\"",
         "no frame \"ui/radius\""},
        {"path set missing", "", "", "", "animated picture is missing",
         [](const fs::path& root) { fs::remove_all(root / "td/crystall"); },
         {"td/crystall"}},
        {"spell icon missing", "", "", "", "spell icon",
         [](const fs::path& root) { fs::remove(root / "td/spells/frost.png"); },
         {"td/spells/frost.png"}},
        {"unlock id that is no tower or spell", "", "", "", "is neither a tower, a spell",
         [](const fs::path& root) { writeAll(root / "td/unlocks.csv", readAll(root / "td/unlocks.csv") + "\n0;0;77777\n"); },
         {"td/unlocks.csv"}},
        {"upgrade icon missing", "td/upgrades.xml", "icon=\"lives\"", "icon=\"livesX\"", "icons/livesX"},
        {"tutorial text box missing", "td/tutorial.xml", "step_02/text1|box", "step_02/text9|box", "text box"},
        {"tutorial event the game never sends", "td/tutorial.xml", "complete=\"tower_upgraded\"",
         "complete=\"tower_upgrade\"", "never sends"},
        {"tutorial text longer than its box", "td/strings.csv", "\ntut_play;",
         "\ntut_play;Press Play now, at once, before the enemies reach the gate. Press Play now, at once, "
         "before the enemies reach the gate. Press Play now, at once, before the enemies reach the gate. ",
         "needs"},
        {"skip label wider than its button", "td/strings.csv", "\ntutorial_skip_label;",
         "\ntutorial_skip_label;Stop every lesson ", "skip label"},
        {"empty folder hides the side pictures", "", "", "", "cannot be read",
         [](const fs::path& root) { fs::create_directories(root / "td/data/sides"); },
         {"td/data/sides"}},
        {"dialog bound to undefined effects", "data/game.xml", "<Options effects=\"drop\"", "<Options effects=\"dropX\"",
         "undefined effects"},
        {"show animation away from the rest pose", "", "", "", "rest pose",
         [](const fs::path& root) {
             const fs::path p = root / "data/anims/drop_in.anim";
             const std::string bytes = readAll(p);
             animation::AnimFileData anim;
             std::string why;
             // ASSERT inside the lambda only returns from the lambda. The outer loop then goes on
             // to check the unchanged file.
             ASSERT_TRUE(animation::readAnimFile(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), anim, why));
             // Sets the last scale-x key of the last entry to 0, so the animation no longer ends
             // at full scale.
             anim.entries.back().channels[animation::ChannelScaleX].keys.back().value = 0.0f;
             const std::vector<std::uint8_t> out = animation::writeAnimFile(anim);
             writeAll(p, std::string(out.begin(), out.end()));
         },
         {"data/anims/drop_in.anim"}},
        {"animation file cut short", "", "", "", "animation file damaged",
         [](const fs::path& root) {
             const fs::path p = root / "data/anims/pop_out.anim";
             // Keeps only the first 100 bytes of the file.
             writeAll(p, readAll(p).substr(0, 100));
         },
         {"data/anims/pop_out.anim"}},
        {"mesh library with a bad end marker", "", "", "", "bad end marker",
         [](const fs::path& root) {
             const fs::path p = root / "data/anims/dialog.lib";
             std::string s = readAll(p);
             // Overwrites the fourth byte from the end of the library.
             s[s.size() - 4] = static_cast<char>(0xDD); // 2013
             writeAll(p, s);
         },
         {"data/anims/dialog.lib"}},
    };
    // Faults run one at a time on the shared copy: seed the fault, check, then restore every
    // touched path and the edited file from the generated folder.
    for (const Fault& f : faults)
    {
        SCOPED_TRACE(f.name);
        const fs::path& work = copy_;
        if (f.make)
            f.make(work);
        else
            ASSERT_TRUE(replaceOnce(work / f.file, f.from, f.to)) << "pattern not found in " << f.file;
        const td::DataCheckReport report = td::checkDataFolder(work);
        EXPECT_FALSE(report.passed());
        EXPECT_NE(describe(report, true).find(f.expected), std::string::npos) << describe(report, true);
        for (const std::string& rel : f.touched)
            restore(work, rel);
        if (!f.file.empty())
            restore(work, f.file);
        // Stops the loop if the copy still fails after restoring, since every later fault would
        // then be checked on a broken folder.
        ASSERT_TRUE(td::checkDataFolder(work).passed()) << "could not undo the fault";
    }
}

/// A data folder serving source's "td/" and "logo/" from pack archives through "data/packs.xml";
/// the loose "spell_*" folders are copied beside them.
fs::path packedCopy(const fs::path& source)
{
    const fs::path packed = testsupport::makeTempDir("datacheck_packed");
    fs::create_directories(packed / "data");
    // Maps the td/ and logo/ prefixes to the two archives written below, so the check reads those
    // trees from the packs.
    writeAll(packed / "data/packs.xml", "<Packs>\n  <Pack prefix=\"td/\" archive=\"td.cvpack\"/>\n"
                                          "  <Pack prefix=\"logo/\" archive=\"logo.cvpack\"/>\n</Packs>\n");
    for (const char* part : {"td", "logo"})
        EXPECT_EQ(file::writePack((source / part).wstring(), (packed / (std::string(part) + ".cvpack")).wstring()), CV_OK);
    for (const auto& e : fs::directory_iterator(source))
        if (e.is_directory() && e.path().filename().string().rfind("spell_", 0) == 0)
            fs::copy(e.path(), packed / e.path().filename(), fs::copy_options::recursive);
    // These loose paths are copied only when the source has them.
    for (const char* loose : {"data/game.xml", "data/anims"})
        if (fs::exists(source / loose))
            fs::copy(source / loose, packed / loose, fs::copy_options::recursive);
    return packed;
}

TEST_F(DataCheck, AFolderServedFromPacksGetsTheSameReportAsTheLooseFolder)
{
    // Warnings are compared as well as errors: the packed folder must give the same report, line
    // for line.
    const std::string loose = describe(td::checkDataFolder(gameDir()), false);
    const fs::path packed = packedCopy(gameDir());
    EXPECT_EQ(describe(td::checkDataFolder(packed), false), loose);
    fs::remove_all(packed);

    // A fault is found the same way in the packs.
    fs::remove(copy_ / "td/shop/back_header.png");
    const std::string faulty = describe(td::checkDataFolder(copy_), false);
    const fs::path packedFaulty = packedCopy(copy_);
    // The pack was written while the picture was missing. Restoring the shared copy right
    // afterwards keeps it clean for the other tests, while the packed folder is expected to still
    // report the missing picture.
    restore(copy_, "td/shop/back_header.png");
    EXPECT_NE(faulty.find("has no picture file"), std::string::npos) << faulty;
    EXPECT_EQ(describe(td::checkDataFolder(packedFaulty), false), faulty);
    fs::remove_all(packedFaulty);
}

TEST(DataCheckRoot, MissingFolderIsOneError)
{
    // A folder that does not exist yields exactly one issue, and that issue fails the report.
    const td::DataCheckReport report = td::checkDataFolder("/nonexistent/fenrow-data");
    ASSERT_EQ(report.issues.size(), 1u);
    EXPECT_FALSE(report.passed());
}

} // namespace
