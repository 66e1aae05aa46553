#pragma once
// Level scenes drawn from the level files themselves: terrain, roads along every link's curve,
// build-spot clearings, and scenery kept off the roads and spots.

#include "Output.h"

#include <utility>
#include <vector>

namespace gen {

struct LevelInfo
{
    fs::path file;
    std::string pictureFolder; // e.g. td/data/level_01_01
    int episode = 0;
    bool hardcore = false;
    std::vector<std::pair<int, int>> spots;
};

/// Reads a level file (points, links, spots, picture folder). Returns false when it cannot.
bool readLevel(const fs::path& file, LevelInfo& out);
bool writeLevelScene(const Output& out, const LevelInfo& level);

} // namespace gen
