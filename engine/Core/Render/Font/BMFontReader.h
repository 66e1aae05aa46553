#pragma once
// Reader of the XML variant of the BMFont description (.fnt). Accepts unicode fonts with white
// glyphs whose shape is in the alpha channel, as the game's font generator writes them. The
// elements "font", "info", "common", "pages" and "chars" are required, and so are the sizes and
// the channel layout; the kerning list is optional. Damaged parts below that (a malformed glyph,
// page entry or kerning pair, a missing descriptive attribute) are logged and left out, and the
// font loads with the rest.

#include "Core/App/ResultCode.h"
#include "Core/Render/Font/FontTypes.h"

#include <string>

namespace render {

/// Parses a .fnt document. Measures are multiplied by scale. When the font cannot be used, logs the
/// reason (naming nameForLog) and returns CV_FAIL; what was read so far stays in info and glyphs.
CVResultEnum parseBMFont(const std::string& xml, float scale, BMFontInfo& info, GlyphMap& glyphs,
                         const std::wstring& nameForLog);

} // namespace render
