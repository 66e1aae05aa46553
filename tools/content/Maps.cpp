// The campaign pictures: the painted land on each episode plate and the map the level plates
// stand on.

#include "Art.h"

#include <cmath>
#include <vector>

namespace gen {

namespace {

struct P2
{
    double x, y;
};

/// A smooth curve through the points (Catmull-Rom turned into Bezier segments).
void smoothPath(cairo_t* cr, const std::vector<P2>& pts)
{
    if (pts.size() < 2)
        return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
    {
        const P2 p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1], p3 = pts[i + 2 < pts.size() ? i + 2 : i + 1];
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
}

/// A dirt road with a dark edge and a dashed middle along the points.
void road(cairo_t* cr, const std::vector<P2>& pts, double width)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    smoothPath(cr, pts);
    setColor(cr, pal("dirt_dark"), 0.8);
    cairo_set_line_width(cr, width + 8);
    cairo_stroke(cr);
    smoothPath(cr, pts);
    setColor(cr, pal("dirt").lighter(0.1));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    smoothPath(cr, pts);
    const double dash[2] = {10, 9};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, pal("dirt_dark").darker(0.2), 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void mountain(cairo_t* cr, double x, double footY, double w, double h, const Color& rockC, bool snowCap)
{
    cairo_move_to(cr, x - w / 2, footY);
    cairo_line_to(cr, x - w * 0.08, footY - h);
    cairo_line_to(cr, x + w * 0.06, footY - h * 0.9);
    cairo_line_to(cr, x + w / 2, footY);
    cairo_close_path(cr);
    setColor(cr, pal("ink"), 0.85);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
    const Color hi = rockC.lighter(0.3), lo = rockC.darker(0.4);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, rockC.r, rockC.g, rockC.b);
    cairo_pattern_add_color_stop_rgb(p, 0.46, lo.r, lo.g, lo.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.darker(0.2).r, lo.darker(0.2).g, lo.darker(0.2).b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (snowCap)
    {
        cairo_move_to(cr, x - w * 0.08, footY - h);
        cairo_line_to(cr, x - w * 0.22, footY - h * 0.62);
        cairo_line_to(cr, x - w * 0.12, footY - h * 0.68);
        cairo_line_to(cr, x - w * 0.04, footY - h * 0.58);
        cairo_line_to(cr, x + w * 0.05, footY - h * 0.7);
        cairo_line_to(cr, x + w * 0.16, footY - h * 0.62);
        cairo_line_to(cr, x + w * 0.06, footY - h * 0.9);
        cairo_close_path(cr);
        fillVertical(cr, footY - h, footY - h * 0.6, {1, 1, 1}, pal("snow_dark"));
    }
}

/// A keep with a flag: the place the land's road leads to.
void keep(cairo_t* cr, double x, double footY, double s, const Color& roofC, const Color& flagC)
{
    groundShadow(cr, x + 6 * s, footY, 34 * s, 8 * s, 0.35);
    for (int sgn = -1; sgn <= 1; sgn += 2)
    {
        cairo_rectangle(cr, x + sgn * 20 * s - 8 * s, footY - 44 * s, 16 * s, 44 * s);
        fillVertical(cr, footY - 44 * s, footY, pal("stone_light"), pal("stone"));
        cairo_move_to(cr, x + sgn * 20 * s - 11 * s, footY - 44 * s);
        cairo_line_to(cr, x + sgn * 20 * s, footY - 62 * s);
        cairo_line_to(cr, x + sgn * 20 * s + 11 * s, footY - 44 * s);
        cairo_close_path(cr);
        fillVertical(cr, footY - 62 * s, footY - 44 * s, roofC.lighter(0.3), roofC.darker(0.3));
    }
    cairo_rectangle(cr, x - 13 * s, footY - 34 * s, 26 * s, 34 * s);
    fillVertical(cr, footY - 34 * s, footY, pal("stone_light").lighter(0.1), pal("stone").darker(0.1));
    for (int i = -1; i <= 1; ++i)
    {
        cairo_rectangle(cr, x + i * 9 * s - 3.5 * s, footY - 39 * s, 7 * s, 6 * s);
        setColor(cr, pal("stone_light"));
        cairo_fill(cr);
    }
    cairo_move_to(cr, x - 6 * s, footY);
    cairo_line_to(cr, x - 6 * s, footY - 12 * s);
    cairo_arc(cr, x, footY - 12 * s, 6 * s, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + 6 * s, footY);
    cairo_close_path(cr);
    setColor(cr, pal("ink"));
    cairo_fill(cr);
    cairo_move_to(cr, x + 20 * s, footY - 62 * s);
    cairo_line_to(cr, x + 20 * s, footY - 80 * s);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, 1.5 * s);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 20 * s, footY - 80 * s);
    cairo_line_to(cr, x + 34 * s, footY - 76 * s);
    cairo_line_to(cr, x + 20 * s, footY - 71 * s);
    cairo_close_path(cr);
    setColor(cr, flagC);
    cairo_fill(cr);
}

/// Sky band with distant hills at the top of a plate scene.
void skyAndHills(cairo_t* cr, double w, double h, int land)
{
    const Color skyTop = land == 2 ? pal("snow_dark").mix(pal("sky_top"), 0.5) : pal("sky_top");
    const Color skyBot = land == 1 ? pal("sky_bottom").mix(pal("autumn"), 0.3) : land == 2 ? pal("snow") : pal("sky_bottom");
    cairo_rectangle(cr, 0, 0, w, h * 0.42);
    fillVertical(cr, 0, h * 0.42, skyTop, skyBot);
    // clouds
    for (int i = 0; i < 3; ++i)
    {
        const double cx = w * (0.2 + i * 0.3), cy = h * (0.1 + (i % 2) * 0.06);
        for (int k = 0; k < 3; ++k)
            ellipse(cr, cx + (k - 1) * 16, cy - (k == 1 ? 6 : 0), 20, 10);
        setColor(cr, {1, 1, 1}, 0.75);
        cairo_fill(cr);
    }
    const Color far = land == 2 ? pal("snow_dark") : land == 1 ? pal("autumn_dark").mix(pal("hill_far"), 0.5) : pal("hill_far");
    cairo_move_to(cr, 0, h * 0.42);
    for (int i = 0; i <= 8; ++i)
        cairo_line_to(cr, w * i / 8.0, h * (0.3 + 0.06 * std::sin(i * 1.7 + land)));
    cairo_line_to(cr, w, h * 0.42);
    cairo_close_path(cr);
    setColor(cr, far);
    cairo_fill(cr);
}

} // namespace

void paintEpisodePlate(cairo_t* cr, double w, double h, int n)
{
    const int land = (n - 1) % 3;
    panel(cr, 0, 0, w, h, PanelKind::Wood, 18);
    const double ix = 22, iy = 22, iw = w - 48, ih = h - 52;
    cairo_save(cr);
    roundRect(cr, ix, iy, iw, ih, 10);
    cairo_clip(cr);
    Surface scene(static_cast<int>(w), static_cast<int>(h));
    paintGround(scene, land, 900 + n);
    cairo_set_source_surface(cr, scene.raw(), 0, 0);
    cairo_paint(cr);
    cairo_save(cr);
    cairo_translate(cr, ix, iy);
    skyAndHills(cr, iw, ih, land);
    if (land == 2)
    {
        mountain(cr, iw * 0.25, ih * 0.44, 150, 110, pal("rock"), true);
        mountain(cr, iw * 0.62, ih * 0.45, 190, 140, pal("rock").darker(0.1), true);
    }
    else if (land == 1)
        mountain(cr, iw * 0.7, ih * 0.44, 160, 70, pal("autumn_dark"), false);
    // the road winding from the front to the keep on the hill
    road(cr, {{-10, ih * 0.95}, {iw * 0.3, ih * 0.78}, {iw * 0.55, ih * 0.66}, {iw * 0.72, ih * 0.52}}, 20);
    keep(cr, iw * 0.76, ih * 0.52, 1.0, land == 0 ? pal("royal") : land == 1 ? pal("crimson") : pal("violet"),
         land == 0 ? pal("gold") : land == 1 ? pal("ember") : pal("teal"));
    Rng rng(50 + n);
    for (int i = 0; i < 10; ++i)
    {
        const bool left = i % 2 == 0;
        const double x = left ? rng.range(10, iw * 0.4) : rng.range(iw * 0.45, iw - 10);
        const double y = left ? rng.range(ih * 0.45, ih * 0.7) : rng.range(ih * 0.72, ih * 0.98);
        const double sz = rng.range(44, 70) * (0.7 + 0.4 * (y / ih));
        if (land == 2)
            paintPine(cr, x, y, sz, 2, 340 + i);
        else if (land == 1 && i % 3 == 0)
            paintPine(cr, x, y, sz, 1, 320 + i);
        else
            paintTree(cr, x, y, sz * 0.9, land, 300 + i);
    }
    cairo_restore(cr);
    // light from the upper left over the whole scene
    cairo_pattern_t* v = cairo_pattern_create_radial(ix + iw * 0.3, iy + ih * 0.25, ih * 0.1, ix + iw / 2, iy + ih / 2, ih * 0.85);
    cairo_pattern_add_color_stop_rgba(v, 0, 1, 0.95, 0.8, 0.12);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.4);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    cairo_restore(cr);
    // inner gold rim and corner studs
    roundRect(cr, ix, iy, iw, ih, 10);
    setColor(cr, pal("gold").darker(0.1));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (const P2 c : {P2{ix, iy}, P2{ix + iw, iy}, P2{ix, iy + ih}, P2{ix + iw, iy + ih}})
        gem(cr, c.x, c.y, 20, land == 0 ? pal("moss").lighter(0.3) : land == 1 ? pal("ember") : pal("royal").lighter(0.3));
    // the land's number on a medallion at the top
    const double mx = w / 2 - 2, my = 22;
    ellipse(cr, mx, my, 24, 24);
    setColor(cr, pal("ink"));
    cairo_fill(cr);
    ellipse(cr, mx, my, 21, 21);
    fillVertical(cr, my - 21, my + 21, pal("gold").lighter(0.3), pal("gold").darker(0.35));
    const char* numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    TextStyle ts;
    ts.size = 22;
    ts.fill = pal("ink");
    ts.outline = pal("gold").lighter(0.4);
    ts.outlineWidth = 1.5;
    ts.shadow = false;
    drawTextInBox(cr, numerals[(n - 1) % 9], mx - 20, my - 20, 40, 40, ts);
}

void paintLevelMap(cairo_t* cr, Surface& target)
{
    const double w = target.width(), h = target.height();
    paintBackdrop(cr, target, "map");
    // level plates sit at ((i mod 7) * 130 + 137, (i div 7) * 130 + 248) (their centres): one
    // road runs along each of the first two rows; the second ends at the hardcore gate
    std::vector<P2> first{{-20, 262}}, second{{-20, 372}};
    for (int i = 0; i < 7; ++i)
    {
        first.push_back({137.0 + i * 130, 248.0 + (i % 2) * 8});
        second.push_back({137.0 + i * 130, 378.0 + (i % 2) * 8});
    }
    first.push_back({1044, 262});
    second.push_back({917, 508});
    // terrain first, the road over it
    Rng rng(4242);
    mountain(cr, 150, 640, 220, 150, pal("rock"), true);
    mountain(cr, 290, 660, 190, 120, pal("rock").darker(0.1), true);
    mountain(cr, 70, 700, 150, 90, pal("rock").lighter(0.05), false);
    // lake
    ellipse(cr, 780, 640, 120, 50);
    setColor(cr, pal("ink"), 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    fillVertical(cr, 590, 690, pal("water").lighter(0.3), pal("water").darker(0.2));
    ellipse(cr, 760, 628, 70, 18);
    setColor(cr, {1, 1, 1}, 0.25);
    cairo_fill(cr);
    // forest between the mountains and the lake
    for (int i = 0; i < 26; ++i)
    {
        const double x = rng.range(380, 650), y = rng.range(560, 740);
        if (i % 3 == 0)
            paintPine(cr, x, y, rng.range(38, 56), 0, 700 + i);
        else
            paintTree(cr, x, y, rng.range(36, 52), 0, 720 + i);
    }
    for (int i = 0; i < 8; ++i)
        paintBush(cr, rng.range(700, 880), rng.range(700, 750), rng.range(18, 28), 0, 760 + i);
    road(cr, first, 22);
    road(cr, second, 22);
    // milestones at the bends
    keep(cr, 700, 520, 1.1, pal("crimson"), pal("gold"));
    paintRock(cr, 40, 300, 30, 0, 801);
    paintRock(cr, 990, 350, 26, 0, 802);
    // warm light from the upper left, darker towards the lower right
    cairo_pattern_t* v = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgba(v, 0, 1, 0.95, 0.75, 0.1);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.2, 0.1, 0, 0.2);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, v);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
}

} // namespace gen
