#pragma once
// Text layout over a glyph table: line breaking, block size, per-line placement and the glyph
// quads of a draw. Pure computation; BMFont turns the quads into vertices.

#include "Core/Render/Font/FontTypes.h"

#include <functional>
#include <string_view>
#include <vector>

namespace render {

/// The glyph drawn for c: its own, else the replacement glyph, else none. Characters beyond
/// 16 bits have no glyph of their own.
const Glyph* glyphFor(const GlyphMap& glyphs, wchar_t c, const TextLayoutOptions& options);

bool isTextWhitespace(wchar_t c);

/// Breaks text into lines (appended to lines).
void breakLines(const GlyphMap& glyphs, std::wstring_view text, const TextLayoutOptions& options,
                std::vector<TextLine>& lines);

struct BlockSize
{
    float width = 0.0f;
    float height = 0.0f;
};

/// Width and height of a laid-out block for a font of the given size and line advance.
BlockSize measureBlock(const std::vector<TextLine>& lines, const TextLayoutOptions& options, float size,
                       float lineAdvance);

struct LinePlacement
{
    float x = 0.0f;
    float extraPerWhitespace = 0.0f;
    float extraPerLetter = 0.0f;
};

LinePlacement placeLine(const TextLine& line, const TextLayoutOptions& options, float blockWidth);

/// Offset of the whole block for a block alignment (horizontal 0 left, 1 right, 2 centre;
/// vertical 0 top, 1 bottom, 2 centre, 3 baseline).
void blockOffset(int horizontal, int vertical, BlockSize block, float base, float& dx, float& dy);

/// One glyph of a draw, in block coordinates, with its texture rectangle.
struct GlyphQuad
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
    std::int32_t page = 0;
};

/// Page sizes in texels times the font scale, by page id; a page of size 0 draws nothing.
struct PageSize
{
    float width = 0.0f;
    float height = 0.0f;
};

/// The quads of every drawn glyph, line by line, in drawing order.
void layoutQuads(const GlyphMap& glyphs, std::wstring_view text, const TextLayoutOptions& options,
                 const std::vector<TextLine>& lines, BlockSize block, float lineAdvance,
                 const std::vector<PageSize>& pages, std::vector<GlyphQuad>& quads);

} // namespace render
