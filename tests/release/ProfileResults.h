#pragma once
// The level results a profiles.xml holds, read with tinyxml2 apart from the game's own reader, so
// that a test can tell whether a file the game wrote still holds every result it held before.

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace release {

struct SavedResults
{
    bool parsed = false; // the file exists and is a profiles document
    // (profile, episode, level, mode) -> (stars, high score)
    std::map<std::tuple<std::string, int, int, int>, std::pair<int, long long>> levels;
};

SavedResults readResults(const std::filesystem::path& profilesXml);
/// Empty when `after` holds every result of `before` with at least its stars and high score;
/// otherwise names the first result lost.
std::string lostResult(const SavedResults& before, const SavedResults& after);

} // namespace release
