#pragma once
// Level scenes drawn from the level files themselves: terrain, roads along every link's curve,
// build-spot clearings, and scenery kept off the roads and spots. A level's optional "scene"
// element (which the game ignores) names its ground, its road surface and how many pieces of
// each kind of scenery it carries, e.g. <scene ground="snow" road="frozen" pines="20" rocks="8"/>;
// links that touch a point with a non-zero "upper" value are flyer routes, drawn as a trail in the
// sky instead of a road.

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
