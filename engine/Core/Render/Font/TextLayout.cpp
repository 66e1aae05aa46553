/*
 * Lays out text against a glyph table in passes that share only TextLine records. breakLines
 * measures the text and splits it into lines, and measureBlock sizes the block those lines make.
 * placeLine positions each line for the alignment, and layoutQuads walks each line's character
 * range again to emit textured quads. A caller runs breakLines first, then passes its lines and
 * the block from measureBlock to layoutQuads; blockOffset gives the shift that anchors the whole
 * block. A character the table lacks, with no replacement set, takes no space in any pass.
 */
#include "Core/Render/Font/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

// Only characters that fit in 16 bits can be keys of the table; anything wider, or absent, yields
// null.
const Glyph* ownGlyph(const GlyphMap& glyphs, wchar_t c)
{
    const auto code = static_cast<std::uint32_t>(c);
    if (code > 0xFFFF)
        return nullptr;
    auto it = glyphs.find(static_cast<std::uint16_t>(code));
    return it == glyphs.end() ? nullptr : &it->second;
}

} // namespace

const Glyph* glyphFor(const GlyphMap& glyphs, wchar_t c, const TextLayoutOptions& options)
{
    if (const Glyph* g = ownGlyph(glyphs, c))
        return g;
    // The replacement goes through the same 16-bit lookup, so a replacement code missing from the
    // table also yields null and the character is skipped.
    if (options.replacement != 0)
        return ownGlyph(glyphs, static_cast<wchar_t>(options.replacement));
    return nullptr;
}

// Only space and tab count as blanks; every other character, even one whose glyph is empty, is
// treated as a letter and can be split inside a word.
bool isTextWhitespace(wchar_t c) { return c == L' ' || c == L'\t'; }

// Widths include the first-line indent (pen starts there) and letter spacing, but not a line's
// trailing blanks. Example with every advance 2, no spacing, wrap width 10 and text "ab cd ef":
// after "cd" pen is 10, the blank makes gap 2 and "e" makes word 2. Since 14 exceeds 10, "ab cd"
// is emitted (first 0, count 5, width 10, one inner blank), and "ef" opens the next line at 6,
// emitted at the end with width 4.
void breakLines(const GlyphMap& glyphs, std::wstring_view text, const TextLayoutOptions& o,
                std::vector<TextLine>& lines)
{
    const float indent0 = o.firstLineIndent;
    float pen = indent0; // committed width of the line so far
    float word = 0.0f;   // width of the word being read
    float gap = 0.0f;    // width of the blanks after the last word
    bool inGap = false;
    std::uint32_t d = 0; // line start
    std::uint32_t s = 0; // start of the blank run
    std::uint32_t f = 0; // start of the current word
    std::uint32_t n = 0; // blanks in the line
    std::uint32_t gapCount = 0; // blanks in the current run (those with glyphs)
    bool firstLine = true;
    auto emit = [&](float width, std::uint32_t first, std::uint32_t count, std::uint32_t inner, float indent,
                    bool wrapped) { lines.push_back(TextLine{width, first, count, inner, indent, wrapped}); };

    const auto length = static_cast<std::uint32_t>(text.size());
    for (std::uint32_t i = 0; i < length; ++i)
    {
        const wchar_t c = text[i];
        if (static_cast<std::uint32_t>(c) == o.lineBreak)
        {
            // Trailing blanks before the break stay out of width and count. The break ends a
            // paragraph, so the next line is again a first line, with its indent carried in word.
            emit(inGap ? pen + word : pen + gap + word, d, inGap ? s - d : i - d, 0, firstLine ? indent0 : 0.0f,
                 false);
            word = indent0;
            pen = 0.0f;
            gap = 0.0f;
            inGap = false;
            n = 0;
            firstLine = true;
            d = s = f = i + 1;
            continue;
        }
        // A character with no glyph and no replacement is skipped outright: it adds no width and
        // neither ends a word nor a blank run.
        const Glyph* g = glyphFor(glyphs, c, o);
        if (!g)
            continue;
        if (isTextWhitespace(c))
        {
            // The first blank after a word commits the word, and the blanks before it, to pen; s
            // marks where this run starts so that a break here can leave the run out.
            if (!inGap)
            {
                s = i;
                pen += word + gap;
                word = 0.0f;
                gap = 0.0f;
                gapCount = 0;
            }
            gap += o.letterSpacing + g->xAdvance;
            ++n;
            ++gapCount;
            inGap = true;
            continue;
        }
        if (inGap)
        {
            inGap = false;
            f = i;
        }
        float adv = o.letterSpacing + g->xAdvance;
        // Kerning is keyed by the character just before in the text, whatever it is: a blank, a
        // line break, or a character drawn with the replacement.
        if (i > 0)
        {
            const auto prev = static_cast<std::uint32_t>(text[i - 1]);
            if (prev <= 0xFFFF)
            {
                auto k = g->kerning.find(static_cast<std::uint16_t>(prev));
                if (k != g->kerning.end())
                    adv += k->second;
            }
        }
        word += adv;
        // The comparison is strict, so a line that fills the wrap width exactly stays whole.
        if (o.wrapWidth > 0.0f && o.wrapWidth < pen + gap + word)
        {
            const float indent = firstLine ? indent0 : 0.0f;
            // s still equal to d means no blank run has started on this line since it began.
            if (s == d)
            {
                // No blank in the line: break between letters.
                pen += word;
                if (i == d + 1)
                {
                    emit(pen, d, 1, 0, 0.0f, false);
                    word = 0.0f;
                }
                else
                {
                    // The current letter moves to the next line, so its advance is taken off this
                    // line's width and becomes the new line's word, without its kerning.
                    emit(pen - adv, d, i - d, 0, indent, true);
                    word = o.letterSpacing + g->xAdvance;
                }
                s = i;
                gap = 0.0f;
                n = 0;
                d = f = i;
            }
            else
            {
                // Break before the current word, which opens the next line. The blanks before it
                // are not inner blanks of the line (counted by run, so that blanks the font
                // lacks and skipped are not subtracted).
                emit(pen, d, s - d, n - gapCount, indent, true);
                // The word that overflowed keeps its width in word and starts the next line at f;
                // the blank run before it belongs to neither line.
                d = s = f;
                gap = 0.0f;
                n = 0;
            }
            firstLine = false;
            pen = 0.0f;
        }
    }
    // No line is emitted when the rest has no width. Empty text therefore gives no lines, and text
    // ending in a line break gives a final empty line only when there is a first-line indent.
    if (pen + word > 0.0f)
        emit(inGap ? pen + word : pen + gap + word, d, inGap ? s - d : length - d, 0, firstLine ? indent0 : 0.0f,
             false);
}

// Height is the full size for the last line plus one line advance and the extra spacing for each
// earlier line. Size 20, advance 24, extra 2 and three lines give 20 + 2 × 26 = 72; zero or one
// line gives 20.
BlockSize measureBlock(const std::vector<TextLine>& lines, const TextLayoutOptions& o, float size, float lineAdvance)
{
    BlockSize b;
    for (const TextLine& l : lines)
        b.width = std::max(b.width, l.width);
    if (!o.widthFromLines && o.wrapWidth > 0.0f)
        b.width = o.wrapWidth;
    b.height = lines.size() < 2 ? size
                                : size + static_cast<float>(lines.size() - 1) * (lineAdvance + o.extraLineSpacing);
    return b;
}

LinePlacement placeLine(const TextLine& line, const TextLayoutOptions& o, float blockWidth)
{
    LinePlacement p;
    // Right alignment ignores the line's indent. Justify spreads the free room only over wrapped
    // lines, so a paragraph's last line stays at its indent.
    switch (o.alignment)
    {
    case AlignRight:
        p.x = blockWidth - line.width;
        break;
    case AlignCenter:
        p.x = std::ceil((blockWidth - line.width) / 2.0f) + line.indent;
        break;
    case AlignJustify:
        p.x = line.indent;
        if (line.wrapped)
        {
            const float room = blockWidth - line.width;
            // Example: block 100 and a line of 80 with 4 inner blanks give 5 extra per blank; a
            // blank-less wrapped line of 6 letters gets 20 / 5 = 4 per gap between letters
            // instead.
            if (line.innerWhitespace > 0)
                p.extraPerWhitespace = room / static_cast<float>(line.innerWhitespace);
            else if (o.justifyByLetters && line.count >= 2)
                p.extraPerLetter = room / static_cast<float>(line.count - 1);
        }
        break;
    default:
        p.x = line.indent;
        break;
    }
    return p;
}

void blockOffset(int horizontal, int vertical, BlockSize block, float base, float& dx, float& dy)
{
    // Centring rounds differently per axis: a width of 5 gives dx = floor(-2.5) = -3, a height of
    // 5 gives dy = -floor(2.5) = -2. Baseline (3) lifts the block by base only.
    dx = horizontal == 1 ? -block.width : horizontal == 2 ? std::floor(-block.width / 2.0f) : 0.0f;
    dy = vertical == 1 ? -block.height : vertical == 2 ? -std::floor(block.height / 2.0f) : vertical == 3 ? -base : 0.0f;
}

void layoutQuads(const GlyphMap& glyphs, std::wstring_view text, const TextLayoutOptions& o,
                 const std::vector<TextLine>& lines, BlockSize block, float lineAdvance,
                 const std::vector<PageSize>& pages, std::vector<GlyphQuad>& quads)
{
    float y = 0.0f;
    for (const TextLine& line : lines)
    {
        const LinePlacement p = placeLine(line, o, block.width);
        float x = p.x;
        // The range is clamped to the text, so a line whose range runs past the end of this text
        // reads no further than its end.
        const size_t end = std::min<size_t>(text.size(), static_cast<size_t>(line.first) + line.count);
        for (size_t i = line.first; i < end; ++i)
        {
            const wchar_t c = text[i];
            if (static_cast<std::uint32_t>(c) == o.lineBreak)
                continue;
            const Glyph* g = glyphFor(glyphs, c, o);
            if (!g)
                continue;
            // Blanks draw nothing but advance by their glyph, the spacing and justification's
            // share per blank.
            if (isTextWhitespace(c))
            {
                x += g->xAdvance + o.letterSpacing + p.extraPerWhitespace;
                continue;
            }
            // A glyph whose page is out of range or has a zero size makes no quad, yet it still
            // advances the pen below.
            const bool pageOk = g->page >= 0 && static_cast<size_t>(g->page) < pages.size() &&
                                pages[static_cast<size_t>(g->page)].width > 0.0f &&
                                pages[static_cast<size_t>(g->page)].height > 0.0f;
            if (pageOk)
            {
                const PageSize& ps = pages[static_cast<size_t>(g->page)];
                GlyphQuad q;
                q.left = x + g->xOffset;
                q.top = y + g->yOffset;
                q.right = q.left + g->width;
                q.bottom = q.top + g->height;
                // The texel rectangle is divided by the page size. Both carry the font scale, so
                // the ratio is a 0 to 1 texture coordinate.
                q.u0 = g->x / ps.width;
                q.v0 = g->y / ps.height;
                q.u1 = (g->x + g->width) / ps.width;
                q.v1 = (g->y + g->height) / ps.height;
                q.page = g->page;
                quads.push_back(q);
            }
            x += g->xAdvance + o.letterSpacing + p.extraPerLetter;
        }
        // Lines step down by the same pitch that measureBlock uses, so the quads fill the measured
        // height.
        y += lineAdvance + o.extraLineSpacing;
    }
}

} // namespace render
