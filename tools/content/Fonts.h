#pragma once
// The six bitmap fonts: XML BMFont descriptions with one glyph page each, drawn from DejaVu with
// a dark outline so the text reads on any background.

#include "Output.h"

#include <set>

namespace gen {

/// Every code point the strings table uses (plus printable ASCII).
std::set<uint32_t> glyphSetFromStrings(const fs::path& stringsCsv);

/// Writes td/data/fonts/<name>.fnt and its page pictures.
bool writeFonts(const Output& out, const std::set<uint32_t>& glyphs);

} // namespace gen
