#include "Units.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace gen {

bool loadUnitLooks(const std::filesystem::path& file, std::vector<UnitLook>& out)
{
    std::ifstream in(file);
    if (!in)
    {
        std::fprintf(stderr, "fenrow-content: cannot read %s\n", file.string().c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream ls(line);
        UnitLook u;
        std::string body, accent, extra;
        if (!(ls >> u.name >> u.folder >> u.kind >> u.size >> body >> accent))
            continue;
        u.body = pal(body);
        u.accent = pal(accent);
        while (ls >> extra)
            u.extras.insert(extra);
        out.push_back(u);
    }
    return true;
}

namespace {

void shaded(cairo_t* cr, const Color& c, double y0, double y1)
{
    fillVertical(cr, y0, y1, c.lighter(0.25), c.darker(0.35));
}

void outline(cairo_t* cr, double w)
{
    cairo_set_source_rgba(cr, 0.12, 0.07, 0.04, 0.9);
    cairo_set_line_width(cr, w);
    cairo_stroke_preserve(cr);
}

void eyes(cairo_t* cr, double x, double y, double s, const Color& c, bool glow)
{
    for (int i = 0; i < 2; ++i)
    {
        const double ex = x + i * 5 * s;
        ellipse(cr, ex, y, 2.4 * s, 2.8 * s);
        setColor(cr, glow ? c : Color{1, 1, 1});
        cairo_fill(cr);
        if (!glow)
        {
            ellipse(cr, ex + 0.8 * s, y + 0.3 * s, 1.2 * s, 1.5 * s);
            setColor(cr, pal("ink"));
            cairo_fill(cr);
        }
    }
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double w, const Color& c)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.12, 0.07, 0.04, 0.9);
    cairo_set_line_width(cr, w + 2.5);
    cairo_stroke_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

void biped(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph, double special)
{
    const double swing = std::sin(ph * 2 * M_PI);
    const double bob = std::abs(std::cos(ph * 2 * M_PI)) * 1.5 * s;
    const bool skel = u.has("skeleton");
    const Color skin = u.body;
    const Color cloth = u.accent;
    const double hipY = fy - 16 * s - bob;
    // back leg, back arm
    limb(cr, cx - 2 * s, hipY, cx - 2 * s - swing * 6 * s, fy - 1 * s, 5 * s, skel ? skin : cloth.darker(0.2));
    const double armY = hipY - 16 * s;
    const double raise = special * 16 * s;
    limb(cr, cx - 4 * s, armY, cx - 4 * s + swing * 6 * s, armY + 12 * s - raise, 4.5 * s, skin.darker(0.15));
    if (u.has("tail"))
    {
        cairo_move_to(cr, cx - 6 * s, hipY);
        cairo_curve_to(cr, cx - 18 * s, hipY + 2 * s, cx - 16 * s, hipY - 12 * s, cx - 22 * s, hipY - 14 * s + swing * 2 * s);
        setColor(cr, skin.darker(0.2));
        cairo_set_line_width(cr, 2.5 * s);
        cairo_stroke(cr);
    }
    // torso
    if (skel)
    {
        roundRect(cr, cx - 6 * s, hipY - 20 * s, 12 * s, 20 * s, 4 * s);
        setColor(cr, pal("ink"), 0.25);
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i)
        {
            cairo_move_to(cr, cx - 7 * s, hipY - 17 * s + i * 4.5 * s);
            cairo_curve_to(cr, cx - 2 * s, hipY - 14 * s + i * 4.5 * s, cx + 2 * s, hipY - 14 * s + i * 4.5 * s, cx + 7 * s, hipY - 17 * s + i * 4.5 * s);
        }
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 3.5 * s);
        cairo_stroke_preserve(cr);
        setColor(cr, skin);
        cairo_set_line_width(cr, 2 * s);
        cairo_stroke(cr);
    }
    else
    {
        roundRect(cr, cx - 9 * s, hipY - 21 * s, 18 * s, 23 * s, 7 * s);
        cairo_path_t* p = cairo_copy_path(cr);
        outline(cr, 2);
        cairo_new_path(cr);
        cairo_append_path(cr, p);
        cairo_path_destroy(p);
        shaded(cr, u.has("hood") ? cloth : skin, hipY - 21 * s, hipY + 2 * s);
        if (u.has("armor"))
        {
            roundRect(cr, cx - 8 * s, hipY - 19 * s, 16 * s, 11 * s, 3 * s);
            shaded(cr, pal("stone_light"), hipY - 19 * s, hipY - 8 * s);
        }
        // belt
        cairo_rectangle(cr, cx - 9 * s, hipY - 5 * s, 18 * s, 3 * s);
        setColor(cr, cloth.darker(0.4));
        cairo_fill(cr);
    }
    // front leg
    limb(cr, cx + 2 * s, hipY, cx + 2 * s + swing * 6 * s, fy - 1 * s, 5 * s, skel ? skin : cloth.darker(0.05));
    // head
    const double hy = hipY - 28 * s;
    if (u.has("hood"))
    {
        cairo_move_to(cr, cx - 10 * s, hy + 8 * s);
        cairo_curve_to(cr, cx - 12 * s, hy - 8 * s, cx - 2 * s, hy - 16 * s, cx + 4 * s, hy - 14 * s);
        cairo_curve_to(cr, cx + 12 * s, hy - 8 * s, cx + 12 * s, hy + 2 * s, cx + 10 * s, hy + 8 * s);
        cairo_close_path(cr);
        cairo_path_t* p = cairo_copy_path(cr);
        outline(cr, 2);
        cairo_new_path(cr);
        cairo_append_path(cr, p);
        cairo_path_destroy(p);
        shaded(cr, cloth, hy - 16 * s, hy + 8 * s);
        ellipse(cr, cx + 3 * s, hy + 1 * s, 6 * s, 6 * s);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        eyes(cr, cx + 1 * s, hy, s * 0.8, u.has("horns") ? pal("ember").lighter(0.4) : pal("glow"), true);
    }
    else
    {
        ellipse(cr, cx + 1 * s, hy, 10 * s, 9.5 * s);
        cairo_path_t* p = cairo_copy_path(cr);
        outline(cr, 2);
        cairo_new_path(cr);
        cairo_append_path(cr, p);
        cairo_path_destroy(p);
        shaded(cr, skin, hy - 10 * s, hy + 10 * s);
        if (skel)
            eyes(cr, cx + 1 * s, hy - 1 * s, s, pal("ink"), true);
        else
            eyes(cr, cx + 1 * s, hy - 2 * s, s, {}, false);
        // mouth
        cairo_move_to(cr, cx + 3 * s, hy + 5 * s);
        cairo_line_to(cr, cx + 9 * s, hy + 4 * s);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 1.2 * s);
        cairo_stroke(cr);
        if (u.size >= 1.0 && !skel)
        {
            // tusks
            for (int i = 0; i < 2; ++i)
            {
                cairo_move_to(cr, cx + (3 + i * 5) * s, hy + 5 * s);
                cairo_line_to(cr, cx + (4 + i * 5) * s, hy + 1.5 * s);
                cairo_line_to(cr, cx + (5 + i * 5) * s, hy + 5 * s);
            }
            setColor(cr, pal("bone"));
            cairo_fill(cr);
        }
    }
    if (u.has("ears"))
        for (int sgn = -1; sgn <= 1; sgn += 2)
        {
            cairo_move_to(cr, cx + sgn * 7 * s, hy - 2 * s);
            cairo_line_to(cr, cx + sgn * 17 * s, hy - 7 * s);
            cairo_line_to(cr, cx + sgn * 8 * s, hy + 3 * s);
            cairo_close_path(cr);
            setColor(cr, skin.darker(0.1));
            cairo_fill(cr);
        }
    if (u.has("horns"))
        for (int sgn = -1; sgn <= 1; sgn += 2)
        {
            cairo_move_to(cr, cx + sgn * 5 * s, hy - 7 * s);
            cairo_curve_to(cr, cx + sgn * 9 * s, hy - 14 * s, cx + sgn * 12 * s, hy - 16 * s, cx + sgn * 13 * s, hy - 20 * s);
            cairo_line_to(cr, cx + sgn * 8 * s, hy - 6 * s);
            cairo_close_path(cr);
            setColor(cr, pal("bone").darker(0.1));
            cairo_fill(cr);
        }
    // front arm with the weapon
    const double hx = cx + 6 * s - swing * 5 * s, hyh = armY + 13 * s - raise;
    if (u.has("dagger") || u.has("sword") || u.has("axe") || u.has("club"))
    {
        const double len = u.has("sword") ? 22 * s : u.has("dagger") ? 12 * s : 20 * s;
        limb(cr, hx, hyh, hx + 4 * s, hyh - len, u.has("club") ? 6 * s : 2.5 * s,
             u.has("club") ? pal("wood") : u.has("axe") ? pal("wood") : pal("stone_light"));
        if (u.has("axe"))
        {
            cairo_move_to(cr, hx + 3 * s, hyh - len + 2 * s);
            cairo_curve_to(cr, hx + 14 * s, hyh - len - 2 * s, hx + 14 * s, hyh - len + 12 * s, hx + 3 * s, hyh - len + 9 * s);
            cairo_close_path(cr);
            setColor(cr, pal("stone_light"));
            cairo_fill_preserve(cr);
            setColor(cr, pal("ink"));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    if (u.has("staff"))
    {
        limb(cr, hx, hyh + 10 * s, hx + 2 * s, hyh - 26 * s, 2.5 * s, pal("wood"));
        sphere(cr, hx + 2 * s, hyh - 28 * s, 4 * s * (1 + special * 0.6), u.accent.lighter(0.4));
    }
    if (u.has("drum"))
    {
        cairo_rectangle(cr, cx + 4 * s, hipY - 14 * s, 14 * s, 12 * s);
        shaded(cr, pal("ember"), hipY - 14 * s, hipY - 2 * s);
        ellipse(cr, cx + 11 * s, hipY - 14 * s, 7 * s, 2.5 * s);
        setColor(cr, pal("parchment"));
        cairo_fill(cr);
    }
    if (u.has("bomb"))
    {
        sphere(cr, hx + 2 * s, hyh - 2 * s, 6 * s, pal("ink").lighter(0.2));
        star(cr, hx + 6 * s, hyh - 9 * s, 3 * s, 1.2 * s, 5, ph * 360);
        setColor(cr, pal("glow"));
        cairo_fill(cr);
    }
    limb(cr, cx + 4 * s, armY, hx, hyh, 4.5 * s, skin);
}

void quad(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph)
{
    const double sw = std::sin(ph * 2 * M_PI);
    const double by = fy - 16 * s;
    for (int i = 0; i < 2; ++i)
    {
        const double lx = cx + (i ? 10 : -10) * s;
        limb(cr, lx - 2 * s, by, lx - 2 * s + sw * 6 * s * (i ? 1 : -1), fy, 4 * s, u.body.darker(0.3));
    }
    cairo_move_to(cr, cx - 16 * s, by - 4 * s);
    cairo_curve_to(cr, cx - 28 * s, by - 10 * s, cx - 30 * s, by - 20 * s, cx - 26 * s, by - 16 * s + sw * 2 * s);
    setColor(cr, u.body);
    cairo_set_line_width(cr, 5 * s);
    cairo_stroke(cr);
    ellipse(cr, cx, by - 4 * s, 19 * s, 10 * s);
    cairo_path_t* p = cairo_copy_path(cr);
    outline(cr, 2);
    cairo_new_path(cr);
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    shaded(cr, u.body, by - 14 * s, by + 6 * s);
    for (int i = 0; i < 2; ++i)
    {
        const double lx = cx + (i ? 12 : -8) * s;
        limb(cr, lx, by + 2 * s, lx + sw * 6 * s * (i ? -1 : 1), fy, 4 * s, u.body.darker(0.1));
    }
    // head with snout and ears
    const double hx = cx + 20 * s, hy = by - 12 * s;
    cairo_move_to(cr, hx - 8 * s, hy - 6 * s);
    cairo_line_to(cr, hx - 4 * s, hy - 16 * s);
    cairo_line_to(cr, hx, hy - 6 * s);
    setColor(cr, u.body.darker(0.3));
    cairo_fill(cr);
    ellipse(cr, hx, hy, 9 * s, 7.5 * s);
    ellipse(cr, hx + 9 * s, hy + 3 * s, 6 * s, 4 * s);
    setColor(cr, u.body);
    cairo_fill(cr);
    ellipse(cr, hx + 14 * s, hy + 2 * s, 2 * s, 1.6 * s);
    setColor(cr, pal("ink"));
    cairo_fill(cr);
    ellipse(cr, hx + 2 * s, hy - 2 * s, 2 * s, 2 * s);
    setColor(cr, pal("glow"));
    cairo_fill(cr);
}

void spider(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph)
{
    const double by = fy - 12 * s;
    for (int i = 0; i < 8; ++i)
    {
        const double side = i < 4 ? -1 : 1;
        const double k = (i % 4) - 1.5;
        const double w = std::sin(ph * 2 * M_PI + i * 1.3) * 3 * s;
        cairo_move_to(cr, cx + k * 5 * s, by);
        cairo_line_to(cr, cx + k * 9 * s + side * 4 * s, by - 12 * s + w);
        cairo_line_to(cr, cx + k * 13 * s + side * 2 * s, fy - (i % 2) * 2 * s);
    }
    setColor(cr, u.body.darker(0.2));
    cairo_set_line_width(cr, 2.5 * s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    ellipse(cr, cx - 10 * s, by - 4 * s, 14 * s, 11 * s);
    shaded(cr, u.body, by - 16 * s, by + 8 * s);
    ellipse(cr, cx - 10 * s, by - 8 * s, 6 * s, 4 * s);
    setColor(cr, u.accent);
    cairo_fill(cr);
    if (u.has("egg"))
        for (int k = 0; k < 3; ++k)
        {
            ellipse(cr, cx - 16 * s + k * 6 * s, by - 14 * s - (k % 2) * 3 * s, 3.5 * s, 3 * s);
            setColor(cr, pal("bone"));
            cairo_fill(cr);
        }
    ellipse(cr, cx + 8 * s, by - 2 * s, 8 * s, 7 * s);
    shaded(cr, u.body.lighter(0.1), by - 9 * s, by + 5 * s);
    for (int k = 0; k < 3; ++k)
    {
        ellipse(cr, cx + 10 * s + (k % 2) * 3 * s, by - 4 * s + k * 2 * s, 1.3 * s, 1.3 * s);
        setColor(cr, pal("ember").lighter(0.3));
        cairo_fill(cr);
    }
}

void flyer(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph)
{
    const double hover = 34 * s + std::sin(ph * 2 * M_PI) * 3 * s;
    const double by = fy - hover;
    const double flap = std::sin(ph * 2 * M_PI);
    auto wing = [&](double dir, double shade) {
        const double tipY = by - 18 * s * flap - 4 * s;
        cairo_move_to(cr, cx - 2 * s, by - 4 * s);
        if (u.has("bird"))
        {
            cairo_curve_to(cr, cx - 10 * s, tipY - 6 * s, cx - 22 * s * dir, tipY, cx - 30 * s, tipY + 2 * s);
            cairo_curve_to(cr, cx - 20 * s, tipY + 10 * s, cx - 12 * s, by + 2 * s, cx - 2 * s, by + 2 * s);
        }
        else
        {
            cairo_line_to(cr, cx - 10 * s, tipY - 6 * s);
            cairo_line_to(cr, cx - 30 * s, tipY);
            cairo_line_to(cr, cx - 24 * s, tipY + 9 * s);
            cairo_line_to(cr, cx - 18 * s, tipY + 6 * s);
            cairo_line_to(cr, cx - 13 * s, tipY + 12 * s);
            cairo_line_to(cr, cx - 8 * s, by + 4 * s);
        }
        cairo_close_path(cr);
        cairo_path_t* p = cairo_copy_path(cr);
        outline(cr, 1.5);
        cairo_new_path(cr);
        cairo_append_path(cr, p);
        cairo_path_destroy(p);
        const Color wc = (u.has("dragon") ? u.accent.mix(u.body, 0.5) : u.body).darker(shade);
        shaded(cr, wc, tipY - 6 * s, by + 6 * s);
    };
    wing(1, 0.35);
    // body
    ellipse(cr, cx, by, (u.has("dragon") ? 16 : 10) * s, 8 * s);
    cairo_path_t* p = cairo_copy_path(cr);
    outline(cr, 1.8);
    cairo_new_path(cr);
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    shaded(cr, u.body, by - 8 * s, by + 8 * s);
    if (u.has("dragon"))
    {
        // tail and long neck
        cairo_move_to(cr, cx - 14 * s, by);
        cairo_curve_to(cr, cx - 26 * s, by + 6 * s, cx - 32 * s, by - 2 * s + flap * 2 * s, cx - 38 * s, by + 4 * s);
        setColor(cr, u.body.darker(0.2));
        cairo_set_line_width(cr, 4 * s);
        cairo_stroke(cr);
        cairo_move_to(cr, cx + 12 * s, by - 2 * s);
        cairo_curve_to(cr, cx + 18 * s, by - 8 * s, cx + 20 * s, by - 14 * s, cx + 24 * s, by - 16 * s);
        setColor(cr, u.body);
        cairo_set_line_width(cr, 6 * s);
        cairo_stroke(cr);
        ellipse(cr, cx + 27 * s, by - 17 * s, 7 * s, 5 * s);
        setColor(cr, u.body);
        cairo_fill(cr);
        ellipse(cr, cx + 28 * s, by - 19 * s, 1.6 * s, 1.6 * s);
        setColor(cr, pal("glow"));
        cairo_fill(cr);
        cairo_move_to(cr, cx + 24 * s, by - 21 * s);
        cairo_line_to(cr, cx + 20 * s, by - 28 * s);
        cairo_line_to(cr, cx + 27 * s, by - 22 * s);
        setColor(cr, pal("bone"));
        cairo_fill(cr);
        // belly scales
        ellipse(cr, cx + 2 * s, by + 3 * s, 10 * s, 3.5 * s);
        setColor(cr, u.accent, 0.8);
        cairo_fill(cr);
    }
    else
    {
        ellipse(cr, cx + 9 * s, by - 5 * s, 7 * s, 6.5 * s);
        shaded(cr, u.has("bird") ? u.accent : u.body, by - 12 * s, by + 2 * s);
        eyes(cr, cx + 8 * s, by - 6 * s, s * 0.7, u.has("bird") ? Color{} : pal("ember").lighter(0.4), !u.has("bird"));
        if (u.has("bat"))
            for (int sgn = -1; sgn <= 1; sgn += 2)
            {
                cairo_move_to(cr, cx + 9 * s + sgn * 3 * s, by - 10 * s);
                cairo_line_to(cr, cx + 9 * s + sgn * 5 * s, by - 17 * s);
                cairo_line_to(cr, cx + 9 * s + sgn * 1 * s, by - 11 * s);
                setColor(cr, u.body.darker(0.2));
                cairo_fill(cr);
            }
        if (u.has("bird"))
        {
            cairo_move_to(cr, cx + 15 * s, by - 6 * s);
            cairo_line_to(cr, cx + 21 * s, by - 4 * s);
            cairo_line_to(cr, cx + 15 * s, by - 2 * s);
            setColor(cr, pal("gold"));
            cairo_fill(cr);
        }
    }
    wing(-1, 0.05);
}

void ghost(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph)
{
    const double by = fy - 10 * s - std::sin(ph * 2 * M_PI) * 3 * s;
    cairo_move_to(cr, cx - 14 * s, by);
    cairo_curve_to(cr, cx - 16 * s, by - 30 * s, cx - 8 * s, by - 44 * s, cx + 2 * s, by - 44 * s);
    cairo_curve_to(cr, cx + 14 * s, by - 44 * s, cx + 16 * s, by - 28 * s, cx + 14 * s, by);
    for (int i = 0; i < 4; ++i)
    {
        const double x0 = cx + 14 * s - i * 7 * s;
        const double w = std::sin(ph * 2 * M_PI + i) * 3 * s;
        cairo_curve_to(cr, x0 - 2 * s, by + 6 * s + w, x0 - 5 * s, by + 6 * s + w, x0 - 7 * s, by);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, by - 44 * s, 0, by + 6 * s);
    const Color c = u.body;
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, u.accent.r, u.accent.g, u.accent.b, 0.35);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ellipse(cr, cx + 1 * s, by - 30 * s, 3 * s, 4 * s);
    ellipse(cr, cx + 8 * s, by - 30 * s, 3 * s, 4 * s);
    setColor(cr, u.accent.darker(0.5));
    cairo_fill(cr);
    ellipse(cr, cx + 1.5 * s, by - 30 * s, 1.2 * s, 1.5 * s);
    ellipse(cr, cx + 8.5 * s, by - 30 * s, 1.2 * s, 1.5 * s);
    setColor(cr, pal("glow"));
    cairo_fill(cr);
}

void blob(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph)
{
    const double by = fy - 6 * s;
    for (int layer = 0; layer < 3; ++layer)
    {
        const double k = 1.0 - layer * 0.3;
        cairo_move_to(cr, cx - 14 * s * k, by);
        for (int i = 0; i <= 6; ++i)
        {
            const double t = i / 6.0;
            const double x = cx - 14 * s * k + 28 * s * k * t;
            const double hgt = (30 + 14 * std::sin(t * M_PI)) * s * k * (0.85 + 0.15 * std::sin(ph * 6.28 * 2 + i * 1.7));
            cairo_line_to(cr, x, by - hgt * std::sin(t * M_PI) - (i % 2) * 6 * s * k);
        }
        cairo_line_to(cr, cx + 14 * s * k, by);
        cairo_curve_to(cr, cx + 8 * s * k, by + 6 * s, cx - 8 * s * k, by + 6 * s, cx - 14 * s * k, by);
        cairo_close_path(cr);
        const Color c = layer == 0 ? u.body : layer == 1 ? u.body.mix(u.accent, 0.6) : u.accent.lighter(0.5);
        setColor(cr, c, 0.95);
        cairo_fill(cr);
    }
    eyes(cr, cx - 2 * s, by - 18 * s, s, pal("ink"), true);
}

void golem(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph)
{
    const double sw = std::sin(ph * 2 * M_PI);
    const double by = fy - 14 * s;
    auto block = [&](double x, double y, double w, double h) {
        roundRect(cr, x, y, w, h, 3 * s);
        cairo_path_t* p = cairo_copy_path(cr);
        outline(cr, 2);
        cairo_new_path(cr);
        cairo_append_path(cr, p);
        cairo_path_destroy(p);
        shaded(cr, u.body, y, y + h);
    };
    block(cx - 12 * s - sw * 3 * s, by - 2 * s, 10 * s, 16 * s);
    block(cx + 2 * s + sw * 3 * s, by - 2 * s, 10 * s, 16 * s);
    block(cx - 16 * s, by - 30 * s, 32 * s, 30 * s);
    block(cx - 7 * s, by - 42 * s, 16 * s, 13 * s);
    block(cx - 24 * s, by - 28 * s + sw * 2 * s, 9 * s, 22 * s);
    block(cx + 15 * s, by - 28 * s - sw * 2 * s, 9 * s, 22 * s);
    // runes
    cairo_move_to(cr, cx - 6 * s, by - 22 * s);
    cairo_line_to(cr, cx, by - 12 * s);
    cairo_line_to(cr, cx + 6 * s, by - 22 * s);
    setColor(cr, u.accent.lighter(0.5));
    cairo_set_line_width(cr, 2.5 * s);
    cairo_stroke(cr);
    ellipse(cr, cx + 4 * s, by - 36 * s, 2 * s, 2 * s);
    setColor(cr, u.accent.lighter(0.6));
    cairo_fill(cr);
}

} // namespace

void paintUnit(cairo_t* cr, const UnitLook& u, double cx, double fy, UnitPose pose, double t)
{
    const double s = unitScale(u);
    const double ph = pose == UnitPose::Walk ? t : 0.0;
    cairo_save(cr);
    if (!u.flies() && pose != UnitPose::Death)
        groundShadow(cr, cx, fy, 16 * s * (u.kind == "quad" ? 1.4 : 1.0), 4.5 * s, 0.35);
    double alpha = 1.0;
    if (pose == UnitPose::Death)
    {
        // topple backwards and fade, leaving a puff
        const double a = -t * 1.3;
        cairo_translate(cr, cx, fy);
        cairo_rotate(cr, a);
        cairo_translate(cr, -cx, -fy + (u.flies() ? -t * t * 30 * s : 0) * -1);
        alpha = 1.0 - t * 0.85;
    }
    cairo_push_group(cr);
    const double special = pose == UnitPose::Special ? std::sin(t * M_PI) : 0.0;
    if (u.kind == "quad")
        quad(cr, u, cx, fy, s, ph);
    else if (u.kind == "spider")
        spider(cr, u, cx, fy, s, ph);
    else if (u.kind == "flyer")
        flyer(cr, u, cx, fy, s, pose == UnitPose::Walk ? ph : t * 0.5);
    else if (u.kind == "ghost")
        ghost(cr, u, cx, fy, s, ph);
    else if (u.kind == "blob")
        blob(cr, u, cx, fy, s, pose == UnitPose::Walk ? ph : t);
    else if (u.kind == "golem")
        golem(cr, u, cx, fy, s, ph);
    else
        biped(cr, u, cx, fy, s, ph, special);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    if (pose == UnitPose::Special && special > 0)
    {
        // casting aura
        cairo_save(cr);
        cairo_translate(cr, cx, fy - 24 * s);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, (14 + 16 * t) * s, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, u.accent.lighter(0.5), 0.7 * special);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    if (pose == UnitPose::Death && t > 0.3)
    {
        const double k = (t - 0.3) / 0.7;
        for (int i = 0; i < 5; ++i)
        {
            const double a = i * 1.256;
            ellipse(cr, cx + std::cos(a) * 14 * s * k, fy - 10 * s - std::sin(a) * 8 * s * k, 6 * s * (1 - k * 0.5), 5 * s * (1 - k * 0.5));
        }
        setColor(cr, {0.85, 0.85, 0.8}, 0.55 * (1 - k));
        cairo_fill(cr);
    }
}

} // namespace gen
