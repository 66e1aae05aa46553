#pragma once
// The program's desktop icon: a stone tower with a glowing crystal on a night-blue tile, drawn at
// every size a desktop asks for.

#include "Output.h"

namespace gen {

/// Writes "<folder>/<size>x<size>/fenrow.png" for each size of the icon theme.
bool writeIcons(const fs::path& folder);

} // namespace gen
