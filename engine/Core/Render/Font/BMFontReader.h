#pragma once
// Reader of the XML variant of the BMFont description (.fnt). Accepts unicode fonts with white
// glyphs whose shape is in the alpha channel, as the game's font generator writes them. Every
// listed element and attribute is required; the kerning list is optional.

#include "Core/App/ResultCode.h"
#include "Core/Render/Font/FontTypes.h"

#include <string>

namespace render {

/// Parses a .fnt document. Measures are multiplied by scale. On failure logs the reason (naming
/// nameForLog) and returns CV_FAIL; what was read so far stays in info and glyphs.
CVResultEnum parseBMFont(const std::string& xml, float scale, BMFontInfo& info, GlyphMap& glyphs,
                         const std::wstring& nameForLog);

} // namespace render
