/*
 * Exercises the text layout functions on a fixed-width glyph set. breakLines splits text by
 * newlines and wrap width, measureBlock sizes the block, placeLine works out a line's start and
 * justification spacing, and layoutQuads turns lines into positioned, textured quads. Each call
 * takes the output of the one before it, so tests chain them in that order with the same options.
 */
#include "Core/Render/Font/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace render {
namespace {

// Every letter is 10 wide (advance 10, quad 8 wide, offset 1); a blank is 10 wide too.
GlyphMap fixedGlyphs()
{
    // Each letter's texels start 8 further along the top row, so B spans 8 to 16.
    GlyphMap g;
    for (wchar_t c = L'A'; c <= L'Z'; ++c)
        g[static_cast<std::uint16_t>(c)] = Glyph{static_cast<float>((c - L'A') * 8), 0, 8, 12, 1, 2, 10, 0, 15, {}};
    g[u' '] = Glyph{0, 0, 0, 0, 0, 0, 10, 0, 15, {}};
    // '?' has an advance of 7 and is the replacement glyph in the missing-glyph test.
    g[u'?'] = Glyph{0, 16, 6, 12, 0, 2, 7, 0, 15, {}};
    // The (A, V) kerning is stored in V's glyph, keyed by A.
    g[u'V'].kerning[u'A'] = -2.0f;
    return g;
}

std::vector<TextLine> lines(const std::wstring& text, const TextLayoutOptions& o)
{
    std::vector<TextLine> out;
    breakLines(fixedGlyphs(), text, o, out);
    return out;
}

TEST(TextLayout, EmptyTextAndLineBreaks)
{
    TextLayoutOptions o;
    EXPECT_TRUE(lines(L"", o).empty());
    // An empty block is still one font size (16) high.
    BlockSize empty = measureBlock({}, o, 16.0f, 18.0f);
    EXPECT_FLOAT_EQ(empty.width, 0.0f);
    EXPECT_FLOAT_EQ(empty.height, 16.0f);

    o.extraLineSpacing = 3.0f;
    const std::vector<TextLine> two = lines(L"A\nBB", o);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FLOAT_EQ(two[0].width, 10.0f);
    EXPECT_EQ(two[1].first, 2u);
    EXPECT_EQ(two[1].count, 2u);
    EXPECT_FALSE(two[0].wrapped);
    BlockSize b = measureBlock(two, o, 16.0f, 18.0f);
    EXPECT_FLOAT_EQ(b.width, 20.0f);
    // The first line takes the font size of 16, and each later line takes the line height of 18
    // plus the extra spacing of 3.
    EXPECT_FLOAT_EQ(b.height, 16.0f + 18.0f + 3.0f);

    EXPECT_EQ(lines(L"A\n", o).size(), 1u); // no empty line after a final break
    o.firstLineIndent = 5.0f;
    EXPECT_EQ(lines(L"A\n", o).size(), 2u); // ...unless an indent makes it non-empty
    // The indent counts toward the first line's width: 5 + 10.
    EXPECT_FLOAT_EQ(lines(L"A\n", o)[0].width, 15.0f);

    // Trailing blanks are not part of a line's width or count.
    o.firstLineIndent = 0.0f;
    const std::vector<TextLine> trailing = lines(L"AB  \nC  ", o);
    ASSERT_EQ(trailing.size(), 2u);
    EXPECT_FLOAT_EQ(trailing[0].width, 20.0f);
    EXPECT_EQ(trailing[0].count, 2u);
    EXPECT_FLOAT_EQ(trailing[1].width, 10.0f);
    EXPECT_EQ(trailing[1].count, 1u);
}

TEST(TextLayout, WrapsAtBlanksThenBetweenLetters)
{
    TextLayoutOptions o;
    o.wrapWidth = 100.0f;
    // At wrap width 100 the break falls at the blank, which belongs to neither line, so the second
    // line starts at index 7.
    const std::vector<TextLine> words = lines(L"ABCDEF GHIJKL", o);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_FLOAT_EQ(words[0].width, 60.0f);
    EXPECT_EQ(words[0].count, 6u);
    EXPECT_EQ(words[0].innerWhitespace, 0u);
    EXPECT_TRUE(words[0].wrapped);
    EXPECT_EQ(words[1].first, 7u);
    EXPECT_FLOAT_EQ(words[1].width, 60.0f);
    EXPECT_FALSE(words[1].wrapped);

    const std::vector<TextLine> three = lines(L"AB CD EF GH", o); // widths 20 + 10 + ...
    ASSERT_EQ(three.size(), 2u);
    // "AB CD EF" is 80 wide with two inner blanks; the next blank and GH would bring it to 110,
    // past the limit.
    EXPECT_EQ(three[0].count, 8u); // "AB CD EF"
    EXPECT_EQ(three[0].innerWhitespace, 2u);
    EXPECT_FLOAT_EQ(three[0].width, 80.0f);

    // A tab the font lacks is skipped; it must not count against the blanks of the line.
    o.wrapWidth = 55.0f;
    // The tab has no glyph and is skipped, so the first line is "A B" with one inner blank and a
    // count of 3.
    const std::vector<TextLine> tabbed = lines(L"A B \t CD", o);
    ASSERT_EQ(tabbed.size(), 2u);
    EXPECT_EQ(tabbed[0].innerWhitespace, 1u);
    EXPECT_EQ(tabbed[0].count, 3u);

    o.wrapWidth = 35.0f;
    // A word wider than the wrap width breaks between letters: three letters (30) fit in 35, so
    // lines start at 0, 3, 6 and 9, and the last holds one letter.
    const std::vector<TextLine> long_ = lines(L"ABCDEFGHIJ", o);
    ASSERT_EQ(long_.size(), 4u);
    for (size_t i = 0; i < long_.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_LE(long_[i].width, 35.0f);
        EXPECT_EQ(long_[i].first, 3 * i);
    }
    EXPECT_EQ(long_[3].count, 1u);
}

TEST(TextLayout, KerningChangesWidthsButNotGlyphPositions)
{
    TextLayoutOptions o;
    const std::vector<TextLine> av = lines(L"AV", o);
    ASSERT_EQ(av.size(), 1u);
    // The kerning of -2 makes AV 18 wide instead of 20.
    EXPECT_FLOAT_EQ(av[0].width, 18.0f);
    std::vector<GlyphQuad> quads;
    // One page of 256 x 64; the second quad sits at 10 + 1, so the kerning changed only the width.
    layoutQuads(fixedGlyphs(), L"AV", o, av, measureBlock(av, o, 16, 18), 18, {{256, 64}}, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[1].left, 11.0f); // 10 + offset 1, kerning not applied
}

TEST(TextLayout, MissingGlyphsSkippedOrReplaced)
{
    TextLayoutOptions o;
    // The euro sign and the supplementary character have no glyph and are skipped, leaving A and B
    // for a width of 20.
    EXPECT_FLOAT_EQ(lines(L"A\u20acB\U0001F600", o)[0].width, 20.0f);
    o.replacement = u'?';
    // With '?' as replacement each missing character takes its advance of 7: 20 + 2 × 7 = 34.
    EXPECT_FLOAT_EQ(lines(L"A\u20acB\U0001F600", o)[0].width, 34.0f);
    o.replacement = u'#'; // a replacement the font lacks changes nothing
    EXPECT_FLOAT_EQ(lines(L"A\u20acB", o)[0].width, 20.0f);
}

TEST(TextLayout, AlignmentAndJustification)
{
    TextLayoutOptions o;
    o.wrapWidth = 35.0f;
    // With widthFromLines off, the block takes the wrap width of 35 instead of the widest line's
    // 30.
    o.widthFromLines = false;
    o.alignment = AlignJustify;
    const std::wstring text = L"ABCDEFG";
    const std::vector<TextLine> ls = lines(text, o);
    ASSERT_EQ(ls.size(), 3u);
    const BlockSize b = measureBlock(ls, o, 16, 18);
    EXPECT_FLOAT_EQ(b.width, 35.0f);
    EXPECT_FLOAT_EQ(placeLine(ls[0], o, b.width).extraPerLetter, 2.5f); // (35 - 30) / 2
    EXPECT_FLOAT_EQ(placeLine(ls[2], o, b.width).extraPerLetter, 0.0f); // last line never stretched
    std::vector<GlyphQuad> quads;
    layoutQuads(fixedGlyphs(), text, o, ls, b, 18, {{256, 64}}, quads);
    ASSERT_EQ(quads.size(), 7u);
    // The third glyph sits at its offset of 1 plus two advances of 10, each stretched by 2.5.
    EXPECT_FLOAT_EQ(quads[2].left, 1.0f + 2 * 12.5f);
    EXPECT_FLOAT_EQ(quads[2].right, quads[2].left + 8.0f);
    // The fourth glyph opens the second line, one line height of 18 down plus its y offset of 2.
    EXPECT_FLOAT_EQ(quads[3].top, 2.0f + 18.0f);

    o.justifyByLetters = false;
    // Without justifyByLetters and with no blanks, the line gets no extra spacing.
    EXPECT_FLOAT_EQ(placeLine(ls[0], o, b.width).extraPerLetter, 0.0f);

    // Blanks take the room when there are any.
    TextLayoutOptions j;
    j.alignment = AlignJustify;
    j.wrapWidth = 55.0f;
    const std::vector<TextLine> spaced = lines(L"A B C D E F", j);
    ASSERT_GE(spaced.size(), 2u);
    ASSERT_TRUE(spaced[0].wrapped);
    EXPECT_EQ(spaced[0].innerWhitespace, 2u); // "A B C"
    // The 60-unit target minus the width 50 of "A B C" leaves 10, spread over 2 blanks: 5 each.
    EXPECT_FLOAT_EQ(placeLine(spaced[0], j, 60.0f).extraPerWhitespace, 5.0f);

    const struct
    {
        std::int32_t alignment;
        float expectedX;
    } aligns[] = {{AlignLeft, 4.0f}, {AlignRight, 25.0f}, {AlignCenter, 13.0f + 4.0f}, {7, 4.0f}};
    // The 25-wide line is placed in 50: right alignment gives 50 - 25 = 25, and an unknown value
    // such as 7 falls back to the left position 4.
    for (const auto& a : aligns)
    {
        SCOPED_TRACE(a.alignment);
        TextLayoutOptions x;
        x.alignment = a.alignment;
        EXPECT_FLOAT_EQ(placeLine(TextLine{25.0f, 0, 2, 0, 4.0f, false}, x, 50.0f).x, a.expectedX);
    }
}

TEST(TextLayout, BlockOffsets)
{
    const struct
    {
        int h, v;
        float dx, dy;
    } cases[] = {{0, 0, 0, 0}, {1, 1, -11, -11}, {2, 2, -6, -5}, {0, 3, 0, -14}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
        float dx = 1, dy = 1;
        // For an 11 x 11 block with base 14, values of 1 shift by the full size, 2 by about half,
        // and vertical 3 by the base.
        blockOffset(c.h, c.v, BlockSize{11, 11}, 14, dx, dy);
        EXPECT_FLOAT_EQ(dx, c.dx);
        EXPECT_FLOAT_EQ(dy, c.dy);
    }
}

TEST(TextLayout, TextureCoordinatesFollowThePage)
{
    TextLayoutOptions o;
    std::vector<TextLine> ls = lines(L"B", o);
    std::vector<GlyphQuad> quads;
    layoutQuads(fixedGlyphs(), L"B", o, ls, measureBlock(ls, o, 16, 18), 18, {{64, 32}}, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].u0, 8.0f / 64.0f);
    EXPECT_FLOAT_EQ(quads[0].u1, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(quads[0].v1, 12.0f / 32.0f);
    quads.clear();
    // Without a page size the glyphs cannot be textured, so no quads are made.
    layoutQuads(fixedGlyphs(), L"B", o, ls, measureBlock(ls, o, 16, 18), 18, {}, quads); // page not loaded
    EXPECT_TRUE(quads.empty());
}

} // namespace
} // namespace render
