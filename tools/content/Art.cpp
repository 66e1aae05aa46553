/*
 * Paints the game's interface pictures with cairo: button glyphs, status icons, round spell
 * badges, shop item and upgrade pictures, and the title logo. Most shapes are built the same way.
 * A path is made, stroked wide in a darker shade with stroke_preserve, then filled in the main
 * colour, so the fill covers the inner half of the stroke and leaves a dark rim. Item and upgrade
 * pictures are put together from the other painters: paintItemIcon picks by id between spell
 * badges, icon tiles and paintTower, and paintUpgradeIcon frames one of these and adds a small
 * glyph. All sizes are fractions of a radius or of the picture size, so the art scales with the
 * size asked for.
 */
#include "Art.h"

#include <cmath>

namespace gen {

// Draws glyph g centred on (cx, cy) with r as its half size. Most branches only build a path and
// fall through to the shared outline-and-fill at the end. "gem" and "check" finish their own
// drawing and return early, and each restores the state saved here before it does. An unknown name
// builds no path, so nothing is drawn.
void paintGlyph(cairo_t* cr, const std::string& g, double cx, double cy, double r, const Color& c)
{
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Triangle whose tip points along dir (+1 right, -1 left). The tip is at x + 0.6 s dir, the
    // back edge at x - 0.5 s dir, and it is 1.2 s tall. For "play" with r = 10, the tip lands at
    // cx + 6.5.
    auto tri = [&](double x, double y, double s, double dir) {
        cairo_move_to(cr, x - s * 0.5 * dir, y - s * 0.6);
        cairo_line_to(cr, x + s * 0.6 * dir, y);
        cairo_line_to(cr, x - s * 0.5 * dir, y + s * 0.6);
        cairo_close_path(cr);
    };
    if (g == "pause")
    {
        // Two bars, each 0.3 r wide and r tall, with a 0.3 r gap between them around cx.
        cairo_rectangle(cr, cx - r * 0.45, cy - r * 0.5, r * 0.3, r);
        cairo_rectangle(cr, cx + r * 0.15, cy - r * 0.5, r * 0.3, r);
    }
    else if (g == "play")
        tri(cx + r * 0.05, cy, r, 1);
    else if (g == "fast")
    {
        // Two triangles at 0.8 r whose centres lie 0.6 r apart, so the first tip (cx + 0.2 r)
        // overlaps the second triangle's back edge (cx - 0.08 r).
        tri(cx - r * 0.28, cy, r * 0.8, 1);
        tri(cx + r * 0.32, cy, r * 0.8, 1);
    }
    else if (g == "left" || g == "back")
    {
        tri(cx - r * 0.05, cy, r * 1.1, -1);
        if (g == "back")
            cairo_rectangle(cr, cx + r * 0.1, cy - r * 0.18, r * 0.5, r * 0.36);
    }
    else if (g == "right")
        tri(cx + r * 0.05, cy, r * 1.1, 1);
    else if (g == "up" || g == "down")
    {
        // Cairo's y axis points down, so d = -1 puts the chevron's tip above the centre (up) and d
        // = +1 puts it below (down).
        const double d = g == "up" ? -1 : 1;
        cairo_move_to(cr, cx - r * 0.6, cy - r * 0.3 * d);
        cairo_line_to(cr, cx, cy + r * 0.5 * d);
        cairo_line_to(cr, cx + r * 0.6, cy - r * 0.3 * d);
        cairo_close_path(cr);
    }
    else if (g == "plus" || g == "minus" || g == "x")
    {
        // The path is kept in device coordinates as it is built, so restoring the transform
        // afterwards leaves the rotated bars in the path.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        if (g == "x")
            cairo_rotate(cr, M_PI / 4);
        // A horizontal bar of 1.2 r by 0.3 r. "plus" and "x" add the vertical bar; "x" is the plus
        // turned 45 degrees.
        cairo_rectangle(cr, -r * 0.6, -r * 0.15, r * 1.2, r * 0.3);
        if (g != "minus")
            cairo_rectangle(cr, -r * 0.15, -r * 0.6, r * 0.3, r * 1.2);
        cairo_restore(cr);
    }
    else if (g == "gear")
    {
        // Eight teeth, one every 45 degrees, each running from 0.32 r to 0.72 r out from the
        // centre.
        for (int i = 0; i < 8; ++i)
        {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i * M_PI / 4);
            cairo_rectangle(cr, -r * 0.14, -r * 0.72, r * 0.28, r * 0.4);
            cairo_restore(cr);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        // The inner circle is traced in the opposite direction. The even-odd fill rule set below
        // leaves it as a hole in the disk.
        cairo_arc_negative(cr, cx, cy, r * 0.2, 2 * M_PI, 0);
    }
    else if (g == "restart")
    {
        cairo_set_line_width(cr, r * 0.25);
        // The arc runs from -0.3 pi to 1.35 pi, leaving a gap near the upper right. It is stroked
        // twice, dark and 0.42 r wide, then in c at 0.22 r, to give it a rim. The stroke clears
        // the path, so only the arrowhead added after it goes through the shared outline-and-fill.
        cairo_arc(cr, cx, cy, r * 0.5, -M_PI * 0.3, M_PI * 1.35);
        setColor(cr, c.darker(0.6));
        cairo_set_line_width(cr, r * 0.42);
        cairo_stroke_preserve(cr);
        setColor(cr, c);
        cairo_set_line_width(cr, r * 0.22);
        cairo_stroke(cr);
        const double a = -M_PI * 0.3;
        // The arrowhead sits at the arc's start angle, nudged right and down by small fractions of
        // r.
        tri(cx + r * 0.5 * std::cos(a) + r * 0.05, cy + r * 0.5 * std::sin(a) + r * 0.1, r * 0.6, 1);
    }
    else if (g == "menu")
    {
        // Three bars at -0.38 r, 0 and +0.38 r from the centre, each 1.1 r wide and 0.2 r tall
        // with rounded corners.
        for (int i = -1; i <= 1; ++i)
            roundRect(cr, cx - r * 0.55, cy + i * r * 0.38 - r * 0.1, r * 1.1, r * 0.2, r * 0.08);
    }
    else if (g == "gem")
    {
        // Restores first because gem does its own drawing. The gem always uses the lightened
        // violet and ignores c.
        cairo_restore(cr);
        gem(cr, cx, cy, r * 1.5, pal("violet").lighter(0.2));
        return;
    }
    else if (g == "check")
    {
        // The check is a stroked polyline with no fill. Like "restart", it is drawn dark and wide,
        // then in c and narrower.
        cairo_move_to(cr, cx - r * 0.55, cy);
        cairo_line_to(cr, cx - r * 0.15, cy + r * 0.45);
        cairo_line_to(cr, cx + r * 0.6, cy - r * 0.45);
        setColor(cr, c.darker(0.6));
        cairo_set_line_width(cr, r * 0.42);
        cairo_stroke_preserve(cr);
        setColor(cr, c);
        cairo_set_line_width(cr, r * 0.24);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    // cairo_stroke consumes the path, so the path is copied first and appended back to fill the
    // same shapes. The outline width is max(2, 0.16 r): r = 10 gives 2, r = 20 gives 3.2.
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, c.darker(0.7));
    cairo_set_line_width(cr, std::max(2.0, r * 0.16));
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    if (g == "gear")
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

// A heart of height about 1.2 s. Two Béziers run from the bottom point (cy + 0.45 s) up over the
// lobes to the notch (cy - 0.3 s) and back. A white ellipse at 0.7 alpha adds a highlight on the
// upper left.
void heart(cairo_t* cr, double cx, double cy, double s)
{
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
    setColor(cr, pal("crimson").darker(0.4));
    cairo_set_line_width(cr, s * 0.1);
    cairo_stroke_preserve(cr);
    setColor(cr, pal("ember").lighter(0.1));
    cairo_fill(cr);
    ellipse(cr, cx - s * 0.25, cy - s * 0.3, s * 0.12, s * 0.08);
    setColor(cr, {1, 1, 1}, 0.7);
    cairo_fill(cr);
}

void skull(cairo_t* cr, double cx, double cy, double s)
{
    const Color b = pal("bone");
    // The head ellipse and the jaw rectangle share one path, so one stroke and one fill give them
    // a single outline.
    ellipse(cr, cx, cy - s * 0.1, s * 0.42, s * 0.38);
    roundRect(cr, cx - s * 0.24, cy + s * 0.1, s * 0.48, s * 0.3, s * 0.08);
    setColor(cr, b.darker(0.6));
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke_preserve(cr);
    setColor(cr, b);
    cairo_fill(cr);
    ellipse(cr, cx - s * 0.16, cy - s * 0.08, s * 0.1, s * 0.12);
    ellipse(cr, cx + s * 0.16, cy - s * 0.08, s * 0.1, s * 0.12);
    setColor(cr, pal("ink"));
    cairo_fill(cr);
    // The ink colour set for the eyes is still the source, so the three tooth slits are filled in
    // ink as well.
    for (int i = -1; i <= 1; ++i)
        cairo_rectangle(cr, cx + i * s * 0.1 - s * 0.025, cy + s * 0.18, s * 0.05, s * 0.16);
    cairo_fill(cr);
}

void lockIcon(cairo_t* cr, double cx, double cy, double s)
{
    cairo_set_line_width(cr, s * 0.12);
    // Angles from pi to 2 pi trace the upper half of the circle, because y points down. The arc
    // and the two straight legs form the shackle, and the second move_to starts the left leg as
    // its own subpath.
    cairo_arc(cr, cx, cy - s * 0.12, s * 0.26, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + s * 0.26, cy + s * 0.05);
    cairo_move_to(cr, cx - s * 0.26, cy + s * 0.05);
    cairo_line_to(cr, cx - s * 0.26, cy - s * 0.12);
    // The shackle is stroked twice, dark and wide, then light and narrow, so it reads as an
    // outlined bar.
    setColor(cr, pal("stone").darker(0.5));
    cairo_set_line_width(cr, s * 0.17);
    cairo_stroke_preserve(cr);
    setColor(cr, pal("stone_light"));
    cairo_set_line_width(cr, s * 0.1);
    cairo_stroke(cr);
    roundRect(cr, cx - s * 0.38, cy, s * 0.76, s * 0.5, s * 0.08);
    setColor(cr, pal("gold").darker(0.5));
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke_preserve(cr);
    // stroke_preserve leaves the body path in place for this gradient fill, running from light
    // gold at the top to dark gold at the bottom.
    fillVertical(cr, cy, cy + s * 0.5, pal("gold").lighter(0.2), pal("gold").darker(0.3));
    // The keyhole is a small circle plus a slot below it, filled together in ink.
    ellipse(cr, cx, cy + s * 0.2, s * 0.07, s * 0.07);
    cairo_rectangle(cr, cx - s * 0.03, cy + s * 0.2, s * 0.06, s * 0.16);
    setColor(cr, pal("ink"));
    cairo_fill(cr);
}

} // namespace

void paintIcon(cairo_t* cr, const std::string& what, double w, double h)
{
    // s is the shorter side, so every icon fits a square centred in the w by h box. Names not
    // listed here get a crimson rounded rectangle inset 2 pixels.
    const double cx = w / 2, cy = h / 2, s = std::min(w, h);
    if (what == "heart")
        heart(cr, cx, cy + s * 0.05, s * 0.9);
    else if (what == "coin")
        coin(cr, cx, cy, s * 0.42);
    else if (what == "gem")
        gem(cr, cx, cy, s * 0.85, pal("violet").lighter(0.25));
    else if (what == "gem_dim")
    {
        gem(cr, cx, cy, s * 0.85, pal("stone"));
    }
    else if (what == "star" || what == "star_empty" || what == "bigstar")
    {
        // "star", "bigstar" and "star_empty" share one five-pointed shape. Only "star_empty"
        // differs, with a faint ink outline and a 0.35 alpha ink fill instead of gold.
        star(cr, cx, cy + s * 0.04, s * 0.48, s * 0.22, 5);
        const bool full = what != "star_empty";
        setColor(cr, full ? pal("gold").darker(0.5) : pal("ink"), full ? 1.0 : 0.6);
        cairo_set_line_width(cr, std::max(1.5, s * 0.06));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        if (full)
        {
            // The radial gradient starts at a highlight centre placed up and left of the star's
            // centre, so the star looks lit from the upper left.
            cairo_pattern_t* p = cairo_pattern_create_radial(cx - s * 0.1, cy - s * 0.15, s * 0.05, cx, cy, s * 0.5);
            const Color hi = pal("glow"), lo = pal("gold").darker(0.15);
            cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
            cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        else
        {
            setColor(cr, pal("ink"), 0.35);
            cairo_fill(cr);
        }
    }
    else if (what == "skull")
        skull(cr, cx, cy, s * 0.9);
    else if (what == "lock")
        lockIcon(cr, cx, cy - s * 0.05, s * 0.9);
    else if (what == "crest")
    {
        // A shield: a flat top edge and two curves meeting at a point at cy + 0.48 s, outlined in
        // gold, filled with a royal gradient and marked with a gold star.
        cairo_move_to(cr, cx - s * 0.4, cy - s * 0.42);
        cairo_line_to(cr, cx + s * 0.4, cy - s * 0.42);
        cairo_curve_to(cr, cx + s * 0.42, cy + s * 0.1, cx + s * 0.2, cy + s * 0.35, cx, cy + s * 0.48);
        cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.35, cx - s * 0.42, cy + s * 0.1, cx - s * 0.4, cy - s * 0.42);
        cairo_close_path(cr);
        setColor(cr, pal("gold").darker(0.4));
        cairo_set_line_width(cr, s * 0.06);
        cairo_stroke_preserve(cr);
        fillVertical(cr, cy - s * 0.4, cy + s * 0.5, pal("royal").lighter(0.2), pal("royal").darker(0.3));
        star(cr, cx, cy - s * 0.02, s * 0.22, s * 0.1, 5);
        setColor(cr, pal("gold"));
        cairo_fill(cr);
    }
    else if (what == "frame")
    {
        // Inset 4 pixels, so the 4-pixel stroke centred on the edge spans 2 to 6 pixels from the
        // border and stays inside the picture.
        roundRect(cr, 4, 4, w - 8, h - 8, s * 0.18);
        setColor(cr, pal("night"), 0.85);
        cairo_fill_preserve(cr);
        setColor(cr, pal("gold"));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    else
    {
        roundRect(cr, 2, 2, w - 4, h - 4, 6);
        setColor(cr, pal("crimson"));
        cairo_fill(cr);
    }
}

void paintSpellIcon(cairo_t* cr, const std::string& name, double size, bool dim)
{
    // The badge fills the square of side size: a gold ring of radius r = 0.46 size, then an inner
    // disc of 0.86 r shaded from its upper left. Names other than the five listed keep the ember
    // base.
    const double c = size / 2, r = size * 0.46;
    Color base = pal("ember");
    if (name == "poison")
        base = pal("moss");
    else if (name == "roots")
        base = pal("wood");
    else if (name == "frost")
        base = pal("royal");
    else if (name == "hymn")
        base = pal("gold").darker(0.15);
    if (dim)
        base = base.mix(pal("stone"), 0.75);
    ellipse(cr, c, c, r, r);
    setColor(cr, pal("gold").darker(dim ? 0.5 : 0.1));
    cairo_fill(cr);
    ellipse(cr, c, c, r * 0.86, r * 0.86);
    cairo_pattern_t* p = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.3, r * 0.1, c, c, r);
    const Color hi = base.lighter(0.35), lo = base.darker(0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Motif coordinates are laid out for a 100-unit badge and scaled by k. For size 50, k = 0.5,
    // so a 30 k spoke is 15 pixels.
    const double k = size / 100.0;
    const Color ink = dim ? pal("stone_light") : Color{1, 1, 1};
    // The save and restore keep the hymn branch's translate and rotate from reaching the caller.
    cairo_save(cr);
    if (name == "meteor")
    {
        for (int i = 0; i < 3; ++i)
        {
            // Three streaks run from the upper right down to the meteor's rock at (c - 8 k, c + 10
            // k). That rock is drawn after them, so it covers their lower ends.
            cairo_move_to(cr, c + (10 + i * 8) * k, c - (30 - i * 6) * k);
            cairo_line_to(cr, c - 8 * k + i * 4 * k, c + 4 * k);
        }
        setColor(cr, dim ? ink : pal("glow"), 0.8);
        cairo_set_line_width(cr, 6 * k);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        sphere(cr, c - 8 * k, c + 10 * k, 16 * k, dim ? pal("stone") : pal("rock").darker(0.2));
        ellipse(cr, c - 8 * k, c + 10 * k, 16 * k, 16 * k);
        setColor(cr, dim ? ink : pal("ember").lighter(0.3), 0.6);
        cairo_set_line_width(cr, 3 * k);
        cairo_stroke(cr);
    }
    else if (name == "poison")
    {
        for (int i = 0; i < 4; ++i)
        {
            // Four cloud puffs, spread at steps of 1.6 radians around the centre, filled as one
            // path under the skull.
            const double a = i * 1.6;
            ellipse(cr, c + std::cos(a) * 14 * k, c + std::sin(a) * 9 * k + 4 * k, 16 * k, 12 * k);
        }
        setColor(cr, dim ? ink : pal("grass_light").lighter(0.3), 0.85);
        cairo_fill(cr);
        skull(cr, c, c + 2 * k, 26 * k);
    }
    else if (name == "roots")
    {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Five roots at horizontal offsets of -20 k to +20 k rise from c + 30 k and bend towards
        // the top. They are stroked dark and wide, then light and narrow.
        for (int i = -2; i <= 2; ++i)
        {
            cairo_move_to(cr, c + i * 10 * k, c + 30 * k);
            cairo_curve_to(cr, c + i * 14 * k, c + 5 * k, c + i * 4 * k, c - 10 * k, c + i * 12 * k + 6 * k, c - 28 * k);
        }
        setColor(cr, pal("wood_dark"));
        cairo_set_line_width(cr, 9 * k);
        cairo_stroke_preserve(cr);
        setColor(cr, dim ? ink : pal("leaf_light"));
        cairo_set_line_width(cr, 5 * k);
        cairo_stroke(cr);
    }
    else if (name == "frost")
    {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Six spokes every 60 degrees, each 30 k long. Each spoke has two 9 k branches at plus and
        // minus 0.8 radians, starting 18 k out.
        for (int i = 0; i < 6; ++i)
        {
            const double a = i * M_PI / 3;
            const double ex = c + std::cos(a) * 30 * k, ey = c + std::sin(a) * 30 * k;
            cairo_move_to(cr, c, c);
            cairo_line_to(cr, ex, ey);
            const double mx = c + std::cos(a) * 18 * k, my = c + std::sin(a) * 18 * k;
            cairo_move_to(cr, mx, my);
            cairo_line_to(cr, mx + std::cos(a + 0.8) * 9 * k, my + std::sin(a + 0.8) * 9 * k);
            cairo_move_to(cr, mx, my);
            cairo_line_to(cr, mx + std::cos(a - 0.8) * 9 * k, my + std::sin(a - 0.8) * 9 * k);
        }
        setColor(cr, pal("royal").darker(0.5));
        cairo_set_line_width(cr, 8 * k);
        cairo_stroke_preserve(cr);
        setColor(cr, dim ? ink : Color{0.9, 0.97, 1.0});
        cairo_set_line_width(cr, 4 * k);
        cairo_stroke(cr);
    }
    else
    {
        // war horn / hymn: a hammer crossed by rays
        for (int i = 0; i < 8; ++i)
        {
            // Eight rays run from 22 k to 34 k out. The hammer is then drawn in a frame turned by
            // -0.6 radians about the centre. This branch takes every name not matched above.
            const double a = i * M_PI / 4;
            cairo_move_to(cr, c + std::cos(a) * 22 * k, c + std::sin(a) * 22 * k);
            cairo_line_to(cr, c + std::cos(a) * 34 * k, c + std::sin(a) * 34 * k);
        }
        setColor(cr, dim ? ink : pal("glow"));
        cairo_set_line_width(cr, 4 * k);
        cairo_stroke(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, -0.6);
        roundRect(cr, -4 * k, -6 * k, 8 * k, 34 * k, 3 * k);
        setColor(cr, pal("wood"));
        cairo_fill(cr);
        roundRect(cr, -16 * k, -22 * k, 32 * k, 18 * k, 3 * k);
        setColor(cr, dim ? ink : pal("stone_light"));
        cairo_fill_preserve(cr);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 2.5 * k);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void paintItemIcon(cairo_t* cr, int id, double size)
{
    // Ids 3000 to 3004 are the five spells in the order of names. For example, 3003 gives "frost".
    if (id >= 3000 && id <= 3004)
    {
        static const char* names[] = {"meteor", "poison", "roots", "frost", "hymn"};
        paintSpellIcon(cr, names[id - 3000], size, false);
        return;
    }
    // Ids 36, 37 and 38 share a dark crimson tile: 36 with a heart, 37 with a small tower and a
    // meteor badge over its lower right, and 38 with a skull.
    if (id == 36 || id == 37 || id == 38)
    {
        roundRect(cr, size * 0.06, size * 0.06, size * 0.88, size * 0.88, size * 0.16);
        setColor(cr, pal("crimson").darker(0.3));
        cairo_fill(cr);
        if (id == 36)
            paintIcon(cr, "heart", size, size);
        else if (id == 37)
        {
            cairo_save(cr);
            cairo_translate(cr, size * 0.08, size * 0.08);
            paintTower(cr, 1, 2, size * 0.42, size * 0.78, size / 200.0, 0, false);
            cairo_restore(cr);
            cairo_save(cr);
            cairo_translate(cr, size * 0.5, size * 0.45);
            paintSpellIcon(cr, "meteor", size * 0.45, false);
            cairo_restore(cr);
        }
        else
            paintIcon(cr, "skull", size, size);
        return;
    }
    // Any other id is a tower: family from the ten-thousands and tier from the rest. A rest of 0,
    // 1, 2 or 100 gives tiers 0 to 3, and any other rest gives tier 4. For example, 30100 gives
    // family 3, tier 3, and 40002 gives family 4, tier 2.
    const int family = id / 10000;
    const int rest = id % 10000;
    const int tier = rest == 0 ? 0 : rest == 1 ? 1 : rest == 2 ? 2 : rest == 100 ? 3 : 4;
    // archer towers stand taller than the rest: a smaller scale keeps their roofs and flags inside
    const double scale = family == 1 ? size / 180.0 : size / 150.0;
    // The tower is anchored at the horizontal centre, near the bottom edge (0.95 size). With size
    // 90 the scale is 0.5 for family 1 and 0.6 for the others.
    paintTower(cr, family, tier, size / 2, size * 0.95, scale, 0.0, false);
}

void paintUpgradeIcon(cairo_t* cr, const std::string& name, double size)
{
    // A dark framed tile. The rounded rectangle is built again after the gradient fill so the gold
    // border can be stroked on it.
    roundRect(cr, 3, 3, size - 6, size - 6, size * 0.18);
    fillVertical(cr, 3, size - 3, pal("night").lighter(0.25), pal("night"));
    roundRect(cr, 3, 3, size - 6, size - 6, size * 0.18);
    setColor(cr, pal("gold"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const double c = size / 2;
    // Tower upgrades show the tier-0 tower of their family. "archer" and "archer_dmg" both show
    // the archer tower and differ only in their marker.
    if (name == "archer" || name == "archer_dmg")
        paintItemIcon(cr, 10000, size);
    else if (name == "cannon")
        paintItemIcon(cr, 20000, size);
    else if (name == "mage")
        paintItemIcon(cr, 30000, size);
    else if (name == "gold")
        paintItemIcon(cr, 40000, size);
    else if (name == "cost" || name == "budget" || name == "bounty")
    {
        // Three coins of radius 0.2 size, two side by side and one above them.
        coin(cr, c - size * 0.12, c + size * 0.1, size * 0.2);
        coin(cr, c + size * 0.12, c + size * 0.05, size * 0.2);
        coin(cr, c, c - size * 0.12, size * 0.2);
    }
    else if (name == "lives")
    {
        // the heart keeps inside the frame, like the other pictures
        cairo_save(cr);
        cairo_translate(cr, size * 0.16, size * 0.18);
        paintIcon(cr, "heart", size * 0.68, size * 0.68);
        cairo_restore(cr);
    }
    else
    {
        // Any other name is passed to paintSpellIcon at 0.8 of the size, inset by 0.1. Names that
        // are not spells get that painter's default hammer badge.
        cairo_save(cr);
        cairo_translate(cr, size * 0.1, size * 0.1);
        paintSpellIcon(cr, name, size * 0.8, false);
        cairo_restore(cr);
    }
    // small marker of what improves
    if (name == "archer")
        paintGlyph(cr, "plus", size * 0.8, size * 0.2, size * 0.14, pal("glow"));
    if (name == "archer_dmg" || name == "cannon")
        paintGlyph(cr, "up", size * 0.8, size * 0.2, size * 0.14, pal("ember").lighter(0.3));
    if (name == "bounty")
        skull(cr, size * 0.78, size * 0.22, size * 0.26);
    if (name == "cost")
        paintGlyph(cr, "down", size * 0.8, size * 0.2, size * 0.14, pal("grass_light"));
    if (name == "budget")
        paintGlyph(cr, "plus", size * 0.8, size * 0.2, size * 0.14, pal("grass_light"));
}

void paintLogo(cairo_t* cr, double w, double h)
{
    // banner behind the title
    cairo_move_to(cr, w * 0.04, h * 0.3);
    // The banner's ends are notched: the middle points at 0.1 w and 0.9 w lie inside the corners
    // at 0.04 w and 0.96 w.
    cairo_line_to(cr, w * 0.96, h * 0.3);
    cairo_line_to(cr, w * 0.9, h * 0.55);
    cairo_line_to(cr, w * 0.96, h * 0.8);
    cairo_line_to(cr, w * 0.04, h * 0.8);
    cairo_line_to(cr, w * 0.1, h * 0.55);
    cairo_close_path(cr);
    setColor(cr, pal("crimson").darker(0.4));
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    fillVertical(cr, h * 0.3, h * 0.8, pal("crimson").lighter(0.15), pal("crimson").darker(0.25));
    // crossed swords
    for (int sgn = -1; sgn <= 1; sgn += 2)
    {
        // Two swords, turned +0.9 and -0.9 radians about the banner's centre, each with a blade
        // from -0.48 h to 0.3 h and a gold crossguard at 0.22 h.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.5);
        cairo_rotate(cr, sgn * 0.9);
        roundRect(cr, -5, -h * 0.48, 10, h * 0.78, 4);
        fillVertical(cr, -h * 0.48, h * 0.3, pal("stone_light").lighter(0.4), pal("stone"));
        cairo_rectangle(cr, -22, h * 0.22, 44, 9);
        setColor(cr, pal("gold"));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The title is drawn last, so it lies over the banner and the swords.
    TextStyle t;
    t.face = Face::SerifBold;
    t.size = h * 0.46;
    t.fill = pal("gold").lighter(0.2);
    t.outline = pal("ink");
    t.outlineWidth = h * 0.035;
    drawText(cr, "FENROW", w / 2, h * 0.71, t, Align::Center);
}

} // namespace gen
