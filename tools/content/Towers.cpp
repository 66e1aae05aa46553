#include "Art.h"

#include <cmath>

namespace gen {

namespace {

// Set while a sprite frame paints the figure alone: its shadow is put under it afterwards.
bool gSkipShadow = false;

// Stone plinth every tower stands on.
void plinth(cairo_t* cr, double cx, double by, double s, const Color& stoneC)
{
    if (!gSkipShadow)
        groundShadow(cr, cx + 6 * s, by - 2 * s, 52 * s, 14 * s, 0.45);
    ellipse(cr, cx, by - 8 * s, 46 * s, 14 * s);
    cairo_rectangle(cr, cx - 46 * s, by - 20 * s, 92 * s, 12 * s);
    fillVertical(cr, by - 24 * s, by, stoneC.darker(0.1), stoneC.darker(0.45));
    ellipse(cr, cx, by - 20 * s, 46 * s, 14 * s);
    fillVertical(cr, by - 34 * s, by - 6 * s, stoneC.lighter(0.25), stoneC);
    // stone joints
    setColor(cr, stoneC.darker(0.5), 0.6);
    cairo_set_line_width(cr, 1.2 * s);
    for (int i = -3; i <= 3; ++i)
    {
        cairo_move_to(cr, cx + i * 13 * s, by - 10 * s + std::abs(i) * 0.8 * s);
        cairo_line_to(cr, cx + i * 13 * s, by - 20 * s + std::abs(i) * 0.8 * s);
    }
    cairo_stroke(cr);
}

// Cylindrical body from y0 (top) to y1 (bottom) with horizontal shading.
void cylinder(cairo_t* cr, double cx, double y0, double y1, double rTop, double rBot, const Color& c, bool bricks)
{
    cairo_move_to(cr, cx - rBot, y1);
    cairo_line_to(cr, cx - rTop, y0);
    cairo_line_to(cr, cx + rTop, y0);
    cairo_line_to(cr, cx + rBot, y1);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - rBot, 0, cx + rBot, 0);
    const Color hi = c.lighter(0.3), mid = c, lo = c.darker(0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 0.3, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (bricks)
    {
        setColor(cr, c.darker(0.55), 0.55);
        cairo_set_line_width(cr, 1.2);
        const double rows = std::max(2.0, std::floor((y1 - y0) / 9));
        for (int i = 1; i < rows; ++i)
        {
            const double y = y0 + i * (y1 - y0) / rows;
            const double r = rTop + (rBot - rTop) * (y - y0) / (y1 - y0);
            cairo_move_to(cr, cx - r, y);
            cairo_line_to(cr, cx + r, y);
            for (int k = -2; k <= 2; ++k)
            {
                const double x = cx + (k + (i % 2) * 0.5) * r * 0.42;
                if (std::abs(x - cx) < r - 2)
                {
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x, y - (y1 - y0) / rows);
                }
            }
        }
        cairo_stroke(cr);
    }
}

// The plinth of a first tower: packed earth held by a ring of stakes.
void palisade(cairo_t* cr, double cx, double by, double s)
{
    if (!gSkipShadow)
        groundShadow(cr, cx + 6 * s, by - 2 * s, 48 * s, 13 * s, 0.45);
    ellipse(cr, cx, by - 10 * s, 42 * s, 12 * s);
    fillVertical(cr, by - 22 * s, by + 2 * s, pal("dirt"), pal("dirt_dark"));
    for (int i = -6; i <= 6; ++i)
    {
        const double x = cx + i * 6.6 * s;
        const double top = by - 24 * s + std::abs(i) * 0.9 * s - (i % 2 ? 2 : 0) * s;
        cairo_move_to(cr, x - 3 * s, by - 4 * s + std::abs(i) * 0.5 * s);
        cairo_line_to(cr, x - 3 * s, top + 3 * s);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + 3 * s, top + 3 * s);
        cairo_line_to(cr, x + 3 * s, by - 4 * s + std::abs(i) * 0.5 * s);
        cairo_close_path(cr);
        const Color c = pal("wood").darker(i < 0 ? 0.0 : 0.1 + i * 0.04);
        fillVertical(cr, top, by, c.lighter(0.15), c.darker(0.3));
    }
    // rope binding
    cairo_move_to(cr, cx - 42 * s, by - 14 * s);
    cairo_curve_to(cr, cx - 20 * s, by - 9 * s, cx + 20 * s, by - 9 * s, cx + 42 * s, by - 14 * s);
    setColor(cr, pal("parchment_dark").darker(0.2));
    cairo_set_line_width(cr, 1.6 * s);
    cairo_stroke(cr);
}

// A gold band with studs round a body of radius r at y: the mark of an improved tower.
void goldBand(cairo_t* cr, double cx, double y, double r, double s, int studs, const Color& gem)
{
    cairo_move_to(cr, cx - r, y - 2.5 * s);
    cairo_curve_to(cr, cx - r * 0.5, y + r * 0.12, cx + r * 0.5, y + r * 0.12, cx + r, y - 2.5 * s);
    cairo_line_to(cr, cx + r, y + 2.5 * s);
    cairo_curve_to(cr, cx + r * 0.5, y + r * 0.12 + 5 * s, cx - r * 0.5, y + r * 0.12 + 5 * s, cx - r, y + 2.5 * s);
    cairo_close_path(cr);
    fillVertical(cr, y - 3 * s, y + r * 0.12 + 5 * s, pal("gold").lighter(0.35), pal("gold").darker(0.35));
    for (int i = 0; i < studs; ++i)
    {
        const double k = studs == 1 ? 0.0 : -0.7 + 1.4 * i / (studs - 1);
        const double x = cx + k * r;
        const double yy = y + r * 0.12 * (1 - k * k) + 1 * s;
        ellipse(cr, x, yy, 2.6 * s, 2.6 * s);
        fillVertical(cr, yy - 3 * s, yy + 3 * s, gem.lighter(0.5), gem.darker(0.3));
    }
}

// Pennants on short poles either side of a tower body.
void pennants(cairo_t* cr, double cx, double y, double half, double s, const Color& c, double phase)
{
    for (int sgn = -1; sgn <= 1; sgn += 2)
    {
        const double x = cx + sgn * half;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - 22 * s);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 1.8 * s);
        cairo_stroke(cr);
        const double wv = std::sin(phase * 2 * M_PI + sgn) * 2 * s;
        cairo_move_to(cr, x, y - 22 * s);
        cairo_line_to(cr, x + sgn * 13 * s, y - 18 * s + wv);
        cairo_line_to(cr, x, y - 13 * s);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
    }
}

void conicalRoof(cairo_t* cr, double cx, double baseY, double r, double hgt, const Color& c)
{
    cairo_move_to(cr, cx - r, baseY);
    cairo_curve_to(cr, cx - r * 0.6, baseY - hgt * 0.3, cx - r * 0.15, baseY - hgt * 0.8, cx, baseY - hgt);
    cairo_curve_to(cr, cx + r * 0.15, baseY - hgt * 0.8, cx + r * 0.6, baseY - hgt * 0.3, cx + r, baseY);
    cairo_curve_to(cr, cx + r * 0.5, baseY + r * 0.18, cx - r * 0.5, baseY + r * 0.18, cx - r, baseY);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, 0, cx + r, 0);
    const Color hi = c.lighter(0.35), lo = c.darker(0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 0.35, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, c.darker(0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // shingles
    setColor(cr, c.darker(0.5), 0.5);
    for (int i = 1; i < 4; ++i)
    {
        const double y = baseY - hgt * i * 0.22;
        const double rr = r * (1 - i * 0.24);
        cairo_move_to(cr, cx - rr, y);
        cairo_curve_to(cr, cx - rr * 0.5, y + rr * 0.18, cx + rr * 0.5, y + rr * 0.18, cx + rr, y);
    }
    cairo_stroke(cr);
}

void flag(cairo_t* cr, double x, double y, double s, const Color& c, double phase)
{
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - 26 * s);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, 2 * s);
    cairo_stroke(cr);
    const double wv = std::sin(phase * 2 * M_PI) * 3 * s;
    cairo_move_to(cr, x, y - 26 * s);
    cairo_curve_to(cr, x + 8 * s, y - 28 * s + wv, x + 14 * s, y - 22 * s - wv, x + 22 * s, y - 23 * s + wv);
    cairo_line_to(cr, x + 18 * s, y - 18 * s + wv);
    cairo_curve_to(cr, x + 12 * s, y - 17 * s - wv, x + 6 * s, y - 20 * s + wv, x, y - 16 * s);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

void archer(cairo_t* cr, double cx, double y, double s, bool drawing, const Color& hood)
{
    // a small figure in a window: head, hood, bow
    ellipse(cr, cx, y, 7 * s, 7 * s);
    setColor(cr, hood);
    cairo_fill(cr);
    ellipse(cr, cx + 1.5 * s, y + 1 * s, 4 * s, 4.5 * s);
    setColor(cr, {0.96, 0.8, 0.62});
    cairo_fill(cr);
    cairo_arc(cr, cx + 6 * s, y + 4 * s, 11 * s, -1.2, 1.2);
    setColor(cr, pal("trunk").darker(0.3));
    cairo_set_line_width(cr, 2 * s);
    cairo_stroke(cr);
    const double pull = drawing ? 6 * s : 0;
    cairo_move_to(cr, cx + 6 * s + 11 * s * std::cos(-1.2), y + 4 * s + 11 * s * std::sin(-1.2));
    cairo_line_to(cr, cx + 4 * s - pull, y + 4 * s);
    cairo_line_to(cr, cx + 6 * s + 11 * s * std::cos(1.2), y + 4 * s + 11 * s * std::sin(1.2));
    setColor(cr, {0.95, 0.95, 0.9});
    cairo_set_line_width(cr, 0.8 * s);
    cairo_stroke(cr);
}

void glowOrb(cairo_t* cr, double cx, double cy, double r, const Color& c, double intensity)
{
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 2.4);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.7 * intensity);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, cx, cy, r * 2.4, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    sphere(cr, cx, cy, r, c.lighter(0.2 * intensity));
}

void cannonBarrel(cairo_t* cr, double x, double y, double s, double len, double thick, const Color& c, double angle, double recoil)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_translate(cr, -recoil * 6 * s, 0);
    roundRect(cr, -thick * 0.6, -thick / 2, len, thick, thick * 0.3);
    fillVertical(cr, -thick / 2, thick / 2, c.lighter(0.4), c.darker(0.5));
    roundRect(cr, len - thick * 0.8, -thick * 0.62, thick * 0.5, thick * 1.24, 2 * s);
    fillVertical(cr, -thick * 0.62, thick * 0.62, c.lighter(0.3), c.darker(0.5));
    cairo_restore(cr);
}

void muzzleFlash(cairo_t* cr, double x, double y, double s, double t)
{
    if (t <= 0 || t >= 1)
        return;
    const double r = (10 + 16 * t) * s;
    star(cr, x, y, r, r * 0.45, 7, t * 90);
    setColor(cr, pal("glow"), 1 - t);
    cairo_fill(cr);
    ellipse(cr, x + 8 * s * t, y - 10 * s * t, r * 0.8, r * 0.6);
    setColor(cr, {0.8, 0.8, 0.8}, 0.6 * (1 - t));
    cairo_fill(cr);
}

} // namespace

void paintTower(cairo_t* cr, int family, int tier, double cx, double by, double s, double phase, bool firing)
{
    const double grow = tier == 0 ? 0.8 : tier == 1 ? 0.9 : tier == 2 ? 1.0 : 1.08;
    s *= grow;
    const double fire = firing ? std::sin(phase * M_PI) : 0.0;
    switch (family)
    {
    case 1: // archers: wood and stone towers with pointed roofs
    {
        const Color roof = tier == 4 ? pal("moss") : tier >= 2 ? pal("royal") : tier == 1 ? pal("crimson") : pal("wood_dark");
        if (tier == 0)
            palisade(cr, cx, by, s);
        else
            plinth(cr, cx, by, s, pal("stone"));
        const bool stoneBody = tier >= 2;
        cylinder(cr, cx, by - 96 * s, by - 24 * s, 24 * s, 30 * s, stoneBody ? pal("stone_light") : pal("wood"), stoneBody);
        if (!stoneBody)
        {
            setColor(cr, pal("wood_dark"), 0.7);
            cairo_set_line_width(cr, 1.5 * s);
            for (int i = -2; i <= 2; ++i)
            {
                cairo_move_to(cr, cx + i * 11 * s, by - 95 * s);
                cairo_line_to(cr, cx + i * 13 * s, by - 25 * s);
            }
            cairo_stroke(cr);
        }
        // balcony
        roundRect(cr, cx - 34 * s, by - 100 * s, 68 * s, 10 * s, 3 * s);
        fillVertical(cr, by - 100 * s, by - 90 * s, pal("wood").lighter(0.2), pal("wood_dark"));
        // window with the archer
        roundRect(cr, cx - 12 * s, by - 84 * s, 24 * s, 26 * s, 10 * s);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        archer(cr, cx, by - 72 * s, s, fire > 0.2, tier == 4 ? pal("moss") : pal("wood_dark"));
        if (tier >= 1)
        {
            // stone footing under the wooden body
            cylinder(cr, cx, by - 40 * s, by - 24 * s, 29 * s, 31 * s, pal("stone_light").darker(0.1), true);
        }
        if (tier >= 2)
            goldBand(cr, cx, by - 92 * s, 30 * s, s, 3, tier == 4 ? pal("grass_light") : pal("crimson"));
        conicalRoof(cr, cx, by - 100 * s, (tier == 0 ? 32 : 36) * s, (tier >= 2 ? 60 : tier == 1 ? 48 : 38) * s, roof);
        if (tier >= 1)
            flag(cr, cx, by - (tier >= 2 ? 158 : 146) * s, s, tier == 4 ? pal("grass_light") : pal("gold"), phase);
        if (tier >= 2)
        {
            star(cr, cx, by - 160 * s, 4 * s, 2 * s, 4, 0);
            setColor(cr, pal("gold"));
            cairo_fill(cr);
        }
        if (tier == 1)
        {
            // a shield with the crest on the wall
            cairo_move_to(cr, cx - 9 * s, by - 52 * s);
            cairo_line_to(cr, cx + 9 * s, by - 52 * s);
            cairo_curve_to(cr, cx + 9 * s, by - 40 * s, cx + 4 * s, by - 34 * s, cx, by - 31 * s);
            cairo_curve_to(cr, cx - 4 * s, by - 34 * s, cx - 9 * s, by - 40 * s, cx - 9 * s, by - 52 * s);
            cairo_close_path(cr);
            setColor(cr, pal("ink"));
            cairo_set_line_width(cr, 1.5 * s);
            cairo_stroke_preserve(cr);
            fillVertical(cr, by - 52 * s, by - 31 * s, pal("gold").lighter(0.2), pal("gold").darker(0.3));
        }
        if (tier >= 3 || tier == 2)
            for (int sgn = -1; sgn <= 1; sgn += 2)
            {
                cairo_rectangle(cr, cx + sgn * 30 * s - 3 * s, by - 60 * s, 6 * s, 30 * s);
                setColor(cr, roof);
                cairo_fill(cr);
            }
        if (fire > 0)
        {
            cairo_move_to(cr, cx + 14 * s, by - 70 * s);
            cairo_line_to(cr, cx + (24 + 30 * phase) * s, by - (76 + 10 * phase) * s);
            setColor(cr, pal("ink"));
            cairo_set_line_width(cr, 1.6 * s);
            cairo_stroke(cr);
        }
        break;
    }
    case 2: // cannons: squat bastions, drawn a little larger than the slender towers
    {
        s *= 1.22;
        const Color body = tier == 2 || tier == 3 ? pal("stone").mix(pal("crimson"), 0.25) : tier == 4 ? pal("stone").mix(pal("royal"), 0.25) : pal("stone");
        if (tier == 0)
        {
            // a timber gun platform
            palisade(cr, cx, by, s);
            cylinder(cr, cx, by - 54 * s, by - 22 * s, 34 * s, 38 * s, pal("wood"), false);
            setColor(cr, pal("wood_dark"), 0.8);
            cairo_set_line_width(cr, 1.5 * s);
            for (int i = -3; i <= 3; ++i)
            {
                cairo_move_to(cr, cx + i * 10 * s, by - 54 * s);
                cairo_line_to(cr, cx + i * 11 * s, by - 22 * s);
            }
            cairo_stroke(cr);
            for (const double y : {by - 46 * s, by - 30 * s})
            {
                cairo_rectangle(cr, cx - 37 * s, y, 74 * s, 3.5 * s);
                setColor(cr, pal("stone").darker(0.3));
                cairo_fill(cr);
            }
        }
        else
        {
            plinth(cr, cx, by, s, pal("stone").darker(0.1));
            cylinder(cr, cx, by - 62 * s, by - 24 * s, 38 * s, 42 * s, body, true);
            // crenellations
            for (int i = -2; i <= 2; ++i)
            {
                cairo_rectangle(cr, cx + i * 16 * s - 6 * s, by - 72 * s, 12 * s, 12 * s);
                fillVertical(cr, by - 72 * s, by - 60 * s, body.lighter(0.3), body.darker(0.2));
            }
            if (tier >= 2)
            {
                goldBand(cr, cx, by - 40 * s, 40 * s, s, 3, tier == 4 ? pal("royal") : pal("crimson"));
                pennants(cr, cx, by - 72 * s, 44 * s, s, tier == 4 ? pal("royal") : pal("crimson"), phase);
            }
        }
        ellipse(cr, cx, by - (tier == 0 ? 54 : 62) * s, (tier == 0 ? 34 : 38) * s, 9 * s);
        setColor(cr, (tier == 0 ? pal("wood") : body).darker(0.5));
        cairo_fill(cr);
        const double recoil = fire;
        Color barrel = pal("ink").lighter(0.25);
        if (tier == 2 || tier == 3)
            barrel = pal("ember").darker(0.3);
        if (tier == 4)
            barrel = pal("gold").darker(0.35);
        const double angle = tier == 3 ? -1.0 : -0.35;
        const double thick = (tier >= 2 ? 20 : tier == 1 ? 17 : 13) * s;
        const double gunY = by - (tier == 0 ? 62 : 70) * s;
        cannonBarrel(cr, cx - 4 * s, gunY, s, (tier == 3 ? 42 : tier == 0 ? 40 : 50) * s, thick, barrel, angle, recoil);
        sphere(cr, cx - 4 * s, gunY, (tier == 0 ? 8 : 10) * s, tier >= 2 ? pal("gold").darker(0.2) : pal("wood"));
        if (tier == 3)
        {
            // dragon head mortar
            const double hx = cx + 14 * s, hy = by - 100 * s;
            ellipse(cr, hx, hy, 14 * s, 10 * s);
            setColor(cr, pal("crimson"));
            cairo_fill(cr);
            ellipse(cr, hx + 4 * s, hy - 3 * s, 2.5 * s, 2.5 * s);
            setColor(cr, pal("glow"));
            cairo_fill(cr);
            for (int k = 0; k < 2; ++k)
            {
                cairo_move_to(cr, hx - 8 * s + k * 8 * s, hy - 8 * s);
                cairo_line_to(cr, hx - 14 * s + k * 8 * s, hy - 20 * s);
                cairo_line_to(cr, hx - 2 * s + k * 8 * s, hy - 9 * s);
            }
            setColor(cr, pal("bone"));
            cairo_fill(cr);
        }
        if (tier == 4)
        {
            for (int k = 0; k < 3; ++k)
            {
                const double a = phase * 2 * M_PI + k * 2.1;
                cairo_move_to(cr, cx + 30 * s * std::cos(a), by - 86 * s + 8 * s * std::sin(a));
                cairo_line_to(cr, cx + 36 * s * std::cos(a + 0.4), by - 96 * s);
                cairo_line_to(cr, cx + 28 * s * std::cos(a + 0.8), by - 104 * s);
            }
            setColor(cr, pal("royal").lighter(0.6));
            cairo_set_line_width(cr, 2 * s);
            cairo_stroke(cr);
        }
        if (tier == 2)
        {
            for (int k = 0; k < 3; ++k)
            {
                ellipse(cr, cx - 20 * s + k * 20 * s, by - 64 * s - std::sin(phase * 2 * M_PI + k) * 3 * s, 5 * s, 7 * s);
                setColor(cr, pal("ember").lighter(0.3), 0.8);
                cairo_fill(cr);
            }
        }
        const double mx = cx - 4 * s + std::cos(angle) * 50 * s, my = gunY + std::sin(angle) * 50 * s;
        muzzleFlash(cr, mx, my, s, firing ? phase * 1.1 : 0);
        break;
    }
    case 3: // alchemists: slender towers crowned with a glowing orb
    {
        Color orb = pal("grass_light");
        Color body = pal("stone_light").mix(pal("violet"), 0.2);
        if (tier == 2)
        {
            orb = pal("leaf_light");
            body = pal("stone_light").mix(pal("teal"), 0.3);
        }
        if (tier == 3)
        {
            orb = pal("violet").lighter(0.4);
            body = pal("stone").mix(pal("violet"), 0.4);
        }
        if (tier == 4)
        {
            orb = pal("grass_light").mix(pal("glow"), 0.3);
            body = pal("stone").mix(pal("moss"), 0.35);
        }
        if (tier == 0)
            palisade(cr, cx, by, s);
        else
            plinth(cr, cx, by, s, pal("stone"));
        const double topY = by - (tier == 0 ? 96 : 108) * s;
        if (tier >= 2)
        {
            // two buttress pillars, each with its own small orb, behind the spire
            for (int sgn = -1; sgn <= 1; sgn += 2)
            {
                const double px = cx + sgn * 37 * s;
                cylinder(cr, px, by - 66 * s, by - 22 * s, 6 * s, 8 * s, body.darker(0.12), true);
                glowOrb(cr, px, by - 72 * s, 5 * s, orb, 0.7 + 0.3 * std::sin(phase * 2 * M_PI + sgn));
            }
        }
        cylinder(cr, cx, topY, by - 24 * s, (tier == 0 ? 14 : 16) * s, (tier == 0 ? 24 : 28) * s, tier == 0 ? pal("stone_light").darker(0.15) : body, true);
        // windows
        roundRect(cr, cx - 5 * s, by - 70 * s, 10 * s, 16 * s, 5 * s);
        setColor(cr, orb, 0.9);
        cairo_fill(cr);
        if (tier >= 1)
        {
            // crown
            for (int i = -1; i <= 1; ++i)
            {
                cairo_move_to(cr, cx + i * 14 * s, by - 106 * s);
                cairo_line_to(cr, cx + i * 20 * s, by - 124 * s);
                cairo_line_to(cr, cx + i * 8 * s, by - 110 * s);
            }
            fillVertical(cr, by - 124 * s, by - 106 * s, pal("gold").lighter(0.3), pal("gold").darker(0.3));
        }
        else
        {
            // a plain stone cup holds the orb
            ellipse(cr, cx, topY - 2 * s, 12 * s, 5 * s);
            fillVertical(cr, topY - 7 * s, topY + 3 * s, pal("stone_light"), pal("stone"));
        }
        if (tier >= 2)
        {
            goldBand(cr, cx, by - 44 * s, 25 * s, s, 3, orb);
            // floating rune stones round the spire
            for (int k = 0; k < 3; ++k)
            {
                const double a = phase * 2 * M_PI + k * 2.09;
                const double rx = cx + std::cos(a) * 30 * s, ry = by - 88 * s + std::sin(a) * 8 * s;
                roundRect(cr, rx - 3.5 * s, ry - 5 * s, 7 * s, 10 * s, 2 * s);
                fillVertical(cr, ry - 5 * s, ry + 5 * s, pal("stone_light"), pal("stone"));
                ellipse(cr, rx, ry, 1.6 * s, 1.6 * s);
                setColor(cr, orb.lighter(0.3));
                cairo_fill(cr);
            }
        }
        const double pulse = 0.6 + 0.4 * std::sin(phase * 2 * M_PI) + fire;
        if (tier == 3)
        {
            // portal ring
            cairo_save(cr);
            cairo_translate(cr, cx, by - 128 * s);
            cairo_scale(cr, 1, 1.25);
            cairo_arc(cr, 0, 0, 14 * s, 0, 2 * M_PI);
            cairo_restore(cr);
            setColor(cr, pal("violet").lighter(0.6), 0.5 + 0.3 * pulse);
            cairo_set_line_width(cr, 5 * s);
            cairo_stroke(cr);
            glowOrb(cr, cx, by - 128 * s, 7 * s * (0.8 + 0.3 * pulse), pal("violet").lighter(0.7), std::min(1.0, pulse));
        }
        else if (tier == 0)
            glowOrb(cr, cx, topY - 12 * s, 8 * s * (0.9 + 0.15 * pulse), orb, std::min(1.0, pulse));
        else
            glowOrb(cr, cx, by - 126 * s, (tier >= 2 ? 12.5 : 11) * s * (0.9 + 0.15 * pulse), orb, std::min(1.0, pulse));
        if (tier == 2)
        {
            setColor(cr, pal("leaf"));
            cairo_set_line_width(cr, 3 * s);
            cairo_move_to(cr, cx - 26 * s, by - 26 * s);
            cairo_curve_to(cr, cx - 10 * s, by - 50 * s, cx - 30 * s, by - 70 * s, cx - 12 * s, by - 96 * s);
            cairo_move_to(cr, cx + 26 * s, by - 26 * s);
            cairo_curve_to(cr, cx + 10 * s, by - 46 * s, cx + 28 * s, by - 76 * s, cx + 12 * s, by - 100 * s);
            cairo_stroke(cr);
        }
        if (tier == 4)
        {
            cairo_save(cr);
            cairo_translate(cr, cx - 13 * s, by - 60 * s);
            paintIcon(cr, "skull", 26 * s, 26 * s);
            cairo_restore(cr);
        }
        break;
    }
    default: // support: mine, mint, war banner
    {
        if (tier == 4)
        {
            plinth(cr, cx, by, s, pal("stone"));
            // war drum and banner
            cairo_rectangle(cr, cx - 3 * s, by - 140 * s, 6 * s, 120 * s);
            fillVertical(cr, by - 140 * s, by - 20 * s, pal("wood").lighter(0.2), pal("wood_dark"));
            const double wv = std::sin(phase * 2 * M_PI) * 4 * s;
            cairo_move_to(cr, cx + 3 * s, by - 136 * s);
            cairo_curve_to(cr, cx + 20 * s, by - 138 * s + wv, cx + 34 * s, by - 132 * s - wv, cx + 46 * s, by - 134 * s + wv);
            cairo_line_to(cr, cx + 42 * s, by - 84 * s + wv);
            cairo_line_to(cr, cx + 24 * s, by - 94 * s);
            cairo_line_to(cr, cx + 3 * s, by - 86 * s);
            cairo_close_path(cr);
            fillVertical(cr, by - 138 * s, by - 84 * s, pal("crimson").lighter(0.2), pal("crimson").darker(0.3));
            star(cr, cx + 22 * s, by - 114 * s, 9 * s, 4 * s, 5);
            setColor(cr, pal("gold"));
            cairo_fill(cr);
            cylinder(cr, cx - 16 * s, by - 52 * s, by - 24 * s, 18 * s, 18 * s, pal("ember").darker(0.2), false);
            ellipse(cr, cx - 16 * s, by - 52 * s, 18 * s, 6 * s);
            setColor(cr, pal("parchment"));
            cairo_fill(cr);
            const double hit = fire > 0 ? 8 * s * fire : 0;
            cairo_move_to(cr, cx - 30 * s, by - 72 * s + hit);
            cairo_line_to(cr, cx - 16 * s, by - 54 * s);
            setColor(cr, pal("wood_dark"));
            cairo_set_line_width(cr, 3 * s);
            cairo_stroke(cr);
            break;
        }
        if (tier == 0)
            palisade(cr, cx, by, s);
        else
            plinth(cr, cx, by, s, pal("stone").mix(pal("dirt"), 0.4));
        const bool hall = tier >= 2;
        const Color wall = hall ? pal("parchment_dark") : pal("wood");
        // house body
        cairo_rectangle(cr, cx - 34 * s, by - 72 * s, 68 * s, 50 * s);
        fillVertical(cr, by - 72 * s, by - 22 * s, wall.lighter(0.2), wall.darker(0.3));
        // roof
        cairo_move_to(cr, cx - 42 * s, by - 70 * s);
        cairo_line_to(cr, cx, by - (tier == 3 ? 118 : 106) * s);
        cairo_line_to(cr, cx + 42 * s, by - 70 * s);
        cairo_close_path(cr);
        const Color roofC = tier == 3 ? pal("gold") : hall ? pal("royal") : tier == 1 ? pal("crimson") : pal("autumn");
        fillVertical(cr, by - 118 * s, by - 70 * s, roofC.lighter(0.3), roofC.darker(0.3));
        if (tier == 0)
        {
            // thatch strokes
            setColor(cr, pal("autumn_dark"), 0.8);
            cairo_set_line_width(cr, 1.2 * s);
            for (int i = -5; i <= 5; ++i)
            {
                cairo_move_to(cr, cx + i * 2 * s, by - 104 * s);
                cairo_line_to(cr, cx + i * 7.5 * s, by - 71 * s);
            }
            cairo_stroke(cr);
        }
        else
        {
            // roof tiles and a ridge
            setColor(cr, roofC.darker(0.45), 0.6);
            cairo_set_line_width(cr, 1.2 * s);
            for (int i = 1; i < 4; ++i)
            {
                const double y = by - 70 * s - i * 9 * s;
                const double half = 42 * s * (1 - i * 9.0 / 40);
                cairo_move_to(cr, cx - half, y);
                cairo_line_to(cr, cx + half, y);
            }
            cairo_stroke(cr);
            // chimney
            cairo_rectangle(cr, cx + 18 * s, by - 104 * s, 9 * s, 20 * s);
            fillVertical(cr, by - 104 * s, by - 84 * s, pal("stone_light"), pal("stone"));
        }
        if (tier >= 2)
            goldBand(cr, cx, by - 72 * s, 36 * s, s, 3, tier == 3 ? pal("crimson") : pal("royal"));
        // mine entrance / door
        cairo_move_to(cr, cx - 14 * s, by - 22 * s);
        cairo_line_to(cr, cx - 14 * s, by - 44 * s);
        cairo_arc(cr, cx, by - 44 * s, 14 * s, M_PI, 2 * M_PI);
        cairo_line_to(cr, cx + 14 * s, by - 22 * s);
        cairo_close_path(cr);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        // cart of gold
        roundRect(cr, cx + 16 * s, by - 40 * s, 30 * s, 16 * s, 3 * s);
        setColor(cr, pal("wood_dark"));
        cairo_fill(cr);
        for (int k = 0; k < 4; ++k)
            coin(cr, cx + 22 * s + k * 6 * s, by - 42 * s - (k % 2) * 3 * s, 5 * s);
        if (tier == 2)
        {
            // an all-seeing eye over the door
            ellipse(cr, cx, by - 86 * s, 10 * s, 6 * s);
            setColor(cr, {1, 1, 1});
            cairo_fill(cr);
            ellipse(cr, cx, by - 86 * s, 3.5 * s, 3.5 * s);
            setColor(cr, pal("royal"));
            cairo_fill(cr);
        }
        if (tier == 3)
            for (int k = 0; k < 3; ++k)
                coin(cr, cx - 20 * s + k * 20 * s, by - 62 * s, 7 * s);
        // sparkle / coins popping while paying
        const double sp = std::fmod(phase + 0.25, 1.0);
        star(cr, cx - 24 * s + 48 * s * sp, by - 60 * s - 10 * s * std::sin(sp * M_PI), 5 * s, 1.5 * s, 4, 0);
        setColor(cr, pal("glow"), 0.9);
        cairo_fill(cr);
        if (fire > 0)
            coin(cr, cx, by - (110 + 20 * phase) * s, 9 * s);
        break;
    }
    }
}

void paintBallista(cairo_t* cr, double cx, double by, double s, double angleDeg, double recoil)
{
    plinth(cr, cx, by, s, pal("stone"));
    cylinder(cr, cx, by - 66 * s, by - 24 * s, 34 * s, 38 * s, pal("stone_light"), true);
    goldBand(cr, cx, by - 40 * s, 37 * s, s, 3, pal("crimson"));
    // crenellated rim round the turntable
    for (int i = -2; i <= 2; ++i)
    {
        cairo_rectangle(cr, cx + i * 14 * s - 5 * s, by - 74 * s + std::abs(i) * 1.5 * s, 10 * s, 10 * s);
        fillVertical(cr, by - 74 * s, by - 62 * s, pal("stone_light").lighter(0.3), pal("stone"));
    }
    ellipse(cr, cx, by - 66 * s, 34 * s, 10 * s);
    fillVertical(cr, by - 76 * s, by - 56 * s, pal("wood").lighter(0.2), pal("wood_dark"));
    const double a = angleDeg * M_PI / 180.0;
    // the turret is drawn in a top-down frame squashed vertically for the 3/4 view, larger than
    // the drum so that its turning reads at a glance
    cairo_save(cr);
    cairo_translate(cr, cx, by - 76 * s);
    cairo_scale(cr, 1.0, 0.7);
    cairo_rotate(cr, a);
    s *= 1.3;
    const double back = -recoil * 6 * s;
    // stock
    roundRect(cr, -18 * s + back, -6 * s, 50 * s, 12 * s, 3 * s);
    fillVertical(cr, -6 * s, 6 * s, pal("wood").lighter(0.3), pal("wood_dark"));
    // bow arms
    const double flex = recoil > 0 ? 4 * s * (1 - recoil) : 0;
    cairo_move_to(cr, 22 * s + back, -30 * s);
    cairo_curve_to(cr, 30 * s + back + flex, -14 * s, 30 * s + back + flex, 14 * s, 22 * s + back, 30 * s);
    setColor(cr, pal("wood_dark"));
    cairo_set_line_width(cr, 6 * s);
    cairo_stroke(cr);
    // string
    const double pullX = recoil > 0 ? 14 * s : -10 * s;
    cairo_move_to(cr, 22 * s + back, -30 * s);
    cairo_line_to(cr, pullX + back, 0);
    cairo_line_to(cr, 22 * s + back, 30 * s);
    setColor(cr, pal("bone"));
    cairo_set_line_width(cr, 1.5 * s);
    cairo_stroke(cr);
    if (recoil <= 0)
    {
        // loaded bolt
        cairo_move_to(cr, -10 * s, 0);
        cairo_line_to(cr, 40 * s, 0);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 3 * s);
        cairo_stroke(cr);
        cairo_move_to(cr, 46 * s, 0);
        cairo_line_to(cr, 38 * s, -5 * s);
        cairo_line_to(cr, 38 * s, 5 * s);
        cairo_close_path(cr);
        setColor(cr, pal("stone_light"));
        cairo_fill(cr);
    }
    sphere(cr, 0, 0, 7 * s, pal("gold").darker(0.2));
    cairo_restore(cr);
}

namespace {

/// Paints a tower figure without its shadow, inks it, and puts it over its ground shadow.
template <class Painter>
void finishTowerFrame(Surface& target, double cx, double by, double shadowScale, Painter&& painter)
{
    Surface fig(target.width(), target.height());
    gSkipShadow = true;
    painter(fig.cr());
    gSkipShadow = false;
    inkFigure(fig, pal("ink").darker(0.35), 1.5, 0.35);
    groundShadow(target.cr(), cx + 6 * shadowScale, by - 2 * shadowScale, 52 * shadowScale, 14 * shadowScale, 0.45);
    target.blit(fig, 0, 0);
}

} // namespace

void paintTowerFrame(Surface& target, int family, int tier, double cx, double baseY, double s, double phase, bool firing)
{
    const double grow = tier == 0 ? 0.8 : tier == 1 ? 0.9 : tier == 2 ? 1.0 : 1.08;
    const double shadowScale = s * grow * (family == 2 ? 1.22 : 1.0);
    finishTowerFrame(target, cx, baseY, shadowScale,
                     [&](cairo_t* cr) { paintTower(cr, family, tier, cx, baseY, s, phase, firing); });
}

void paintBallistaFrame(Surface& target, double cx, double baseY, double s, double angleDeg, double recoil)
{
    finishTowerFrame(target, cx, baseY, s, [&](cairo_t* cr) { paintBallista(cr, cx, baseY, s, angleDeg, recoil); });
}

} // namespace gen
