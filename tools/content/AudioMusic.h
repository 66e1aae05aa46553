#pragma once
// The game's music: looping themes for the menu, the campaign map and the three battle episodes,
// and the victory and defeat stingers, composed and played by a small synthesiser here and
// encoded as Ogg Vorbis. A loop's end runs into its start (notes and echoes that pass the end
// are wrapped round), so a looping track joins without a click.

#include "Output.h"

namespace gen {

/// Writes td/data/music/*.ogg and the two stingers as td/data/sound/win.ogg and lose.ogg.
bool writeMusic(const Output& out);

} // namespace gen
