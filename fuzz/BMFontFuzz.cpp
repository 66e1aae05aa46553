// libFuzzer target: the .fnt reader, then line breaking, measuring and glyph placement of a fixed
// text with whatever glyphs were read, with and without wrapping and justification.

#include "Core/Render/Font/BMFontReader.h"
#include "Core/Render/Font/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Each input is read as a font and then laid out four times, once for each option mode, using the
// same fixed text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bytes are used as the font text unchanged. The parse result is ignored, so layout still
    // runs on whatever info and glyphs a refused or partial read left.
    const std::string xml(reinterpret_cast<const char*>(data), size);
    render::BMFontInfo info;
    render::GlyphMap glyphs;
    (void)render::parseBMFont(xml, 1.0f, info, glyphs, L"fuzz.fnt");

    // The text holds a tab, a question mark, single and double newlines, a double space, an
    // accented letter, a character outside the Basic Multilingual Plane and a trailing space.
    static const std::wstring text = L"AV Wa\tj?\nThe quick  brown fox\n\nx\u00e9\U0001F600 end ";
    // Mode 0 does not wrap. Modes 1 to 3 wrap at 8, 16 and 24 units. Mode 2 adds a 3-unit
    // first-line indent, mode 3 sets '?' as the replacement, and only mode 1 turns widthFromLines
    // off.
    for (int mode = 0; mode < 4; ++mode)
    {
        render::TextLayoutOptions o;
        o.alignment = mode;
        o.wrapWidth = mode == 0 ? 0.0f : 8.0f * static_cast<float>(mode);
        o.firstLineIndent = mode == 2 ? 3.0f : 0.0f;
        o.replacement = mode == 3 ? u'?' : 0;
        o.widthFromLines = mode != 1;
        std::vector<render::TextLine> lines;
        render::breakLines(glyphs, text, o, lines);
        // The check is written as count > size - first, after first <= size has passed, so that
        // first + count is never computed and cannot overflow.
        for (const render::TextLine& l : lines)
            if (l.first > text.size() || l.count > text.size() - l.first)
                __builtin_trap(); // a line must stay inside the text
        const render::BlockSize block = render::measureBlock(lines, o, info.size, info.size);
        // A page count outside 1..63 falls back to a single page, and every page is 64 by 64.
        std::vector<render::PageSize> pages(static_cast<std::size_t>(info.pageCount > 0 && info.pageCount < 64
                                                                         ? info.pageCount
                                                                         : 1),
                                            render::PageSize{64.0f, 64.0f});
        std::vector<render::GlyphQuad> quads;
        render::layoutQuads(glyphs, text, o, lines, block, info.size, pages, quads);
    }
    return 0;
}
