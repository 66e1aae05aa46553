/*
 * Paints tower sprites for several families and tiers with cairo. Families 1 and 2 are turrets
 * whose weapon turns to an aim angle and takes a pose, with family 1 tier 3 drawn as a ballista;
 * the other families are drawn whole by paintTower. Shared helpers build plinths, bodies, roofs,
 * bands and figures in painter's order, back to front. The frame functions paint a figure on its
 * own surface with gSkipShadow set, ink it, then lay it over one ground shadow on the target.
 * turretMuzzle repeats the drawing's measures to say where a shot leaves, so it must change
 * whenever they do.
 */
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {

namespace {

// Set while a sprite frame paints the figure alone: its shadow is put under it afterwards.
bool gSkipShadow = false;

// Stone plinth every tower stands on.
void plinth(cairo_t* cr, double cx, double by, double s, const Color& stoneC)
{
    // The shadow is left out while gSkipShadow is set, because finishTowerFrame then lays one
    // shadow with these same measures (52 x 14 at +6, -2, times the scale) under the inked figure.
    // All sizes scale with s, and by is the ground line.
    if (!gSkipShadow)
        groundShadow(cr, cx + 6 * s, by - 2 * s, 52 * s, 14 * s, 0.45);
    // The lower ellipse and the band rectangle are filled together as the dark side of the drum. A
    // second ellipse 12s higher is then filled lighter as its top.
    ellipse(cr, cx, by - 8 * s, 46 * s, 14 * s);
    cairo_rectangle(cr, cx - 46 * s, by - 20 * s, 92 * s, 12 * s);
    fillVertical(cr, by - 24 * s, by, stoneC.darker(0.1), stoneC.darker(0.45));
    ellipse(cr, cx, by - 20 * s, 46 * s, 14 * s);
    fillVertical(cr, by - 34 * s, by - 6 * s, stoneC.lighter(0.25), stoneC);
    // stone joints
    setColor(cr, stoneC.darker(0.5), 0.6);
    cairo_set_line_width(cr, 1.2 * s);
    // Seven joints 13s apart, each a little lower the farther it is from the middle, following the
    // drum's curved front.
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
    // The outline is a trapezoid from radius rTop at y0 to rBot at y1. The horizontal gradient
    // goes from the base colour through a highlight at 30% to dark at the right edge, so light
    // falls from the left.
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
        // One course per 9 units of height, and at least two. Example: a body 56 tall gets 6
        // courses, so 5 lines.
        const double rows = std::max(2.0, std::floor((y1 - y0) / 9));
        for (int i = 1; i < rows; ++i)
        {
            const double y = y0 + i * (y1 - y0) / rows;
            // r follows the slanted side at that height, so each course line and joint stays
            // inside the outline.
            const double r = rTop + (rBot - rTop) * (y - y0) / (y1 - y0);
            cairo_move_to(cr, cx - r, y);
            cairo_line_to(cr, cx + r, y);
            for (int k = -2; k <= 2; ++k)
            {
                // Joints sit 0.42r apart and shift half a step on odd courses, like bonded brick.
                // Any joint within 2 of the side is dropped, and each runs up one course.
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

// Fanned strokes from a top row to a bottom row: planks of a wooden body, thatch of a roof.
// Stroke i (-n..n) runs from (cx + i * stepTop, yTop) to (cx + i * stepBottom, yBottom).
void fanStrokes(cairo_t* cr, double cx, double yTop, double yBottom, int n, double stepTop, double stepBottom,
                const Color& c, double width)
{
    // Draws 2n + 1 strokes at alpha 0.8 and strokes them together.
    setColor(cr, c, 0.8);
    cairo_set_line_width(cr, width);
    for (int i = -n; i <= n; ++i)
    {
        cairo_move_to(cr, cx + i * stepTop, yTop);
        cairo_line_to(cr, cx + i * stepBottom, yBottom);
    }
    cairo_stroke(cr);
}

// The plinth of a first tower: packed earth held by a ring of stakes.
void palisade(cairo_t* cr, double cx, double by, double s)
{
    // Plays plinth's role for tier 0 towers, with its own smaller shadow, which is also skipped
    // under gSkipShadow.
    if (!gSkipShadow)
        groundShadow(cr, cx + 6 * s, by - 2 * s, 48 * s, 13 * s, 0.45);
    ellipse(cr, cx, by - 10 * s, 42 * s, 12 * s);
    fillVertical(cr, by - 22 * s, by + 2 * s, pal("dirt"), pal("dirt_dark"));
    for (int i = -6; i <= 6; ++i)
    {
        const double x = cx + i * 6.6 * s;
        // Stakes get shorter towards the sides, and every other one stands 2s taller, so the top
        // edge is ragged.
        const double top = by - 24 * s + std::abs(i) * 0.9 * s - (i % 2 ? 2 : 0) * s;
        cairo_move_to(cr, x - 3 * s, by - 4 * s + std::abs(i) * 0.5 * s);
        cairo_line_to(cr, x - 3 * s, top + 3 * s);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + 3 * s, top + 3 * s);
        cairo_line_to(cr, x + 3 * s, by - 4 * s + std::abs(i) * 0.5 * s);
        cairo_close_path(cr);
        // Stakes right of centre darken step by step (0.14, 0.18, ...), shading the side away from
        // the light; the left ones keep the base wood.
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
    // The band sags by 0.12r in the middle to follow the front of a round body, and it is 5s
    // thick.
    cairo_move_to(cr, cx - r, y - 2.5 * s);
    cairo_curve_to(cr, cx - r * 0.5, y + r * 0.12, cx + r * 0.5, y + r * 0.12, cx + r, y - 2.5 * s);
    cairo_line_to(cr, cx + r, y + 2.5 * s);
    cairo_curve_to(cr, cx + r * 0.5, y + r * 0.12 + 5 * s, cx - r * 0.5, y + r * 0.12 + 5 * s, cx - r, y + 2.5 * s);
    cairo_close_path(cr);
    fillVertical(cr, y - 3 * s, y + r * 0.12 + 5 * s, pal("gold").lighter(0.35), pal("gold").darker(0.35));
    for (int i = 0; i < studs; ++i)
    {
        // Studs are spread evenly over -0.7r..+0.7r and follow the band's sag through 1 - k². A
        // single stud sits in the middle, and 0 studs leave the band plain. Example: 3 studs sit
        // at k = -0.7, 0 and 0.7.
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
    // One pole stands either side at ±half. phase runs 0..1 for one full flap, and the + sgn in
    // the sine keeps the two pennants 2 rad out of step.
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
    // The cone's sides curve in towards the apex, and its front eave bulges 0.18r below the base
    // line. The highlight at 35% across matches the other bodies' light from the left.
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
    // fill_preserve keeps the outline for the dark edge stroke.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, c.darker(0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // shingles
    setColor(cr, c.darker(0.5), 0.5);
    // Three shingle rows sit at 22%, 44% and 66% of the height, each narrower by 24% of r.
    for (int i = 1; i < 4; ++i)
    {
        const double y = baseY - hgt * i * 0.22;
        const double rr = r * (1 - i * 0.24);
        cairo_move_to(cr, cx - rr, y);
        cairo_curve_to(cr, cx - rr * 0.5, y + rr * 0.18, cx + rr * 0.5, y + rr * 0.18, cx + rr, y);
    }
    cairo_stroke(cr);
}

// A 26s pole; the cloth's curve points swing by ±3s as phase goes once round 0..1.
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

// A halo of 2.4 times the radius fades out from alpha 0.7 x intensity around a sphere. Callers in
// this file keep intensity at or below 1.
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

void muzzleFlash(cairo_t* cr, double x, double y, double s, double t)
{
    // A t outside the open range 0..1 draws nothing. As t rises, the star grows from 10s to 26s
    // and fades, while a grey puff drifts up and to the right.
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

// Screen direction of a turret at cairo angle a (0 right, clockwise), squashed for the 3/4 view.
void turretDir(double a, double& ux, double& uy)
{
    // cairo angles run clockwise because y grows downwards. The vertical part is squashed by 0.7
    // and the vector renormalised, giving a unit screen direction. Example: a = -25° gives about
    // (0.951, -0.311).
    ux = std::cos(a);
    uy = std::sin(a) * 0.7;
    const double len = std::hypot(ux, uy);
    ux /= len;
    uy /= len;
}

// One bowman standing at (fx, fy) (his feet), aiming along the screen direction a. He is drawn
// bold: an ink edge round every part, a bright tunic and a pale bow, so that he still reads at
// the size a tower has in battle.
// pose 0: arrow nocked and drawn; 1: just loosed; 2: reaching for the next arrow.
void bowman(cairo_t* cr, double fx, double fy, double s, double a, int pose, const Color& tunic, const Color& hood,
            double bowLen)
{
    // (nx, ny) is the aim turned a quarter turn, and the bow stands along it. Parts are drawn back
    // to front, with the head last so the hood overlaps the arms. Every part is stroked first in
    // ink at its width plus 2 x edge, then in its colour at its own width, which leaves an ink
    // rim.
    double ux, uy;
    turretDir(a, ux, uy);
    const double nx = -uy, ny = ux;
    const Color ink = pal("ink").darker(0.3);
    const double edge = 1.1 * s;
    // The arms start from the chest, 12s above the feet, and the head sits over it. turretMuzzle's
    // archer case relies on these offsets.
    const double tx = fx, ty = fy - 12 * s; // chest
    // legs and body
    cairo_move_to(cr, fx - 4 * s, fy);
    cairo_line_to(cr, tx, ty + 2 * s);
    cairo_line_to(cr, fx + 4 * s, fy);
    setColor(cr, ink);
    cairo_set_line_width(cr, 3 * s);
    cairo_stroke(cr);
    ellipse(cr, tx, ty, 6.5 * s, 8.5 * s);
    setColor(cr, ink);
    cairo_set_line_width(cr, 2 * edge);
    cairo_stroke_preserve(cr);
    fillVertical(cr, ty - 9 * s, ty + 9 * s, tunic.lighter(0.35), tunic.darker(0.25));
    // a belt
    cairo_move_to(cr, tx - 6 * s, ty + 3 * s);
    cairo_line_to(cr, tx + 6 * s, ty + 3 * s);
    setColor(cr, pal("wood_dark"));
    cairo_set_line_width(cr, 1.6 * s);
    cairo_stroke(cr);
    // bow held out towards the aim, perpendicular to it
    const double gx = tx + ux * 11 * s, gy = ty - 2 * s + uy * 11 * s;
    const double half = bowLen * 0.5 * s;
    const double ex1 = gx + nx * half - ux * 3 * s, ey1 = gy + ny * half - uy * 3 * s;
    const double ex2 = gx - nx * half - ux * 3 * s, ey2 = gy - ny * half - uy * 3 * s;
    // arms
    const double pull = pose == 0 ? 9 : pose == 2 ? 4 : 0;
    const double sx = gx - ux * (3 + pull) * s, sy = gy - uy * (3 + pull) * s; // string hand
    // arms and bow are lambdas because each path is built twice, once for the ink rim and once for
    // the colour.
    auto arms = [&] {
        cairo_move_to(cr, tx, ty - 4 * s);
        cairo_line_to(cr, gx, gy);
        cairo_move_to(cr, tx, ty - 4 * s);
        cairo_line_to(cr, sx, sy);
    };
    arms();
    setColor(cr, ink);
    cairo_set_line_width(cr, 2.6 * s + 2 * edge);
    cairo_stroke(cr);
    arms();
    setColor(cr, tunic.darker(0.05));
    cairo_set_line_width(cr, 2.6 * s);
    cairo_stroke(cr);
    // the bow: two curved limbs bulging towards the aim, pale wood on an ink edge
    auto bow = [&] {
        cairo_move_to(cr, ex1, ey1);
        // The limbs' control points sit 5s ahead of the grip, so the bow bends towards the target.
        cairo_curve_to(cr, gx + nx * half * 0.5 + ux * 5 * s, gy + ny * half * 0.5 + uy * 5 * s,
                       gx - nx * half * 0.5 + ux * 5 * s, gy - ny * half * 0.5 + uy * 5 * s, ex2, ey2);
    };
    bow();
    setColor(cr, ink);
    cairo_set_line_width(cr, 3.4 * s + 2 * edge);
    cairo_stroke(cr);
    bow();
    setColor(cr, pal("autumn").lighter(0.15));
    cairo_set_line_width(cr, 3.4 * s);
    cairo_stroke(cr);
    // string
    cairo_move_to(cr, ex1, ey1);
    cairo_line_to(cr, sx, sy);
    cairo_line_to(cr, ex2, ey2);
    setColor(cr, {1.0, 0.98, 0.9});
    cairo_set_line_width(cr, 1.1 * s);
    cairo_stroke(cr);
    // Only the nocked pose shows an arrow. The shaft runs from the string hand to 12s past the
    // grip, and the head's tip reaches 18s past it.
    if (pose == 0)
    {
        // the arrow, its head well past the bow
        auto shaft = [&] {
            cairo_move_to(cr, sx, sy);
            cairo_line_to(cr, gx + ux * 12 * s, gy + uy * 12 * s);
        };
        shaft();
        setColor(cr, ink);
        cairo_set_line_width(cr, 2.2 * s + 2 * edge);
        cairo_stroke(cr);
        shaft();
        setColor(cr, pal("parchment_dark"));
        cairo_set_line_width(cr, 2.2 * s);
        cairo_stroke(cr);
        cairo_move_to(cr, gx + ux * 18 * s, gy + uy * 18 * s);
        cairo_line_to(cr, gx + ux * 11 * s + nx * 3.5 * s, gy + uy * 11 * s + ny * 3.5 * s);
        cairo_line_to(cr, gx + ux * 11 * s - nx * 3.5 * s, gy + uy * 11 * s - ny * 3.5 * s);
        cairo_close_path(cr);
        setColor(cr, ink);
        cairo_set_line_width(cr, 2 * edge);
        cairo_stroke_preserve(cr);
        setColor(cr, {0.95, 0.96, 1.0});
        cairo_fill(cr);
    }
    else if (pose == 1)
    {
        // a streak where the arrow flew
        cairo_move_to(cr, gx + ux * 14 * s, gy + uy * 14 * s);
        // The loosed pose draws a streak from 14s to 32s along the aim instead of the arrow.
        cairo_line_to(cr, gx + ux * 32 * s, gy + uy * 32 * s);
        setColor(cr, {1, 1, 0.9}, 0.9);
        cairo_set_line_width(cr, 2.4 * s);
        cairo_stroke(cr);
    }
    // head under its hood, the face turned towards the aim
    const double hx = tx, hy = ty - 12 * s;
    ellipse(cr, hx, hy, 5.8 * s, 5.8 * s);
    setColor(cr, ink);
    cairo_set_line_width(cr, 2 * edge);
    cairo_stroke_preserve(cr);
    fillVertical(cr, hy - 6 * s, hy + 6 * s, hood.lighter(0.2), hood.darker(0.2));
    // The face shows only when the aim is not steeply up the screen (uy > -0.5). It is shifted
    // towards the aim, lowered when aiming down, and widened as uy grows, from about 2.7s when
    // level to about 4.4s when aiming straight down.
    if (uy > -0.5)
    {
        ellipse(cr, hx + ux * 2.2 * s, hy + 1 * s + std::max(0.0, uy) * 1.5 * s,
                3.4 * s * (0.5 + 0.5 * std::fabs(uy) + 0.3), 3.7 * s);
        setColor(cr, {1.0, 0.84, 0.66});
        cairo_fill(cr);
    }
}

// Archers' tower with an open gallery under the roof, where its bowmen turn to their target. The
// gallery's inside is in shade, so the brightly dressed bowmen stand out against it. Tiers: a log
// watchtower under straw; a stone-footed tower with a red roof, flag and crest; a stone tower with
// a blue roof, gold band and two bowmen; the rangers' green tower with longbows and an eye.
void archerTurretTower(cairo_t* cr, int tier, double cx, double by, double s, double a, int pose, double phase)
{
    // The tier picks the roof, tunic and hood colours. Tier 3 shares tier 2's look here, though
    // paintTurretTower sends family 1 tier 3 to paintBallista instead.
    const Color roof = tier == 4   ? pal("moss")
                       : tier >= 2 ? pal("royal")
                       : tier == 1 ? pal("crimson")
                                   : pal("autumn");
    const Color tunic = tier == 4   ? pal("grass_light")
                        : tier >= 2 ? pal("royal").lighter(0.35)
                        : tier == 1 ? pal("ember").lighter(0.2)
                                    : pal("leaf_light");
    const Color hood = tier == 4   ? pal("moss").darker(0.15)
                       : tier >= 2 ? pal("royal").darker(0.15)
                       : tier == 1 ? pal("crimson")
                                   : pal("wood");
    if (tier == 0)
        palisade(cr, cx, by, s);
    else
        plinth(cr, cx, by, s, pal("stone"));
    const bool stoneBody = tier >= 2;
    // gy and roofY set the gallery's height. turretMuzzle's archer case uses the same 80 for the
    // floor, so the two must change together.
    const double gy = by - 80 * s;     // gallery floor
    const double roofY = by - 132 * s; // roof base, high enough to show the bowmen whole
    const double ringR = 32 * s;
    // The body runs from the gallery floor down to the plinth's top, 24s above the ground. Only
    // stone bodies get brick courses; wooden ones get plank strokes instead.
    cylinder(cr, cx, gy, by - 24 * s, 25 * s, 30 * s, stoneBody ? pal("stone_light") : pal("wood"), stoneBody);
    if (!stoneBody)
    {
        fanStrokes(cr, cx, gy + 2 * s, by - 25 * s, 2, 11 * s, 13 * s, pal("wood_dark"), 1.5 * s);
    }
    // Tier 0 ties its logs with two ropes, at 40s and 64s.
    if (tier == 0)
    {
        // rope lashings round the logs
        for (const double y : {by - 40 * s, by - 64 * s})
        {
            cairo_move_to(cr, cx - 27 * s, y);
            cairo_curve_to(cr, cx - 12 * s, y + 5 * s, cx + 12 * s, y + 5 * s, cx + 27 * s, y);
        }
        setColor(cr, pal("parchment_dark").darker(0.2));
        cairo_set_line_width(cr, 2 * s);
        cairo_stroke(cr);
    }
    // Tier 1 sets a stone skirt over the lower wooden body, up to 54s.
    if (tier == 1)
        cylinder(cr, cx, by - 54 * s, by - 24 * s, 28 * s, 31 * s, pal("stone_light").darker(0.1), true);
    if (tier >= 2)
        goldBand(cr, cx, by - 52 * s, 28 * s, s, 3, tier == 4 ? pal("grass_light") : pal("crimson"));
    if (tier == 1)
    {
        // a shield with the crest on the wall
        cairo_move_to(cr, cx - 9 * s, by - 67 * s);
        cairo_line_to(cr, cx + 9 * s, by - 67 * s);
        cairo_curve_to(cr, cx + 9 * s, by - 55 * s, cx + 4 * s, by - 49 * s, cx, by - 46 * s);
        cairo_curve_to(cr, cx - 4 * s, by - 49 * s, cx - 9 * s, by - 55 * s, cx - 9 * s, by - 67 * s);
        cairo_close_path(cr);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 1.5 * s);
        cairo_stroke_preserve(cr);
        fillVertical(cr, by - 67 * s, by - 46 * s, pal("gold").lighter(0.2), pal("gold").darker(0.3));
    }
    // From tier 2, two roof-coloured strips hang down either side of the body.
    if (tier >= 2)
        for (int sgn = -1; sgn <= 1; sgn += 2)
        {
            cairo_rectangle(cr, cx + sgn * 27 * s - 3 * s, by - 76 * s, 6 * s, 30 * s);
            setColor(cr, roof);
            cairo_fill(cr);
        }
    // the gallery's shaded inside, behind the bowmen
    cairo_save(cr);
    // Builds the gallery's back wall as the top half of a flat ellipse round the floor: scaling y
    // by 10/32 makes the arc of radius ringR - 1s about 10s tall. The scale is restored right
    // after the arc because cairo keeps the path through cairo_restore, so the following lines and
    // the fill work in unscaled units.
    cairo_translate(cr, cx, gy - 4 * s);
    cairo_scale(cr, 1, 10.0 / 32);
    cairo_arc(cr, 0, 0, ringR - 1 * s, M_PI, 2 * M_PI);
    cairo_restore(cr);
    cairo_line_to(cr, cx + ringR - 1 * s, roofY + 4 * s);
    cairo_line_to(cr, cx - ringR + 1 * s, roofY + 4 * s);
    cairo_close_path(cr);
    fillVertical(cr, roofY, gy, pal("night").darker(0.2), pal("night").lighter(0.15));
    // gallery floor
    ellipse(cr, cx, gy, ringR + 3 * s, 11 * s);
    fillVertical(cr, gy - 11 * s, gy + 11 * s, pal("wood").lighter(0.25), pal("wood_dark"));
    const Color post = stoneBody ? pal("stone_light") : pal("wood");
    // Puts a post from just under the roof down to the floor's edge at angle pa on the 10s-high
    // floor ellipse. Negative angles land behind the centre, and positive ones in front.
    auto postAt = [&](double pa) {
        const double px = cx + std::cos(pa) * ringR, py = gy + std::sin(pa) * 10 * s;
        cairo_rectangle(cr, px - 1.8 * s, roofY + 2 * s, 3.6 * s, py - roofY - 2 * s);
        fillVertical(cr, roofY, py, post.lighter(0.2), post.darker(0.4));
    };
    // back posts and rail
    postAt(-M_PI * 0.25);
    postAt(-M_PI * 0.75);
    cairo_save(cr);
    cairo_translate(cr, cx, gy - 8 * s);
    cairo_scale(cr, 1, 10.0 / 32);
    cairo_arc(cr, 0, 0, ringR, M_PI, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, pal("wood_dark"));
    cairo_set_line_width(cr, 2.5 * s);
    cairo_stroke(cr);
    // the bowmen: one, two from the third tier on; the ranger carries a longbow
    double ux, uy;
    turretDir(a, ux, uy);
    const double bowLen = tier == 4 ? 36 : tier >= 2 ? 30 : tier == 1 ? 28 : 26;
    std::vector<std::pair<double, double>> feet;
    // From tier 2, two bowmen stand 8s forward and 12s to either side along the normal, with their
    // offsets squashed by 0.45 into the floor's plane. Lower tiers have one bowman 10s forward.
    if (tier >= 2)
    {
        const double nx = -uy, ny = ux;
        for (int sgn = -1; sgn <= 1; sgn += 2)
            feet.push_back({cx + ux * 8 * s + nx * sgn * 12 * s, gy + 4 * s + (uy * 8 + ny * sgn * 12) * 0.45 * s});
    }
    else
        feet.push_back({cx + ux * 10 * s, gy + 4 * s + uy * 10 * 0.45 * s});
    // Sorting by y draws the bowman nearer the viewer last, over the other.
    std::sort(feet.begin(), feet.end(), [](const auto& l, const auto& r) { return l.second < r.second; });
    // A negative pose paints the tower without bowmen.
    if (pose >= 0)
        for (const auto& f : feet)
            bowman(cr, f.first, f.second, s * (tier >= 2 ? 1.5 : 1.6), a, pose, tunic, hood, bowLen);
    // front rail and posts
    cairo_save(cr);
    cairo_translate(cr, cx, gy + 1 * s);
    cairo_scale(cr, 1, 10.0 / 32);
    cairo_arc(cr, 0, 0, ringR, 0, M_PI);
    cairo_restore(cr);
    setColor(cr, pal("wood_dark"));
    cairo_set_line_width(cr, 2.2 * s);
    cairo_stroke(cr);
    postAt(M_PI * 0.25);
    postAt(M_PI * 0.75);
    // Roof height grows with tier (36s, 46s, 56s); top is the apex where the flag and star go.
    const double roofH = (tier >= 2 ? 56 : tier == 1 ? 46 : 36) * s;
    conicalRoof(cr, cx, roofY, (tier == 0 ? 38 : 40) * s, roofH, roof);
    const double top = roofY - roofH;
    if (tier == 0)
        fanStrokes(cr, cx, top + 6 * s, roofY + 2 * s, 4, 1.5 * s, 8 * s, pal("autumn_dark"), 1.2 * s); // straw
    if (tier >= 1)
        flag(cr, cx, top + 2 * s, s, tier == 4 ? pal("grass_light") : pal("gold"), phase);
    if (tier >= 2)
    {
        star(cr, cx, top - 2 * s, 4 * s, 2 * s, 4, 0);
        setColor(cr, pal("gold"));
        cairo_fill(cr);
    }
    if (tier == 4)
    {
        // the ranger's watchful eye under the eaves: it sees the hidden
        ellipse(cr, cx, roofY - 14 * s, 8 * s, 4.5 * s);
        setColor(cr, {1, 1, 0.9});
        cairo_fill(cr);
        ellipse(cr, cx, roofY - 14 * s, 3 * s, 3 * s);
        setColor(cr, pal("grass_light").darker(0.3));
        cairo_fill(cr);
    }
}

// Cannons' bastion with a gun that turns on its top; the tiers bring heavier guns.
void cannonTurretTower(cairo_t* cr, int tier, double cx, double by, double s, double a, int pose, double phase)
{
    // Cannon towers are drawn 1.22 times larger; the frame shadow and turretMuzzle apply the same
    // factor.
    s *= 1.22;
    // the fire cannon's walls are reddened, the dragon mortar's blackened by its fire, the shock
    // gun's blue
    const Color body = tier == 2   ? pal("stone").mix(pal("crimson"), 0.25)
                       : tier == 3 ? pal("stone").darker(0.35).mix(pal("ember"), 0.12)
                       : tier == 4 ? pal("stone").mix(pal("royal"), 0.25)
                                   : pal("stone");
    // topY is the rim the gun turns on: 54s over the wooden tier 0 drum and 62s over the stone
    // bastion. turretMuzzle uses these heights.
    double topY;
    if (tier == 0)
    {
        palisade(cr, cx, by, s);
        cylinder(cr, cx, by - 54 * s, by - 22 * s, 34 * s, 38 * s, pal("wood"), false);
        fanStrokes(cr, cx, by - 54 * s, by - 22 * s, 3, 10 * s, 11 * s, pal("wood_dark"), 1.5 * s);
        for (const double y : {by - 46 * s, by - 30 * s})
        {
            cairo_rectangle(cr, cx - 37 * s, y, 74 * s, 3.5 * s);
            setColor(cr, pal("stone").darker(0.3));
            cairo_fill(cr);
        }
        topY = by - 54 * s;
    }
    else
    {
        plinth(cr, cx, by, s, pal("stone").darker(0.1));
        cylinder(cr, cx, by - 62 * s, by - 24 * s, 38 * s, 42 * s, body, true);
        if (tier >= 2)
            goldBand(cr, cx, by - 40 * s, 40 * s, s, 3, tier == 4 ? pal("royal") : pal("crimson"));
        topY = by - 62 * s;
    }
    const double rimR = tier == 0 ? 34 * s : 38 * s;
    ellipse(cr, cx, topY, rimR, 10 * s);
    setColor(cr, (tier == 0 ? pal("wood") : body).darker(0.5));
    cairo_fill(cr);
    // crenellations behind the gun
    if (tier >= 1)
        for (int i = -2; i <= 2; ++i)
        {
            // Five merlons 16s apart stand behind the gun, the middle ones up to 3s taller.
            const double x = cx + i * 16 * s;
            cairo_rectangle(cr, x - 6 * s, topY - 9 * s - (2 - std::abs(i)) * 1.5 * s, 12 * s, 10 * s);
            fillVertical(cr, topY - 14 * s, topY, body.lighter(0.3), body.darker(0.2));
        }
    // turntable
    const double py = topY - 6 * s;
    ellipse(cr, cx, py + 2 * s, 22 * s, 8 * s);
    fillVertical(cr, py - 6 * s, py + 10 * s, (tier == 0 ? pal("wood") : pal("stone_light")).lighter(0.1),
                 (tier == 0 ? pal("wood_dark") : pal("stone")).darker(0.2));
    // The barrel's colour marks the tier: dark iron by default, and ember, crimson or gold for
    // tiers 2, 3 and 4.
    Color barrel = pal("ink").lighter(0.25);
    if (tier == 2)
        barrel = pal("ember").darker(0.3);
    if (tier == 3)
        barrel = pal("crimson").darker(0.15);
    if (tier == 4)
        barrel = pal("gold").darker(0.3);
    // The gun slides back along its own axis by 6s at full recoil (pose 1) and by 2.7s just after
    // (pose 2).
    const double recoil = pose == 1 ? 1.0 : pose == 2 ? 0.45 : 0.0;
    // Barrel lengths per tier must match turretMuzzle's reach table. Tier 3 is short and thick, a
    // mortar.
    const double len = (tier == 0 ? 40 : tier == 1 ? 48 : tier == 2 ? 48 : tier == 3 ? 32 : 50) * s;
    const double thick = (tier == 0 ? 14 : tier == 1 ? 17 : tier == 2 ? 13 : tier == 3 ? 26 : 17) * s;
    double ux, uy;
    turretDir(a, ux, uy);
    if (pose >= 0) // the still part of the tower has no gun
    {
        // The local frame is moved to the pivot, squashed by 0.7, and only then rotated, so the
        // whole turned barrel is flattened into the ground plane. Rotating before scaling would
        // flatten only the barrel's own thickness.
        cairo_save(cr);
        cairo_translate(cr, cx, py);
        cairo_scale(cr, 1.0, 0.7);
        cairo_rotate(cr, a);
        cairo_translate(cr, -recoil * 6 * s, 0);
        // The gun spans from 0.7 thick behind the pivot to len, with a muzzle ring at its end and
        // a ring near the breech. off moves it sideways for twin barrels.
        auto gun = [&](double off) {
            roundRect(cr, -thick * 0.7, off - thick / 2, len + thick * 0.7, thick, thick * 0.35);
            fillVertical(cr, off - thick / 2, off + thick / 2, barrel.lighter(0.45), barrel.darker(0.5));
            roundRect(cr, len - thick * 0.55, off - thick * 0.62, thick * 0.55, thick * 1.24, 2 * s);
            fillVertical(cr, off - thick * 0.62, off + thick * 0.62, barrel.lighter(0.35), barrel.darker(0.55));
            // a reinforcing ring at the breech
            cairo_rectangle(cr, thick * 0.1, off - thick * 0.56, thick * 0.3, thick * 1.12);
            fillVertical(cr, off - thick * 0.56, off + thick * 0.56, barrel.lighter(0.2), barrel.darker(0.6));
        };
        // Tier 2 mounts two barrels 16s apart.
        if (tier == 2)
        {
            gun(-8 * s);
            gun(8 * s);
        }
        else
            gun(0);
        if (tier == 4)
        {
            // coils of the shock gun
            for (int k = 0; k < 3; ++k)
            {
                // Three coils sit at 35%, 53% and 71% of the barrel's length.
                cairo_rectangle(cr, len * (0.35 + 0.18 * k), -thick * 0.62, 3.5 * s, thick * 1.24);
                fillVertical(cr, -thick * 0.62, thick * 0.62, pal("royal").lighter(0.6), pal("royal").darker(0.2));
            }
        }
        if (tier == 3)
        {
            // the dragon's head round the mortar's mouth
            ellipse(cr, len - 2 * s, 0, 13 * s, 15 * s);
            fillVertical(cr, -15 * s, 15 * s, pal("crimson").lighter(0.3), pal("crimson").darker(0.4));
            // Each side gets a bone horn and a glowing eye, and a dark mouth opens 6s past the
            // barrel's end.
            for (int sgn = -1; sgn <= 1; sgn += 2)
            {
                cairo_move_to(cr, len - 10 * s, sgn * 10 * s);
                cairo_line_to(cr, len - 24 * s, sgn * 20 * s);
                cairo_line_to(cr, len - 4 * s, sgn * 13 * s);
                cairo_close_path(cr);
                setColor(cr, pal("bone"));
                cairo_fill(cr);
                ellipse(cr, len - 4 * s, sgn * 7 * s, 2.8 * s, 2.8 * s);
                setColor(cr, pal("glow"));
                cairo_fill(cr);
            }
            ellipse(cr, len + 6 * s, 0, 5 * s, 8 * s);
            setColor(cr, pal("ink"));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    // the breech block on its pivot, and the gunner's wheel
    sphere(cr, cx, py, (tier == 0 ? 8 : 10) * s, tier >= 2 ? pal("gold").darker(0.2) : pal("wood"));
    // the muzzle, in the gun's squashed turning plane
    const double mx = cx + std::cos(a) * (len + 6 * s - recoil * 6 * s);
    const double my = py + std::sin(a) * 0.7 * (len + 6 * s - recoil * 6 * s);
    if (tier == 4 && pose >= 0)
    {
        // sparks crackling at the muzzle
        for (int k = 0; k < 3; ++k)
        {
            // Three sparks 2.1 rad apart circle the muzzle once per phase cycle.
            const double ka = phase * 2 * M_PI + k * 2.1;
            cairo_move_to(cr, mx, my);
            cairo_line_to(cr, mx + std::cos(ka) * 7 * s, my + std::sin(ka) * 7 * s);
            cairo_line_to(cr, mx + std::cos(ka + 0.5) * 12 * s, my + std::sin(ka + 0.5) * 12 * s);
        }
        setColor(cr, pal("royal").lighter(0.6));
        cairo_set_line_width(cr, 1.8 * s);
        cairo_stroke(cr);
    }
    if (tier >= 2)
    {
        const Color pennant = tier == 4 ? pal("royal") : tier == 3 ? pal("gold") : pal("crimson");
        pennants(cr, cx, topY - 4 * s, 44 * s, s, pennant, phase);
    }
    // The flash is drawn half grown for the firing pose and nearly spent (t 0.85) for the pose
    // after.
    if (pose == 1)
        muzzleFlash(cr, mx, my, s, 0.45);
    else if (pose == 2)
        muzzleFlash(cr, mx, my, s, 0.85);
}

} // namespace

// Family 1 tier 3 goes to the ballista with an unscaled s and its pose turned into recoil: below
// zero gives the still part, 1 gives full recoil, 2 gives half and anything else 0. Other towers
// are scaled by tier (0.8, 0.9, 1.0, and 1.08 from tier 3) and the aim is turned into radians. Any
// family but 1 is drawn as the cannon bastion.
void paintTurretTower(cairo_t* cr, int family, int tier, double cx, double by, double s, double angleDeg, int pose, double phase)
{
    if (family == 1 && tier == 3)
    {
        paintBallista(cr, cx, by, s, angleDeg, pose < 0 ? -1.0 : pose == 1 ? 1.0 : pose == 2 ? 0.5 : 0.0);
        return;
    }
    const double grow = tier == 0 ? 0.8 : tier == 1 ? 0.9 : tier == 2 ? 1.0 : 1.08;
    const double a = angleDeg * M_PI / 180.0;
    if (family == 1)
        archerTurretTower(cr, tier, cx, by, s * grow, a, pose, phase);
    else
        cannonTurretTower(cr, tier, cx, by, s * grow, a, pose, phase);
}

// Gives the offset (dx, dy) from the tower's foot (cx, by) to where a shot leaves, repeating each
// turret's drawing measures. For families other than 1 and 2 it returns false and leaves dx and dy
// unset. The point is the rest position, with no recoil.
bool turretMuzzle(int family, int tier, double s, double angleDeg, double& dx, double& dy)
{
    if (family != 1 && family != 2)
        return false;
    const double grow = tier == 0 ? 0.8 : tier == 1 ? 0.9 : tier == 2 ? 1.0 : 1.08;
    const double a = angleDeg * M_PI / 180.0;
    double ux, uy;
    turretDir(a, ux, uy);
    double pivotUp, reach;
    // The ballista's turret sits 106s up and is drawn 1.45 times larger, with the bolt's tip 46
    // out, on paintBallista's unscaled s. Like the drawing, it takes (cos a, 0.7 sin a) without
    // renormalising.
    if (family == 1 && tier == 3)
    {
        // the bolt's head, in the squashed plane the turret turns in
        pivotUp = 106 * s;
        reach = 46 * 1.45 * s;
        ux = std::cos(a);
        uy = std::sin(a) * 0.7;
    }
    else if (family == 1)
    {
        // the bowman's bow hand: chest 12 above his feet (4 below the gallery floor), 2 higher and
        // 11 out towards the aim, in his own scale; the arrow leaves a little past it
        const double man = tier >= 2 ? 1.5 : 1.6;
        // The height is 80 to the gallery floor, less 4 where the feet stand, plus 14 to the bow
        // hand in the bowman's scale. Example: tier 0 and s = 1 (grow 0.8, man 1.6) give 78.7 up
        // and 32.3 out.
        pivotUp = (80 - 4 + (12 + 2) * man) * s * grow;
        reach = (10 + (11 + 8) * man) * s * grow;
    }
    else
    {
        // g repeats the cannon's scale chain, tier grow times 1.22. The height is the rim plus the
        // 6 to the pivot, and the reach is the barrel plus the 6 to its mouth.
        const double g = s * grow * 1.22;
        pivotUp = ((tier == 0 ? 54 : 62) + 6) * g;
        reach = ((tier == 0 ? 40 : tier == 3 ? 32 : tier == 4 ? 50 : 48) + 6) * g;
        ux = std::cos(a); // the gun turns in a squashed plane, like its muzzle flash
        uy = std::sin(a) * 0.7;
    }
    // Up is negative y, so dy adds the aim's vertical part of the reach to the lift.
    dx = ux * reach;
    dy = -pivotUp + uy * reach;
    return true;
}

// For still pictures, turret families delegate with a fixed aim and the firing pose when firing.
// The rest are scaled by tier here. fire follows sin(phase·π): 0 at the start and end of a cycle,
// 1 at its middle, and 0 throughout when not firing.
void paintTower(cairo_t* cr, int family, int tier, double cx, double by, double s, double phase, bool firing)
{
    if (family == 1 || family == 2)
    {
        // still pictures (icons) show the turning towers aiming up and to the right
        paintTurretTower(cr, family, tier, cx, by, s, -25.0, firing ? 1 : 0, phase);
        return;
    }
    const double grow = tier == 0 ? 0.8 : tier == 1 ? 0.9 : tier == 2 ? 1.0 : 1.08;
    s *= grow;
    const double fire = firing ? std::sin(phase * M_PI) : 0.0;
    switch (family)
    {
    case 3: // alchemists: slender towers crowned with a glowing orb
    {
        // Each tier first recolours the orb and the spire; the blocks below add its parts.
        Color orb = pal("grass_light");
        Color body = pal("stone_light").mix(pal("violet"), 0.2);
        if (tier == 1)
        {
            // the first improvement already looks it: a blue-washed spire, a brighter orb
            orb = pal("grass_light").mix(pal("glow"), 0.2);
            body = pal("stone_light").mix(pal("royal"), 0.38);
        }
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
        // The spire's top is 96s up for tier 0 and 108s up for later tiers.
        const double topY = by - (tier == 0 ? 96 : 108) * s;
        if (tier >= 2)
        {
            // two buttress pillars, each with its own small orb, behind the spire
            for (int sgn = -1; sgn <= 1; sgn += 2)
            {
                // Pillars stand 37s either side, and their orbs pulse 2 rad out of step.
                const double px = cx + sgn * 37 * s;
                cylinder(cr, px, by - 66 * s, by - 22 * s, 6 * s, 8 * s, body.darker(0.12), true);
                glowOrb(cr, px, by - 72 * s, 5 * s, orb, 0.7 + 0.3 * std::sin(phase * 2 * M_PI + sgn));
            }
        }
        // Tier 0's spire is narrower (14s to 24s) and plain stone; later tiers use the tier colour
        // at 16s to 28s.
        cylinder(cr, cx, topY, by - 24 * s, (tier == 0 ? 14 : 16) * s, (tier == 0 ? 24 : 28) * s, tier == 0 ? pal("stone_light").darker(0.15) : body, true);
        // windows
        roundRect(cr, cx - 5 * s, by - 70 * s, 10 * s, 16 * s, 5 * s);
        setColor(cr, orb, 0.9);
        cairo_fill(cr);
        // From tier 1, a crown of three gold spikes is added; each spike is an open subpath that
        // the fill closes.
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
        if (tier == 1)
        {
            // a gold band set with one orb-stone, and a glowing rune either side of the window
            goldBand(cr, cx, by - 44 * s, 25 * s, s, 1, orb);
            // Tier 1's second band has no studs, a plain ring under the crown.
            goldBand(cr, cx, by - 92 * s, 18 * s, s, 0, orb);
            for (int sgn = -1; sgn <= 1; sgn += 2)
            {
                const double rx = cx + sgn * 13 * s, ry = by - 66 * s;
                cairo_move_to(cr, rx, ry - 6 * s);
                cairo_line_to(cr, rx + 3.5 * s, ry);
                cairo_line_to(cr, rx, ry + 6 * s);
                cairo_line_to(cr, rx - 3.5 * s, ry);
                cairo_close_path(cr);
                setColor(cr, orb.lighter(0.35), 0.65 + 0.25 * std::sin(phase * 2 * M_PI + sgn));
                cairo_fill(cr);
            }
        }
        if (tier >= 2)
        {
            goldBand(cr, cx, by - 44 * s, 25 * s, s, 3, orb);
            // floating rune stones round the spire
            for (int k = 0; k < 3; ++k)
            {
                // Three rune stones 2.09 rad apart, about a third of a turn, circle the spire on a
                // 30s x 8s ellipse once per phase cycle.
                const double a = phase * 2 * M_PI + k * 2.09;
                const double rx = cx + std::cos(a) * 30 * s, ry = by - 88 * s + std::sin(a) * 8 * s;
                roundRect(cr, rx - 3.5 * s, ry - 5 * s, 7 * s, 10 * s, 2 * s);
                fillVertical(cr, ry - 5 * s, ry + 5 * s, pal("stone_light"), pal("stone"));
                ellipse(cr, rx, ry, 1.6 * s, 1.6 * s);
                setColor(cr, orb.lighter(0.3));
                cairo_fill(cr);
            }
        }
        // pulse runs 0.2..1.0 at rest and up to 2.0 when firing; intensities are capped at 1, but
        // the radius keeps growing. Example: tier 2 firing at phase 0.5 gives pulse 1.6 and an orb
        // radius of 12.5s x 1.14 = 14.25s.
        const double pulse = 0.6 + 0.4 * std::sin(phase * 2 * M_PI) + fire;
        if (tier == 3)
        {
            // portal ring
            cairo_save(cr);
            // The ring is built in a frame stretched 1.25 tall, then the frame is restored before
            // stroking, so the 5s line width is not stretched too.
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
        // Tier 2's two vines climb the spire from either side.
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
            // The icon's origin is set 13s left of the centre line and 60s above the ground, half
            // its 26s size to the left.
            cairo_translate(cr, cx - 13 * s, by - 60 * s);
            paintIcon(cr, "skull", 26 * s, 26 * s);
            cairo_restore(cr);
        }
        break;
    }
    default: // support: mine, mint, war banner
    {
        // Tier 4 of this family is a whole other building and leaves the switch at its end; the
        // lower tiers share the house below.
        if (tier == 4)
        {
            // the war camp: a round stone bastion as tall as the hall it grows from, a great war
            // drum on its top beaten in time, and the host's banner on a tall pole behind it
            plinth(cr, cx, by, s, pal("stone"));
            // wv swings the banner's edge by ±4s once per phase cycle.
            const double wv = std::sin(phase * 2 * M_PI) * 4 * s;
            // the banner pole and its swallow-tailed banner, with a gold finial
            const double poleX = cx + 8 * s;
            // The banner pole stands 8s right of centre and rises from 56s to 146s.
            cairo_rectangle(cr, poleX - 3 * s, by - 146 * s, 6 * s, 90 * s);
            fillVertical(cr, by - 146 * s, by - 56 * s, pal("wood").lighter(0.2), pal("wood_dark"));
            cairo_move_to(cr, poleX + 3 * s, by - 140 * s);
            cairo_curve_to(cr, poleX + 16 * s, by - 143 * s + wv, poleX + 30 * s, by - 136 * s - wv, poleX + 42 * s,
                           by - 139 * s + wv);
            cairo_line_to(cr, poleX + 40 * s, by - 88 * s + wv);
            cairo_line_to(cr, poleX + 27 * s, by - 99 * s + wv * 0.5);
            cairo_line_to(cr, poleX + 16 * s, by - 86 * s);
            cairo_line_to(cr, poleX + 3 * s, by - 92 * s);
            cairo_close_path(cr);
            fillVertical(cr, by - 143 * s, by - 86 * s, pal("crimson").lighter(0.25), pal("crimson").darker(0.3));
            // a gold hem along the banner's top
            cairo_move_to(cr, poleX + 3 * s, by - 138 * s);
            cairo_curve_to(cr, poleX + 16 * s, by - 141 * s + wv, poleX + 30 * s, by - 134 * s - wv, poleX + 42 * s,
                           by - 137 * s + wv);
            setColor(cr, pal("gold"));
            cairo_set_line_width(cr, 2.2 * s);
            cairo_stroke(cr);
            star(cr, poleX + 22 * s, by - 116 * s + wv * 0.3, 10 * s, 4.5 * s, 5);
            setColor(cr, pal("gold"));
            cairo_fill(cr);
            ellipse(cr, poleX, by - 149 * s, 5 * s, 5 * s);
            fillVertical(cr, by - 154 * s, by - 144 * s, pal("gold").lighter(0.35), pal("gold").darker(0.3));
            // the bastion
            cylinder(cr, cx, by - 62 * s, by - 22 * s, 32 * s, 36 * s, pal("stone_light").darker(0.08), true);
            goldBand(cr, cx, by - 40 * s, 34 * s, s, 3, pal("crimson"));
            // the great drum on the bastion's top, hooped in gold and laced with cords, and the
            // drummer standing behind it
            const double beat = fire > 0 ? fire : 0.0;
            const double lift = (1 - beat) * 12 * s;
            const double dx = cx - 4 * s;
            const Color tunic = pal("crimson").darker(0.15), skinC = pal("autumn").lighter(0.15);
            // The drummer is painted before the drum, so the drum hides his lower body; his arms
            // come after it and lie over it.
            roundRect(cr, dx - 11 * s, by - 117 * s, 22 * s, 34 * s, 6 * s);
            fillVertical(cr, by - 117 * s, by - 83 * s, tunic.lighter(0.25), tunic.darker(0.35));
            ellipse(cr, dx, by - 123 * s, 6.5 * s, 6.5 * s);
            fillVertical(cr, by - 130 * s, by - 116 * s, skinC.lighter(0.15), skinC.darker(0.2));
            for (int sgn = -1; sgn <= 1; sgn += 2)
                ellipse(cr, dx + sgn * 2.4 * s, by - 122 * s, 1.1 * s, 1.3 * s);
            setColor(cr, pal("ink"));
            cairo_fill(cr);
            // an iron cap
            cairo_arc(cr, dx, by - 124 * s, 7.2 * s, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fillVertical(cr, by - 132 * s, by - 124 * s, pal("stone_light"), pal("stone").darker(0.2));
            // The drum is a straight cylinder of radius 24s between 62s and 88s. Six V lacings and
            // two gold hoops follow, then its skin on top.
            cylinder(cr, cx - 4 * s, by - 88 * s, by - 62 * s, 24 * s, 24 * s, pal("ember").darker(0.25), false);
            setColor(cr, pal("parchment").darker(0.35), 0.9);
            cairo_set_line_width(cr, 1.4 * s);
            for (int k = 0; k < 6; ++k)
            {
                const double x0 = cx - 24 * s + k * 8 * s;
                cairo_move_to(cr, x0, by - 84 * s);
                cairo_line_to(cr, x0 + 4 * s, by - 66 * s);
                cairo_line_to(cr, x0 + 8 * s, by - 84 * s);
            }
            cairo_stroke(cr);
            for (double hy : {-86.0, -64.0})
            {
                cairo_move_to(cr, cx - 28 * s, by + hy * s);
                cairo_curve_to(cr, cx - 16 * s, by + (hy + 5) * s, cx + 8 * s, by + (hy + 5) * s, cx + 20 * s, by + hy * s);
                setColor(cr, pal("gold"));
                cairo_set_line_width(cr, 2.4 * s);
                cairo_stroke(cr);
            }
            ellipse(cr, cx - 4 * s, by - 88 * s, 24 * s, 7 * s);
            fillVertical(cr, by - 95 * s, by - 81 * s, pal("parchment").lighter(0.2), pal("parchment").darker(0.15));
            // the drum skin rings where it is struck
            if (beat > 0)
            {
                // The ring on the skin widens with the beat, from 0.4 of the skin's size up to its
                // full size.
                ellipse(cr, cx - 4 * s, by - 88 * s, 24 * s * (0.4 + 0.6 * beat), 7 * s * (0.4 + 0.6 * beat));
                setColor(cr, pal("glow"), 0.6 * (1 - beat * 0.5));
                cairo_set_line_width(cr, 1.6 * s);
                cairo_stroke(cr);
            }
            // the drummer's arms, and the two drumsticks in his fists, raised and brought down on
            // the beat
            for (int sgn = -1; sgn <= 1; sgn += 2)
            {
                // Each hand moves by 0.6 of the stick's lift and the elbow by 0.2, so the stick
                // heads travel farthest.
                const double handX = dx + sgn * 26 * s, handY = by - 104 * s - lift * 0.6;
                cairo_move_to(cr, dx + sgn * 8 * s, by - 112 * s);
                cairo_line_to(cr, dx + sgn * 18 * s, by - 106 * s - lift * 0.2);
                cairo_line_to(cr, handX, handY);
                setColor(cr, tunic.darker(0.2));
                cairo_set_line_width(cr, 5 * s);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
                const double headX = dx + sgn * 9 * s, headY = by - 90 * s - lift;
                cairo_move_to(cr, handX, handY);
                cairo_line_to(cr, headX, headY);
                setColor(cr, pal("wood_dark"));
                cairo_set_line_width(cr, 3 * s);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
                ellipse(cr, headX, headY, 3.2 * s, 3.2 * s);
                setColor(cr, pal("bone"));
                cairo_fill(cr);
                ellipse(cr, handX, handY, 3.4 * s, 3.4 * s);
                setColor(cr, skinC.darker(0.1));
                cairo_fill(cr);
            }
            // Only the line join is put back to mitre; the round line cap set for the arms stays
            // on the context.
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            break;
        }
        if (tier == 0)
            palisade(cr, cx, by, s);
        else
            plinth(cr, cx, by, s, pal("stone").mix(pal("dirt"), 0.4));
        // Tiers 2 and 3 build a hall with parchment-coloured walls instead of wood.
        const bool hall = tier >= 2;
        const Color wall = hall ? pal("parchment_dark") : pal("wood");
        // house body
        cairo_rectangle(cr, cx - 34 * s, by - 72 * s, 68 * s, 50 * s);
        fillVertical(cr, by - 72 * s, by - 22 * s, wall.lighter(0.2), wall.darker(0.3));
        // roof
        cairo_move_to(cr, cx - 42 * s, by - 70 * s);
        // Tier 3's roof rises 12s higher.
        cairo_line_to(cr, cx, by - (tier == 3 ? 118 : 106) * s);
        cairo_line_to(cr, cx + 42 * s, by - 70 * s);
        cairo_close_path(cr);
        // The roof colour follows the tier: autumn straw for 0, crimson for 1, royal for 2 and
        // gold for 3.
        const Color roofC = tier == 3 ? pal("gold") : hall ? pal("royal") : tier == 1 ? pal("crimson") : pal("autumn");
        fillVertical(cr, by - 118 * s, by - 70 * s, roofC.lighter(0.3), roofC.darker(0.3));
        if (tier == 0)
        {
            // thatch strokes
            fanStrokes(cr, cx, by - 104 * s, by - 71 * s, 5, 2 * s, 7.5 * s, pal("autumn_dark"), 1.2 * s);
        }
        else
        {
            // roof tiles and a ridge
            setColor(cr, roofC.darker(0.45), 0.6);
            cairo_set_line_width(cr, 1.2 * s);
            for (int i = 1; i < 4; ++i)
            {
                // Three tile rows 9s apart, each shortened as the roof narrows.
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
        // From tier 2, a gold band sits along the eaves.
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
        // Four coins are heaped in the cart, every other one 3s higher.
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
        // While firing, a coin rises from 110s to 130s above the ground as phase goes from 0 to 1.
        if (fire > 0)
            coin(cr, cx, by - (110 + 20 * phase) * s, 9 * s);
        break;
    }
    }
}

// The still part is always drawn: plinth, tall body, bands, slits, rim, pennants and turntable. A
// negative recoil stops there; otherwise the turret is drawn in a squashed, rotated frame 106s up,
// the height turretMuzzle uses.
void paintBallista(cairo_t* cr, double cx, double by, double s, double angleDeg, double recoil)
{
    // a tall bastion, higher than the archers' tower it grows from, with banners on its rim
    plinth(cr, cx, by, s, pal("stone"));
    cylinder(cr, cx, by - 96 * s, by - 24 * s, 34 * s, 39 * s, pal("stone_light"), true);
    goldBand(cr, cx, by - 40 * s, 38 * s, s, 3, pal("crimson"));
    goldBand(cr, cx, by - 78 * s, 35 * s, s, 3, pal("crimson"));
    // arrow slits
    for (const double x : {cx - 16 * s, cx + 16 * s})
    {
        roundRect(cr, x - 2 * s, by - 70 * s, 4 * s, 14 * s, 1.5 * s);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
    }
    // crenellated rim round the turntable
    for (int i = -2; i <= 2; ++i)
    {
        cairo_rectangle(cr, cx + i * 14 * s - 5 * s, by - 104 * s + std::abs(i) * 1.5 * s, 10 * s, 10 * s);
        fillVertical(cr, by - 104 * s, by - 92 * s, pal("stone_light").lighter(0.3), pal("stone"));
    }
    // The pennants get a fixed phase of 0.25, so they do not wave.
    pennants(cr, cx, by - 100 * s, 40 * s, s, pal("crimson"), 0.25);
    ellipse(cr, cx, by - 96 * s, 34 * s, 10 * s);
    fillVertical(cr, by - 106 * s, by - 86 * s, pal("wood").lighter(0.2), pal("wood_dark"));
    if (recoil < 0)
        return; // the still part only
    const double a = angleDeg * M_PI / 180.0;
    // the turret is drawn in a top-down frame squashed vertically for the 3/4 view, larger than
    // the drum so that its turning reads at a glance
    cairo_save(cr);
    cairo_translate(cr, cx, by - 106 * s);
    cairo_scale(cr, 1.0, 0.7);
    cairo_rotate(cr, a);
    // From here every turret measure is 1.45 times larger, while the body above keeps the plain
    // scale. The bolt's tip at 46 therefore matches turretMuzzle's 46 x 1.45.
    s *= 1.45;
    // back slides the whole turret 6s back along its axis at full recoil.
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
    // The bolt shows only when loaded, running from -10s to its tip at 46s.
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
    // fig has the target's size, so the painter's coordinates land on the same pixels. gSkipShadow
    // is set only while the painter runs, so plinth and palisade leave out their own shadow.
    Surface fig(target.width(), target.height());
    gSkipShadow = true;
    painter(fig.cr());
    gSkipShadow = false;
    inkFigure(fig, pal("ink").darker(0.35), 1.5, 0.35);
    // The ground shadow is drawn on the target before the inked figure is blitted, so the shadow
    // lies under it.
    groundShadow(target.cr(), cx + 6 * shadowScale, by - 2 * shadowScale, 52 * shadowScale, 14 * shadowScale, 0.45);
    target.blit(fig, 0, 0);
}

} // namespace

void paintTowerFrame(Surface& target, int family, int tier, double cx, double baseY, double s, double phase, bool firing)
{
    // shadowScale repeats the scaling paintTower applies, the tier grow and the cannon's 1.22, so
    // the shadow fits the plinth drawn.
    const double grow = tier == 0 ? 0.8 : tier == 1 ? 0.9 : tier == 2 ? 1.0 : 1.08;
    const double shadowScale = s * grow * (family == 2 ? 1.22 : 1.0);
    finishTowerFrame(target, cx, baseY, shadowScale,
                     [&](cairo_t* cr) { paintTower(cr, family, tier, cx, baseY, s, phase, firing); });
}

void paintTurretTowerFrame(Surface& target, int family, int tier, double cx, double baseY, double s, double angleDeg, int pose,
                           double phase)
{
    // The ballista (family 1 tier 3) keeps a grow of 1.0, since paintTurretTower hands it the
    // unscaled s.
    const double grow = family == 1 && tier == 3 ? 1.0 : tier == 0 ? 0.8 : tier == 1 ? 0.9 : tier == 2 ? 1.0 : 1.08;
    const double shadowScale = s * grow * (family == 2 ? 1.22 : 1.0);
    finishTowerFrame(target, cx, baseY, shadowScale,
                     [&](cairo_t* cr) { paintTurretTower(cr, family, tier, cx, baseY, s, angleDeg, pose, phase); });
}

void paintBallistaFrame(Surface& target, double cx, double baseY, double s, double angleDeg, double recoil)
{
    // The ballista is drawn at the given scale, so the shadow uses s as it is.
    finishTowerFrame(target, cx, baseY, s, [&](cairo_t* cr) { paintBallista(cr, cx, baseY, s, angleDeg, recoil); });
}

} // namespace gen
