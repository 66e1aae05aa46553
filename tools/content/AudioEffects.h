#pragma once
// The game's sound effects: one synthesised file for every file the sound sheet names.

#include "Output.h"

namespace gen {

/// Reads td/sounds_sheet.csv from the content folder and writes every file it names into
/// td/data/sound/ (WAV effects; the two result stingers come from the music). False when the
/// sheet names a file the generator has no recipe for.
bool writeSoundEffects(const Output& out, const fs::path& sheet);

} // namespace gen
