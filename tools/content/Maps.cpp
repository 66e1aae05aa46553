// The campaign pictures: the painted land on each episode plate and the map the level plates
// stand on.

#include "Art.h"
#include "Scenery.h"
#include "Terrain.h"

#include <algorithm>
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

/// A band along the points in three strokes: an edge, the body and a dashed middle line.
struct BandStyle
{
    Color edge;
    double edgeAlpha;
    double edgeExtra;
    Color body;
    Color middle;
    double middleAlpha;
    double middleWidth;
    double dash[2];
    double dashOffset;
};

void band(cairo_t* cr, const std::vector<P2>& pts, double width, const BandStyle& st)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const struct
    {
        Color c;
        double alpha, width;
        bool dashed;
    } strokes[] = {{st.edge, st.edgeAlpha, width + st.edgeExtra, false},
                   {st.body, 1.0, width, false},
                   {st.middle, st.middleAlpha, st.middleWidth, true}};
    for (const auto& k : strokes)
    {
        smoothPath(cr, pts);
        if (k.dashed)
            cairo_set_dash(cr, st.dash, 2, st.dashOffset);
        setColor(cr, k.c, k.alpha);
        cairo_set_line_width(cr, k.width);
        cairo_stroke(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);
}

/// A dirt road with a dark edge and a dashed middle along the points.
void road(cairo_t* cr, const std::vector<P2>& pts, double width)
{
    band(cr, pts, width,
         {pal("dirt_dark"), 0.8, 8, pal("dirt").lighter(0.1), pal("dirt_dark").darker(0.2), 0.7, 3, {10, 9}, 0});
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
    // gullies and spurs running down from the ridge, the shaded face's darker
    cairo_save(cr);
    cairo_move_to(cr, x - w / 2, footY);
    cairo_line_to(cr, x - w * 0.08, footY - h);
    cairo_line_to(cr, x + w * 0.06, footY - h * 0.9);
    cairo_line_to(cr, x + w / 2, footY);
    cairo_close_path(cr);
    cairo_clip(cr);
    const double spurs[][3] = {{-0.3, 0.55, 0.0}, {-0.18, 0.75, -0.06}, {0.12, 0.7, 0.02}, {0.28, 0.45, 0.06}, {0.02, 0.85, 0.0}};
    for (const auto& sp : spurs)
    {
        const double sx = x + w * sp[0], sy = footY - h * sp[1];
        cairo_move_to(cr, sx, sy);
        cairo_curve_to(cr, sx + w * sp[2], sy + h * 0.2, sx + w * (sp[0] < 0 ? -0.05 : 0.05), footY - h * 0.15, sx + w * sp[0] * 0.4,
                       footY);
    }
    setColor(cr, rockC.darker(0.55), 0.4);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // a haze over the foot, as distance lends it
    cairo_rectangle(cr, x - w / 2, footY - h * 0.35, w, h * 0.35);
    cairo_pattern_t* hz = cairo_pattern_create_linear(0, footY - h * 0.35, 0, footY);
    cairo_pattern_add_color_stop_rgba(hz, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(hz, 1, 1, 1, 1, 0.25);
    cairo_set_source(cr, hz);
    cairo_fill(cr);
    cairo_pattern_destroy(hz);
    cairo_restore(cr);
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

/// A low green hill drawn as a shaded mound with its foot at footY.
void hill(cairo_t* cr, double x, double footY, double w, double h, const Color& c)
{
    cairo_move_to(cr, x - w / 2, footY);
    cairo_curve_to(cr, x - w * 0.3, footY - h * 1.05, x + w * 0.2, footY - h * 1.1, x + w / 2, footY);
    cairo_close_path(cr);
    setColor(cr, pal("ink"), 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, footY - h, x + w / 2, footY);
    const Color hi = c.lighter(0.25), lo = c.darker(0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

/// A cottage: whitewashed walls, a steep roof and a lit window.
void cottage(cairo_t* cr, double x, double footY, double s, const Color& roofC)
{
    groundShadow(cr, x + 4 * s, footY, 16 * s, 4 * s, 0.35);
    cairo_rectangle(cr, x - 10 * s, footY - 14 * s, 20 * s, 14 * s);
    setColor(cr, pal("ink"), 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    fillVertical(cr, footY - 14 * s, footY, pal("parchment").lighter(0.3), pal("parchment_dark"));
    cairo_move_to(cr, x - 13 * s, footY - 13 * s);
    cairo_line_to(cr, x, footY - 26 * s);
    cairo_line_to(cr, x + 13 * s, footY - 13 * s);
    cairo_close_path(cr);
    setColor(cr, pal("ink"), 0.85);
    cairo_stroke_preserve(cr);
    fillVertical(cr, footY - 26 * s, footY - 13 * s, roofC.lighter(0.3), roofC.darker(0.3));
    cairo_rectangle(cr, x - 6 * s, footY - 10 * s, 4 * s, 4 * s);
    setColor(cr, pal("glow"));
    cairo_fill(cr);
    cairo_rectangle(cr, x + 2 * s, footY - 9 * s, 4.5 * s, 9 * s);
    setColor(cr, pal("wood_dark"));
    cairo_fill(cr);
}

/// A river along the points: a dark bank, the water and a pale glint down its middle.
void river(cairo_t* cr, const std::vector<P2>& pts, double width)
{
    band(cr, pts, width, {pal("ink"), 0.5, 5, pal("water"), {1, 1, 1}, 0.35, width * 0.25, {14, 18}, 4});
}

/// A plank bridge across a road's crossing with a river, along the road's direction.
void bridge(cairo_t* cr, double x, double y, double angle)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_rectangle(cr, -20, -14, 40, 28);
    setColor(cr, pal("ink"), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    setColor(cr, pal("wood"));
    cairo_fill(cr);
    for (int i = -2; i <= 2; ++i)
    {
        cairo_move_to(cr, i * 8, -14);
        cairo_line_to(cr, i * 8, 14);
    }
    setColor(cr, pal("wood_dark"));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int sgn = -1; sgn <= 1; sgn += 2)
    {
        cairo_move_to(cr, -22, sgn * 14);
        cairo_line_to(cr, 22, sgn * 14);
    }
    setColor(cr, pal("wood_dark").darker(0.3));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_restore(cr);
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

/// A windmill with its sails turned to 'angle'.
void windmill(cairo_t* cr, double x, double footY, double s, double angle)
{
    groundShadow(cr, x + 5 * s, footY, 16 * s, 4 * s, 0.35);
    cairo_move_to(cr, x - 10 * s, footY);
    cairo_line_to(cr, x - 6 * s, footY - 34 * s);
    cairo_line_to(cr, x + 6 * s, footY - 34 * s);
    cairo_line_to(cr, x + 10 * s, footY);
    cairo_close_path(cr);
    setColor(cr, pal("ink"), 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    fillVertical(cr, footY - 34 * s, footY, pal("parchment").lighter(0.3), pal("parchment_dark").darker(0.1));
    cairo_move_to(cr, x - 8 * s, footY - 33 * s);
    cairo_line_to(cr, x, footY - 44 * s);
    cairo_line_to(cr, x + 8 * s, footY - 33 * s);
    cairo_close_path(cr);
    setColor(cr, pal("ink"), 0.85);
    cairo_stroke_preserve(cr);
    setColor(cr, pal("crimson"));
    cairo_fill(cr);
    const double hx = x, hy = footY - 33 * s;
    for (int i = 0; i < 4; ++i)
    {
        const double a = angle + i * M_PI / 2;
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, a);
        cairo_rectangle(cr, 2 * s, -3 * s, 22 * s, 6 * s);
        setColor(cr, pal("ink"), 0.85);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke_preserve(cr);
        setColor(cr, pal("parchment").lighter(0.2));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    ellipse(cr, hx, hy, 2.5 * s, 2.5 * s);
    setColor(cr, pal("wood_dark"));
    cairo_fill(cr);
}

/// A fang of ice standing on the ground at (x, footY): halfW wide each side, hgt tall, lit on
/// its left face.
void iceFang(cairo_t* cr, double x, double footY, double halfW, double hgt)
{
    cairo_move_to(cr, x - halfW, footY);
    cairo_line_to(cr, x, footY - hgt);
    cairo_line_to(cr, x + halfW, footY);
    cairo_close_path(cr);
    setColor(cr, pal("ink"), 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - halfW, 0, x + halfW, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.98, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.75, 0.88, 0.96);
    cairo_pattern_add_color_stop_rgb(p, 0.51, 0.5, 0.68, 0.85);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.6, 0.8);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

/// The ground of each land before its road: fields and a river in the vale, amber hills and a
/// falling stream in the hills, a frozen lake in the pass.
void landFeatures(cairo_t* cr, double iw, double ih, int land, int n)
{
    if (land == 0)
    {
        // patchwork fields on the far slope
        const Color crops[] = {pal("grass_light"), pal("gold").mix(pal("grass_light"), 0.4), pal("grass"),
                               pal("gold").lighter(0.2)};
        for (int i = 0; i < 4; ++i)
        {
            const double x = iw * (0.05 + i * 0.11), y = ih * 0.46;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + iw * 0.12, y - 3);
            cairo_line_to(cr, x + iw * 0.14, y + ih * 0.08);
            cairo_line_to(cr, x + iw * 0.01, y + ih * 0.085);
            cairo_close_path(cr);
            setColor(cr, crops[i].darker(0.05));
            cairo_fill_preserve(cr);
            setColor(cr, pal("grass_dark"), 0.6);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            for (int k = 1; k < 4; ++k)
            {
                cairo_move_to(cr, x + iw * 0.03 * k + 2, y + 1);
                cairo_line_to(cr, x + iw * 0.03 * k + 4, y + ih * 0.08);
            }
            setColor(cr, crops[i].darker(0.25), 0.6);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        windmill(cr, iw * 0.36, ih * 0.5, 1.0, 0.4 + n);
        river(cr, {{iw * 0.2, ih * 0.42}, {iw * 0.34, ih * 0.6}, {iw * 0.45, ih * 0.74}, {iw * 0.6, ih * 1.05}}, 12);
    }
    else if (land == 1)
    {
        // amber hills one behind the other and a stream falling from the far one
        hill(cr, iw * 0.15, ih * 0.62, iw * 0.6, ih * 0.2, pal("autumn").darker(0.1));
        hill(cr, iw * 0.45, ih * 0.58, iw * 0.5, ih * 0.14, pal("gold").mix(pal("autumn"), 0.5));
        cairo_rectangle(cr, iw * 0.52, ih * 0.33, 10, ih * 0.16);
        fillVertical(cr, ih * 0.33, ih * 0.49, pal("water").lighter(0.5), pal("water"));
        ellipse(cr, iw * 0.52 + 5, ih * 0.5, 18, 5);
        setColor(cr, {1, 1, 1}, 0.7);
        cairo_fill(cr);
        cottage(cr, iw * 0.2, ih * 0.6, 1.1, pal("crimson"));
        cottage(cr, iw * 0.3, ih * 0.63, 0.95, pal("autumn_dark"));
    }
    else
    {
        // a frozen lake below the peaks, and the fangs of ice the pass is named for
        ellipse(cr, iw * 0.28, ih * 0.6, iw * 0.2, ih * 0.06);
        setColor(cr, pal("ink"), 0.5);
        cairo_set_line_width(cr, 2);
        cairo_stroke_preserve(cr);
        fillVertical(cr, ih * 0.54, ih * 0.66, pal("water").lighter(0.7), pal("water").lighter(0.35));
        cairo_move_to(cr, iw * 0.16, ih * 0.6);
        cairo_line_to(cr, iw * 0.3, ih * 0.57);
        setColor(cr, {1, 1, 1}, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i)
            iceFang(cr, iw * (0.5 + i * 0.09), ih * (0.62 + (i % 2) * 0.05), 7, ih * (0.08 + (i % 3) * 0.03));
    }
}

/// What hangs in the air over each land: drifting seeds, falling leaves, falling snow.
void landWeather(cairo_t* cr, double iw, double ih, int land, int n)
{
    Rng rng(170 + n);
    const int count = land == 2 ? 70 : 26;
    for (int i = 0; i < count; ++i)
    {
        const double x = rng.range(0, iw), y = rng.range(0, ih);
        if (land == 2)
        {
            ellipse(cr, x, y, 1.6 + rng.range(0, 1.4), 1.6 + rng.range(0, 1.4));
            setColor(cr, {1, 1, 1}, 0.85);
            cairo_fill(cr);
        }
        else if (land == 1)
        {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rng.range(0, 2 * M_PI));
            ellipse(cr, 0, 0, 4, 2);
            setColor(cr, i % 2 ? pal("autumn") : pal("ember"), 0.9);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        else
        {
            ellipse(cr, x, y * 0.6, 1.4, 1.4);
            setColor(cr, {1, 1, 0.85}, 0.7);
            cairo_fill(cr);
        }
    }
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
    landFeatures(cr, iw, ih, land, n);
    // the road winding from the front to the keep on the hill
    road(cr, {{-10, ih * 0.95}, {iw * 0.3, ih * 0.78}, {iw * 0.55, ih * 0.66}, {iw * 0.72, ih * 0.52}}, 20);
    if (land == 0)
        bridge(cr, iw * 0.43, ih * 0.72, -0.45);
    keep(cr, iw * 0.76, ih * 0.52, 1.0, land == 0 ? pal("royal") : land == 1 ? pal("crimson") : pal("violet"),
         land == 0 ? pal("gold") : land == 1 ? pal("ember") : pal("teal"));
    Rng rng(50 + n);
    for (int i = 0; i < 10; ++i)
    {
        const bool left = i % 2 == 0;
        const double x = left ? rng.range(10, iw * 0.4) : rng.range(iw * 0.45, iw - 10);
        double y = left ? rng.range(ih * 0.45, ih * 0.7) : rng.range(ih * 0.72, ih * 0.98);
        if (land == 0 && left)
            y = ih * 0.64 + (y - ih * 0.45) * 0.7; // the vale's fields stay open
        const double sz = rng.range(44, 70) * (0.7 + 0.4 * (y / ih));
        if (land == 2)
            paintPine(cr, x, y, sz, 2, 340 + i);
        else if (land == 1 && i % 3 == 0)
            paintPine(cr, x, y, sz, 1, 320 + i);
        else
            paintTree(cr, x, y, sz * 0.9, land, 300 + i);
    }
    landWeather(cr, iw, ih, land, n);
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

namespace {

/// What sets the lands of the level maps apart: the colour of the dry land under the roads, of
/// the hills on its far side and the season of their trees and rocks.
struct MapLand
{
    Color ground, hills;
    int season; // 0 summer, 1 autumn, 2 winter
};

MapLand mapLand(int land)
{
    if (land == 1)
        return {pal("autumn").lighter(0.35).mix(pal("parchment"), 0.45), pal("autumn").mix(pal("parchment"), 0.2), 1};
    if (land == 2)
        return {pal("snow").mix(pal("parchment"), 0.25), pal("snow_dark").mix(pal("parchment"), 0.15), 2};
    return {pal("grass_light").mix(pal("parchment"), 0.55), pal("hill_near").mix(pal("parchment"), 0.25), 0};
}

/// Patchwork fields with furrows in the quad a, b, c, d.
void field(cairo_t* cr, P2 a, P2 b, P2 c, P2 d, const Color& crop)
{
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_line_to(cr, d.x, d.y);
    cairo_close_path(cr);
    setColor(cr, crop);
    cairo_fill_preserve(cr);
    setColor(cr, pal("grass_dark"), 0.7);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    for (int k = 1; k < 6; ++k)
    {
        const double t = k / 6.0;
        cairo_move_to(cr, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        cairo_line_to(cr, d.x + (c.x - d.x) * t, d.y + (c.y - d.y) * t);
    }
    setColor(cr, crop.darker(0.25), 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

/// The lake below the keep: open water, or ice with cracks and a skater's bright sheen.
void lake(cairo_t* cr, double cx, double cy, double rx, double ry, bool frozen)
{
    ellipse(cr, cx, cy, rx, ry);
    setColor(cr, pal("ink"), 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    if (!frozen)
    {
        fillVertical(cr, cy - ry, cy + ry, pal("water").lighter(0.3), pal("water").darker(0.2));
        ellipse(cr, cx - 20, cy - 12, rx * 0.58, ry * 0.36);
        setColor(cr, {1, 1, 1}, 0.25);
        cairo_fill(cr);
        return;
    }
    fillVertical(cr, cy - ry, cy + ry, pal("water").lighter(0.78), pal("water").lighter(0.45));
    // snow drifted onto the rim
    cairo_save(cr);
    ellipse(cr, cx, cy, rx, ry);
    cairo_clip(cr);
    ellipse(cr, cx, cy - ry * 0.15, rx * 0.88, ry * 0.78);
    cairo_set_line_width(cr, 8);
    setColor(cr, {1, 1, 1}, 0.55);
    cairo_stroke(cr);
    // cracks in the ice
    Rng rng(611);
    for (int i = 0; i < 6; ++i)
    {
        double x = cx + rng.range(-rx * 0.7, rx * 0.7), y = cy + rng.range(-ry * 0.5, ry * 0.5);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 4; ++k)
        {
            x += rng.range(-22, 22);
            y += rng.range(-9, 9);
            cairo_line_to(cr, x, y);
        }
    }
    setColor(cr, pal("water").darker(0.1), 0.55);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_restore(cr);
    ellipse(cr, cx - 24, cy - 12, rx * 0.5, ry * 0.25);
    setColor(cr, {1, 1, 1}, 0.6);
    cairo_fill(cr);
}

/// A rocky bluff w wide from top to its foot at bottom, built as a terrace of strata: each
/// stratum a little narrower than the one below, with ragged ends, a sunlit ledge on top,
/// columns of rock across its face that turn from the light (upper left) into shade, and cracks;
/// a rim of light along the sunny side, a soft shadow on the land to the lower right, scree at
/// the foot, a grassy lip overhanging the brow with a crown of amber trees on it. The middle of
/// the brow stays open for a waterfall.
void cliff(cairo_t* cr, double x, double top, double bottom, double w)
{
    Rng rng(613);
    const int strata = 5;
    const double hgt = bottom - top, step = hgt / strata;
    const Color rockC = pal("rock").mix(pal("autumn_dark"), 0.35);
    // the shadow on the land, away from the light
    cairo_save(cr);
    cairo_translate(cr, x + w * 0.12, bottom - 2);
    cairo_scale(cr, 1.0, 0.22);
    cairo_pattern_t* sh = cairo_pattern_create_radial(0, 0, w * 0.2, 0, 0, w * 0.62);
    cairo_pattern_add_color_stop_rgba(sh, 0, 0.15, 0.08, 0.02, 0.45);
    cairo_pattern_add_color_stop_rgba(sh, 1, 0.15, 0.08, 0.02, 0);
    cairo_arc(cr, 0, 0, w * 0.62, 0, 2 * M_PI);
    cairo_set_source(cr, sh);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
    cairo_restore(cr);

    struct Stratum
    {
        std::vector<P2> topEdge; // left to right
        double l, r, y0, y1;
    };
    std::vector<Stratum> layers(strata);
    double l = x - w / 2, r = x + w / 2;
    // strata of uneven thickness
    double cut[strata + 1] = {top, 0, 0, 0, 0, bottom};
    for (int i = 1; i < strata; ++i)
        cut[i] = top + step * i + rng.range(-step * 0.25, step * 0.25);
    for (int i = strata - 1; i >= 0; --i) // from the foot up: each steps back, unevenly
    {
        Stratum& st = layers[static_cast<size_t>(i)];
        st.l = l;
        st.r = r;
        st.y1 = cut[i + 1] + 2;
        st.y0 = cut[i];
        double wobble = 0;
        for (int k = 0; k <= 12; ++k)
        {
            wobble = wobble * 0.5 + rng.range(-3.5, 3.5);
            st.topEdge.push_back({l + 8 + (r - l - 14) * k / 12.0, st.y0 + wobble + (i == 0 ? std::abs(k - 6) * 1.6 : 0)});
        }
        l += rng.range(2, 15);
        r -= rng.range(3, 16);
    }
    for (int i = strata - 1; i >= 0; --i)
    {
        const Stratum& st = layers[static_cast<size_t>(i)];
        // the body: ragged ends going down to the next stratum
        auto body = [&]() {
            cairo_new_path(cr);
            cairo_move_to(cr, st.l - 3, st.y1);
            cairo_line_to(cr, st.l + 1, (st.y0 + st.y1) / 2 + 2);
            for (const P2& p : st.topEdge)
                cairo_line_to(cr, p.x, p.y);
            cairo_line_to(cr, st.r - 2, (st.y0 + st.y1) / 2 + 4);
            cairo_line_to(cr, st.r + 3, st.y1);
            cairo_close_path(cr);
        };
        const Color band = rockC.mix(i % 2 ? pal("stone") : pal("autumn"), 0.15).lighter(i == 0 ? 0.06 : 0);
        body();
        setColor(cr, band.darker(0.4));
        cairo_fill(cr);
        cairo_save(cr);
        body();
        cairo_clip(cr);
        // columns of rock, each lit on its left and shaded on its right; the whole face darkens
        // away from the light
        double cx = st.l - rng.range(0, 10);
        while (cx < st.r)
        {
            const double cw = rng.range(18, 40), lean = rng.range(-9, 9), lean2 = rng.range(-9, 9);
            const double t = (cx - (x - w / 2)) / w; // 0 sunny side .. 1 shaded side
            const Color face = band.mix(band.darker(0.5), t * 0.8).mix(pal("autumn_dark"), rng.range(0, 0.15));
            // a facet leaning a little: its edges are not plumb
            cairo_move_to(cr, cx + lean, st.y0 - 6);
            cairo_line_to(cr, cx + cw + lean2, st.y0 - 6);
            cairo_line_to(cr, cx + cw - lean2 * 0.5, st.y1 + 6);
            cairo_line_to(cr, cx - lean * 0.5, st.y1 + 6);
            cairo_close_path(cr);
            cairo_pattern_t* cp = cairo_pattern_create_linear(cx, 0, cx + cw, 0);
            const Color lit = face.lighter(0.28), dark = face.darker(0.3);
            cairo_pattern_add_color_stop_rgb(cp, 0, lit.r, lit.g, lit.b);
            cairo_pattern_add_color_stop_rgb(cp, 0.4, face.r, face.g, face.b);
            cairo_pattern_add_color_stop_rgb(cp, 1, dark.r, dark.g, dark.b);
            cairo_set_source(cr, cp);
            cairo_fill(cr);
            cairo_pattern_destroy(cp);
            if (rng.unit() < 0.6) // some joints show, some are weathered away
            {
                cairo_move_to(cr, cx + cw + lean2, st.y0);
                cairo_line_to(cr, cx + cw - lean2 * 0.5, st.y1);
                setColor(cr, face.darker(0.55), 0.45);
                cairo_set_line_width(cr, 1.4);
                cairo_stroke(cr);
            }
            cx += cw - 2;
        }
        // a crack or two
        for (int k = 0; k < 2; ++k)
        {
            double kx = st.l + (st.r - st.l) * rng.range(0.15, 0.85), ky = st.y0 + 5;
            cairo_move_to(cr, kx, ky);
            while (ky < st.y1)
            {
                kx += rng.range(-4, 4);
                ky += rng.range(4, 8);
                cairo_line_to(cr, kx, ky);
            }
        }
        setColor(cr, pal("ink"), 0.5);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // the foot of each stratum lies in the shadow of the ledge below it
        cairo_rectangle(cr, st.l - 5, st.y1 - step * 0.35, st.r - st.l + 10, step * 0.35);
        cairo_pattern_t* fp = cairo_pattern_create_linear(0, st.y1 - step * 0.35, 0, st.y1);
        cairo_pattern_add_color_stop_rgba(fp, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(fp, 1, 0.08, 0.04, 0.02, 0.35);
        cairo_set_source(cr, fp);
        cairo_fill(cr);
        cairo_pattern_destroy(fp);
        // the sunlit ledge along the top, and the shade right under it
        cairo_move_to(cr, st.topEdge[0].x, st.topEdge[0].y + 4);
        for (const P2& p : st.topEdge)
            cairo_line_to(cr, p.x, p.y + 4);
        setColor(cr, {0, 0, 0}, 0.3);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, st.topEdge[0].x, st.topEdge[0].y + 1);
        for (const P2& p : st.topEdge)
            cairo_line_to(cr, p.x, p.y + 1);
        cairo_pattern_t* lp = cairo_pattern_create_linear(st.l, 0, st.r, 0);
        cairo_pattern_add_color_stop_rgba(lp, 0, 1, 0.93, 0.75, 0.85);
        cairo_pattern_add_color_stop_rgba(lp, 1, 1, 0.93, 0.75, 0.2);
        cairo_set_source(cr, lp);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_pattern_destroy(lp);
        cairo_restore(cr);
        // outline, with a rim of light down the sunny end
        body();
        setColor(cr, pal("ink"), 0.85);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, st.l - 1, st.y1 - 2);
        cairo_line_to(cr, st.l + 3, (st.y0 + st.y1) / 2);
        cairo_line_to(cr, st.topEdge[0].x + 2, st.topEdge[0].y + 2);
        setColor(cr, {1, 0.93, 0.75}, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // tufts on the ledge where it juts out past the stratum above
        if (i > 0)
        {
            const Stratum& above = layers[static_cast<size_t>(i - 1)];
            for (double tx : {st.l + 4, above.r + 4})
                if ((tx < above.l - 2 || tx > above.r) && tx < st.r - 4)
                {
                    const double ty = st.y0 + 1;
                    for (int k = 0; k < 3; ++k)
                    {
                        cairo_move_to(cr, tx + k * 3, ty);
                        cairo_line_to(cr, tx + k * 3 + rng.range(-2, 2), ty - rng.range(4, 8));
                    }
                    setColor(cr, pal("grass").mix(pal("autumn"), 0.45).darker(0.1));
                    cairo_set_line_width(cr, 1.5);
                    cairo_stroke(cr);
                }
        }
    }
    // the grassy lip over the brow, blades hanging over its edge
    const std::vector<P2>& brow = layers[0].topEdge;
    const Color turf = pal("grass").mix(pal("autumn"), 0.45);
    cairo_move_to(cr, brow.front().x - 4, brow.front().y + 4);
    for (const P2& p : brow)
        cairo_line_to(cr, p.x, p.y + 5);
    cairo_line_to(cr, brow.back().x + 4, brow.back().y + 4);
    for (auto it = brow.rbegin(); it != brow.rend(); ++it)
        cairo_line_to(cr, it->x, it->y - 6);
    cairo_close_path(cr);
    setColor(cr, pal("ink"), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    fillVertical(cr, top - 12, top + 12, turf.lighter(0.25), turf.darker(0.2));
    for (size_t k = 0; k + 1 < brow.size(); ++k)
        for (int b = 0; b < 3; ++b)
        {
            const double t = (b + 0.5) / 3.0;
            const double bx = brow[k].x + (brow[k + 1].x - brow[k].x) * t, by = brow[k].y + (brow[k + 1].y - brow[k].y) * t + 4;
            cairo_move_to(cr, bx - 2.5, by);
            cairo_line_to(cr, bx + rng.range(-1.5, 1.5), by + rng.range(5, 10));
            cairo_line_to(cr, bx + 2.5, by);
            cairo_close_path(cr);
            setColor(cr, turf.darker(0.15));
            cairo_fill(cr);
        }
    // scree at the foot
    for (int i = 0; i < 7; ++i)
    {
        const double sx = x - w * 0.45 + i * w * 0.15 + rng.range(-8, 8);
        if (std::abs(sx - x) < 40) // the pool below the falls
            continue;
        paintRock(cr, sx, bottom + rng.range(2, 8), rng.range(12, 20), 1, 640 + i);
    }
    const double crownL = layers[0].l + 18, crownR = layers[0].r - 18;
    for (int i = 0; i < 5; ++i)
        if (i != 2) // the stream's lip stays open
            paintTree(cr, crownL + (crownR - crownL) * i / 4.0, top + 6 + (i % 2) * 4, 34, 1, 630 + i);
}

/// A waterfall dropping from the lip at (x, top) to its pool at (x, bottom), w wide.
void waterfall(cairo_t* cr, double x, double top, double bottom, double w)
{
    cairo_rectangle(cr, x - w / 2, top, w, bottom - top);
    setColor(cr, pal("ink"), 0.6);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke_preserve(cr);
    fillVertical(cr, top, bottom, pal("water").lighter(0.35), pal("water").lighter(0.1));
    for (int i = 0; i < 4; ++i)
    {
        const double lx = x - w / 2 + (i + 0.5) * w / 4;
        cairo_move_to(cr, lx, top + 4 + (i % 2) * 8);
        cairo_line_to(cr, lx, bottom - 6 - (i % 3) * 6);
    }
    setColor(cr, {1, 1, 1}, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int k = -2; k <= 2; ++k)
    {
        ellipse(cr, x + k * w * 0.32, bottom + 1 - std::abs(k) * 1.5, w * 0.3, 6);
        setColor(cr, {1, 1, 1}, 0.85);
        cairo_fill(cr);
    }
}

/// What marks a level's place on its land's map: the landmark or lie of land of its battle map.
enum class Site
{
    Tower,
    Camp,
    Stones,
    Ruins,
    Pond,
    FrozenLake,
    Ash,
    Crags,
    Grove,
    Flowers,
    DeadWood,
    Citadel
};

struct SitePlace
{
    double x, y; // the foot of what stands there
    Site kind;
};

/// The eight level sites of a land in level order, along a trail through its lower half (none for
/// the map every episode can share).
std::vector<SitePlace> landSites(int land)
{
    if (land == 0)
        return {{375, 505, Site::Tower}, {455, 585, Site::Flowers}, {405, 690, Site::Pond},  {545, 545, Site::Stones},
                {535, 705, Site::Tower}, {630, 620, Site::Camp},    {665, 738, Site::Grove}, {770, 742, Site::Ruins}};
    if (land == 1)
        return {{375, 505, Site::Camp},  {455, 585, Site::Pond},     {405, 690, Site::Stones},  {545, 545, Site::Tower},
                {535, 705, Site::Ruins}, {630, 620, Site::DeadWood}, {665, 738, Site::Citadel}, {770, 742, Site::Tower}};
    if (land == 2)
        return {{75, 530, Site::Tower},       {170, 655, Site::Ruins}, {285, 552, Site::Ash},    {385, 690, Site::FrozenLake},
                {478, 548, Site::Camp},       {548, 705, Site::Crags}, {625, 600, Site::Stones}, {735, 740, Site::Citadel}};
    return {};
}

/// The flat part of a site, painted before the trail: ponds, ash, flowers.
void paintSiteGround(cairo_t* cr, const SitePlace& s, int season, uint32_t seed)
{
    switch (s.kind)
    {
    case Site::Pond:
        paintPond(cr, s.x, s.y - 10, 48, 24, seed, season == 2);
        break;
    case Site::FrozenLake:
        paintPond(cr, s.x, s.y - 12, 56, 26, seed, true);
        for (int k = 0; k < 3; ++k)
            paintCrack(cr, s.x - 40 + k * 22, s.y - 16 + (k % 2) * 8, 30, 0.2 * k, seed + k, false);
        break;
    case Site::Ash:
    {
        ellipse(cr, s.x, s.y - 8, 62, 26);
        cairo_pattern_t* p = cairo_pattern_create_radial(s.x, s.y - 8, 10, s.x, s.y - 8, 62);
        const Color ash = pal("night").mix(pal("rock"), 0.45);
        cairo_pattern_add_color_stop_rgba(p, 0, ash.r, ash.g, ash.b, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 0.8, ash.r, ash.g, ash.b, 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, ash.r, ash.g, ash.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        for (int k = 0; k < 3; ++k)
            paintCrack(cr, s.x - 45 + k * 28, s.y - 14 + (k % 2) * 10, 34, -0.3 + 0.3 * k, seed + k, true);
        paintVent(cr, s.x - 18, s.y - 6, 22, seed + 7);
        paintVent(cr, s.x + 26, s.y - 14, 18, seed + 8);
        break;
    }
    case Site::Flowers:
        for (int k = 0; k < 6; ++k)
            paintFlowers(cr, s.x - 40 + (k % 3) * 38, s.y - 24 + (k / 3) * 22, seed + k, season);
        break;
    default:
        break;
    }
}

/// The standing part of a site.
void paintSiteFigure(cairo_t* cr, const SitePlace& s, int season, uint32_t seed)
{
    switch (s.kind)
    {
    case Site::Tower:
        paintWatchtower(cr, s.x, s.y, 70, seed, season);
        break;
    case Site::Camp:
        paintCamp(cr, s.x, s.y, 70, seed, season);
        for (int k = 0; k < 3; ++k)
            paintPine(cr, s.x - 50 + k * 50, s.y - 34 - (k % 2) * 6, 36, season, seed + k);
        break;
    case Site::Stones:
        paintStoneCircle(cr, s.x, s.y, 30, seed, season);
        break;
    case Site::Ruins:
        paintRuin(cr, s.x - 24, s.y - 6, 38, seed, season);
        paintRuin(cr, s.x + 22, s.y, 44, seed + 1, season);
        paintDeadTree(cr, s.x + 2, s.y - 14, 40, seed + 2);
        break;
    case Site::Crags:
        paintCrag(cr, s.x - 22, s.y - 6, 70, seed);
        paintCrag(cr, s.x + 30, s.y, 56, seed + 1);
        break;
    case Site::Grove:
        for (int k = 0; k < 5; ++k)
            paintPine(cr, s.x - 44 + k * 22, s.y - 20 + (k % 2) * 14, 40 + (k % 3) * 6, season, seed + k);
        paintDeadTree(cr, s.x + 50, s.y, 36, seed + 9);
        break;
    case Site::Citadel:
    {
        // the crystals are tinted as on the battle maps: ice in winter, violet elsewhere
        const Color crystal = season == 2 ? pal("water").lighter(0.35) : pal("violet").lighter(0.2);
        paintRuin(cr, s.x - 34, s.y - 8, 46, seed, season);
        paintRuin(cr, s.x + 8, s.y - 12, 56, seed + 1, season);
        paintCrystals(cr, s.x + 44, s.y, 30, seed + 2, crystal);
        paintCrystals(cr, s.x - 8, s.y + 4, 22, seed + 3, crystal);
        break;
    }
    case Site::FrozenLake:
        iceFang(cr, s.x + 54, s.y - 4, 7, 30);
        iceFang(cr, s.x + 66, s.y + 2, 6, 22);
        break;
    case Site::DeadWood:
        paintDeadTree(cr, s.x - 18, s.y - 8, 44, seed);
        paintDeadTree(cr, s.x + 20, s.y, 38, seed + 1);
        paintRock(cr, s.x + 2, s.y + 4, 20, season, seed + 2);
        break;
    default:
        break;
    }
}

/// A dotted trail from site to site and each site's level number on a small gold medallion.
void siteTrail(cairo_t* cr, const std::vector<SitePlace>& sites)
{
    std::vector<P2> pts;
    for (const SitePlace& s : sites)
        pts.push_back({s.x, s.y + 14});
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double dash[] = {0.1, 11};
    smoothPath(cr, pts);
    setColor(cr, pal("parchment").lighter(0.3), 0.7);
    cairo_set_line_width(cr, 7);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    smoothPath(cr, pts);
    setColor(cr, pal("ink"), 0.75);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void siteNumbers(cairo_t* cr, const std::vector<SitePlace>& sites)
{
    TextStyle ts;
    ts.face = Face::SerifBold;
    ts.size = 14;
    ts.fill = pal("ink");
    ts.outlineWidth = 0;
    ts.shadow = false;
    for (size_t i = 0; i < sites.size(); ++i)
    {
        const double mx = sites[i].x + 30, my = sites[i].y + 16;
        ellipse(cr, mx + 1.5, my + 2, 11, 11);
        setColor(cr, {0, 0, 0}, 0.3);
        cairo_fill(cr);
        ellipse(cr, mx, my, 11, 11);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        ellipse(cr, mx, my, 9, 9);
        fillVertical(cr, my - 9, my + 9, pal("gold").lighter(0.35), pal("gold").darker(0.3));
        drawTextInBox(cr, std::to_string(i + 1), mx - 10, my - 10, 20, 20, ts);
    }
}

} // namespace

void paintLevelMap(cairo_t* cr, Surface& target, int land)
{
    const double w = target.width(), h = target.height();
    paintBackdrop(cr, target, land == 1 ? "map_autumn" : land == 2 ? "map_winter" : "map");
    const MapLand look = mapLand(std::max(land, 0));
    const int season = look.season;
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
    // the roads run through dry land: one broad stretch under both, with a ragged coast
    {
        std::vector<P2> coast;
        for (int x = -40; x <= 1064; x += 24)
            coast.push_back({double(x), 176 + 12 * std::sin(x / 61.0) + 7 * std::sin(x / 23.0 + 1)});
        for (int x = 1064; x >= -40; x -= 24)
        {
            const double gate = std::clamp((x - 800) / 60.0, 0.0, 1.0) * std::clamp((1040 - x) / 60.0, 0.0, 1.0);
            coast.push_back({double(x), 452 + 10 * std::sin(x / 53.0 + 2) + 6 * std::sin(x / 19.0) + gate * 130});
        }
        smoothPath(cr, coast);
        cairo_close_path(cr);
        setColor(cr, pal("ink").mix(pal("parchment"), 0.45));
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        setColor(cr, look.ground, land == 2 ? 0.92 : 0.85);
        cairo_fill(cr);
    }
    // terrain first, the road over it
    Rng rng(4242);
    // rolling hills above the first row
    for (int i = 0; i < 6; ++i)
        hill(cr, 360 + i * 92 + rng.range(-10, 10), 182 + rng.range(-6, 6), rng.range(90, 130), rng.range(26, 40),
             look.hills);
    // a river from the northern hills down to the lake, crossed by both roads
    const std::vector<P2> riverPts{{905, 120}, {880, 200}, {850, 262}, {836, 320},
                                   {848, 382}, {820, 460}, {790, 560}, {780, 600}};
    if (land == 2)
        band(cr, riverPts, 14, {pal("ink"), 0.45, 5, pal("water").lighter(0.6), {1, 1, 1}, 0.7, 3, {6, 22}, 2});
    else
        river(cr, riverPts, 14);
    // the land's own corner below the roads
    if (land == 0)
    {
        // patchwork fields on the slopes and the windmills that grind their grain
        const Color crops[] = {pal("gold").mix(pal("grass_light"), 0.4), pal("grass_light").darker(0.05),
                               pal("gold").lighter(0.2), pal("grass"), pal("gold").mix(pal("autumn"), 0.3),
                               pal("grass_light").mix(pal("gold"), 0.2)};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
            {
                const double x = 14 + c * 118 + r * 28, y = 540 + r * 98;
                field(cr, {x, y}, {x + 110, y - 6}, {x + 124, y + 88}, {x + 8, y + 92}, crops[r * 3 + c]);
            }
        windmill(cr, 160, 548, 2.0, 0.5);
        windmill(cr, 318, 650, 1.6, 1.2);
        windmill(cr, 62, 720, 1.4, 0.2);
    }
    else if (land == 1)
    {
        // amber hills, one behind the other, and a stream falling from the highest into a pool
        cliff(cr, 206, 520, 652, 250);
        waterfall(cr, 206, 536, 640, 24);
        ellipse(cr, 206, 660, 64, 22);
        setColor(cr, pal("ink"), 0.6);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke_preserve(cr);
        fillVertical(cr, 638, 682, pal("water").lighter(0.3), pal("water").darker(0.15));
        waterfall(cr, 206, 632, 652, 22);
        hill(cr, 70, 740, 220, 90, pal("autumn").darker(0.1));
        hill(cr, 330, 760, 240, 100, pal("gold").mix(pal("autumn"), 0.5));
        hill(cr, 200, 780, 260, 70, pal("autumn").mix(pal("grass"), 0.3));
        cottage(cr, 300, 690, 1.2, pal("crimson"));
        cottage(cr, 338, 700, 1.0, pal("autumn_dark"));
    }
    else if (land == 2)
    {
        // the crags along the far edge, the pass's own peaks behind the levels' sites
        paintCrag(cr, 30, 790, 170, 4701);
        paintCrag(cr, 260, 800, 140, 4702);
        for (int i = 0; i < 4; ++i)
            iceFang(cr, 120 + i * 34, 765 + (i % 2) * 8, 8, 30 + (i % 3) * 12);
    }
    else
    {
        // snow peaks, and ice fangs standing out of the drifts
        mountain(cr, 150, 640, 220, 150, pal("rock"), true);
        mountain(cr, 290, 660, 190, 120, pal("rock").darker(0.1), true);
        mountain(cr, 70, 700, 150, 90, pal("rock").lighter(0.05), land == 2);
        if (land == 2)
            for (int i = 0; i < 6; ++i)
                iceFang(cr, 60 + i * 56, 730 + (i % 2) * 14, 9, 34 + (i % 3) * 14);
    }
    lake(cr, 780, 640, land == 2 ? 136 : 120, land == 2 ? 58 : 50, land == 2);
    // each level's place, linked by a trail in level order
    const std::vector<SitePlace> sites = landSites(land);
    for (size_t i = 0; i < sites.size(); ++i)
        paintSiteGround(cr, sites[i], season, 4800 + static_cast<uint32_t>(i) * 11);
    if (!sites.empty())
        siteTrail(cr, sites);
    auto nearSite = [&sites](double x, double y) {
        for (const SitePlace& s : sites)
            if (std::abs(s.x - x) < 70 && y > s.y - 60 && y < s.y + 40)
                return true;
        return false;
    };
    // forest between the corner and the lake
    for (int i = 0; i < 26; ++i)
    {
        const double x = rng.range(380, 650), y = rng.range(560, 740);
        if (nearSite(x, y))
            continue;
        if (i % 3 == 0 || season == 2)
            paintPine(cr, x, y, rng.range(38, 56), season, 700 + i);
        else
            paintTree(cr, x, y, rng.range(36, 52), season, 720 + i);
    }
    for (int i = 0; i < 8; ++i)
    {
        const double x = rng.range(700, 880), y = rng.range(700, 750), size = rng.range(18, 28);
        if (!nearSite(x, y))
            paintBush(cr, x, y, size, season, 760 + i);
    }
    {
        std::vector<SitePlace> byFoot = sites;
        std::stable_sort(byFoot.begin(), byFoot.end(), [](const SitePlace& a, const SitePlace& b) { return a.y < b.y; });
        for (const SitePlace& s : byFoot)
            paintSiteFigure(cr, s, season, 4900 + static_cast<uint32_t>(s.x));
        siteNumbers(cr, sites);
    }
    // trees along the roads, clear of the plates and the gate
    auto nearPlate = [](double x, double y) {
        for (int i = 0; i < 7; ++i)
            for (double py : {248.0, 378.0})
                if (std::abs(x - (137.0 + i * 130)) < 74 && std::abs(y - py) < 84)
                    return true;
        return (x > 820 && y > 420 && y < 600) || (y < 170 && x < 330) || (x > 800 && y < 160);
    };
    for (int i = 0; i < 60; ++i)
    {
        const double x = rng.range(20, 1004), y = rng.range(150, 520);
        const double size = rng.range(26, 38);
        if (nearPlate(x, y))
            continue;
        if (i % 4 == 0 || (season == 2 && i % 4 != 1))
            paintPine(cr, x, y, size, season, 900 + i);
        else if (i % 4 == 1)
            paintBush(cr, x, y, size * 0.6, season, 900 + i);
        else
            paintTree(cr, x, y, size, season, 900 + i);
    }
    road(cr, first, 22);
    road(cr, second, 22);
    bridge(cr, 840, 262, 0.0);
    bridge(cr, 846, 386, 0.05);
    // villages by the roadside and the keep the roads defend
    const Color roofs[3][3] = {{pal("crimson"), pal("royal"), pal("autumn")},
                               {pal("crimson"), pal("autumn_dark"), pal("ember")},
                               {pal("violet"), pal("royal"), pal("stone")}};
    cottage(cr, 250, 478, 1.2, roofs[season][0]);
    cottage(cr, 285, 488, 1.0, roofs[season][1]);
    cottage(cr, 320, 476, 1.1, roofs[season][2]);
    cottage(cr, 930, 320, 1.1, roofs[season][0]);
    cottage(cr, 965, 330, 0.95, roofs[season][2]);
    keep(cr, 700, 520, 1.1, season == 2 ? pal("violet") : pal("crimson"), season == 2 ? pal("teal") : pal("gold"));
    paintRock(cr, 40, 300, 30, season, 801);
    paintRock(cr, 990, 350, 26, season, 802);
    if (land == 1)
    {
        // leaves blowing over the land
        Rng leaves(171);
        for (int i = 0; i < 60; ++i)
        {
            cairo_save(cr);
            cairo_translate(cr, leaves.range(0, w), leaves.range(0, h));
            cairo_rotate(cr, leaves.range(0, 2 * M_PI));
            ellipse(cr, 0, 0, 4.5, 2.2);
            setColor(cr, i % 2 ? pal("autumn") : pal("ember"), 0.85);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    else if (land == 2)
    {
        Rng flakes(172);
        for (int i = 0; i < 160; ++i)
        {
            ellipse(cr, flakes.range(0, w), flakes.range(0, h), 1.4 + flakes.range(0, 1.4), 1.4 + flakes.range(0, 1.4));
            setColor(cr, {1, 1, 1}, 0.8);
            cairo_fill(cr);
        }
    }
    // warm light from the upper left (cold in the frozen land), darker towards the lower right
    cairo_pattern_t* v = cairo_pattern_create_linear(0, 0, w, h);
    if (land == 2)
        cairo_pattern_add_color_stop_rgba(v, 0, 0.85, 0.92, 1, 0.12);
    else
        cairo_pattern_add_color_stop_rgba(v, 0, 1, 0.95, 0.75, 0.1);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.2, 0.1, 0, 0.2);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, v);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
}

} // namespace gen
