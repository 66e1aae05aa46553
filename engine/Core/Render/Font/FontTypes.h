#pragma once
// Value types of the bitmap fonts: glyphs, the layout options a text draw carries, and the lines
// and page runs that measuring and drawing produce. No renderer involved, so layout can be used
// (and tested) on its own.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace render {

struct Glyph
{
    // Texels within the page, offsets and advance; all multiplied by the font scale.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    float xAdvance = 0.0f;
    std::int32_t page = 0;
    std::int32_t channel = 0;
    /// Amount to add when this glyph follows the keyed character.
    std::map<std::uint16_t, float> kerning;
};

using GlyphMap = std::map<std::uint16_t, Glyph>;

struct TextLayoutOptions
{
    float letterSpacing = 0.0f;  // added to every advance, blanks included
    float wrapWidth = 0.0f;      // 0 or less: no wrapping
    std::int32_t alignment = 0;  // 0 left, 1 right, 2 centre, 3 justify
    std::uint16_t lineBreak = 10;
    std::uint16_t replacement = 0; // glyph for missing characters; 0: they are skipped
    float extraLineSpacing = 0.0f;
    float firstLineIndent = 0.0f;
    bool justifyByLetters = true; // justify: spread a blank-less wrapped line between its letters
    bool widthFromLines = true;   // false with a wrap width: the block is as wide as the wrap width
};

enum TextAlignment : std::int32_t
{
    AlignLeft = 0,
    AlignRight = 1,
    AlignCenter = 2,
    AlignJustify = 3,
};

struct TextLine
{
    float width = 0.0f;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t innerWhitespace = 0; // blanks in the line except a trailing run
    float indent = 0.0f;
    bool wrapped = false; // ended by wrapping, not by a line break or the end of the text
};

struct PageRun
{
    std::uint32_t count = 0;
    std::int32_t page = 0;
};

/// Everything a .fnt file says besides the glyphs.
struct BMFontInfo
{
    std::string face;
    bool bold = false;
    bool italic = false;
    std::string charset;
    std::int32_t stretch = 0;
    std::int32_t smooth = 0;
    std::int32_t antiAliasing = 0;
    std::int32_t padding[4] = {0, 0, 0, 0}; // up, right, down, left
    float spacing[2] = {0.0f, 0.0f};        // horizontal, vertical
    std::int32_t outline = 0;
    float size = 0.0f;
    float lineHeight = 0.0f;
    float base = 0.0f;
    float scaleW = 0.0f;
    float scaleH = 0.0f;
    std::int32_t pageCount = 0;
    std::vector<std::string> pageFiles; // by page id; empty for ids the file never lists
};

} // namespace render
