/*
 * Parses the BMFont XML fixture with parseBMFont and checks the font info, glyph map and kerning
 * it fills. It also checks how a scale factor applies, which defects reject the whole file and
 * which only drop the damaged part. Variants are made by editing one spot of the fixture text, so
 * each case differs from a valid file in a single place.
 */
#include "Core/Render/Font/BMFontReader.h"

#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace render {
namespace {

// Reads the fixture as raw bytes; if the file cannot be opened the result is empty, which the
// first test catches.
std::string readFixture(const char* name)
{
    std::ifstream in(testsupport::testDataDir() / "gamedata" / "fonts" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BMFontReader, ReadsAGeneratorStyleFile)
{
    const std::string xml = readFixture("handmade.fnt");
    ASSERT_FALSE(xml.empty());
    BMFontInfo info;
    GlyphMap glyphs;
    // With a scale of 1, every measure is kept as written.
    ASSERT_EQ(parseBMFont(xml, 1.0f, info, glyphs, L"handmade"), CV_OK);
    EXPECT_EQ(info.face, "Handmade Sans");
    EXPECT_FLOAT_EQ(info.size, 16.0f);
    EXPECT_FLOAT_EQ(info.base, 14.0f);
    EXPECT_FLOAT_EQ(info.lineHeight, 18.0f);
    EXPECT_EQ(info.stretch, 100);
    EXPECT_EQ(info.padding[1], 1);
    EXPECT_EQ(info.padding[3], 3);
    EXPECT_FLOAT_EQ(info.spacing[0], 1.0f);
    EXPECT_EQ(info.pageCount, 1);
    ASSERT_EQ(info.pageFiles.size(), 1u);
    EXPECT_EQ(info.pageFiles[0], "handmade_0.png");
    EXPECT_EQ(glyphs.size(), 7u);
    const Glyph& j = glyphs.at(u'j');
    EXPECT_FLOAT_EQ(j.xOffset, -1.0f);
    EXPECT_FLOAT_EQ(j.height, 15.0f);
    EXPECT_EQ(j.channel, 15);
    // A pair is kept in the glyph of its second character, keyed by the first.
    EXPECT_FLOAT_EQ(glyphs.at(u'V').kerning.at(u'A'), -2.0f);
    // The (A, V) pair is stored under V with -2, and the separate (V, A) pair under A with -1.
    EXPECT_FLOAT_EQ(glyphs.at(u'A').kerning.at(u'V'), -1.0f);
}

TEST(BMFontReader, ScaleAppliesToMeasuresOnly)
{
    BMFontInfo info;
    GlyphMap glyphs;
    ASSERT_EQ(parseBMFont(readFixture("handmade.fnt"), 2.0f, info, glyphs, L"handmade"), CV_OK);
    // Scale 2 doubles size, base, glyph x, advance and kerning, while scaleW stays 64 and the page
    // index stays 0.
    EXPECT_FLOAT_EQ(info.size, 32.0f);
    EXPECT_FLOAT_EQ(info.base, 28.0f);
    EXPECT_FLOAT_EQ(info.scaleW, 64.0f);
    EXPECT_FLOAT_EQ(glyphs.at(u'B').x, 20.0f);
    EXPECT_FLOAT_EQ(glyphs.at(u'B').xAdvance, 20.0f);
    EXPECT_EQ(glyphs.at(u'B').page, 0);
    EXPECT_FLOAT_EQ(glyphs.at(u'V').kerning.at(u'A'), -4.0f);
}

// Replaces the first occurrence of `from` in the fixture.
std::string edited(const std::string& from, const std::string& to)
{
    // A missing `from` is reported as a test failure, and the unedited fixture is returned so the
    // caller still gets text.
    std::string xml = readFixture("handmade.fnt");
    const size_t at = xml.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        xml.replace(at, from.size(), to);
    return xml;
}

TEST(BMFontReader, RejectsWhatItCannotDraw)
{
    const struct
    {
        const char* name;
        std::string xml;
    } cases[] = {
        {"not xml", "<font><info"},
        {"empty", ""},
        {"no info", edited("<info ", "<nfo ")},
        {"not unicode", edited("unicode=\"1\"", "unicode=\"0\"")},
        {"no size", edited("size=\"16\"", "")},
        {"malformed line height", edited("lineHeight=\"18\"", "lineHeight=\"tall\"")},
        {"packed channels", edited("packed=\"0\"", "packed=\"1\"")},
        {"glyphs in red", edited("redChnl=\"4\"", "redChnl=\"0\"")},
        {"no pages element", edited("<pages>", "<pagez>")},
        {"no chars", edited("<chars count=\"7\">", "<charz>")},
    };
    // Each case breaks something drawing depends on, such as unreadable XML, a missing info, size,
    // pages or chars element, a non-unicode or packed font, or a changed channel setting, and
    // every one must fail.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BMFontInfo info;
        GlyphMap glyphs;
        EXPECT_EQ(parseBMFont(c.xml, 1.0f, info, glyphs, L"broken"), CV_FAIL);
    }
}

TEST(BMFontReader, DamagedPartsAreLeftOut)
{
    const struct
    {
        const char* name;
        std::string xml;
        size_t glyphCount;
        const char* pageFile; // page 0 as read
    } cases[] = {
        {"descriptive attribute missing", edited("outline=\"0\"", ""), 7, "handmade_0.png"},
        {"short padding", edited("padding=\"0,1,2,3\"", "padding=\"0,1,2\""), 7, "handmade_0.png"},
        {"page beyond count", edited("<page id=\"0\"", "<page id=\"1\""), 7, ""},
        {"negative page", edited("<page id=\"0\"", "<page id=\"-1\""), 7, ""},
        {"char without advance", edited("xadvance=\"9\"", ""), 6, "handmade_0.png"},
        {"kerning to unknown glyph", edited("second=\"86\"", "second=\"87\""), 7, "handmade_0.png"},
        {"negative size", edited("size=\"16\"", "size=\"-16\""), 7, "handmade_0.png"},
    };
    // These defects keep the file. A missing descriptive attribute or short padding change
    // nothing, a page id outside the page count leaves page 0's file empty, a char with no advance
    // is dropped, a kerning pair to an unknown glyph is removed, and size -16 still yields 16.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BMFontInfo info;
        GlyphMap glyphs;
        ASSERT_EQ(parseBMFont(c.xml, 1.0f, info, glyphs, L"damaged"), CV_OK);
        EXPECT_EQ(glyphs.size(), c.glyphCount);
        // Even when its page element is dropped, the single declared page keeps an empty slot in
        // pageFiles.
        ASSERT_EQ(info.pageFiles.size(), 1u);
        EXPECT_EQ(info.pageFiles[0], c.pageFile);
        EXPECT_FLOAT_EQ(info.size, 16.0f);
    }
    BMFontInfo info;
    GlyphMap glyphs;
    ASSERT_EQ(parseBMFont(edited("second=\"86\"", "second=\"87\""), 1.0f, info, glyphs, L"kerning"), CV_OK);
    EXPECT_TRUE(glyphs.at(u'V').kerning.empty()); // the bad pair is gone, the other one stays
    EXPECT_EQ(glyphs.at(u'A').kerning.size(), 1u);
}

TEST(BMFontReader, AcceptsTheMisspelledCharsetAndOptionalKernings)
{
    // The charset is read under the misspelled name chasrset. The kernings block is cut out from
    // its opening tag through the 11 characters of "</kernings>".
    std::string xml = edited("charset=\"\"", "chasrset=\"ANSI\"");
    const size_t k = xml.find("<kernings");
    xml.erase(k, xml.find("</kernings>") + 11 - k);
    BMFontInfo info;
    GlyphMap glyphs;
    ASSERT_EQ(parseBMFont(xml, 1.0f, info, glyphs, L"spelling"), CV_OK);
    EXPECT_EQ(info.charset, "ANSI");
    EXPECT_TRUE(glyphs.at(u'V').kerning.empty());

    // Codes beyond 16 bits are left out rather than aliased onto other characters.
    xml.replace(xml.find("char id=\"65\""), 12, "char id=\"65601\"");
    // 65601 - 65536 = 65, so a 16-bit truncation would alias it back onto A; count(u'A') being 0
    // shows the glyph was left out instead.
    GlyphMap wide;
    ASSERT_EQ(parseBMFont(xml, 1.0f, info, wide, L"wide"), CV_OK);
    EXPECT_EQ(wide.count(u'A'), 0u);
    EXPECT_EQ(wide.size(), 6u);
}

} // namespace
} // namespace render
