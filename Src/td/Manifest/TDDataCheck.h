#pragma once
// Checks a data folder against what the game reads (the lists of TDDataManifest and the names
// the tables themselves refer to) and reports every missing or malformed item.

#include <filesystem>
#include <string>
#include <vector>

namespace td {

struct DataIssue
{
    bool required = true; // false: the game runs without it (a warning)
    std::string where;    // data-relative path of the file or folder concerned
    std::string what;
};

struct DataCheckReport
{
    std::vector<DataIssue> issues;
    int errorCount() const;
    int warningCount() const;
    bool passed() const { return errorCount() == 0; }
};

/// Makes root the file manager's data folder (its mount list "data/packs.xml" included) and runs
/// every check through the file manager, as the game reads. Never throws; unreadable input is
/// reported.
DataCheckReport checkDataFolder(const std::filesystem::path& root);

} // namespace td
