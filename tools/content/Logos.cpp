#include "Logos.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gen {

namespace {

/// Letters set one by one 'tracking' apart: the path of the word with its left end at x.
void trackedPath(cairo_t* cr, const std::string& word, double x, double baseline, double tracking)
{
    for (char ch : word)
    {
        const char one[2] = {ch, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, one, &e);
        cairo_move_to(cr, x, baseline);
        cairo_text_path(cr, one);
        x += e.x_advance + tracking;
    }
}

double trackedWidth(cairo_t* cr, const std::string& word, double tracking)
{
    double w = 0;
    for (char ch : word)
    {
        const char one[2] = {ch, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, one, &e);
        w += e.x_advance + tracking;
    }
    return w - tracking;
}

struct Lettering
{
    Face face;
    double size, tracking;
    Color top, bottom, outline;
    double outlineWidth;
};

/// The lettering at the largest size, up to its own and not below 30, at which 'word' fits in
/// 'room'.
Lettering fittedTo(cairo_t* cr, const Lettering& l, const std::string& word, double room)
{
    cairo_save(cr);
    useFace(cr, l.face, l.size);
    double size = l.size;
    while (trackedWidth(cr, word, l.tracking) > room && size > 30)
        useFace(cr, l.face, --size);
    cairo_restore(cr);
    Lettering fitted = l;
    fitted.size = size;
    return fitted;
}

/// A word in metal: a drop shadow, a dark outline, a fill running from 'top' to 'bottom', and a
/// bright line along the upper half of the letters. Returns its width.
double wordmark(cairo_t* cr, const std::string& word, double x, double baseline, const Lettering& l)
{
    cairo_save(cr);
    useFace(cr, l.face, l.size);
    const double w = trackedWidth(cr, word, l.tracking);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    trackedPath(cr, word, x + l.size * 0.04, baseline + l.size * 0.06, l.tracking);
    setColor(cr, {0, 0, 0}, 0.55);
    cairo_set_line_width(cr, l.outlineWidth * 2 + 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    trackedPath(cr, word, x, baseline, l.tracking);
    setColor(cr, l.outline);
    cairo_set_line_width(cr, l.outlineWidth * 2);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, baseline - l.size * 0.75, 0, baseline);
    cairo_pattern_add_color_stop_rgb(p, 0, l.top.r, l.top.g, l.top.b);
    cairo_pattern_add_color_stop_rgb(p, 0.48, l.top.mix(l.bottom, 0.35).r, l.top.mix(l.bottom, 0.35).g, l.top.mix(l.bottom, 0.35).b);
    cairo_pattern_add_color_stop_rgb(p, 0.52, l.bottom.r, l.bottom.g, l.bottom.b);
    cairo_pattern_add_color_stop_rgb(p, 1, l.bottom.mix(l.top, 0.45).r, l.bottom.mix(l.top, 0.45).g, l.bottom.mix(l.top, 0.45).b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    return w;
}

/// A small line of capitals between two rules, centred on cx.
void tagline(cairo_t* cr, const std::string& word, double cx, double baseline, double size, double tracking, const Color& c,
             double ruleLength)
{
    cairo_save(cr);
    useFace(cr, Face::SansBold, size);
    const double w = trackedWidth(cr, word, tracking);
    cairo_new_path(cr);
    trackedPath(cr, word, cx - w / 2, baseline, tracking);
    setColor(cr, c);
    cairo_fill(cr);
    for (int sgn = -1; sgn <= 1; sgn += 2)
    {
        const double inner = cx + sgn * (w / 2 + size * 0.6), outer = inner + sgn * ruleLength;
        cairo_move_to(cr, inner, baseline - size * 0.36);
        cairo_line_to(cr, outer, baseline - size * 0.36);
        setColor(cr, c, 0.85);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        ellipse(cr, outer, baseline - size * 0.36, 2.6, 2.6);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

/// A soft dark halo under the whole logo, so that it stands clear of any backdrop.
void halo(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0.2, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

/// A radial fill of the current path, lit from the upper left.
void fillLit(cairo_t* cr, double cx, double cy, double r, const Color& hi, const Color& lo)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

/// A bevelled gold ring between radii r0 < r1 round (0, 0).
void goldRing(cairo_t* cr, double r0, double r1)
{
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r1, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, 0, r0, 2 * M_PI, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(-r1, -r1, r1, r1);
    const Color g = pal("gold");
    cairo_pattern_add_color_stop_rgb(p, 0, g.lighter(0.55).r, g.lighter(0.55).g, g.lighter(0.55).b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, g.r, g.g, g.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, g.darker(0.3).r, g.darker(0.3).g, g.darker(0.3).b);
    cairo_pattern_add_color_stop_rgb(p, 1, g.darker(0.5).r, g.darker(0.5).g, g.darker(0.5).b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (double r : {r0, r1})
    {
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        setColor(cr, pal("ink"), 0.9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

/// A bracken frond: a stem rising from (0, 95) and bending right, pairs of leaflets shrinking
/// towards its tip, which curls into a fiddlehead.
void frond(cairo_t* cr, const Color& light, const Color& dark)
{
    // the stem as points along a curve that ends in a spiral
    std::vector<std::pair<double, double>> stem;
    for (int i = 0; i <= 60; ++i)
    {
        const double t = i / 60.0;
        stem.push_back({-18 + 30 * std::sin(t * 1.5) - 14 * t * t, 92 - t * 150});
    }
    const auto [ex, ey] = stem.back();
    for (int i = 1; i <= 40; ++i)
    {
        const double a = M_PI + i * 0.19, r = 20 * (1 - i / 48.0);
        stem.push_back({ex + 20 + std::cos(a) * r, ey + std::sin(a) * r});
    }
    // leaflets in pairs along the straight part, largest at the foot
    for (int i = 6; i < 54; i += 6)
    {
        const double t = i / 60.0;
        const auto [x, y] = stem[static_cast<size_t>(i)];
        const auto [nx, ny] = stem[static_cast<size_t>(i + 1)];
        const double dir = std::atan2(ny - y, nx - x);
        const double len = 50 * (1 - t) + 10;
        for (int side = -1; side <= 1; side += 2)
        {
            const double a = dir + side * 1.15;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a);
            // a leaflet with notched edges
            cairo_move_to(cr, 0, 0);
            const int lobes = 4;
            for (int k = 0; k <= lobes; ++k)
            {
                const double lx = len * k / lobes;
                cairo_line_to(cr, lx, -len * 0.16 * (1 - k / double(lobes + 1)) - 2);
                if (k < lobes)
                    cairo_line_to(cr, lx + len * 0.5 / lobes, -len * 0.08 * (1 - k / double(lobes + 1)) - 1);
            }
            cairo_line_to(cr, len + 3, 0);
            for (int k = lobes; k >= 0; --k)
            {
                const double lx = len * k / lobes;
                cairo_line_to(cr, lx, len * 0.16 * (1 - k / double(lobes + 1)) + 2);
                if (k > 0)
                    cairo_line_to(cr, lx - len * 0.5 / lobes, len * 0.08 * (1 - (k - 1) / double(lobes + 1)) + 1);
            }
            cairo_close_path(cr);
            setColor(cr, pal("ink"), 0.9);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke_preserve(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, -len * 0.16, 0, len * 0.16);
            cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
            cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            cairo_move_to(cr, 2, 0);
            cairo_line_to(cr, len * 0.85, 0);
            setColor(cr, dark.darker(0.35), 0.8);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    cairo_move_to(cr, stem[0].first, stem[0].second);
    for (const auto& [x, y] : stem)
        cairo_line_to(cr, x, y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, pal("ink"), 0.95);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    setColor(cr, light);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
}

/// The raven's head in profile, facing right, about (0, 0) within radius 80.
void ravenHead(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, -50, 64);                          // back of the neck
    cairo_curve_to(cr, -66, 20, -60, -40, -22, -58);     // nape and crown
    cairo_curve_to(cr, 0, -68, 22, -56, 34, -40);        // forehead to the root of the beak
    cairo_curve_to(cr, 56, -34, 78, -22, 92, -6);        // the beak's ridge to its hooked tip
    cairo_curve_to(cr, 80, -8, 60, -8, 36, -4);          // under the upper beak
    cairo_line_to(cr, 56, 4);                            // the lower beak
    cairo_curve_to(cr, 40, 10, 28, 10, 20, 12);
    cairo_line_to(cr, 30, 30);                           // throat hackles
    cairo_line_to(cr, 14, 28);
    cairo_line_to(cr, 22, 48);
    cairo_line_to(cr, 4, 42);
    cairo_line_to(cr, 8, 64);
    cairo_curve_to(cr, -10, 58, -30, 62, -50, 64);
    cairo_close_path(cr);
}

} // namespace

Surface paintStudioLogo()
{
    Surface s(kLogoWidth, kLogoHeight);
    cairo_t* cr = s.cr();
    const double ex = 190, ey = kLogoHeight / 2.0, r = 128;
    halo(cr, kLogoWidth / 2.0, ey, 380, 190);
    cairo_save(cr);
    cairo_translate(cr, ex, ey);
    // the seal: a drop shadow, a deep green field lit from the upper left, a gold ring with studs
    ellipse(cr, 6, 9, r, r);
    setColor(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    ellipse(cr, 0, 0, r - 14, r - 14);
    fillLit(cr, 0, 0, r - 14, pal("moss").mix(pal("teal"), 0.3).lighter(0.1), pal("leaf").darker(0.65));
    // faint rays behind the frond
    for (int i = 0; i < 16; ++i)
    {
        const double a = i * M_PI / 8;
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, r - 14, a, a + M_PI / 16);
        cairo_close_path(cr);
    }
    setColor(cr, pal("gold"), 0.07);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_scale(cr, 0.95, 0.95);
    frond(cr, pal("gold").lighter(0.35), pal("gold").darker(0.3));
    cairo_restore(cr);
    goldRing(cr, r - 16, r);
    for (int i = 0; i < 24; ++i)
    {
        const double a = i * M_PI / 12;
        ellipse(cr, std::cos(a) * (r - 8), std::sin(a) * (r - 8), 2.2, 2.2);
        setColor(cr, pal("gold").darker(0.55));
        cairo_fill(cr);
    }
    // a glint on the ring
    cairo_arc(cr, 0, 0, r - 8, M_PI * 1.1, M_PI * 1.4);
    setColor(cr, {1, 1, 0.9}, 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    // the lettering: the name in gold capitals, "GAMES" between rules under it
    const Lettering name{Face::SerifBold, 84, 6, pal("glow").lighter(0.3), pal("gold").darker(0.25), pal("ink").darker(0.4), 3.5};
    const double tx = ex + r + 30;
    const Lettering fitted = fittedTo(cr, name, "BRACKWEN", kLogoWidth - tx - 24);
    const double size = fitted.size;
    const double w = wordmark(cr, "BRACKWEN", tx, ey + size * 0.2, fitted);
    tagline(cr, "GAMES", tx + w / 2, ey + size * 0.2 + 48, 24, 9, pal("parchment"), w * 0.22);
    return s;
}

Surface paintEngineLogo()
{
    Surface s(kLogoWidth, kLogoHeight);
    cairo_t* cr = s.cr();
    const double ex = 190, ey = kLogoHeight / 2.0, r = 132;
    halo(cr, kLogoWidth / 2.0, ey, 380, 190);
    cairo_save(cr);
    cairo_translate(cr, ex, ey);
    auto hexagon = [cr](double rr) {
        cairo_new_path(cr);
        for (int i = 0; i < 6; ++i)
        {
            const double a = -M_PI / 2 + i * M_PI / 3;
            cairo_line_to(cr, std::cos(a) * rr, std::sin(a) * rr);
        }
        cairo_close_path(cr);
    };
    // the badge: a steel hexagon with a bevel, a dark field with a teal glow, notches at its corners
    cairo_save(cr);
    cairo_translate(cr, 6, 9);
    hexagon(r);
    setColor(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    hexagon(r);
    cairo_pattern_t* steel = cairo_pattern_create_linear(-r, -r, r, r);
    const Color st = pal("stone_light");
    cairo_pattern_add_color_stop_rgb(steel, 0, st.lighter(0.6).r, st.lighter(0.6).g, st.lighter(0.6).b);
    cairo_pattern_add_color_stop_rgb(steel, 0.45, st.r, st.g, st.b);
    cairo_pattern_add_color_stop_rgb(steel, 0.55, st.darker(0.35).r, st.darker(0.35).g, st.darker(0.35).b);
    cairo_pattern_add_color_stop_rgb(steel, 1, st.darker(0.6).r, st.darker(0.6).g, st.darker(0.6).b);
    cairo_set_source(cr, steel);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(steel);
    setColor(cr, pal("ink").darker(0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    hexagon(r - 16);
    fillLit(cr, 0, 0, r - 16, pal("night").mix(pal("teal"), 0.35), pal("night").darker(0.5));
    hexagon(r - 16);
    setColor(cr, pal("ink").darker(0.5));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i)
    {
        const double a = -M_PI / 2 + i * M_PI / 3;
        ellipse(cr, std::cos(a) * (r - 8), std::sin(a) * (r - 8), 3.2, 3.2);
        setColor(cr, pal("night"));
        cairo_fill(cr);
    }
    // circuit traces running out from behind the head
    cairo_save(cr);
    hexagon(r - 18);
    cairo_clip(cr);
    for (int i = 0; i < 5; ++i)
    {
        const double y = -60 + i * 30;
        cairo_move_to(cr, -120, y);
        cairo_line_to(cr, -70 + (i % 2) * 12, y);
        cairo_line_to(cr, -50 + (i % 2) * 12, y + 14);
        ellipse(cr, -50 + (i % 2) * 12, y + 14, 0.1, 0.1);
    }
    setColor(cr, pal("teal").lighter(0.3), 0.55);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    // the raven: a dark head with a steel rim, its eye alight
    cairo_save(cr);
    cairo_translate(cr, -8, 2);
    cairo_scale(cr, 1.02, 1.02);
    ravenHead(cr);
    setColor(cr, pal("stone_light").lighter(0.5));
    cairo_set_line_width(cr, 7);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    fillLit(cr, 0, -10, 80, pal("night").lighter(0.2), pal("ink").darker(0.6));
    // feather lines over the crown and the beak's edge
    cairo_move_to(cr, -40, 30);
    cairo_curve_to(cr, -30, 0, -10, -20, 20, -30);
    cairo_move_to(cr, -30, 50);
    cairo_curve_to(cr, -20, 24, 0, 10, 20, 4);
    cairo_move_to(cr, 36, -4);
    cairo_line_to(cr, 80, -8);
    setColor(cr, pal("stone_light"), 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_pattern_t* eye = cairo_pattern_create_radial(14, -30, 0, 14, -30, 18);
    const Color t = pal("teal").lighter(0.5);
    cairo_pattern_add_color_stop_rgba(eye, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(eye, 0.3, t.r, t.g, t.b, 1);
    cairo_pattern_add_color_stop_rgba(eye, 1, t.r, t.g, t.b, 0);
    ellipse(cr, 14, -30, 18, 18);
    cairo_set_source(cr, eye);
    cairo_fill(cr);
    cairo_pattern_destroy(eye);
    cairo_restore(cr);
    cairo_restore(cr);
    // the lettering: the name in steel capitals, "ENGINE" in teal between rules
    const Lettering name{Face::SansBold, 80, 10, pal("stone_light").lighter(0.75), pal("stone").darker(0.1), pal("night").darker(0.4), 3};
    const double tx = ex + r + 28;
    const Lettering fitted = fittedTo(cr, name, "CORVANE", kLogoWidth - tx - 24);
    const double size = fitted.size;
    const double w = wordmark(cr, "CORVANE", tx, ey + size * 0.2, fitted);
    tagline(cr, "ENGINE", tx + w / 2, ey + size * 0.2 + 46, 24, 10, pal("teal").lighter(0.45), w * 0.2);
    return s;
}

} // namespace gen
