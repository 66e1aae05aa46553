#include "Art.h"
#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {

namespace {

Color leafColor(int variant, double t)
{
    if (variant == 1)
        return pal("autumn").mix(pal("ember"), t * 0.5);
    if (variant == 2)
        return pal("leaf").mix(pal("snow_dark"), 0.35 + t * 0.2);
    return pal("leaf").mix(pal("leaf_light"), t);
}

void hills(cairo_t* cr, double w, double baseY, double amp, double freq, uint32_t seed, const Color& top, const Color& bottom, double h)
{
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= static_cast<int>(w); x += 8)
    {
        const double n = valueNoise(x * freq, 0.5, seed) * 0.7 + valueNoise(x * freq * 3, 1.5, seed + 1) * 0.3;
        cairo_line_to(cr, x, baseY - n * amp);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillVertical(cr, baseY - amp, h, top, bottom);
}

void castle(cairo_t* cr, double x, double baseY, double s, const Color& c)
{
    auto tower = [&](double tx, double tw, double th) {
        cairo_rectangle(cr, tx - tw / 2, baseY - th, tw, th);
        for (int i = 0; i < 3; ++i)
            cairo_rectangle(cr, tx - tw / 2 + i * tw / 2.5, baseY - th - tw * 0.22, tw / 5, tw * 0.22);
        cairo_move_to(cr, tx - tw * 0.6, baseY - th - tw * 0.2);
        cairo_line_to(cr, tx, baseY - th - tw * 1.2);
        cairo_line_to(cr, tx + tw * 0.6, baseY - th - tw * 0.2);
        cairo_close_path(cr);
    };
    cairo_rectangle(cr, x - 70 * s, baseY - 50 * s, 140 * s, 50 * s);
    tower(x - 70 * s, 26 * s, 85 * s);
    tower(x + 70 * s, 26 * s, 85 * s);
    tower(x, 34 * s, 120 * s);
    tower(x - 30 * s, 20 * s, 70 * s);
    setColor(cr, c);
    cairo_fill(cr);
    // lit windows
    for (int i = 0; i < 5; ++i)
    {
        roundRect(cr, x - 44 * s + i * 20 * s, baseY - 35 * s, 5 * s, 9 * s, 2 * s);
    }
    roundRect(cr, x - 3 * s, baseY - 95 * s, 6 * s, 11 * s, 2 * s);
    setColor(cr, pal("glow"), 0.8);
    cairo_fill(cr);
}

} // namespace

void paintTree(cairo_t* cr, double x, double footY, double size, int variant, uint32_t seed)
{
    Rng rng(seed);
    groundShadow(cr, x + size * 0.12, footY, size * 0.5, size * 0.16, 0.35);
    roundRect(cr, x - size * 0.07, footY - size * 0.55, size * 0.14, size * 0.56, size * 0.04);
    fillVertical(cr, footY - size * 0.55, footY, pal("trunk").lighter(0.15), pal("trunk").darker(0.3));
    const double cy = footY - size * 0.75;
    for (int i = 0; i < 7; ++i)
    {
        const double a = i * 0.9 + rng.unit();
        const double rr = size * (0.22 + rng.unit() * 0.1);
        const double px = x + std::cos(a) * size * 0.2, py = cy + std::sin(a) * size * 0.14;
        ellipse(cr, px, py, rr, rr * 0.9);
        const Color c = leafColor(variant, rng.unit() * 0.4);
        cairo_pattern_t* p = cairo_pattern_create_radial(px - rr * 0.4, py - rr * 0.5, rr * 0.1, px, py, rr);
        const Color hi = c.lighter(0.25), lo = c.darker(0.35);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    if (variant == 2)
    {
        ellipse(cr, x - size * 0.05, cy - size * 0.2, size * 0.24, size * 0.09);
        setColor(cr, pal("snow"));
        cairo_fill(cr);
    }
}

void paintPine(cairo_t* cr, double x, double footY, double size, int variant, uint32_t)
{
    groundShadow(cr, x + size * 0.1, footY, size * 0.35, size * 0.12, 0.35);
    cairo_rectangle(cr, x - size * 0.05, footY - size * 0.25, size * 0.1, size * 0.26);
    setColor(cr, pal("trunk").darker(0.2));
    cairo_fill(cr);
    const Color c = variant == 1 ? pal("leaf").darker(0.2) : pal("leaf").darker(0.25);
    for (int i = 0; i < 3; ++i)
    {
        const double top = footY - size * (1.0 - i * 0.22), bot = footY - size * (0.2 + (2 - i) * 0.15);
        const double half = size * (0.22 + i * 0.09);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, bot);
        cairo_line_to(cr, x - half, bot);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - half, 0, x + half, 0);
        const Color hi = c.lighter(0.2), lo = c.darker(0.35);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        if (variant == 2)
        {
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x + half * 0.5, top + (bot - top) * 0.5);
            cairo_line_to(cr, x - half * 0.6, top + (bot - top) * 0.55);
            cairo_close_path(cr);
            setColor(cr, pal("snow"));
            cairo_fill(cr);
        }
    }
}

void paintBush(cairo_t* cr, double x, double footY, double size, int variant, uint32_t seed)
{
    Rng rng(seed);
    groundShadow(cr, x, footY, size * 0.55, size * 0.15, 0.3);
    for (int i = 0; i < 5; ++i)
    {
        const double px = x + (i - 2) * size * 0.18, py = footY - size * (0.25 + rng.unit() * 0.12);
        const double rr = size * (0.2 + rng.unit() * 0.08);
        ellipse(cr, px, py, rr, rr * 0.85);
        const Color c = leafColor(variant, rng.unit() * 0.5);
        fillVertical(cr, py - rr, py + rr, c.lighter(0.2), c.darker(0.3));
    }
    if (variant == 0)
        for (int i = 0; i < 4; ++i)
        {
            ellipse(cr, x + rng.range(-0.4, 0.4) * size, footY - size * rng.range(0.2, 0.45), size * 0.04, size * 0.04);
            setColor(cr, i % 2 ? pal("ember").lighter(0.3) : pal("glow"));
            cairo_fill(cr);
        }
}

void paintRock(cairo_t* cr, double x, double footY, double size, int variant, uint32_t seed)
{
    Rng rng(seed);
    groundShadow(cr, x + size * 0.08, footY, size * 0.55, size * 0.16, 0.35);
    cairo_move_to(cr, x - size * 0.5, footY);
    const int n = 7;
    for (int i = 1; i < n; ++i)
    {
        const double a = M_PI + i * M_PI / n;
        const double rr = size * (0.4 + rng.unit() * 0.15);
        cairo_line_to(cr, x + std::cos(a) * rr * 1.1, footY + std::sin(a) * rr * 0.9);
    }
    cairo_line_to(cr, x + size * 0.5, footY);
    cairo_close_path(cr);
    const Color c = pal("rock");
    cairo_pattern_t* p = cairo_pattern_create_linear(x - size * 0.4, footY - size * 0.5, x + size * 0.3, footY);
    const Color hi = c.lighter(0.3), lo = c.darker(0.4);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, c.darker(0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (variant == 2)
    {
        ellipse(cr, x - size * 0.05, footY - size * 0.38, size * 0.3, size * 0.09);
        setColor(cr, pal("snow"));
        cairo_fill(cr);
    }
    else
    {
        ellipse(cr, x - size * 0.15, footY - size * 0.25, size * 0.16, size * 0.07);
        setColor(cr, pal("moss"), 0.55);
        cairo_fill(cr);
    }
}

void paintGround(Surface& s, int variant, uint32_t seed)
{
    paintGroundTones(s, groundColors(variant == 1 ? "autumn" : variant == 2 ? "snow" : "meadow"), seed, variant != 2);
}

GroundColors groundColors(const std::string& ground)
{
    if (ground == "lush")
        return {pal("leaf").darker(0.1), pal("grass").mix(pal("leaf"), 0.35), pal("leaf_light").lighter(0.1)};
    if (ground == "forest")
        return {pal("leaf").darker(0.45), pal("grass_dark").darker(0.1), pal("moss")};
    if (ground == "moor")
        return {pal("grass_dark").mix(pal("violet"), 0.2).darker(0.2), pal("grass_dark").mix(pal("stone"), 0.35),
                pal("grass").mix(pal("autumn"), 0.3)};
    if (ground == "autumn")
        return {pal("grass_dark").mix(pal("autumn_dark"), 0.55), pal("grass").mix(pal("autumn"), 0.6),
                pal("autumn").lighter(0.15)};
    if (ground == "dry")
        return {pal("dirt_dark").mix(pal("grass_dark"), 0.35), pal("autumn").mix(pal("grass"), 0.3),
                pal("parchment_dark")};
    if (ground == "rocky")
        return {pal("stone").darker(0.15), pal("rock").mix(pal("autumn"), 0.2), pal("stone_light").mix(pal("parchment_dark"), 0.3)};
    if (ground == "snow")
        return {pal("snow_dark"), pal("snow").darker(0.05), pal("snow").lighter(0.5)};
    if (ground == "ice")
        return {pal("snow_dark").mix(pal("water"), 0.35), pal("snow").mix(pal("water"), 0.18), pal("snow").lighter(0.6)};
    if (ground == "ash")
        return {pal("night").mix(pal("rock"), 0.35), pal("rock").darker(0.45), pal("stone").mix(pal("ember"), 0.15)};
    return {pal("grass_dark"), pal("grass"), pal("grass_light")};
}

int groundSeason(const std::string& ground)
{
    if (ground == "autumn" || ground == "dry" || ground == "rocky" || ground == "moor" || ground == "ash")
        return 1;
    if (ground == "snow" || ground == "ice")
        return 2;
    return 0;
}

void paintGroundTones(Surface& s, const GroundColors& g, uint32_t seed, bool speckle)
{
    s.flush();
    uint32_t* px = s.pixels();
    const int st = s.stride();
    for (int y = 0; y < s.height(); ++y)
    {
        for (int x = 0; x < s.width(); ++x)
        {
            const double n1 = valueNoise(x / 90.0, y / 90.0, seed);
            const double n2 = valueNoise(x / 22.0, y / 22.0, seed + 7);
            const double n3 = valueNoise(x / 4.0, y / 3.0, seed + 13);
            double t = n1 * 0.6 + n2 * 0.3 + n3 * 0.1;
            Color col = t < 0.5 ? g.low.mix(g.mid, t * 2) : g.mid.mix(g.high, (t - 0.5) * 2);
            if (n3 > 0.82 && speckle)
                col = col.lighter(0.12);
            px[y * st + x] = 0xff000000u | (static_cast<uint32_t>(col.r * 255) << 16) |
                             (static_cast<uint32_t>(col.g * 255) << 8) | static_cast<uint32_t>(col.b * 255);
        }
    }
    s.markDirty();
}

void paintDeadTree(cairo_t* cr, double x, double footY, double size, uint32_t seed)
{
    Rng rng(seed);
    groundShadow(cr, x + size * 0.1, footY, size * 0.3, size * 0.1, 0.3);
    const Color bark = pal("trunk").mix(pal("stone"), 0.45);
    // trunk and a few forked branches, drawn as tapering strokes
    struct Branch
    {
        double x, y, angle, len, width;
        int depth;
    };
    std::vector<Branch> todo{{x, footY, -M_PI / 2, size * 0.42, size * 0.09, 0}};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    while (!todo.empty())
    {
        const Branch b = todo.back();
        todo.pop_back();
        const double ex = b.x + std::cos(b.angle) * b.len, ey = b.y + std::sin(b.angle) * b.len;
        cairo_move_to(cr, b.x, b.y);
        cairo_line_to(cr, ex, ey);
        setColor(cr, bark.darker(0.1 + b.depth * 0.05));
        cairo_set_line_width(cr, b.width);
        cairo_stroke(cr);
        if (b.depth < 3)
            for (int k = 0; k < 2; ++k)
                todo.push_back({ex, ey, b.angle + (k ? 1 : -1) * rng.range(0.3, 0.7), b.len * rng.range(0.55, 0.72),
                                b.width * 0.62, b.depth + 1});
    }
}

void paintRuin(cairo_t* cr, double x, double footY, double size, uint32_t seed, int season)
{
    Rng rng(seed);
    groundShadow(cr, x + size * 0.1, footY, size * 0.6, size * 0.14, 0.35);
    const Color stone = season == 2 ? pal("stone_light").darker(0.1) : pal("stone_light").mix(pal("parchment_dark"), 0.3);
    // a broken wall: rows of blocks, each row shorter and ragged at the top
    const int rows = 4;
    const double bh = size * 0.16;
    for (int r = 0; r < rows; ++r)
    {
        const double w = size * (1.0 - r * 0.18) * rng.range(0.8, 1.0);
        const double left = x - size * 0.5 + rng.range(0, size * 0.12) * r;
        const double y = footY - (r + 1) * bh;
        double bx = left;
        while (bx < left + w - 4)
        {
            const double bw = std::min(left + w - bx, size * rng.range(0.16, 0.26));
            roundRect(cr, bx + 1, y + 1, bw - 2, bh - 2, 2);
            const Color c = stone.mix(pal("stone"), rng.range(0, 0.5));
            fillVertical(cr, y, y + bh, c.lighter(0.15), c.darker(0.25));
            bx += bw;
        }
    }
    if (season == 2)
    {
        ellipse(cr, x - size * 0.1, footY - rows * bh + 2, size * 0.3, size * 0.05);
        setColor(cr, pal("snow"));
        cairo_fill(cr);
    }
    else
    {
        ellipse(cr, x + size * 0.2, footY - bh * 1.5, size * 0.12, size * 0.2);
        setColor(cr, pal("moss"), 0.6);
        cairo_fill(cr);
    }
}

void paintCrystals(cairo_t* cr, double x, double footY, double size, uint32_t seed, const Color& tint)
{
    Rng rng(seed);
    groundShadow(cr, x, footY, size * 0.45, size * 0.12, 0.3);
    for (int i = 0; i < 5; ++i)
    {
        const double a = -M_PI / 2 + (i - 2) * 0.32 + rng.range(-0.1, 0.1);
        const double len = size * (i == 2 ? 0.9 : rng.range(0.4, 0.65)), half = size * 0.09;
        const double bx = x + (i - 2) * size * 0.1, tx = bx + std::cos(a) * len, ty = footY + std::sin(a) * len;
        const double nx = -std::sin(a) * half, ny = std::cos(a) * half;
        cairo_move_to(cr, bx + nx, footY + ny);
        cairo_line_to(cr, tx + nx * 0.8 + std::cos(a) * -half, ty + ny * 0.8 + std::sin(a) * -half);
        cairo_line_to(cr, tx, ty);
        cairo_line_to(cr, tx - nx * 0.8 + std::cos(a) * -half, ty - ny * 0.8 + std::sin(a) * -half);
        cairo_line_to(cr, bx - nx, footY - ny);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(bx - half, 0, bx + half, 0);
        const Color hi = tint.lighter(0.55), lo = tint.darker(0.2);
        cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, 0.95);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColor(cr, tint.darker(0.5), 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void paintMushrooms(cairo_t* cr, double x, double footY, double size, uint32_t seed)
{
    Rng rng(seed);
    for (int i = 0; i < 3; ++i)
    {
        const double mx = x + (i - 1) * size * 0.35 + rng.range(-3, 3), s = size * rng.range(0.35, 0.55);
        const double fy = footY - (i == 1 ? size * 0.1 : 0);
        groundShadow(cr, mx, fy, s * 0.5, s * 0.15, 0.3);
        cairo_rectangle(cr, mx - s * 0.1, fy - s * 0.55, s * 0.2, s * 0.55);
        setColor(cr, pal("bone"));
        cairo_fill(cr);
        cairo_arc(cr, mx, fy - s * 0.5, s * 0.38, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillVertical(cr, fy - s * 0.9, fy - s * 0.5, pal("ember").lighter(0.2), pal("crimson"));
        for (int k = 0; k < 3; ++k)
        {
            ellipse(cr, mx + (k - 1) * s * 0.17, fy - s * (0.66 + (k % 2) * 0.1), s * 0.05, s * 0.04);
            setColor(cr, {1, 1, 1}, 0.85);
            cairo_fill(cr);
        }
    }
}

void paintFlowers(cairo_t* cr, double x, double y, uint32_t seed, int season)
{
    Rng rng(seed);
    static const char* const kSummer[] = {"glow", "crimson", "violet", "parchment"};
    static const char* const kAutumn[] = {"ember", "gold", "autumn", "bone"};
    const char* const* names = season == 1 ? kAutumn : kSummer;
    const Color petal = pal(names[rng.below(4)]).lighter(0.15);
    const int n = 3 + rng.below(4);
    for (int i = 0; i < n; ++i)
    {
        const double fx = x + rng.range(-12, 12), fy = y + rng.range(-7, 7);
        for (int k = 0; k < 5; ++k)
        {
            const double a = k * 2 * M_PI / 5;
            ellipse(cr, fx + std::cos(a) * 2.2, fy + std::sin(a) * 1.8, 1.8, 1.5);
        }
        setColor(cr, petal, 0.9);
        cairo_fill(cr);
        ellipse(cr, fx, fy, 1.2, 1.1);
        setColor(cr, pal("gold"));
        cairo_fill(cr);
    }
}

void paintPond(cairo_t* cr, double x, double y, double rx, double ry, uint32_t seed, bool frozen)
{
    Rng rng(seed);
    // ragged outline from a few lobes
    auto shape = [&](double grow) {
        cairo_new_path(cr);
        for (int k = 0; k < 5; ++k)
        {
            const double a = k * 2 * M_PI / 5 + (seed % 7) * 0.3;
            ellipse(cr, x + std::cos(a) * rx * 0.35, y + std::sin(a) * ry * 0.35, rx * 0.7 + grow, ry * 0.7 + grow * 0.7);
        }
    };
    shape(7);
    setColor(cr, frozen ? pal("snow_dark").darker(0.15) : pal("dirt_dark"), 0.7);
    cairo_fill(cr);
    shape(0);
    const Color deep = frozen ? pal("water").mix(pal("snow"), 0.55) : pal("water").darker(0.25);
    const Color shallow = frozen ? pal("snow").mix(pal("water"), 0.2) : pal("water").mix(pal("teal"), 0.3).lighter(0.15);
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 2, x, y, std::max(rx, ry));
    cairo_pattern_add_color_stop_rgb(p, 0, deep.r, deep.g, deep.b);
    cairo_pattern_add_color_stop_rgb(p, 1, shallow.r, shallow.g, shallow.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // glints or cracks
    for (int i = 0; i < 4; ++i)
    {
        const double gx = x + rng.range(-rx * 0.5, rx * 0.5), gy = y + rng.range(-ry * 0.4, ry * 0.4);
        cairo_move_to(cr, gx - 8, gy);
        cairo_line_to(cr, gx + (frozen ? rng.range(-6, 6) : 8), gy + (frozen ? rng.range(4, 9) : 0));
        setColor(cr, {1, 1, 1}, frozen ? 0.6 : 0.35);
        cairo_set_line_width(cr, frozen ? 1 : 1.6);
        cairo_stroke(cr);
    }
    if (!frozen) // reeds on the rim
        for (int i = 0; i < 7; ++i)
        {
            const double a = rng.range(0, 2 * M_PI);
            const double bx = x + std::cos(a) * rx * 0.95, by = y + std::sin(a) * ry * 0.95;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + rng.range(-3, 3), by - rng.range(8, 14));
            setColor(cr, pal("moss").darker(0.2));
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
        }
}

void paintVent(cairo_t* cr, double x, double y, double size, uint32_t seed)
{
    Rng rng(seed);
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 2, x, y, size);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.55, 0.15, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.8, 0.2, 0.05, 0);
    ellipse(cr, x, y, size, size * 0.7);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 4; ++k)
    {
        double cx = x, cy = y, a = rng.range(0, 2 * M_PI);
        cairo_move_to(cr, cx, cy);
        for (int j = 0; j < 3; ++j)
        {
            a += rng.range(-0.6, 0.6);
            cx += std::cos(a) * size * 0.3;
            cy += std::sin(a) * size * 0.2;
            cairo_line_to(cr, cx, cy);
        }
        setColor(cr, pal("ink"), 0.9);
        cairo_set_line_width(cr, 3.2);
        cairo_stroke_preserve(cr);
        setColor(cr, pal("ember").lighter(0.35));
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
    }
}

void paintBackdrop(cairo_t* cr, Surface& target, const std::string& theme)
{
    const double w = target.width(), h = target.height();
    if (theme == "dim")
    {
        cairo_rectangle(cr, 0, 0, w, h);
        setColor(cr, {0, 0, 0}, 0.5);
        cairo_fill(cr);
        return;
    }
    if (theme == "menu" || theme == "loading")
    {
        cairo_rectangle(cr, 0, 0, w, h);
        fillVertical(cr, 0, h * 0.62, pal("sky_top"), pal("sky_bottom"));
        // sun glow
        cairo_pattern_t* sun = cairo_pattern_create_radial(w * 0.7, h * 0.42, 10, w * 0.7, h * 0.42, h * 0.5);
        cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.97, 0.8, 0.95);
        cairo_pattern_add_color_stop_rgba(sun, 0.15, 1, 0.9, 0.6, 0.5);
        cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.8, 0.5, 0);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, sun);
        cairo_fill(cr);
        cairo_pattern_destroy(sun);
        // clouds
        Rng rng(5);
        for (int i = 0; i < 9; ++i)
        {
            const double cx = rng.unit() * w, cy = rng.range(0.06, 0.32) * h;
            for (int k = 0; k < 5; ++k)
                ellipse(cr, cx + (k - 2) * 34, cy + std::abs(k - 2) * 6, 48 - std::abs(k - 2) * 8, 22 - std::abs(k - 2) * 3);
            setColor(cr, {1, 0.97, 0.92}, 0.55);
            cairo_fill(cr);
        }
        hills(cr, w, h * 0.52, 90, 0.004, 3, pal("hill_far").lighter(0.2), pal("hill_far"), h);
        castle(cr, w * 0.7, h * 0.47, 1.1, pal("hill_far").darker(0.35));
        hills(cr, w, h * 0.64, 80, 0.006, 4, pal("hill_near").lighter(0.1), pal("hill_near").darker(0.2), h);
        hills(cr, w, h * 0.8, 60, 0.005, 9, pal("grass"), pal("grass_dark"), h);
        // road
        cairo_move_to(cr, w * 0.62, h * 0.62);
        cairo_curve_to(cr, w * 0.5, h * 0.72, w * 0.75, h * 0.82, w * 0.45, h);
        cairo_line_to(cr, w * 0.75, h);
        cairo_curve_to(cr, w * 0.95, h * 0.82, w * 0.62, h * 0.72, w * 0.64, h * 0.62);
        cairo_close_path(cr);
        fillVertical(cr, h * 0.62, h, pal("dirt").lighter(0.1), pal("dirt_dark"));
        for (int i = 0; i < 7; ++i)
        {
            const double x = i < 3 ? rng.range(0.0, 0.3) * w : rng.range(0.78, 1.0) * w;
            paintTree(cr, x, h * rng.range(0.78, 0.98), rng.range(110, 170), 0, 100 + i);
        }
        for (int i = 0; i < 10; ++i)
            paintBush(cr, rng.unit() * w, h * rng.range(0.84, 1.0), rng.range(40, 70), 0, 200 + i);
        // vignette
        cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, h * 0.4, w / 2, h / 2, h * 0.85);
        cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.45);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, v);
        cairo_fill(cr);
        cairo_pattern_destroy(v);
        return;
    }
    if (theme == "map" || theme == "map_autumn" || theme == "map_winter")
    {
        target.flush();
        uint32_t* px = target.pixels();
        const int st = target.stride();
        const Color paper = pal("parchment"), paperDark = pal("parchment_dark");
        // the land's colour follows the season of the map (the episode maps); the sea stays
        const Color landTone = theme == "map_autumn" ? pal("autumn").lighter(0.3)
                               : theme == "map_winter" ? pal("snow")
                                                       : pal("grass_light");
        const Color land = landTone.mix(paper, theme == "map_winter" ? 0.3 : 0.55);
        const Color sea = (theme == "map_winter" ? pal("water").lighter(0.35) : pal("water")).mix(paper, 0.6);
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
            {
                const double n = valueNoise(x / 160.0, y / 160.0, 77) * 0.65 + valueNoise(x / 40.0, y / 40.0, 78) * 0.35;
                const double grain = valueNoise(x / 3.0, y / 3.0, 79);
                Color c = n > 0.5 ? land.mix(paper, (0.62 - n) * 2) : sea;
                if (std::abs(n - 0.5) < 0.012)
                    c = pal("ink").mix(paper, 0.45);
                c = c.mix(paperDark, grain * 0.25);
                const double ex = std::min(std::min(x, target.width() - x), std::min(y, target.height() - y)) / 120.0;
                if (ex < 1)
                    c = c.mix(paperDark.darker(0.3), (1 - ex) * 0.6);
                px[y * st + x] = 0xff000000u | (static_cast<uint32_t>(c.r * 255) << 16) | (static_cast<uint32_t>(c.g * 255) << 8) |
                                 static_cast<uint32_t>(c.b * 255);
            }
        target.markDirty();
        // compass rose
        const double cx = w * 0.12, cy = h * 0.2;
        star(cr, cx, cy, 60, 12, 4, -90);
        setColor(cr, pal("ink"), 0.55);
        cairo_fill(cr);
        star(cr, cx, cy, 36, 8, 4, -45);
        setColor(cr, pal("crimson"), 0.6);
        cairo_fill(cr);
        return;
    }
    if (theme == "board" || theme == "shop")
    {
        const Color base = theme == "board" ? pal("wood") : pal("wood_dark");
        const int planks = 8;
        for (int i = 0; i < planks; ++i)
        {
            const double y0 = i * h / planks;
            cairo_rectangle(cr, 0, y0, w, h / planks);
            const Color c = base.mix(base.darker(0.3), (i % 3) * 0.25);
            fillVertical(cr, y0, y0 + h / planks, c.lighter(0.1), c.darker(0.15));
            Rng rng(40 + i);
            for (int k = 0; k < 14; ++k)
            {
                const double yy = y0 + rng.unit() * h / planks;
                cairo_move_to(cr, 0, yy);
                cairo_curve_to(cr, w * 0.3, yy + rng.range(-6, 6), w * 0.6, yy + rng.range(-6, 6), w, yy + rng.range(-4, 4));
                setColor(cr, c.darker(0.4), 0.25);
                cairo_set_line_width(cr, 1 + rng.unit() * 1.5);
                cairo_stroke(cr);
            }
            cairo_rectangle(cr, 0, y0, w, 3);
            setColor(cr, {0, 0, 0}, 0.4);
            cairo_fill(cr);
            for (double nx : {w * 0.08, w * 0.5, w * 0.92})
                sphere(cr, nx + (i % 2) * 30, y0 + h / planks / 2, 5, pal("stone_light"));
        }
        cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h * 0.45, h * 0.25, w / 2, h / 2, h * 0.8);
        cairo_pattern_add_color_stop_rgba(v, 0, 1, 0.85, 0.5, theme == "shop" ? 0.18 : 0.08);
        cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.55);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, v);
        cairo_fill(cr);
        cairo_pattern_destroy(v);
        return;
    }
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, pal("night"));
    cairo_fill(cr);
}

} // namespace gen
