/*
 * Builds bitmap fonts: for each entry in kFonts it measures the glyphs of the given code-point set
 * with cairo, shelf-packs them onto one page, draws them with a shadow, a dark outline and a white
 * fill, and writes the page PNG and an XML .fnt description. glyphSetFromStrings supplies the code
 * points by decoding the UTF-8 strings file and adding printable ASCII. Each glyph's page box and
 * its offsets from the pen position are computed together, so the drawn ink lands where the
 * written offsets say.
 */
#include "Fonts.h"

#include "Paint.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace gen {

namespace {

// px is the cairo font size. The outline is stroked at twice this width, and shadow is the
// shadow's downward offset, with 0.6 of it to the right.
struct FontSpec
{
    const char* name;
    Face face;
    double px;
    double outline;
    double shadow;
};

const FontSpec kFonts[] = {
    {"main_32_1", Face::SansBold, 21, 2.0, 1.5},
    {"main_32_2", Face::Sans, 19, 1.6, 1.0},
    {"main_42_1", Face::SerifBold, 27, 2.2, 1.5},
    {"main_42_2", Face::SansBold, 26, 2.2, 1.5},
    {"main_42_3", Face::SerifCondBold, 27, 2.4, 2.0},
    {"main_80", Face::SerifBold, 50, 3.5, 3.0},
};

// Encodes one code point as UTF-8. For example, 0xE9 gives the bytes C3 A9. Code points of 0x10000
// and above give an empty string.
std::string utf8(uint32_t cp)
{
    std::string s;
    if (cp < 0x80)
        s += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// x, y, w and h are the glyph's box on the page. xoff and yoff place that box relative to the pen
// position at the top of the line. bearX and bearY are cairo's bearings, kept so the glyph can be
// drawn at the matching spot.
struct Glyph
{
    uint32_t id;
    int x = 0, y = 0, w = 0, h = 0;
    double xoff = 0, yoff = 0, adv = 0;
    double bearX = 0, bearY = 0;
};

} // namespace

std::set<uint32_t> glyphSetFromStrings(const fs::path& stringsCsv)
{
    std::set<uint32_t> out;
    for (uint32_t c = 32; c < 127; ++c)
        out.insert(c);
    // If the file cannot be read, nothing is decoded and the result is just the ASCII range
    // 32–126.
    std::ifstream in(stringsCsv, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    for (size_t i = 0; i < s.size();)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = c;
        size_t n = 1;
        // The lead byte sets the sequence length and keeps its payload bits. Any other byte is
        // taken as a code point on its own.
        if (c >= 0xF0)
            n = 4, cp = c & 7;
        else if (c >= 0xE0)
            n = 3, cp = c & 15;
        else if (c >= 0xC0)
            n = 2, cp = c & 31;
        // A sequence cut off at the end of the file is decoded from the bytes that are there.
        // Continuation bytes are not checked.
        for (size_t k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        // Controls and ASCII are skipped, because ASCII was already added. Only code points up to
        // 0xFFFF are kept, and the 0xFEFF byte order mark is dropped.
        if (cp >= 0xA0 && cp < 0x10000 && cp != 0xFEFF)
            out.insert(cp);
    }
    return out;
}

bool writeFonts(const Output& out, const std::set<uint32_t>& glyphs)
{
    bool ok = true;
    for (const FontSpec& f : kFonts)
    {
        Surface probe(8, 8);
        cairo_t* cr = probe.cr();
        useFace(cr, f.face, f.px);
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        // The padding leaves room for the outline and the shadow around the ink. For main_32_1
        // this is ceil(2.0 + 1.5) + 1 = 5.
        const int pad = static_cast<int>(std::ceil(f.outline + f.shadow)) + 1;
        std::vector<Glyph> list;
        for (uint32_t cp : glyphs)
        {
            const std::string s = utf8(cp);
            cairo_text_extents_t e;
            cairo_text_extents(cr, s.c_str(), &e);
            Glyph g;
            g.id = cp;
            // The advance includes half the outline width, so outlined glyphs don't touch each
            // other.
            g.adv = std::round(e.x_advance + f.outline * 0.5);
            // The space and glyphs with no ink get a zero-size box but keep their advance. They
            // are packed without taking any room and are skipped when drawing.
            if (cp == 32 || e.width <= 0)
            {
                g.w = g.h = 0;
            }
            else
            {
                g.w = static_cast<int>(std::ceil(e.width)) + 2 * pad + 1;
                g.h = static_cast<int>(std::ceil(e.height)) + 2 * pad + 1;
                g.bearX = e.x_bearing;
                g.bearY = e.y_bearing;
                // Bearings are floored so the box starts on a whole pixel. The fractional rest is
                // added back when drawing.
                g.xoff = std::floor(e.x_bearing) - pad;
                g.yoff = std::floor(std::ceil(fe.ascent) + e.y_bearing) - pad;
            }
            list.push_back(g);
        }
        // shelf packing on a page 512 (or 1024) wide
        const int pageW = f.px > 40 ? 1024 : 512;
        int x = 1, y = 1, rowH = 0;
        for (Glyph& g : list)
        {
            // Each box is followed by a 1 px gutter. When a box would pass the right edge, a new
            // row starts below the tallest box of the current row.
            if (x + g.w + 1 > pageW)
            {
                x = 1;
                y += rowH + 1;
                rowH = 0;
            }
            g.x = x;
            g.y = y;
            x += g.w + 1;
            rowH = std::max(rowH, g.h);
        }
        // The page height is the smallest power of two, at least 64, that holds the last row. For
        // example, rows ending at 300 give 512.
        int pageH = 64;
        while (pageH < y + rowH + 1)
            pageH *= 2;
        Surface page(pageW, pageH);
        cairo_t* pc = page.cr();
        useFace(pc, f.face, f.px);
        cairo_set_line_join(pc, CAIRO_LINE_JOIN_ROUND);
        for (const Glyph& g : list)
        {
            if (g.w == 0)
                continue;
            const std::string s = utf8(g.id);
            // This puts the pen at g.x + pad − floor(bearX), so the box's left edge is exactly
            // xoff from the pen. The same holds vertically, with the baseline at ceil(ascent)
            // below the line top.
            const double ox = g.x + pad - g.bearX + (g.bearX - std::floor(g.bearX));
            const double base = std::ceil(fe.ascent) + g.bearY;
            const double oy = g.y + pad - g.bearY + (base - std::floor(base));
            // shadow
            cairo_move_to(pc, ox + f.shadow * 0.6, oy + f.shadow);
            cairo_text_path(pc, s.c_str());
            cairo_set_source_rgba(pc, 0, 0, 0, 0.45);
            cairo_set_line_width(pc, f.outline * 2);
            cairo_stroke_preserve(pc);
            cairo_fill(pc);
            // outline then white fill
            cairo_move_to(pc, ox, oy);
            cairo_text_path(pc, s.c_str());
            cairo_set_source_rgb(pc, 0.09, 0.06, 0.04);
            cairo_set_line_width(pc, f.outline * 2);
            cairo_stroke_preserve(pc);
            cairo_set_source_rgb(pc, 1, 1, 1);
            cairo_fill(pc);
        }
        const std::string pageFile = std::string(f.name) + "_0.png";
        ok = writePng(out.data / "td/data/fonts" / pageFile, page) && ok;

        std::string xml;
        char buf[512];
        xml += "<?xml version=\"1.0\"?>\n<font>\n";
        // bold is 0 only for the plain Sans and Serif faces. The outline is written as a rounded
        // integer.
        std::snprintf(buf, sizeof buf,
                      "  <info face=\"%s\" size=\"%d\" bold=\"%d\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" "
                      "smooth=\"1\" aa=\"1\" padding=\"0,0,0,0\" spacing=\"1,1\" outline=\"%d\"/>\n",
                      facePath(f.face).stem().string().c_str(), static_cast<int>(f.px),
                      (f.face == Face::Sans || f.face == Face::Serif) ? 0 : 1, static_cast<int>(std::round(f.outline)));
        xml += buf;
        // lineHeight is ceil(ascent + descent), and base is the same ceil(ascent) used for the
        // offsets and the drawing.
        std::snprintf(buf, sizeof buf,
                      "  <common lineHeight=\"%d\" base=\"%d\" scaleW=\"%d\" scaleH=\"%d\" pages=\"1\" packed=\"0\" "
                      "alphaChnl=\"0\" redChnl=\"4\" greenChnl=\"4\" blueChnl=\"4\"/>\n",
                      static_cast<int>(std::ceil(fe.ascent + fe.descent)), static_cast<int>(std::ceil(fe.ascent)), pageW, pageH);
        xml += buf;
        xml += "  <pages>\n    <page id=\"0\" file=\"" + pageFile + "\"/>\n  </pages>\n";
        std::snprintf(buf, sizeof buf, "  <chars count=\"%zu\">\n", list.size());
        xml += buf;
        for (const Glyph& g : list)
        {
            std::snprintf(buf, sizeof buf,
                          "    <char id=\"%u\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xoffset=\"%d\" yoffset=\"%d\" "
                          "xadvance=\"%d\" page=\"0\" chnl=\"15\"/>\n",
                          g.id, g.x, g.y, g.w, g.h, static_cast<int>(g.xoff), static_cast<int>(g.yoff), static_cast<int>(g.adv));
            xml += buf;
        }
        xml += "  </chars>\n</font>\n";
        ok = writeText(out.data / "td/data/fonts" / (std::string(f.name) + ".fnt"), xml) && ok;
        if (!out.preview.empty())
            ok = writePng(out.preview / ("font_" + std::string(f.name) + ".png"), page) && ok;
    }
    return ok;
}

} // namespace gen
