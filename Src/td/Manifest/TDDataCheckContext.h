#pragma once
// Shared state of one data-folder check (internal to the check's source files). Every read goes
// through the file manager, so files served from pack archives count like loose ones.

#include "td/Manifest/TDDataCheck.h"
#include "td/Manifest/TDLayerList.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace file {
class FileManager;
}

namespace td::datacheck {

/// One row of a main sheet: header column -> field text.
struct SheetRow
{
    std::map<std::string, std::string> fields;
    std::string sheet;
    std::string get(const std::string& column) const;
    int id() const;
};

class Context
{
public:
    /// Checks the file manager's current data folder.
    explicit Context(file::FileManager& files) : files_(files) {}

    DataCheckReport& report() { return report_; }

    void error(const std::string& where, const std::string& what) { report_.issues.push_back({true, where, what}); }
    void warning(const std::string& where, const std::string& what) { report_.issues.push_back({false, where, what}); }

    bool fileExists(const std::string& rel) const;
    /// A picture named without extension, found with the engine's extension list.
    bool imageExists(const std::string& rel) const;
    /// Reads a whole data file (a leading byte-order mark dropped); false when it cannot be read.
    bool readText(const std::string& rel, std::string& out) const;
    /// Cached layer list of a layered image.
    const LayerList& layered(const std::string& rel);

    // Filled by the table checks, used by later checks.
    std::vector<SheetRow> rows;              // units, towers, ammo in store order
    std::set<int> ids;                       // every row id (incl. tiers)
    std::set<std::string> spriteSetNames;    // "td/<group>" of every sprite folder
    std::set<std::string> stringKeys;        // keys present in strings.csv
    std::set<std::string> neededKeys;        // keys the data makes the game ask for
    std::map<int, std::pair<int, int>> episodes; // id -> (normal, hardcore)

private:
    file::FileManager& files_;
    DataCheckReport report_;
    std::map<std::string, LayerList> layered_;
};

/// The non-empty lines of a text as the game's TextSplitter gives them, each without its '\r'.
std::vector<std::string> splitLines(const std::string& text);
/// The fields of a line as the game's TextSplitter gives them (trimmed of blanks and tabs).
std::vector<std::string> splitFields(const std::string& line, char delimiter);
std::string trim(const std::string& s);

void checkLayeredImages(Context& c);
void checkFonts(Context& c);
void checkSprites(Context& c);
void checkLogos(Context& c);
void checkSheets(Context& c);
void checkSetupAndLevels(Context& c);
void checkSpellsUnlocksSounds(Context& c);
void checkUpgradesAndTutorial(Context& c);
/// Events, text boxes and text fit of the tutorial (TDDataCheckTutorial.cpp).
void checkTutorialScript(Context& c);
void checkStrings(Context& c);
void checkAudioFiles(Context& c);

} // namespace td::datacheck
