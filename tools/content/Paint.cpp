/*
 * Provides the shared drawing helpers: a palette of named colours read from a text file, five font
 * faces opened through FreeType and wrapped for cairo, and routines for rounded boxes, stars,
 * ellipses, framed panels, buttons, gems, coins, spheres and outlined text. loadPalette and
 * initFaces fill file-level state that pal, useFace and facePath read later, so both must run
 * before any painting that names a colour or draws text. roundRect, star and ellipse only add to
 * the current cairo path and leave filling to the caller, while the composite painters fill and
 * stroke on their own. inkFigure works on pixels instead: it reads the finished figure's alpha
 * through figureMask and rewrites the surface in place.
 */
#include "Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace gen {

namespace {

// The palette lives in a function-local static so it exists before first use whatever the order of
// static initialisation; loadPalette writes it and pal reads it.
std::map<std::string, Color>& palette()
{
    static std::map<std::string, Color> p;
    return p;
}

// One font file, its FreeType face and the cairo face made from it; path keeps the full location
// for facePath.
struct FaceSlot
{
    const char* file;
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;
    std::filesystem::path path;
};

FT_Library g_ft = nullptr;
// Entries follow the order of the Face enum (Sans, SansBold, Serif, SerifBold, SerifCondBold),
// because facePath and useFace index this array with the enum's value; adding a face means
// changing both together.
FaceSlot g_faces[] = {
    {"DejaVuSans.ttf", nullptr, nullptr, {}}, {"DejaVuSans-Bold.ttf", nullptr, nullptr, {}},
    {"DejaVuSerif.ttf", nullptr, nullptr, {}}, {"DejaVuSerif-Bold.ttf", nullptr, nullptr, {}},
    {"DejaVuSerifCondensed-Bold.ttf", nullptr, nullptr, {}},
};

} // namespace

Color hex(const std::string& text)
{
    // Starts as magenta, so text that is not six characters after an optional '#' comes back
    // magenta, matching what pal returns for unknown names.
    unsigned v = 0xff00ff;
    std::string t = text;
    if (!t.empty() && t[0] == '#')
        t = t.substr(1);
    if (t.size() == 6)
        std::sscanf(t.c_str(), "%x", &v);
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

bool loadPalette(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
    {
        std::fprintf(stderr, "fenrow-content: cannot read palette %s\n", file.string().c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream ls(line);
        std::string name, value;
        // Lines with fewer than two words, and lines whose first word starts with '#', are
        // skipped; extra words after the value are ignored.
        if (!(ls >> name >> value) || name[0] == '#')
            continue;
        // A name given twice keeps its last value, and loading a second file adds to and overrides
        // the first rather than replacing it.
        palette()[name] = hex(value);
    }
    return true;
}

Color pal(const std::string& name)
{
    auto it = palette().find(name);
    if (it == palette().end())
    {
        std::fprintf(stderr, "fenrow-content: palette has no colour '%s'\n", name.c_str());
        // Color's defaults are magenta, so a missing name paints visibly wrong instead of failing;
        // the warning is printed on every lookup.
        return Color{};
    }
    return it->second;
}

bool initFaces(const std::filesystem::path& fontDir)
{
    // The FreeType library is created once and kept; later calls reuse it.
    if (!g_ft && FT_Init_FreeType(&g_ft) != 0)
        return false;
    for (FaceSlot& f : g_faces)
    {
        f.path = fontDir / f.file;
        // Faces open in array order and the first failure stops the loop, leaving the faces opened
        // before it loaded.
        if (FT_New_Face(g_ft, f.path.string().c_str(), 0, &f.ft) != 0)
        {
            std::fprintf(stderr, "fenrow-content: cannot open font %s\n", f.path.string().c_str());
            return false;
        }
        // The FreeType face stays open after this, because cairo draws from it for as long as
        // f.cairo is in use.
        f.cairo = cairo_ft_font_face_create_for_ft_face(f.ft, 0);
    }
    return true;
}

void shutdownFaces()
{
    for (FaceSlot& f : g_faces)
    {
        if (f.cairo)
            cairo_font_face_destroy(f.cairo);
        // Clearing the pointer makes a second call harmless.
        f.cairo = nullptr;
        // The FT faces stay referenced by cairo's caches until process exit; leaving them is harmless.
    }
}

// face indexes g_faces directly, so it must be a Face enumerator; the path stays empty until
// initFaces has run.
std::filesystem::path facePath(Face face) { return g_faces[static_cast<int>(face)].path; }

void useFace(cairo_t* cr, Face face, double size)
{
    // Uses the cairo face made by initFaces, so that must have succeeded first.
    cairo_set_font_face(cr, g_faces[static_cast<int>(face)].cairo);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* opt = cairo_font_options_create();
    // Hinting and metric rounding are switched off so glyph outlines and advances follow the font
    // at any size instead of snapping to the pixel grid.
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, opt);
    // cairo_set_font_options copies the options into the context, so the temporary can be
    // destroyed at once.
    cairo_font_options_destroy(opt);
}

void setColor(cairo_t* cr, const Color& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // The radius is capped at half the shorter side so opposite corners never overlap; for w =
    // 100, h = 20, r = 14 it becomes 10 and the short ends are full half-circles.
    r = std::min(r, std::min(w, h) / 2);
    // A new sub-path keeps the box from being joined by a line to what the path already holds, so
    // several boxes can be added before one fill.
    cairo_new_sub_path(cr);
    // The four arcs run clockwise from the top-right corner; cairo joins them with the straight
    // edges.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotDeg)
{
    cairo_new_sub_path(cr);
    // Vertices alternate outer and inner radius, 2·points of them, each 180/points degrees apart;
    // with points = 5 that is ten vertices 36° apart, and the header's default rotDeg of -90 puts
    // the first outer tip straight up, since cairo's y axis points down.
    for (int i = 0; i < points * 2; ++i)
    {
        const double a = (rotDeg + i * 180.0 / points) * M_PI / 180.0;
        const double r = (i % 2) ? rInner : rOuter;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // A zero or negative radius would make the scale below singular, so such an ellipse adds
    // nothing to the path.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A unit circle is drawn under a scaled matrix; the path is kept in device space, so restoring
    // the matrix leaves the ellipse in the path while later strokes use unscaled line widths.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // The gradient is defined in the scaled unit space, so it stretches with the ellipse: full
    // alpha at the centre, 70% of it at 0.6 of the radius, fading to nothing at the rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Fills at once inside save/restore, so the caller's matrix and source are back as they were
    // afterwards.
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom, double alpha)
{
    // The gradient runs from y0 to y1 whatever the path's own bounds, so callers pass the span
    // they want shaded; cairo_fill then consumes the current path.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void panel(cairo_t* cr, double x, double y, double w, double h, PanelKind kind, double radius)
{
    // Each kind picks frame and field tones from the palette; names missing from the palette come
    // back magenta.
    Color frame, field, fieldDark;
    switch (kind)
    {
    case PanelKind::Wood:
        frame = pal("wood");
        field = pal("parchment");
        fieldDark = pal("parchment_dark");
        break;
    case PanelKind::Stone:
        frame = pal("stone");
        field = pal("stone_light");
        fieldDark = pal("stone");
        break;
    case PanelKind::Parchment:
        frame = pal("parchment_dark");
        field = pal("parchment");
        fieldDark = pal("parchment_dark");
        break;
    case PanelKind::Dark:
        frame = pal("wood_dark");
        field = pal("night");
        fieldDark = pal("night").darker(0.4);
        break;
    }
    // Frame band width b is 4.5% of the shorter side, never under 6: a 400×200 panel gives b = 9,
    // a 100×60 panel gives 6.
    const double b = std::max(6.0, std::min(w, h) * 0.045);
    // drop shadow
    roundRect(cr, x + 4, y + 6, w - 4, h - 4, radius);
    setColor(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    // frame
    roundRect(cr, x, y, w - 4, h - 6, radius);
    fillVertical(cr, y, y + h, frame.lighter(0.18), frame.darker(0.25));
    // wood grain / stone speckle lines
    cairo_save(cr);
    // cairo_clip consumes the path, so the frame shape is built again here as the clip for the
    // grain strokes.
    roundRect(cr, x, y, w - 4, h - 6, radius);
    cairo_clip(cr);
    // The seed depends only on size and kind, so the same panel repaints with the same grain on
    // every run; a 400×200 panel draws (400+200)/9 = 66 strokes.
    Rng rng(static_cast<uint64_t>(w * 131 + h * 7 + static_cast<int>(kind)));
    for (int i = 0; i < static_cast<int>((w + h) / 9); ++i)
    {
        const double yy = y + rng.unit() * h;
        const double xx = x + rng.unit() * w;
        setColor(cr, frame.darker(0.35), 0.25);
        cairo_set_line_width(cr, 1.0 + rng.unit());
        cairo_move_to(cr, xx, yy);
        cairo_curve_to(cr, xx + 20, yy + rng.range(-3, 3), xx + 40, yy + rng.range(-3, 3), xx + 60 + rng.unit() * 40, yy);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // bevel highlight
    roundRect(cr, x + 1.5, y + 1.5, w - 7, h - 9, radius);
    setColor(cr, {1, 1, 1}, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // inner field
    const double ix = x + b, iy = y + b, iw = w - 4 - 2 * b, ih = h - 6 - 2 * b;
    roundRect(cr, ix, iy, iw, ih, std::max(2.0, radius - b / 2));
    fillVertical(cr, iy, iy + ih, field, fieldDark);
    // inner shadow
    cairo_save(cr);
    roundRect(cr, ix, iy, iw, ih, std::max(2.0, radius - b / 2));
    cairo_clip(cr);
    // The 8-px stroke is centred on a box 3 px outside the field, so only about its inner 1 px
    // falls inside the clip and darkens the field's edge.
    roundRect(cr, ix - 3, iy - 3, iw + 6, ih + 6, radius);
    setColor(cr, {0, 0, 0}, 0.35);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_restore(cr);
    // gold rim
    roundRect(cr, ix - 1.5, iy - 1.5, iw + 3, ih + 3, std::max(2.0, radius - b / 2));
    setColor(cr, pal("gold"), 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // corner studs
    const double sx[2] = {x + b / 2, x + w - 4 - b / 2};
    const double sy[2] = {y + b / 2, y + h - 6 - b / 2};
    for (double px : sx)
        for (double py : sy)
            sphere(cr, px, py, std::max(2.5, b * 0.38), pal("gold"));
}

FigureMask figureMask(const Surface& s)
{
    FigureMask m;
    // Negative sizes count as empty, and an empty surface returns a mask with x1 = -1, which
    // empty() reports.
    m.width = std::max(0, s.width());
    m.height = std::max(0, s.height());
    if (m.width == 0 || m.height == 0)
        return m;
    // Pending cairo drawing is flushed so the read below sees everything painted so far.
    s.flush();
    const uint32_t* px = s.pixels();
    const int stride = s.stride();
    m.alpha.resize(static_cast<size_t>(m.width) * m.height);
    // The box starts inverted (x0 = width, x1 = -1) so the first painted pixel sets all four
    // edges; with no painted pixel it stays inverted and empty() holds.
    m.x0 = m.width;
    m.y0 = m.height;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
        {
            // The top byte of each 32-bit pixel is its alpha; stride is used as a count of pixels
            // per row.
            const int a = static_cast<int>(px[y * stride + x] >> 24);
            m.alpha[static_cast<size_t>(y) * m.width + x] = a;
            if (a > 0)
            {
                m.x0 = std::min(m.x0, x);
                m.x1 = std::max(m.x1, x);
                m.y0 = std::min(m.y0, y);
                m.y1 = std::max(m.y1, y);
            }
        }
    return m;
}

void inkFigure(Surface& s, const Color& ink, double width, double rim)
{
    // The mask is taken once before any change, and both passes read neighbours from it, so pixels
    // added by the outline never feed into later outline pixels.
    const FigureMask mask = figureMask(s);
    if (mask.empty())
        return;
    const int w = mask.width, h = mask.height;
    const int x0 = mask.x0, y0 = mask.y0, x1 = mask.x1, y1 = mask.y1;
    uint32_t* px = s.pixels();
    const int stride = s.stride();
    auto at = [&mask](int x, int y) { return mask.at(x, y); };
    // rim light and shade, on the painted pixels only (premultiplied: mixing towards white is a
    // mix towards the pixel's own alpha)
    const int rimK = static_cast<int>(std::lround(std::clamp(rim, 0.0, 1.0) * 256));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const int a = at(x, y);
            if (a == 0)
                continue;
            // lit is how far this pixel's alpha exceeds the mean of its two up-left neighbours at
            // (-1,-2) and (-2,-1); dark is the same towards the lower right. An opaque pixel with
            // transparent up-left neighbours gets lit = 255, an interior pixel 0, so only edges
            // change.
            const int lit = std::max(0, a - (at(x - 1, y - 2) + at(x - 2, y - 1)) / 2);
            const int dark = std::max(0, a - (at(x + 1, y + 2) + at(x + 2, y + 1)) / 2);
            if (lit == 0 && dark == 0)
                continue;
            uint32_t& p = px[y * stride + x];
            int c[3] = {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
            for (int& v : c)
            {
                // Colours are premultiplied, so moving v towards a moves it towards white at this
                // alpha. Example: lit = 255 and rimK = 90 move each channel about 35% (90/256) of
                // the way.
                v += (a - v) * lit * rimK / (255 * 256);
                // The shade uses 1/2 + 1/4 = 3/4 of the rim strength: dark = 255 with rimK = 90
                // removes about 26% of each channel, each part rounded down.
                v -= v * dark * rimK / (255 * 256 * 2) + v * dark * rimK / (255 * 256 * 4);
                // Clamping to 0..a keeps a valid premultiplied colour; alpha itself is written
                // back unchanged.
                v = std::clamp(v, 0, a);
            }
            p = (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(c[0]) << 16) | (static_cast<uint32_t>(c[1]) << 8) |
                static_cast<uint32_t>(c[2]);
        }
    // outline: the alpha dilated by a disc of the given radius, put under the figure
    const int r = static_cast<int>(std::ceil(width));
    struct Tap
    {
        int dx, dy, k;
    };
    std::vector<Tap> taps;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
        {
            // Each tap weighs the disc's coverage with a half-pixel soft edge: for width = 2,
            // offset (1,1) at distance 1.41 weighs 1 (256), (0,2) at 2 weighs 0.5 (128), and (2,2)
            // at 2.83 is dropped.
            const double k = std::clamp(width + 0.5 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            if (k > 0)
                taps.push_back({dx, dy, static_cast<int>(std::lround(k * 256))});
        }
    // Ink channels are scaled to 0..255 once; below they are multiplied by the outline alpha to
    // premultiply them.
    const int ir = static_cast<int>(std::lround(ink.r * 255)), ig = static_cast<int>(std::lround(ink.g * 255)),
              ib = static_cast<int>(std::lround(ink.b * 255));
    // The scan covers the painted box grown by r and clipped to the surface, since no outline
    // reaches farther.
    for (int y = std::max(0, y0 - r); y <= std::min(h - 1, y1 + r); ++y)
        for (int x = std::max(0, x0 - r); x <= std::min(w - 1, x1 + r); ++x)
        {
            const int a = at(x, y);
            // Fully opaque pixels are skipped, as nothing laid under them can show.
            if (a == 255)
                continue;
            int d = 0;
            for (const Tap& t : taps)
                d = std::max(d, at(x + t.dx, y + t.dy) * t.k / 256);
            // Where the dilated alpha does not exceed the pixel's own, the outline would add
            // nothing.
            if (d <= a)
                continue;
            // ink with alpha d under the pixel: out = src + ink * d * (1 - a)
            uint32_t& p = px[y * stride + x];
            const int rest = 255 - a;
            // Example: a transparent pixel beside an opaque one (a = 0, d = 255) becomes plain
            // ink; an edge pixel with a = 128 and d = 255 gets oa = 128 + 255·127/255 = 255, its
            // own colour plus ink for the remaining 127.
            const int oa = a + d * rest / 255;
            const int orr = static_cast<int>((p >> 16) & 255) + ir * d / 255 * rest / 255;
            const int og = static_cast<int>((p >> 8) & 255) + ig * d / 255 * rest / 255;
            const int ob = static_cast<int>(p & 255) + ib * d / 255 * rest / 255;
            // Each channel is capped at the new alpha so the pixel stays a valid premultiplied
            // colour.
            p = (static_cast<uint32_t>(std::min(oa, 255)) << 24) | (static_cast<uint32_t>(std::min(orr, oa)) << 16) |
                (static_cast<uint32_t>(std::min(og, oa)) << 8) | static_cast<uint32_t>(std::min(ob, oa));
        }
    s.markDirty();
}

void buttonBody(cairo_t* cr, double x, double y, double w, double h, const Color& base, bool lit, double radius)
{
    // the body sits a few pixels inside its picture so the lit look has room for its halo
    const double m = std::clamp(h * 0.06, 2.0, 5.0);
    x += m;
    y += m;
    w -= 2 * m;
    h -= 2 * m;
    // lit: warmer and brighter, keeping the button's own hue
    const Color c = lit ? base.mix(pal("gold"), 0.4).lighter(0.12) : base;
    if (lit)
    {
        // Four halo layers, largest first, each grown by i·0.22·m per side at alpha 0.16, so next
        // to the body all four overlap and at the outer edge only one shows.
        for (int i = 4; i >= 1; --i)
        {
            roundRect(cr, x - i * m * 0.22, y - i * m * 0.22, w - 2 + i * m * 0.44, h - 4 + i * m * 0.44, radius + i);
            setColor(cr, pal("glow"), 0.16);
            cairo_fill(cr);
        }
    }
    // The drop shadow is offset 2 right and 4 down, which is why the body itself is w-2 by h-4.
    roundRect(cr, x + 2, y + 4, w - 2, h - 4, radius);
    setColor(cr, {0, 0, 0}, 0.4);
    cairo_fill(cr);
    roundRect(cr, x, y, w - 2, h - 4, radius);
    // The gradient spans the full h, so the body, ending at h-4, stops just short of the darkest
    // tone.
    fillVertical(cr, y, y + h, c.lighter(0.25), c.darker(lit ? 0.2 : 0.3));
    if (lit)
    {
        // warm light welling up from inside
        cairo_save(cr);
        // Rebuilt because the fill above consumed the path; the clip keeps the radial glow inside
        // the body.
        roundRect(cr, x, y, w - 2, h - 4, radius);
        cairo_clip(cr);
        // The glow is centred a little below the middle with radius 0.55·w, fading from alpha 0.3
        // to 0.
        cairo_pattern_t* g = cairo_pattern_create_radial(x + w / 2, y + h * 0.55, 0, x + w / 2, y + h * 0.55, w * 0.55);
        const Color gl = pal("glow");
        cairo_pattern_add_color_stop_rgba(g, 0, gl.r, gl.g, gl.b, 0.3);
        cairo_pattern_add_color_stop_rgba(g, 1, gl.r, gl.g, gl.b, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    // The border is stroked after the fills so neither gradient nor glow covers it; lit buttons
    // get a thicker glow-coloured border, others darkened gold.
    roundRect(cr, x, y, w - 2, h - 4, radius);
    setColor(cr, lit ? pal("glow") : pal("gold").darker(0.2));
    cairo_set_line_width(cr, lit ? 3.5 : 3);
    cairo_stroke(cr);
    // gloss
    cairo_save(cr);
    // cairo_clip consumes the path, so the gloss shape is added twice, once as clip and once to
    // fill; it covers the top 45% of the body, inset 4 px at the sides.
    roundRect(cr, x + 4, y + 3, w - 10, (h - 4) * 0.45, radius * 0.7);
    cairo_clip(cr);
    roundRect(cr, x + 4, y + 3, w - 10, (h - 4) * 0.45, radius * 0.7);
    fillVertical(cr, y + 3, y + 3 + (h - 4) * 0.45, {1, 1, 1}, {1, 1, 1}, lit ? 0.45 : 0.22);
    cairo_restore(cr);
    if (lit)
    {
        roundRect(cr, x - 1, y - 1, w, h - 2, radius + 1);
        setColor(cr, {1, 1, 1}, 0.7);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void roundButton(cairo_t* cr, double cx, double cy, double r, const Color& base, bool lit)
{
    const Color c = lit ? base.mix(pal("gold"), 0.4).lighter(0.12) : base;
    if (lit)
    {
        // The halo runs from 0.8·r, where the face hides it, out to r + 3; the radius is then cut
        // by 1 so the lit face sits a little inside its glow.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, r + 3);
        const Color gl = pal("glow");
        cairo_pattern_add_color_stop_rgba(g, 0, gl.r, gl.g, gl.b, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, gl.r, gl.g, gl.b, 0);
        cairo_arc(cr, cx, cy, r + 3, 0, 2 * M_PI);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        r -= 1;
    }
    // The shadow disc is offset 1 right and 3 down, lighter on lit buttons.
    ellipse(cr, cx + 1, cy + 3, r, r);
    setColor(cr, {0, 0, 0}, lit ? 0.3 : 0.45);
    cairo_fill(cr);
    ellipse(cr, cx, cy, r, r);
    setColor(cr, lit ? pal("glow") : pal("gold").darker(0.15));
    cairo_fill(cr);
    // The face is 84% of the rim's radius; its gradient's focus sits up and left of centre, giving
    // the highlight there.
    ellipse(cr, cx, cy, r * 0.84, r * 0.84);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r * 0.9);
    const Color hi = c.lighter(0.35), lo = c.darker(lit ? 0.25 : 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (lit)
    {
        ellipse(cr, cx, cy, r * 0.84, r * 0.84);
        setColor(cr, {1, 1, 1}, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void gem(cairo_t* cr, double cx, double cy, double size, const Color& c)
{
    // w and h are both half of size; the outline has a flat top 1.1·w wide, is widest 0.35·h above
    // the centre and comes to a point at the bottom.
    const double w = size * 0.5, h = size * 0.5;
    const double top = cy - h, mid = cy - h * 0.35, bot = cy + h;
    cairo_move_to(cr, cx - w * 0.55, top);
    cairo_line_to(cr, cx + w * 0.55, top);
    cairo_line_to(cr, cx + w, mid);
    cairo_line_to(cr, cx, bot);
    cairo_line_to(cr, cx - w, mid);
    cairo_close_path(cr);
    // The outline is copied before cairo_fill consumes it, so it can be stroked again over the
    // facets.
    cairo_path_t* outline = cairo_copy_path(cr);
    setColor(cr, c.darker(0.2));
    cairo_fill(cr);
    // facets
    cairo_move_to(cr, cx - w * 0.55, top);
    cairo_line_to(cr, cx + w * 0.55, top);
    cairo_line_to(cr, cx + w * 0.3, mid);
    cairo_line_to(cr, cx - w * 0.3, mid);
    cairo_close_path(cr);
    setColor(cr, c.lighter(0.55));
    cairo_fill(cr);
    cairo_move_to(cr, cx - w * 0.3, mid);
    cairo_line_to(cr, cx + w * 0.3, mid);
    cairo_line_to(cr, cx, bot);
    cairo_close_path(cr);
    setColor(cr, c.lighter(0.15));
    cairo_fill(cr);
    cairo_move_to(cr, cx + w * 0.3, mid);
    cairo_line_to(cr, cx + w, mid);
    cairo_line_to(cr, cx, bot);
    cairo_close_path(cr);
    setColor(cr, c.darker(0.45));
    cairo_fill(cr);
    // The path is cleared before the saved outline is appended so only the outline is stroked, 5%
    // of size wide but at least 1.
    cairo_new_path(cr);
    cairo_append_path(cr, outline);
    cairo_path_destroy(outline);
    setColor(cr, c.darker(0.7));
    cairo_set_line_width(cr, std::max(1.0, size * 0.05));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // sparkle
    star(cr, cx - w * 0.35, top + h * 0.25, size * 0.16, size * 0.04, 4, 0);
    setColor(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
}

void coin(cairo_t* cr, double cx, double cy, double r)
{
    const Color g = pal("gold");
    // A full-size dark disc forms the rim; the face, 88% as large and shifted up-left by 6% of r,
    // leaves the rim thicker at the lower right.
    ellipse(cr, cx, cy, r, r);
    setColor(cr, g.darker(0.45));
    cairo_fill(cr);
    ellipse(cr, cx - r * 0.06, cy - r * 0.06, r * 0.88, r * 0.88);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, r * 0.1, cx, cy, r);
    const Color hi = g.lighter(0.5), lo = g.darker(0.15);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // An inner ring at 60% of r, stroked 12% of r wide but at least 1 px.
    ellipse(cr, cx - r * 0.06, cy - r * 0.06, r * 0.6, r * 0.6);
    setColor(cr, g.darker(0.35), 0.8);
    cairo_set_line_width(cr, std::max(1.0, r * 0.12));
    cairo_stroke(cr);
}

void sphere(cairo_t* cr, double cx, double cy, double r, const Color& c)
{
    ellipse(cr, cx, cy, r, r);
    // The highlight's focus is 0.35·r up and left of centre; the gradient reaches the darkened
    // tone at the edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.05, cx, cy, r);
    const Color hi = c.lighter(0.6), lo = c.darker(0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style)
{
    // save/restore keeps the face and size from leaking into the caller's context.
    cairo_save(cr);
    useFace(cr, style.face, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    // x_advance is the pen advance, the same figure drawText aligns with, so widths measured here
    // match drawText's placement; outline and shadow are not included.
    return ext.x_advance;
}

void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style, Align align)
{
    // Empty text draws nothing.
    if (text.empty())
        return;
    cairo_save(cr);
    useFace(cr, style.face, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    double sx = x;
    // Alignment uses the advance: Center shifts left by half of it, Right by all of it, so (x, y)
    // is the baseline's middle or end.
    if (align == Align::Center)
        sx = x - ext.x_advance / 2;
    else if (align == Align::Right)
        sx = x - ext.x_advance;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadow)
    {
        // The shadow is the text offset by 5% and 7% of the size, stroked at twice the outline
        // width and filled, so it is as wide as the outlined text.
        cairo_move_to(cr, sx + style.size * 0.05, y + style.size * 0.07);
        cairo_text_path(cr, text.c_str());
        setColor(cr, {0, 0, 0}, 0.45);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, sx, y);
    cairo_text_path(cr, text.c_str());
    if (style.outlineWidth > 0)
    {
        setColor(cr, style.outline);
        // The stroke is centred on the glyph edges and the fill covers its inner half, so the
        // visible outline is outlineWidth wide.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    // The gradient runs from 0.8·size above the baseline down to it, lighter at the top.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - style.size * 0.8, 0, y);
    const Color hi = style.fill.lighter(0.25), lo = style.fill.darker(0.12);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void drawTextInBox(cairo_t* cr, const std::string& text, double x, double y, double w, double h, const TextStyle& style)
{
    TextStyle s = style;
    // Shrinks one unit at a time until the text fits w less the outline on both sides and 4 px,
    // stopping once the size is 8 or less. Example: size 24, outline 3, w = 100 shrinks until the
    // width is at most 90.
    while (s.size > 8 && textWidth(cr, text, s) > w - 2 * s.outlineWidth - 4)
        s.size -= 1;
    // The baseline goes 0.36·size below the box centre to bring the letters' middle near the
    // centre.
    drawText(cr, text, x + w / 2, y + h / 2 + s.size * 0.36, s, Align::Center);
}

} // namespace gen
