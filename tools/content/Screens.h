#pragma once
// Screen folders built from the layout descriptions in content/art/screens/*.txt.
//
// A layout line is "name x y w h style key=value ...": one layer, painted by the named style
// into a picture of w x h placed at (x, y); its stacking index is its line number. Lines
// starting with "@" expand to several layers (icon lists). "folder <path> <w> <h>" names the
// layered folder.

#include "Output.h"

#include <map>
#include <string>
#include <vector>

namespace gen {

struct ScreenContext
{
    std::vector<int> unlockIds;          // ids announced by the unlock window
    std::vector<std::string> shopIcons;  // "icon" names of the upgrades
    std::vector<std::pair<int, int>> tutorialSpots; // build spots of the first level
    std::map<std::string, std::string> strings;     // the strings table, for previews
};

bool writeScreens(const Output& out, const fs::path& layoutDir, const ScreenContext& ctx);

} // namespace gen
