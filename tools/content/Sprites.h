#pragma once
// Sprite folders (units, towers with their ammunition, ui parts), the animated path sets and
// the spell art and icons.

#include "Output.h"
#include "Units.h"

#include <vector>

namespace gen {

bool writeUnitFolders(const Output& out, const std::vector<UnitLook>& looks);
bool writeTowerFolders(const Output& out);
bool writeUiParts(const Output& out);
bool writeEffectSets(const Output& out);
bool writeSpellArt(const Output& out);

/// The box round the painted pixels of s (alpha above the faintest glow edge); x1 < 0 when there
/// are none.
void paintedBox(const Surface& s, int& x0, int& y0, int& x1, int& y1);

} // namespace gen
