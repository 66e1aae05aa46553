#pragma once
// Checks of a level file that the game itself does not make at load time: goals that cannot be
// reached, links of no length or to missing points, spots on the road, waves naming missing spawn
// points or unit rows. Used by fenrow-tool and the content build.

#include <string>
#include <vector>

class TDProtoStore;

struct LevelIssue
{
    bool error = true; // false: a warning
    std::string message;
};

/// Checks the level XML text. units: the game tables to check unit ids against (null: not checked).
std::vector<LevelIssue> checkLevel(const std::string& xmlText, const TDProtoStore* units, int episode, int level);

/// Half the width of the road around a link's curve, in map units; build spots must stay off it.
constexpr float kRoadHalfWidth = 20.0f;
