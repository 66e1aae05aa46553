#include "Units.h"

#include <algorithm>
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

constexpr double kTau = 2 * M_PI;

/// Fill of the current path in three tones lit from the upper left of its extent (x0, y0) -
/// (x1, y1): a light cap, the body colour and a core shadow on the far side, with short soft
/// steps between them, as the map pieces are painted.
void lit(cairo_t* cr, const Color& c, double x0, double y0, double x1, double y1, double alpha = 1.0)
{
    const double w = x1 - x0, h = y1 - y0;
    const double lx = x0 + w * 0.3, ly = y0 + h * 0.22;
    cairo_pattern_t* p = cairo_pattern_create_radial(lx, ly, 0, lx, ly, std::max(w, h) * 1.05);
    const Color hi = c.lighter(0.3), lo = c.darker(0.36), deep = c.darker(0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.26, hi.r, hi.g, hi.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.33, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.68, lo.r, lo.g, lo.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, deep.r, deep.g, deep.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

/// Strokes the current path with the ink outline and keeps the path for the fill.
void outline(cairo_t* cr, double w)
{
    cairo_set_source_rgba(cr, 0.12, 0.07, 0.04, 0.9);
    cairo_set_line_width(cr, w);
    cairo_stroke_preserve(cr);
}

/// Outlines the current path and fills it lit from the upper left over its own extent.
void body(cairo_t* cr, const Color& c, double ow = 2)
{
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    outline(cr, ow);
    lit(cr, c, x0, y0, x1, y1);
}

void eyes(cairo_t* cr, double x, double y, double s, const Color& c, bool glow)
{
    for (int i = 0; i < 2; ++i)
    {
        const double ex = x + i * 5 * s;
        if (glow)
        {
            ellipse(cr, ex, y, 3.6 * s, 3.6 * s);
            setColor(cr, c, 0.35);
            cairo_fill(cr);
        }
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

struct Pt
{
    double x, y;
};

/// Two-bone joint: the middle point between a (hip, shoulder) and b (foot, hand) with bone
/// lengths l1, l2, bent to the side given by bend (+1 forward/right, -1 backward).
Pt joint(Pt a, Pt b, double l1, double l2, double bend)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d < 1e-6)
        return {a.x + bend * l1, a.y};
    const double reach = (l1 + l2) * 0.999;
    if (d > reach)
    {
        dx *= reach / d;
        dy *= reach / d;
        d = reach;
    }
    const double along = (l1 * l1 - l2 * l2 + d * d) / (2 * d);
    const double off = std::sqrt(std::max(0.0, l1 * l1 - along * along));
    const double ux = dx / d, uy = dy / d;
    // perpendicular (uy, -ux) points forward (+x) for a limb hanging down
    return {a.x + ux * along + bend * uy * off, a.y + uy * along - bend * ux * off};
}

/// A bent limb a -> j -> b with a dark outline, thick at the root and thinner at the end.
void bentLimb(cairo_t* cr, Pt a, Pt j, Pt b, double w, const Color& c)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass)
    {
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, j.x, j.y);
        if (pass == 0)
            cairo_set_source_rgba(cr, 0.12, 0.07, 0.04, 0.95);
        else
            setColor(cr, c);
        cairo_set_line_width(cr, pass == 0 ? w + 2.6 : w);
        cairo_stroke(cr);
        cairo_move_to(cr, j.x, j.y);
        cairo_line_to(cr, b.x, b.y);
        if (pass == 0)
            cairo_set_source_rgba(cr, 0.12, 0.07, 0.04, 0.95);
        else
            setColor(cr, c.darker(0.08));
        cairo_set_line_width(cr, pass == 0 ? w * 0.85 + 2.6 : w * 0.85);
        cairo_stroke(cr);
    }
    // a highlight along the lit side of the upper bone
    cairo_move_to(cr, a.x - w * 0.2, a.y);
    cairo_line_to(cr, j.x - w * 0.2, j.y);
    setColor(cr, c.lighter(0.35), 0.55);
    cairo_set_line_width(cr, w * 0.3);
    cairo_stroke(cr);
}

/// Foot position of a walking leg at its own phase p (0..1): planted and sliding back for the
/// first half, lifted and swung forward for the second.
Pt stepFoot(double hipX, double groundY, double p, double stride, double lift)
{
    p -= std::floor(p);
    if (p < 0.5)
        return {hipX + stride * (1 - 4 * p), groundY};
    const double k = (p - 0.5) * 2;
    return {hipX - stride + 2 * stride * (0.5 - 0.5 * std::cos(k * M_PI)), groundY - lift * std::sin(k * M_PI)};
}

void boot(cairo_t* cr, Pt f, double s, const Color& c)
{
    cairo_move_to(cr, f.x - 2.5 * s, f.y - 3.2 * s);
    cairo_curve_to(cr, f.x + 1 * s, f.y - 4 * s, f.x + 5.5 * s, f.y - 2 * s, f.x + 5.5 * s, f.y);
    cairo_line_to(cr, f.x - 3 * s, f.y);
    cairo_close_path(cr);
    body(cr, c, 1.6);
}

void crown(cairo_t* cr, double cx, double y, double s)
{
    cairo_move_to(cr, cx - 8 * s, y);
    cairo_line_to(cr, cx - 9 * s, y - 8 * s);
    cairo_line_to(cr, cx - 4 * s, y - 4 * s);
    cairo_line_to(cr, cx, y - 10 * s);
    cairo_line_to(cr, cx + 4 * s, y - 4 * s);
    cairo_line_to(cr, cx + 9 * s, y - 8 * s);
    cairo_line_to(cr, cx + 8 * s, y);
    cairo_close_path(cr);
    body(cr, pal("gold"), 1.8);
    ellipse(cr, cx, y - 3 * s, 1.6 * s, 1.6 * s);
    setColor(cr, pal("crimson").lighter(0.2));
    cairo_fill(cr);
}

void biped(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph, double special)
{
    const bool skel = u.has("skeleton");
    const bool heavy = u.size >= 1.2;
    const Color skin = u.body;
    const Color cloth = u.accent;
    // two steps per cycle: the body is lowest when the feet are apart
    const double bob = (0.5 + 0.5 * std::cos(ph * 2 * kTau)) * (heavy ? 2.4 : 1.8) * s;
    const double lean = (heavy ? 1.5 : 2.5) * s;
    const double hipY = fy - 15.5 * s - (1.8 * s - bob);
    const double hipX = cx + lean * 0.3;
    const double stride = (heavy ? 6.5 : 7.5) * s, lift = 4.5 * s;
    const double thigh = 8.4 * s, shin = 8.4 * s;
    const Color legC = skel ? skin : cloth.darker(0.15);
    const Color bootC = skel ? skin.darker(0.1) : pal("wood_dark");
    const double armY = hipY - 16 * s;
    const double shoulderX = cx + lean;
    const double raise = special * 16 * s;
    auto leg = [&](double p, double shade) {
        const Pt hip{hipX, hipY};
        const Pt foot = stepFoot(hipX, fy - 1.5 * s, p, stride, lift);
        const Pt knee = joint(hip, foot, thigh, shin, 1);
        bentLimb(cr, hip, knee, foot, (heavy ? 6 : 5) * s, legC.darker(shade));
        boot(cr, foot, s, bootC.darker(shade));
    };
    auto arm = [&](double p, double shade, Pt& hand) {
        const double sw = std::sin(p * kTau);
        const Pt sh{shoulderX, armY};
        hand = {shoulderX + sw * 7 * s, armY + 13 * s - std::abs(sw) * 2 * s - raise};
        const Pt el = joint(sh, hand, 7 * s, 7 * s, -1);
        bentLimb(cr, sh, el, hand, 4.5 * s, skin.darker(shade));
        ellipse(cr, hand.x, hand.y, 2.6 * s, 2.6 * s);
        body(cr, skin.darker(shade), 1.4);
    };
    Pt backHand{};
    // back arm and back leg, darker
    arm(ph, 0.3, backHand);
    leg(ph + 0.5, 0.28);
    if (u.has("tail"))
    {
        const double sw = std::sin(ph * kTau);
        cairo_move_to(cr, cx - 6 * s, hipY - 2 * s);
        cairo_curve_to(cr, cx - 18 * s, hipY + 2 * s, cx - 16 * s, hipY - 12 * s, cx - 22 * s, hipY - 14 * s + sw * 3 * s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 4.5 * s);
        cairo_stroke_preserve(cr);
        setColor(cr, skin.darker(0.2));
        cairo_set_line_width(cr, 2.5 * s);
        cairo_stroke(cr);
        star(cr, cx - 22 * s, hipY - 15 * s + sw * 3 * s, 3 * s, 1.2 * s, 3, -60);
        setColor(cr, skin.darker(0.2));
        cairo_fill(cr);
    }
    // torso, leaning into the walk
    const double ty0 = hipY - 21 * s, ty1 = hipY + 2 * s;
    if (skel)
    {
        // spine, ribs and pelvis
        limb(cr, hipX, hipY, shoulderX, ty0 + 2 * s, 2.5 * s, skin);
        for (int i = 0; i < 4; ++i)
        {
            const double y = ty0 + 4 * s + i * 4 * s;
            const double x = shoulderX - (y - ty0) * (lean / (21 * s));
            cairo_move_to(cr, x - 7 * s + i * 0.6 * s, y + 2 * s);
            cairo_curve_to(cr, x - 3 * s, y - 1 * s, x + 3 * s, y - 1 * s, x + 7 * s - i * 0.6 * s, y + 2 * s);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 3.8 * s);
        cairo_stroke_preserve(cr);
        setColor(cr, skin);
        cairo_set_line_width(cr, 2 * s);
        cairo_stroke(cr);
        ellipse(cr, hipX, hipY, 6 * s, 3 * s);
        body(cr, skin, 1.6);
    }
    else
    {
        const double w = heavy ? 11 * s : 9 * s;
        cairo_move_to(cr, hipX - w, ty1 - 4 * s);
        cairo_curve_to(cr, hipX - w - 1 * s, ty0 + 8 * s, shoulderX - w - 1 * s, ty0, shoulderX - 2 * s, ty0);
        cairo_line_to(cr, shoulderX + 3 * s, ty0);
        cairo_curve_to(cr, shoulderX + w + 2 * s, ty0 + 1 * s, hipX + w + 1 * s, ty0 + 10 * s, hipX + w, ty1 - 4 * s);
        cairo_curve_to(cr, hipX + w * 0.6, ty1 + 1 * s, hipX - w * 0.6, ty1 + 1 * s, hipX - w, ty1 - 4 * s);
        cairo_close_path(cr);
        body(cr, u.has("hood") ? cloth : skin);
        if (u.has("hood"))
        {
            // robe hem over the legs
            cairo_move_to(cr, hipX - w, ty1 - 5 * s);
            cairo_line_to(cr, hipX - w - 2 * s, ty1 + 6 * s);
            cairo_line_to(cr, hipX + w + 2 * s, ty1 + 6 * s);
            cairo_line_to(cr, hipX + w, ty1 - 5 * s);
            cairo_close_path(cr);
            body(cr, cloth.darker(0.1));
        }
        if (u.has("armor"))
        {
            roundRect(cr, shoulderX - w + 1 * s, ty0 + 2 * s, 2 * w - 2 * s, 11 * s, 3 * s);
            body(cr, pal("stone_light"), 1.5);
            // rivets
            for (int i = 0; i < 3; ++i)
            {
                ellipse(cr, shoulderX - w * 0.6 + i * w * 0.6, ty0 + 4.5 * s, 1 * s, 1 * s);
                setColor(cr, pal("stone").darker(0.4));
                cairo_fill(cr);
            }
            // shoulder plate
            ellipse(cr, shoulderX - 1 * s, armY - 1 * s, 6 * s, 4.5 * s);
            body(cr, pal("stone_light"), 1.5);
        }
        // belt with buckle
        cairo_rectangle(cr, hipX - w, hipY - 6 * s, 2 * w, 3.2 * s);
        setColor(cr, cloth.darker(0.45));
        cairo_fill(cr);
        cairo_rectangle(cr, hipX + 1 * s, hipY - 6.4 * s, 3.6 * s, 4 * s);
        setColor(cr, pal("gold"));
        cairo_fill(cr);
    }
    // the drummer's war drum: a round drum slung at the hip on a strap over the shoulder
    const double drumX = cx + 13 * s, drumTop = hipY - 13 * s, drumBottom = hipY - 1 * s;
    const double drumRx = 9 * s, drumRy = 3 * s;
    if (u.has("drum"))
    {
        cairo_move_to(cr, shoulderX - 3 * s, armY - 2 * s);
        cairo_line_to(cr, drumX - 5 * s, drumTop + 2 * s);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 3.4 * s);
        cairo_stroke_preserve(cr);
        setColor(cr, pal("wood_dark"));
        cairo_set_line_width(cr, 2 * s);
        cairo_stroke(cr);
        // the shell: straight sides closed by the near half of each rim
        auto halfRim = [&](double y, double from, double to) {
            cairo_save(cr);
            cairo_translate(cr, drumX, y);
            cairo_scale(cr, 1, drumRy / drumRx);
            cairo_arc_negative(cr, 0, 0, drumRx, from, to);
            cairo_restore(cr);
        };
        cairo_new_path(cr);
        cairo_move_to(cr, drumX - drumRx, drumTop);
        cairo_line_to(cr, drumX - drumRx, drumBottom);
        halfRim(drumBottom, M_PI, 0);
        cairo_line_to(cr, drumX + drumRx, drumTop);
        halfRim(drumTop, 0, M_PI);
        cairo_close_path(cr);
        body(cr, u.accent.mix(pal("crimson"), 0.5), 1.6);
        // zigzag cords between gold hoops
        for (int k = 0; k < 4; ++k)
        {
            const double x0 = drumX - drumRx + k * 4.5 * s;
            cairo_move_to(cr, x0, drumTop + 2.5 * s);
            cairo_line_to(cr, x0 + 2.25 * s, drumBottom + 1.5 * s);
            cairo_line_to(cr, x0 + 4.5 * s, drumTop + 2.5 * s);
        }
        setColor(cr, pal("parchment"), 0.85);
        cairo_set_line_width(cr, 1 * s);
        cairo_stroke(cr);
        cairo_new_path(cr);
        halfRim(drumBottom - 1 * s, M_PI, 0);
        setColor(cr, pal("gold"));
        cairo_set_line_width(cr, 1.6 * s);
        cairo_stroke(cr);
        // the skin on top
        ellipse(cr, drumX, drumTop, drumRx, drumRy);
        setColor(cr, pal("parchment").lighter(0.15));
        cairo_fill_preserve(cr);
        setColor(cr, pal("gold").darker(0.2));
        cairo_set_line_width(cr, 1.4 * s);
        cairo_stroke(cr);
    }
    // front leg
    leg(ph, 0.0);
    // head, bobbing with the body
    const double hx = shoulderX + 1 * s, hy = hipY - 29 * s;
    if (u.has("mane"))
    {
        // a ragged mane of mossy hair down the back of the head
        cairo_move_to(cr, hx - 6 * s, hy + 8 * s);
        for (int i = 0; i < 5; ++i)
        {
            const double a = M_PI * (0.85 + i * 0.17);
            cairo_line_to(cr, hx - 1 * s + std::cos(a) * 17 * s, hy + 1 * s + std::sin(a) * 15 * s);
            cairo_line_to(cr, hx - 1 * s + std::cos(a + 0.12) * 10 * s, hy + 1 * s + std::sin(a + 0.12) * 10 * s);
        }
        cairo_line_to(cr, hx + 4 * s, hy - 8 * s);
        cairo_close_path(cr);
        body(cr, pal("moss").darker(0.2), 1.6);
    }
    if (u.has("hood"))
    {
        cairo_move_to(cr, hx - 10 * s, hy + 8 * s);
        cairo_curve_to(cr, hx - 12 * s, hy - 8 * s, hx - 2 * s, hy - 16 * s, hx + 4 * s, hy - 14 * s);
        cairo_curve_to(cr, hx + 12 * s, hy - 8 * s, hx + 12 * s, hy + 2 * s, hx + 10 * s, hy + 8 * s);
        cairo_close_path(cr);
        body(cr, cloth);
        ellipse(cr, hx + 3 * s, hy + 1 * s, 6 * s, 6 * s);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        eyes(cr, hx + 1 * s, hy, s * 0.8, u.has("horns") ? pal("ember").lighter(0.4) : pal("glow"), true);
    }
    else
    {
        if (heavy && !skel)
        {
            // heavy jaw
            ellipse(cr, hx + 3 * s, hy + 4 * s, 9 * s, 6 * s);
            body(cr, skin.darker(0.08));
        }
        ellipse(cr, hx, hy, 10 * s, 9.5 * s);
        body(cr, skin);
        if (skel)
        {
            eyes(cr, hx, hy - 1 * s, s, pal("ink"), true);
            for (int i = 0; i < 3; ++i)
            {
                cairo_rectangle(cr, hx + (1 + i * 2.6) * s, hy + 4 * s, 1.8 * s, 3 * s);
                setColor(cr, pal("ink"), 0.8);
                cairo_fill(cr);
            }
        }
        else
        {
            // brow and eyes
            eyes(cr, hx, hy - 2 * s, s, {}, false);
            cairo_move_to(cr, hx - 2 * s, hy - 6 * s);
            cairo_line_to(cr, hx + 9 * s, hy - 4.5 * s);
            setColor(cr, skin.darker(0.5));
            cairo_set_line_width(cr, 1.8 * s);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, hx + 3 * s, hy + 5 * s);
        cairo_line_to(cr, hx + 9 * s, hy + 4 * s);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 1.2 * s);
        cairo_stroke(cr);
        if (u.size >= 1.0 && !skel)
        {
            for (int i = 0; i < 2; ++i)
            {
                cairo_move_to(cr, hx + (3 + i * 5) * s, hy + 5 * s);
                cairo_line_to(cr, hx + (4 + i * 5) * s, hy + 1 * s);
                cairo_line_to(cr, hx + (5 + i * 5) * s, hy + 5 * s);
            }
            setColor(cr, pal("bone"));
            cairo_fill(cr);
        }
    }
    if (u.has("nose"))
    {
        // a long warty nose hanging over the mouth
        cairo_move_to(cr, hx + 6 * s, hy - 3 * s);
        cairo_curve_to(cr, hx + 13 * s, hy - 2 * s, hx + 16 * s, hy + 5 * s, hx + 12 * s, hy + 7 * s);
        cairo_curve_to(cr, hx + 9 * s, hy + 7 * s, hx + 7 * s, hy + 3 * s, hx + 5 * s, hy + 1 * s);
        cairo_close_path(cr);
        body(cr, skin.darker(0.06), 1.6);
        ellipse(cr, hx + 11 * s, hy + 1 * s, 1.1 * s, 1.1 * s);
        setColor(cr, skin.darker(0.35));
        cairo_fill(cr);
    }
    if (u.has("ears"))
        for (int sgn = -1; sgn <= 1; sgn += 2)
        {
            cairo_move_to(cr, hx + sgn * 7 * s, hy - 2 * s);
            cairo_line_to(cr, hx + sgn * 18 * s, hy - 8 * s);
            cairo_line_to(cr, hx + sgn * 8 * s, hy + 3 * s);
            cairo_close_path(cr);
            body(cr, skin.darker(sgn < 0 ? 0.2 : 0.0), 1.5);
        }
    if (u.has("horns"))
        for (int sgn = -1; sgn <= 1; sgn += 2)
        {
            cairo_move_to(cr, hx + sgn * 5 * s, hy - 7 * s);
            cairo_curve_to(cr, hx + sgn * 9 * s, hy - 14 * s, hx + sgn * 12 * s, hy - 16 * s, hx + sgn * 13 * s, hy - 21 * s);
            cairo_line_to(cr, hx + sgn * 8.5 * s, hy - 5.5 * s);
            cairo_close_path(cr);
            body(cr, pal("bone").darker(0.1), 1.5);
        }
    if (u.has("boss"))
        crown(cr, hx, hy - 8 * s, s);
    // front arm with the weapon
    const double sw = std::sin((ph + 0.5) * kTau);
    // a staff or a bomb is held out in front, clear of the face
    const double reachOut = u.has("staff") ? 8 * s : u.has("bomb") ? 4 * s : 0.0;
    double hxh = shoulderX + 2 * s + sw * 6 * s + reachOut, hyh = armY + 12 * s - std::abs(sw) * 2 * s - raise;
    // the drummer beats twice a cycle: the hand with its stick rises, then comes down on the skin
    const double beatUp = 0.5 + 0.5 * std::cos(ph * 2 * kTau);
    if (u.has("drum"))
    {
        hxh = drumX - 2 * s;
        hyh = drumTop - 3 * s - beatUp * 4 * s;
    }
    if (u.has("dagger") || u.has("sword") || u.has("axe") || u.has("club"))
    {
        const double len = u.has("sword") ? 22 * s : u.has("dagger") ? 12 * s : 20 * s;
        // an axe is carried angled forward so its blade stands clear of the face
        // and so is a club, swung forward over the shoulder line instead of up past the face
        const double tilt = (u.has("axe") ? 13 : u.has("club") ? 15 : 4) * s - sw * 3 * s;
        if (u.has("club"))
        {
            cairo_move_to(cr, hxh - 2 * s, hyh + 2 * s);
            cairo_line_to(cr, hxh + tilt - 5 * s, hyh - len);
            cairo_curve_to(cr, hxh + tilt - 2 * s, hyh - len - 6 * s, hxh + tilt + 8 * s, hyh - len - 4 * s, hxh + tilt + 6 * s, hyh - len + 2 * s);
            cairo_line_to(cr, hxh + 2 * s, hyh + 2 * s);
            cairo_close_path(cr);
            body(cr, pal("wood"));
        }
        else
            limb(cr, hxh, hyh + 3 * s, hxh + tilt, hyh - len, 2.5 * s,
                 u.has("axe") ? pal("wood") : pal("stone_light"));
        if (u.has("axe"))
        {
            const double ax = hxh + tilt, ay = hyh - len;
            cairo_move_to(cr, ax - 1 * s, ay + 2 * s);
            cairo_curve_to(cr, ax + 12 * s, ay - 3 * s, ax + 13 * s, ay + 12 * s, ax - 1 * s, ay + 9 * s);
            cairo_close_path(cr);
            body(cr, pal("stone_light"), 1.5);
        }
    }
    if (u.has("staff"))
    {
        limb(cr, hxh - 2 * s, hyh + 12 * s, hxh + 5 * s, hyh - 26 * s, 2.5 * s, pal("wood"));
        const double orbR = 4 * s * (1 + special * 0.6);
        cairo_pattern_t* g = cairo_pattern_create_radial(hxh + 5.5 * s, hyh - 29 * s, 0, hxh + 5.5 * s, hyh - 29 * s, orbR * 2.6);
        const Color gc = u.accent.lighter(0.5);
        cairo_pattern_add_color_stop_rgba(g, 0, gc.r, gc.g, gc.b, 0.6);
        cairo_pattern_add_color_stop_rgba(g, 1, gc.r, gc.g, gc.b, 0);
        cairo_arc(cr, hxh + 5.5 * s, hyh - 29 * s, orbR * 2.6, 0, kTau);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        sphere(cr, hxh + 5.5 * s, hyh - 29 * s, orbR, u.accent.lighter(0.4));
    }
    if (u.has("bomb"))
    {
        // a round black bomb, its lit fuse spitting sparks
        ellipse(cr, hxh + 3 * s, hyh - 3 * s, 7.5 * s, 7.5 * s);
        outline(cr, 2);
        cairo_new_path(cr);
        sphere(cr, hxh + 3 * s, hyh - 3 * s, 7.5 * s, pal("stone").darker(0.35));
        cairo_move_to(cr, hxh + 6 * s, hyh - 9 * s);
        cairo_curve_to(cr, hxh + 7 * s, hyh - 12 * s, hxh + 9 * s, hyh - 12 * s, hxh + 10 * s, hyh - 14 * s);
        setColor(cr, pal("wood"));
        cairo_set_line_width(cr, 1.6 * s);
        cairo_stroke(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(hxh + 10 * s, hyh - 14 * s, 0, hxh + 10 * s, hyh - 14 * s, 6 * s);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.6, 0.2, 0);
        cairo_arc(cr, hxh + 10 * s, hyh - 14 * s, 6 * s, 0, kTau);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        star(cr, hxh + 10 * s, hyh - 14 * s, 3.6 * s, 1.3 * s, 5, ph * 360);
        setColor(cr, pal("glow"));
        cairo_fill(cr);
    }
    const Pt sh{shoulderX + 2 * s, armY};
    const Pt hd{hxh, hyh};
    bentLimb(cr, sh, joint(sh, hd, 7 * s, 7 * s, -1), hd, 4.5 * s, skin);
    if (u.has("drum"))
    {
        // the stick points down at the skin on the beat and up and forward between beats
        cairo_move_to(cr, hd.x - 1 * s, hd.y);
        cairo_line_to(cr, hd.x + (7 + 2 * beatUp) * s, hd.y + (4 - 9 * beatUp) * s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 3.2 * s);
        cairo_stroke_preserve(cr);
        setColor(cr, pal("bone").darker(0.1));
        cairo_set_line_width(cr, 1.8 * s);
        cairo_stroke(cr);
    }
    ellipse(cr, hd.x, hd.y, 2.8 * s, 2.8 * s);
    body(cr, skin, 1.4);
}

/// The ogre: a hulking brute with short bowed legs, a huge belly and hunched shoulders, a small
/// head thrust forward under a heavy brow, tusks jutting up from the underbite, a spiked club
/// raised before it; a skull buckle on its belt.
void brute(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph, double special)
{
    // the hide is pushed a little towards a ruddy, darker brown so the figure stands off every
    // land's ground, the tan autumn ground included
    const Color skin = u.body.mix(pal("crimson"), 0.22).darker(0.08);
    const Color cloth = u.accent;
    const Color leather = pal("wood_dark").mix(pal("wood"), 0.35);
    // a heavy rolling stomp: the body drops hard on each footfall and sways side to side
    const double bob = (0.5 + 0.5 * std::cos(ph * 2 * kTau)) * 2.6 * s;
    const double roll = std::sin(ph * kTau) * 0.05;
    const double hipY = fy - 18 * s + bob - 2.6 * s;
    const double hipX = cx - 1 * s;
    const double stride = 7 * s, lift = 4.5 * s;
    auto leg = [&](double p, double shade, double off) {
        const Pt hip{hipX + off, hipY};
        const Pt foot = stepFoot(hipX + off + 1 * s, fy - 2 * s, p, stride, lift);
        const Pt knee = joint(hip, foot, 9.5 * s, 9.5 * s, 1);
        bentLimb(cr, hip, knee, foot, 8.5 * s, skin.darker(0.12 + shade));
        // a big bare foot
        ellipse(cr, foot.x + 2.5 * s, foot.y, 6 * s, 3.2 * s);
        body(cr, skin.darker(0.2 + shade), 1.6);
    };
    const double shY = hipY - 26 * s;
    const double shX = cx + 3 * s;
    const double sw = std::sin(ph * kTau);
    // the back arm swings opposite the stride
    {
        const Pt sh{shX - 9 * s, shY + 3 * s};
        const Pt hand{sh.x - sw * 6 * s - 2 * s, sh.y + 20 * s};
        bentLimb(cr, sh, joint(sh, hand, 10 * s, 10 * s, -1), hand, 8 * s, skin.darker(0.3));
        ellipse(cr, hand.x, hand.y, 4.5 * s, 4.5 * s);
        body(cr, skin.darker(0.3), 1.6);
    }
    leg(ph + 0.5, 0.25, -4 * s);
    cairo_save(cr);
    cairo_translate(cr, cx, hipY);
    cairo_rotate(cr, roll);
    cairo_translate(cr, -cx, -hipY);
    // the hulking trunk: a hump of shoulders falling to a round belly
    cairo_move_to(cr, cx - 14 * s, hipY + 2 * s);
    cairo_curve_to(cr, cx - 20 * s, hipY - 8 * s, cx - 20 * s, shY - 2 * s, cx - 11 * s, shY - 6 * s);
    cairo_curve_to(cr, cx - 4 * s, shY - 10 * s, cx + 8 * s, shY - 9 * s, cx + 13 * s, shY - 3 * s);
    cairo_curve_to(cr, cx + 17 * s, shY + 2 * s, cx + 15 * s, shY + 8 * s, cx + 14 * s, shY + 11 * s);
    cairo_curve_to(cr, cx + 22 * s, hipY - 10 * s, cx + 20 * s, hipY + 2 * s, cx + 8 * s, hipY + 4 * s);
    cairo_curve_to(cr, cx, hipY + 6 * s, cx - 9 * s, hipY + 5 * s, cx - 14 * s, hipY + 2 * s);
    cairo_close_path(cr);
    body(cr, skin, 2.2);
    // belly highlight and navel
    ellipse(cr, cx + 10 * s, hipY - 9 * s, 7 * s, 8 * s);
    setColor(cr, skin.lighter(0.18), 0.6);
    cairo_fill(cr);
    // war paint across the chest
    for (int i = 0; i < 3; ++i)
    {
        cairo_move_to(cr, cx - 2 * s + i * 4.5 * s, shY - 4 * s);
        cairo_line_to(cr, cx + 1 * s + i * 4.5 * s, shY + 5 * s);
    }
    setColor(cr, cloth, 0.85);
    cairo_set_line_width(cr, 2 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // a shaggy fur mantle over the hump of the shoulders
    cairo_move_to(cr, cx - 17 * s, shY + 4 * s);
    cairo_curve_to(cr, cx - 18 * s, shY - 6 * s, cx - 6 * s, shY - 12 * s, cx + 6 * s, shY - 10 * s);
    cairo_line_to(cr, cx + 8 * s, shY - 3 * s);
    for (int i = 0; i < 6; ++i)
    {
        const double x = cx + 6 * s - i * 4.4 * s;
        cairo_line_to(cr, x - 2.2 * s, shY + (i % 2 ? 3 : 6) * s);
        cairo_line_to(cr, x - 4.4 * s, shY + 1 * s);
    }
    cairo_close_path(cr);
    body(cr, leather.darker(0.15), 1.8);
    // a strap across the chest
    cairo_move_to(cr, cx - 6 * s, shY - 6 * s);
    cairo_line_to(cr, cx + 15 * s, hipY - 6 * s);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, 4.4 * s);
    cairo_stroke_preserve(cr);
    setColor(cr, leather);
    cairo_set_line_width(cr, 2.8 * s);
    cairo_stroke(cr);
    // loincloth and a broad belt with a skull buckle
    cairo_move_to(cr, cx - 14 * s, hipY - 3 * s);
    cairo_line_to(cr, cx + 17 * s, hipY - 4 * s);
    cairo_line_to(cr, cx + 15 * s, hipY + 3 * s);
    cairo_line_to(cr, cx + 12 * s, hipY + 10 * s + sw * 1.5 * s);
    cairo_line_to(cr, cx + 2 * s, hipY + 11 * s - sw * 1.5 * s);
    cairo_line_to(cr, cx - 2 * s, hipY + 4 * s);
    cairo_line_to(cr, cx - 13 * s, hipY + 4 * s);
    cairo_close_path(cr);
    body(cr, cloth.darker(0.1), 1.8);
    cairo_move_to(cr, cx - 14.5 * s, hipY - 5 * s);
    cairo_line_to(cr, cx + 18 * s, hipY - 6 * s);
    cairo_line_to(cr, cx + 17.5 * s, hipY - 1.5 * s);
    cairo_line_to(cr, cx - 14 * s, hipY - 0.5 * s);
    cairo_close_path(cr);
    body(cr, leather, 1.5);
    ellipse(cr, cx + 8 * s, hipY - 3 * s, 3.4 * s, 3.2 * s);
    body(cr, pal("bone"), 1.2);
    ellipse(cr, cx + 7 * s, hipY - 3.5 * s, 0.9 * s, 0.9 * s);
    ellipse(cr, cx + 9.4 * s, hipY - 3.5 * s, 0.9 * s, 0.9 * s);
    setColor(cr, pal("ink"));
    cairo_fill(cr);
    // the head sits low and forward between the shoulders
    const double hx = cx + 12 * s, hy = shY - 7 * s + std::cos(ph * 2 * kTau) * 0.6 * s;
    cairo_save(cr);
    cairo_translate(cr, hx, hy + 4 * s);
    cairo_scale(cr, 1.3, 1.3);
    cairo_translate(cr, -hx, -hy - 4 * s);
    // heavy jaw first, then the skull over it
    cairo_move_to(cr, hx - 6 * s, hy + 1 * s);
    cairo_curve_to(cr, hx - 6 * s, hy + 9 * s, hx + 9 * s, hy + 10 * s, hx + 10 * s, hy + 3 * s);
    cairo_line_to(cr, hx + 9 * s, hy - 1 * s);
    cairo_close_path(cr);
    body(cr, skin.darker(0.05), 1.8);
    cairo_move_to(cr, hx - 7 * s, hy + 2 * s);
    cairo_curve_to(cr, hx - 9 * s, hy - 8 * s, hx - 1 * s, hy - 12 * s, hx + 5 * s, hy - 9 * s);
    cairo_curve_to(cr, hx + 9 * s, hy - 7 * s, hx + 10 * s, hy - 3 * s, hx + 9 * s, hy + 1 * s);
    cairo_close_path(cr);
    body(cr, skin, 1.8);
    // brow ridge, small mean eye, flat nose
    cairo_move_to(cr, hx - 1 * s, hy - 6 * s);
    cairo_curve_to(cr, hx + 3 * s, hy - 8 * s, hx + 7 * s, hy - 7 * s, hx + 10 * s, hy - 4 * s);
    cairo_line_to(cr, hx + 9 * s, hy - 2.5 * s);
    cairo_curve_to(cr, hx + 6 * s, hy - 4.5 * s, hx + 2 * s, hy - 5 * s, hx - 1 * s, hy - 4 * s);
    cairo_close_path(cr);
    setColor(cr, skin.darker(0.35));
    cairo_fill(cr);
    ellipse(cr, hx + 5 * s, hy - 2.5 * s, 1.9 * s, 1.5 * s);
    setColor(cr, pal("glow"));
    cairo_fill(cr);
    ellipse(cr, hx + 5.6 * s, hy - 2.4 * s, 0.9 * s, 1.0 * s);
    setColor(cr, pal("ink"));
    cairo_fill(cr);
    ellipse(cr, hx + 10 * s, hy + 0.5 * s, 2.4 * s, 2 * s);
    body(cr, skin.darker(0.1), 1.2);
    // mouth line and the tusks
    cairo_move_to(cr, hx + 2 * s, hy + 4.5 * s);
    cairo_line_to(cr, hx + 10 * s, hy + 3.5 * s);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, 1.3 * s);
    cairo_stroke(cr);
    for (int k = 0; k < 2; ++k)
    {
        const double tx = hx + (3.5 + k * 4.5) * s;
        cairo_move_to(cr, tx - 1.4 * s, hy + 5 * s);
        cairo_curve_to(cr, tx - 1 * s, hy + 1 * s, tx + 0.5 * s, hy - 1 * s, tx + 1.5 * s, hy - 2 * s);
        cairo_curve_to(cr, tx + 1.2 * s, hy + 1 * s, tx + 1.5 * s, hy + 3 * s, tx + 1.6 * s, hy + 5 * s);
        cairo_close_path(cr);
        body(cr, pal("bone"), 1.2);
    }
    // an ear and a topknot of hair
    ellipse(cr, hx - 4 * s, hy - 2 * s, 2.5 * s, 3.5 * s);
    body(cr, skin.darker(0.15), 1.3);
    cairo_move_to(cr, hx - 1 * s, hy - 10 * s);
    cairo_curve_to(cr, hx - 4 * s, hy - 16 * s, hx - 9 * s, hy - 15 * s, hx - 12 * s, hy - 11 * s + sw * 1.5 * s);
    cairo_curve_to(cr, hx - 8 * s, hy - 13 * s, hx - 5 * s, hy - 11 * s, hx - 4 * s, hy - 9 * s);
    cairo_close_path(cr);
    body(cr, pal("night"), 1.3);
    cairo_restore(cr);
    cairo_restore(cr);
    leg(ph, 0.0, 3 * s);
    // the front arm carries the club raised before it, lifted overhead when it roars
    const double raise = special * 10 * s;
    const Pt sh{shX + 2 * s, shY + 3 * s};
    const Pt hand{sh.x + 10 * s + sw * 2 * s, sh.y + 13 * s - raise - std::abs(sw) * 1.5 * s};
    const double clubA = -1.05 + sw * 0.12 - special * 0.7; // up and forward
    const double cl = 30 * s;
    const Pt head{hand.x + std::cos(clubA) * cl, hand.y + std::sin(clubA) * cl};
    const double nx = -std::sin(clubA), ny = std::cos(clubA);
    cairo_move_to(cr, hand.x + nx * 2 * s, hand.y + ny * 2 * s);
    cairo_line_to(cr, head.x + nx * 6 * s, head.y + ny * 6 * s);
    cairo_curve_to(cr, head.x + nx * 8 * s + std::cos(clubA) * 8 * s, head.y + ny * 8 * s + std::sin(clubA) * 8 * s,
                   head.x - nx * 8 * s + std::cos(clubA) * 8 * s, head.y - ny * 8 * s + std::sin(clubA) * 8 * s,
                   head.x - nx * 6 * s, head.y - ny * 6 * s);
    cairo_line_to(cr, hand.x - nx * 2 * s, hand.y - ny * 2 * s);
    cairo_close_path(cr);
    body(cr, pal("wood"), 2);
    // iron studs on the club head
    for (int k = 0; k < 4; ++k)
    {
        const double along = 2 + (k % 2) * 4, side = (k < 2 ? -1 : 1) * (4 + (k % 2) * 0.5);
        const double px = head.x + std::cos(clubA) * along * s + nx * side * s;
        const double py = head.y + std::sin(clubA) * along * s + ny * side * s;
        star(cr, px, py, 2.6 * s, 1 * s, 4, clubA * 180 / M_PI);
        setColor(cr, pal("stone_light"));
        cairo_fill_preserve(cr);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 0.8 * s);
        cairo_stroke(cr);
    }
    bentLimb(cr, sh, joint(sh, hand, 9 * s, 9 * s, -1), hand, 8 * s, skin);
    ellipse(cr, hand.x, hand.y, 4.8 * s, 4.5 * s);
    body(cr, skin, 1.6);
}

void sleeveAndHand(cairo_t* cr, Pt sh, Pt cuff, double w0, double w1, const Color& cloth, const Color& hand, double s,
                   double curl);
void flamePath(cairo_t* cr, double cx, double by, double hw, double ht, double ph);

/// The palette colour named by an extra "key=name" of the look, or fallback without one.
Color extraColor(const UnitLook& u, const std::string& key, const Color& fallback)
{
    for (const std::string& e : u.extras)
        if (e.size() > key.size() + 1 && e.compare(0, key.size(), key) == 0 && e[key.size()] == '=')
            return pal(e.substr(key.size() + 1));
    return fallback;
}

/// A caster: a long robe to the ground, a tall staff and a head dress that names the school at a
/// glance - a witch's brimmed hat ("hat"), a horned hood ("hood" with "horns") or a deep cowl with
/// a skull for a face ("cowl"). The staff carries an orb ("orb"), a flame ("flame") or a skull
/// ("skull"), glowing in the accent colour, with motes of it circling the figure.
void caster(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph, double special)
{
    const Color robe = u.body, magic = u.accent;
    const Color skin = extraColor(u, "skin", pal("skin_green"));
    const Color trim = extraColor(u, "trim", magic);
    const double sw = std::sin(ph * kTau);
    const double bob = (0.5 + 0.5 * std::cos(ph * 2 * kTau)) * 1.4 * s;
    const double shY = fy - 33 * s - (1.4 * s - bob);
    const double shX = cx + 2 * s;
    // a glow behind the figure
    {
        const double gy = shY - 2 * s;
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, gy, 0, cx, gy, 30 * s);
        cairo_pattern_add_color_stop_rgba(g, 0, magic.r, magic.g, magic.b, 0.22 + 0.2 * special);
        cairo_pattern_add_color_stop_rgba(g, 1, magic.r, magic.g, magic.b, 0);
        cairo_arc(cr, cx, gy, 30 * s, 0, kTau);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // the back sleeve
    sleeveAndHand(cr, {shX - 3 * s, shY + 3 * s}, {shX - 8 * s - sw * 5 * s, shY + 15 * s}, 6 * s, 8 * s,
                  robe.darker(0.3), skin.darker(0.3), s, 0.2);
    // feet stepping out under the hem in turn
    for (int k = 0; k < 2; ++k)
    {
        const double p = ph + k * 0.5;
        const double fx = cx + std::sin(p * kTau) * 5 * s + 2 * s;
        const double lift = std::max(0.0, std::cos(p * kTau)) * 1.5 * s;
        ellipse(cr, fx + 2 * s, fy - 2 * s - lift, 4.5 * s, 2.4 * s);
        body(cr, pal("wood_dark").darker(k == 0 ? 0.3 : 0.0), 1.4);
    }
    // the robe: narrow at the shoulders, belling out to a hem that swings with the stride
    const double hem = fy - 3 * s;
    cairo_move_to(cr, shX - 7 * s, shY);
    cairo_curve_to(cr, shX - 10 * s, shY + 10 * s, cx - 13 * s - sw * 1.5 * s, hem - 8 * s, cx - 13 * s - sw * 2 * s, hem);
    for (int i = 0; i < 4; ++i)
    {
        const double x = cx - 13 * s - sw * 2 * s + (i + 1) * (26 * s + sw * 3 * s) / 4;
        cairo_curve_to(cr, x - 4 * s, hem + 2.5 * s, x - 2 * s, hem + 2.5 * s, x, hem);
    }
    cairo_curve_to(cr, cx + 14 * s + sw * 1.5 * s, hem - 10 * s, shX + 9 * s, shY + 8 * s, shX + 6 * s, shY);
    cairo_curve_to(cr, shX + 3 * s, shY - 3 * s, shX - 4 * s, shY - 3 * s, shX - 7 * s, shY);
    cairo_close_path(cr);
    body(cr, robe, 2);
    // hem band and a sash in the trim colour
    cairo_move_to(cr, cx - 13 * s - sw * 2 * s, hem - 3 * s);
    cairo_line_to(cr, cx + 13 * s + sw * 1 * s, hem - 3 * s);
    cairo_move_to(cr, shX - 8 * s, shY + 13 * s);
    cairo_line_to(cr, shX + 9 * s, shY + 13 * s);
    setColor(cr, trim);
    cairo_set_line_width(cr, 2.4 * s);
    cairo_stroke(cr);
    // a fold down the front
    cairo_move_to(cr, shX + 3 * s, shY + 14 * s);
    cairo_curve_to(cr, shX + 4 * s, shY + 20 * s, cx + 5 * s + sw * s, hem - 8 * s, cx + 6 * s + sw * 2 * s, hem - 1 * s);
    setColor(cr, robe.darker(0.4), 0.8);
    cairo_set_line_width(cr, 1.4 * s);
    cairo_stroke(cr);
    // head and head dress
    const double hx = shX + 2 * s, hy = shY - 6 * s;
    if (u.has("cowl"))
    {
        // a deep rounded cowl, a skull looking out of its shadow
        cairo_move_to(cr, hx - 10 * s, hy + 8 * s);
        cairo_curve_to(cr, hx - 13 * s, hy - 6 * s, hx - 6 * s, hy - 14 * s, hx + 2 * s, hy - 13 * s);
        cairo_curve_to(cr, hx + 10 * s, hy - 12 * s, hx + 12 * s, hy - 2 * s, hx + 10 * s, hy + 8 * s);
        cairo_close_path(cr);
        body(cr, robe.lighter(0.08), 2);
        ellipse(cr, hx + 3 * s, hy, 6.5 * s, 7.5 * s);
        setColor(cr, pal("night").darker(0.4));
        cairo_fill(cr);
        ellipse(cr, hx + 4 * s, hy - 0.5 * s, 4.6 * s, 5 * s);
        body(cr, skin, 1.2);
        for (int k = 0; k < 2; ++k)
        {
            ellipse(cr, hx + (3 + k * 3.4) * s, hy - 1.5 * s, 1.4 * s, 1.6 * s);
            setColor(cr, pal("ink"));
            cairo_fill(cr);
            ellipse(cr, hx + (3 + k * 3.4) * s, hy - 1.5 * s, 0.7 * s, 0.7 * s);
            setColor(cr, magic.lighter(0.5));
            cairo_fill(cr);
        }
        for (int k = 0; k < 3; ++k)
        {
            cairo_rectangle(cr, hx + (3 + k * 1.6) * s, hy + 2.4 * s, 1 * s, 1.8 * s);
            setColor(cr, pal("ink"), 0.8);
            cairo_fill(cr);
        }
    }
    else if (u.has("hood"))
    {
        // a pointed hood pulled low, eyes burning in its shadow
        cairo_move_to(cr, hx - 9 * s, hy + 8 * s);
        cairo_curve_to(cr, hx - 11 * s, hy - 4 * s, hx - 8 * s, hy - 10 * s, hx - 6 * s, hy - 17 * s);
        cairo_curve_to(cr, hx, hy - 13 * s, hx + 10 * s, hy - 9 * s, hx + 10 * s, hy + 1 * s);
        cairo_curve_to(cr, hx + 10 * s, hy + 5 * s, hx + 9 * s, hy + 7 * s, hx + 8 * s, hy + 8 * s);
        cairo_close_path(cr);
        body(cr, robe.lighter(0.06), 2);
        ellipse(cr, hx + 3.5 * s, hy + 1 * s, 5.5 * s, 6 * s);
        setColor(cr, pal("night").darker(0.3));
        cairo_fill(cr);
        eyes(cr, hx + 2 * s, hy, s * 0.7, magic.lighter(0.5), true);
        if (u.has("horns"))
            for (int sgn = -1; sgn <= 1; sgn += 2)
            {
                // ram horns curling out of the hood
                const double bx = hx + (sgn < 0 ? -5 : 4) * s, byy = hy - 7 * s;
                cairo_move_to(cr, bx - 2 * s, byy + 1 * s);
                cairo_curve_to(cr, bx - 1 * s + sgn * 3 * s, byy - 10 * s, bx + sgn * 12 * s, byy - 8 * s,
                               bx + sgn * 11 * s, byy + 1 * s);
                cairo_curve_to(cr, bx + sgn * 9 * s, byy - 4 * s, bx + sgn * 3 * s, byy - 5 * s, bx + 2 * s, byy + 1 * s);
                cairo_close_path(cr);
                body(cr, pal("bone").darker(sgn < 0 ? 0.35 : 0.1), 1.5);
            }
    }
    else
    {
        // a crone's face in profile, a hooked nose and a chin, under a brimmed pointed hat
        cairo_move_to(cr, hx - 5 * s, hy - 3 * s);
        cairo_curve_to(cr, hx - 9 * s, hy + 4 * s, hx - 7 * s, hy + 10 * s, hx - 3 * s, hy + 8 * s);
        cairo_line_to(cr, hx - 5 * s, hy - 3 * s);
        cairo_close_path(cr);
        body(cr, pal("ink").lighter(0.25), 1.2);
        ellipse(cr, hx + 1 * s, hy + 1 * s, 6 * s, 6.5 * s);
        body(cr, skin);
        cairo_move_to(cr, hx + 5 * s, hy - 1 * s);
        cairo_curve_to(cr, hx + 10 * s, hy + 1 * s, hx + 11 * s, hy + 4 * s, hx + 8 * s, hy + 4.5 * s);
        cairo_line_to(cr, hx + 5.5 * s, hy + 3 * s);
        cairo_close_path(cr);
        body(cr, skin.darker(0.05), 1.2);
        ellipse(cr, hx + 3.5 * s, hy - 0.5 * s, 1.5 * s, 1.5 * s);
        setColor(cr, magic.lighter(0.4));
        cairo_fill(cr);
        // the hat: a wide brim and a tall cone bent back at its tip
        const double by2 = hy - 4 * s;
        const double tipSway = std::sin(ph * kTau + 1) * 1.5 * s;
        cairo_move_to(cr, hx - 7 * s, by2);
        cairo_curve_to(cr, hx - 5 * s, by2 - 10 * s, hx - 3 * s, by2 - 16 * s, hx - 8 * s + tipSway, by2 - 22 * s);
        cairo_curve_to(cr, hx + 1 * s, by2 - 18 * s, hx + 5 * s, by2 - 10 * s, hx + 7 * s, by2);
        cairo_close_path(cr);
        body(cr, robe.darker(0.15), 1.8);
        cairo_move_to(cr, hx - 6 * s, by2 - 3 * s);
        cairo_line_to(cr, hx + 6.5 * s, by2 - 3 * s);
        setColor(cr, trim);
        cairo_set_line_width(cr, 2 * s);
        cairo_stroke(cr);
        ellipse(cr, hx + 0.5 * s, by2, 14 * s, 3 * s);
        body(cr, robe.darker(0.2), 1.8);
    }
    // the staff, held out front, raised when it casts
    const double raise = special * 8 * s;
    const Pt hand{shX + 10 * s + sw * 2 * s, shY + 12 * s - raise};
    const Pt top{hand.x + 2 * s, hand.y - 28 * s};
    const Pt foot{hand.x - 1 * s, std::min(fy - 1 * s, hand.y + 20 * s)};
    limb(cr, foot.x, foot.y, top.x, top.y, 2.6 * s, pal("wood").darker(u.has("skull") ? 0.4 : 0.0));
    const double pulse = 1 + 0.12 * std::sin(ph * kTau * 2) + special * 0.5;
    {
        cairo_pattern_t* g = cairo_pattern_create_radial(top.x, top.y - 4 * s, 0, top.x, top.y - 4 * s, 13 * s * pulse);
        const Color gc = magic.lighter(0.4);
        cairo_pattern_add_color_stop_rgba(g, 0, gc.r, gc.g, gc.b, 0.75);
        cairo_pattern_add_color_stop_rgba(g, 1, gc.r, gc.g, gc.b, 0);
        cairo_arc(cr, top.x, top.y - 4 * s, 13 * s * pulse, 0, kTau);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    if (u.has("flame"))
    {
        flamePath(cr, top.x, top.y - 1 * s, 4.5 * s * pulse, 14 * s * pulse, ph);
        outline(cr, 1.4);
        fillVertical(cr, top.y - 15 * s, top.y, pal("glow"), magic);
        flamePath(cr, top.x, top.y - 1 * s, 2.4 * s, 7 * s, ph + 0.4);
        setColor(cr, pal("glow").lighter(0.5));
        cairo_fill(cr);
        // an iron cup holding the fire
        cairo_move_to(cr, top.x - 5 * s, top.y - 2 * s);
        cairo_line_to(cr, top.x + 5 * s, top.y - 2 * s);
        cairo_line_to(cr, top.x + 2 * s, top.y + 3 * s);
        cairo_line_to(cr, top.x - 2 * s, top.y + 3 * s);
        cairo_close_path(cr);
        body(cr, pal("stone").darker(0.3), 1.2);
    }
    else if (u.has("skull"))
    {
        ellipse(cr, top.x, top.y - 5 * s, 5.2 * s, 5 * s);
        body(cr, pal("bone"), 1.4);
        cairo_rectangle(cr, top.x - 2.6 * s, top.y - 1.5 * s, 5.2 * s, 3.6 * s);
        body(cr, pal("bone").darker(0.1), 1.2);
        for (int k = 0; k < 2; ++k)
        {
            ellipse(cr, top.x + (-1.6 + k * 3.4) * s, top.y - 5 * s, 1.4 * s, 1.6 * s);
            setColor(cr, magic.lighter(0.6));
            cairo_fill(cr);
        }
    }
    else
    {
        // a crooked curl of wood cradling the orb
        cairo_move_to(cr, top.x, top.y);
        cairo_curve_to(cr, top.x + 7 * s, top.y - 2 * s, top.x + 7 * s, top.y - 12 * s, top.x, top.y - 13 * s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 4.6 * s);
        cairo_stroke_preserve(cr);
        setColor(cr, pal("wood"));
        cairo_set_line_width(cr, 2.4 * s);
        cairo_stroke(cr);
        sphere(cr, top.x + 0.5 * s, top.y - 6 * s, 4.6 * s * (0.9 + 0.1 * pulse), magic.lighter(0.2));
    }
    // motes of magic circling the caster
    for (int i = 0; i < 4; ++i)
    {
        const double a = (ph + i / 4.0) * kTau;
        const double mx = cx + std::cos(a) * 16 * s, my = shY + 8 * s + std::sin(a) * 5 * s - i * 4 * s;
        if (std::sin(a) < -0.2)
            continue; // behind the figure
        star(cr, mx, my, 2.6 * s, 1 * s, 4, a * 40);
        setColor(cr, magic.lighter(0.55), 0.9);
        cairo_fill(cr);
    }
    sleeveAndHand(cr, {shX + 3 * s, shY + 3 * s}, {hand.x - 2 * s, hand.y + 1 * s}, 6 * s, 9 * s, robe,
                  skin, s, -1.2);
}

void quad(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph, double down = 0)
{
    // a loping gait: hind legs lead the fore legs by a little, the body rocks. 'down' (0..1) is
    // the death slump: the legs give way, the body sinks to the ground and the head drops.
    const double rock = std::sin(ph * kTau) * 0.06 * (1 - down) + down * 0.12;
    const double by = fy - 17 * s - std::abs(std::sin(ph * kTau)) * 2 * s * (1 - down) + down * 11 * s;
    const double stride = 7 * s * (1 - down), lift = 5 * s * (1 - down);
    auto leg = [&](double hipX, double p, double shade, bool hind) {
        const Pt hip{hipX, by - 2 * s};
        Pt foot = stepFoot(hipX, fy - 1 * s, p, stride, lift);
        // splayed out flat as it slumps
        foot.x += down * (hind ? -9 : 9) * s;
        const Pt knee = joint(hip, foot, 9 * s, 9 * s, hind ? -1 : 1);
        bentLimb(cr, hip, knee, foot, 4.2 * s, u.body.darker(shade));
    };
    leg(cx - 11 * s, ph + 0.1, 0.3, true);
    leg(cx + 12 * s, ph + 0.6, 0.3, false);
    cairo_save(cr);
    cairo_translate(cr, cx, by);
    cairo_rotate(cr, rock);
    cairo_translate(cr, -cx, -by);
    // bushy tail
    const double tw = std::sin(ph * kTau + 1) * 3 * s;
    cairo_move_to(cr, cx - 16 * s, by - 6 * s);
    cairo_curve_to(cr, cx - 26 * s, by - 12 * s, cx - 32 * s, by - 16 * s + tw, cx - 34 * s, by - 8 * s + tw);
    cairo_curve_to(cr, cx - 28 * s, by - 6 * s + tw, cx - 24 * s, by, cx - 15 * s, by);
    cairo_close_path(cr);
    body(cr, u.body.darker(0.1));
    // body with a ruff of fur
    cairo_move_to(cr, cx - 19 * s, by - 2 * s);
    cairo_curve_to(cr, cx - 20 * s, by - 14 * s, cx + 4 * s, by - 16 * s, cx + 14 * s, by - 14 * s);
    cairo_curve_to(cr, cx + 22 * s, by - 12 * s, cx + 22 * s, by + 4 * s, cx + 12 * s, by + 5 * s);
    cairo_curve_to(cr, cx, by + 4 * s, cx - 10 * s, by + 8 * s, cx - 19 * s, by - 2 * s);
    cairo_close_path(cr);
    body(cr, u.body);
    for (int i = 0; i < 4; ++i)
    {
        cairo_move_to(cr, cx + (2 + i * 4) * s, by - 13 * s);
        cairo_line_to(cr, cx + (4 + i * 4) * s, by - 17 * s);
        cairo_line_to(cr, cx + (6 + i * 4) * s, by - 12 * s);
    }
    setColor(cr, u.body.darker(0.25));
    cairo_fill(cr);
    // head with snout and ears, dropping to the ground as it dies
    const double hx = cx + 22 * s, hy = by - 13 * s + down * 9 * s;
    cairo_save(cr);
    cairo_translate(cr, hx - 6 * s, hy);
    cairo_rotate(cr, down * 0.5);
    cairo_translate(cr, -(hx - 6 * s), -hy);
    cairo_move_to(cr, hx - 8 * s, hy - 5 * s);
    cairo_line_to(cr, hx - 5 * s, hy - 16 * s);
    cairo_line_to(cr, hx, hy - 6 * s);
    cairo_close_path(cr);
    body(cr, u.body.darker(0.2), 1.5);
    cairo_move_to(cr, hx - 9 * s, hy + 2 * s);
    cairo_curve_to(cr, hx - 9 * s, hy - 9 * s, hx + 4 * s, hy - 9 * s, hx + 8 * s, hy - 2 * s);
    cairo_line_to(cr, hx + 16 * s, hy + 1 * s);
    cairo_curve_to(cr, hx + 17 * s, hy + 4 * s, hx + 14 * s, hy + 6 * s, hx + 8 * s, hy + 6 * s);
    cairo_curve_to(cr, hx + 2 * s, hy + 8 * s, hx - 8 * s, hy + 8 * s, hx - 9 * s, hy + 2 * s);
    cairo_close_path(cr);
    body(cr, u.body);
    // open jaw with teeth
    cairo_move_to(cr, hx + 6 * s, hy + 5 * s);
    cairo_line_to(cr, hx + 15 * s, hy + 4 * s);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, 1.2 * s);
    cairo_stroke(cr);
    ellipse(cr, hx + 16 * s, hy + 1 * s, 2 * s, 1.6 * s);
    setColor(cr, pal("ink"));
    cairo_fill(cr);
    if (down > 0.3)
    {
        // the eye shut
        cairo_move_to(cr, hx + 0.2 * s, hy - 2 * s);
        cairo_line_to(cr, hx + 3.8 * s, hy - 1.6 * s);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 1.2 * s);
        cairo_stroke(cr);
    }
    else
    {
        ellipse(cr, hx + 2 * s, hy - 2 * s, 2 * s, 1.8 * s);
        setColor(cr, pal("glow"));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_restore(cr);
    leg(cx - 8 * s, ph + 0.6, 0.0, true);
    leg(cx + 15 * s, ph + 0.1, 0.0, false);
}

void spider(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph, double curl = 0)
{
    // 'curl' (0..1) is the death: the legs draw in and fold up over the body
    const double by = fy - 13 * s - std::abs(std::sin(ph * kTau * 2)) * 1.5 * s * (1 - curl) + curl * 5 * s;
    // A near-black body would merge with its own legs and outline: the body is lifted to a slate
    // tone and the legs a step lighter again, banded at the knees in the accent colour.
    // a brood spiderling is mostly body: a fat round abdomen on short thin legs, darker than it
    const bool brood = u.has("brood");
    const Color hide = brood ? u.body.lighter(0.12) : u.body.lighter(0.24);
    const Color legC = brood ? u.body.darker(0.3) : u.body.lighter(0.36);
    const double legK = brood ? 0.8 : 1.0, legW = brood ? 2.2 : 2.6;
    const double bodyK = brood ? 1.15 : 1.0;
    // eight legs rooted round the head-chest, arching high over the body and landing well
    // outside it, so the silhouette reads as a spider at any size
    auto legs = [&](int side, double shade) {
        for (int i = 0; i < 4; ++i)
        {
            const double k = i - 1.5; // back .. front
            // alternating groups of four legs
            const double p = ph + ((i + (side > 0 ? 1 : 0)) % 2) * 0.5;
            // (a brood's hind legs reach well behind its fat abdomen, so they show)
            const double reach = (k < 0 ? -(brood ? 21 + std::abs(k) * 12 : 17 + std::abs(k) * 10)
                                        : legK * (12 + std::abs(k) * 9)) * s + side * 2 * s;
            const double kneeK = brood ? 1.1 : 1.0;
            const Pt root{cx + 5 * s + k * 3 * s, by - 3 * s};
            Pt foot = stepFoot(cx + 5 * s + reach, fy - (side > 0 ? 0 : 3) * s, p, 3.5 * s * (1 - curl), 5 * s * (1 - curl));
            Pt knee{root.x + (foot.x - root.x) * 0.45,
                    by - kneeK * (17 + (1.5 - std::abs(k)) * 2) * s + (foot.y - fy) * 0.4};
            if (curl > 0)
            {
                // knees up over the back, feet hooked in above the body
                const Pt kneeUp{root.x + (foot.x - root.x) * 0.35, by - (14 + std::abs(k) * 2) * s * legK - 4 * s};
                const Pt footUp{root.x + (foot.x - root.x) * 0.12, by - (8 + (1.5 - std::abs(k)) * 2) * s * legK - 6 * s};
                knee = {knee.x + (kneeUp.x - knee.x) * curl, knee.y + (kneeUp.y - knee.y) * curl};
                foot = {foot.x + (footUp.x - foot.x) * curl, foot.y + (footUp.y - foot.y) * curl};
            }
            bentLimb(cr, root, knee, foot, legW * s, legC.darker(shade));
            ellipse(cr, knee.x, knee.y, 2.1 * s * legW / 2.6, 2.1 * s * legW / 2.6);
            setColor(cr, u.accent.darker(shade * 0.8));
            cairo_fill(cr);
        }
    };
    // every leg behind the body, the near ones only a little lighter: the knees stand up round
    // the body and the feet land outside it, so the body stays whole in every frame
    legs(-1, 0.4);
    legs(1, 0.12);
    cairo_save(cr);
    if (brood)
    {
        // the body drawn larger about its centre
        cairo_translate(cr, cx - 2 * s, by - 4 * s);
        cairo_scale(cr, bodyK, bodyK);
        cairo_translate(cr, -(cx - 2 * s), -(by - 4 * s));
    }
    // abdomen with the accent marking
    ellipse(cr, cx - 9 * s, by - 5 * s, 13 * s, 10 * s);
    body(cr, hide);
    cairo_move_to(cr, cx - 14 * s, by - 12 * s);
    cairo_line_to(cr, cx - 8 * s, by - 8 * s);
    cairo_line_to(cr, cx - 14 * s, by - 3 * s);
    cairo_line_to(cr, cx - 4 * s, by - 3 * s);
    cairo_line_to(cr, cx - 9 * s, by - 8 * s);
    cairo_line_to(cr, cx - 4 * s, by - 12 * s);
    cairo_close_path(cr);
    setColor(cr, u.accent.lighter(0.1));
    cairo_fill(cr);
    // fine hairs along the back
    for (int i = 0; i < 5; ++i)
    {
        const double a = M_PI * (1.1 + i * 0.16);
        cairo_move_to(cr, cx - 9 * s + std::cos(a) * 12.5 * s, by - 5 * s + std::sin(a) * 9.5 * s);
        cairo_line_to(cr, cx - 9 * s + std::cos(a) * 15 * s, by - 5 * s + std::sin(a) * 12 * s);
    }
    setColor(cr, hide.darker(0.5));
    cairo_set_line_width(cr, 1.2 * s);
    cairo_stroke(cr);
    if (u.has("egg"))
        for (int k = 0; k < 3; ++k)
        {
            ellipse(cr, cx - 15 * s + k * 6 * s, by - 15 * s - (k % 2) * 3 * s, 3.5 * s, 3 * s);
            body(cr, pal("bone"), 1.2);
        }
    // head-chest
    ellipse(cr, cx + 7 * s, by - 3 * s, 8 * s, 6.5 * s);
    body(cr, hide.lighter(0.1));
    // fangs
    for (int k = 0; k < 2; ++k)
    {
        cairo_move_to(cr, cx + (11 + k * 2.5) * s, by + 1.5 * s);
        cairo_line_to(cr, cx + (12 + k * 2.5) * s, by + 6.5 * s);
        cairo_line_to(cr, cx + (13.5 + k * 2.5) * s, by + 1.5 * s);
    }
    setColor(cr, pal("bone"));
    cairo_fill(cr);
    // a cluster of glowing eyes
    for (int k = 0; k < 4; ++k)
    {
        ellipse(cr, cx + 10 * s + (k % 2) * 3 * s, by - 6 * s + (k / 2) * 2.6 * s, 1.4 * s, 1.4 * s);
        setColor(cr, pal("ember").lighter(0.35));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

/// A wing drawn flat in the picture plane and swung about its shoulder, so every frame shows its
/// whole span: phi is the direction of the wing from the shoulder in degrees (90 straight up, 180
/// straight back, 250 down and back). The leading edge faces the way the bird flies; feathered
/// wings end in spread primaries, membrane wings in scallops between finger bones.
void swingWing(cairo_t* cr, Pt root, double phi, double len, double chord, bool feathered, const Color& c,
               const Color& band, double shade)
{
    const double a = phi * M_PI / 180;
    const double dx = std::cos(a), dy = -std::sin(a); // along the wing
    const double nx = std::sin(a), ny = std::cos(a);  // towards the leading edge
    auto P = [&](double along, double side) {
        return Pt{root.x + dx * along * len + nx * side * chord, root.y + dy * along * len + ny * side * chord};
    };
    const Color fill = c.darker(shade);
    cairo_new_path(cr);
    const Pt r0 = P(0, 0.35), wrist = P(0.42, 0.32), tip = P(1.0, 0.0);
    cairo_move_to(cr, r0.x, r0.y);
    const Pt lc = P(0.22, 0.45);
    cairo_curve_to(cr, lc.x, lc.y, lc.x, lc.y, wrist.x, wrist.y);
    const Pt lc2 = P(0.72, 0.3);
    cairo_curve_to(cr, lc2.x, lc2.y, lc2.x, lc2.y, tip.x, tip.y);
    if (feathered)
    {
        // five primaries fanning from the tip, then scalloped secondaries back to the body
        for (int i = 1; i <= 5; ++i)
        {
            const double k = i / 5.0;
            const Pt notch = P(0.93 - k * 0.3, -0.12 - k * 0.42);
            const Pt ftip = P(1.0 - k * 0.3, -0.28 - k * 0.5);
            cairo_line_to(cr, notch.x, notch.y);
            if (i < 5)
                cairo_line_to(cr, ftip.x, ftip.y);
        }
        for (int i = 0; i < 4; ++i)
        {
            const double al = 0.58 - i * 0.16;
            const Pt b = P(al - 0.08, -0.88), e = P(al - 0.16, -0.62);
            cairo_curve_to(cr, b.x, b.y, b.x, b.y, e.x, e.y);
        }
        const Pt back = P(0, -0.45);
        cairo_line_to(cr, back.x, back.y);
    }
    else
    {
        const Pt f1 = P(0.8, -0.55), f2 = P(0.5, -0.85), back = P(0.05, -0.5);
        const Pt m1 = P(0.78, -0.22), m2 = P(0.58, -0.5), m3 = P(0.25, -0.55);
        cairo_curve_to(cr, m1.x, m1.y, m1.x, m1.y, f1.x, f1.y);
        cairo_curve_to(cr, m2.x, m2.y, m2.x, m2.y, f2.x, f2.y);
        cairo_curve_to(cr, m3.x, m3.y, m3.x, m3.y, back.x, back.y);
    }
    cairo_close_path(cr);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    outline(cr, 1.8);
    lit(cr, fill, x0, y0, x1, y1);
    if (feathered)
    {
        // a pale band of coverts along the leading edge and dark flight-feather shafts
        const Pt b0 = P(0.04, 0.2), b1 = P(0.42, 0.16), b2 = P(0.8, 0.02), b3 = P(0.42, -0.2), b4 = P(0.04, -0.1);
        cairo_move_to(cr, b0.x, b0.y);
        cairo_line_to(cr, b1.x, b1.y);
        cairo_line_to(cr, b2.x, b2.y);
        cairo_line_to(cr, b3.x, b3.y);
        cairo_line_to(cr, b4.x, b4.y);
        cairo_close_path(cr);
        setColor(cr, band.darker(shade), 0.9);
        cairo_fill(cr);
        for (int i = 1; i <= 4; ++i)
        {
            const double k = i / 5.0;
            const Pt from = P(0.62, -0.05), to = P(1.0 - k * 0.3, -0.28 - k * 0.5);
            cairo_move_to(cr, from.x, from.y);
            cairo_line_to(cr, to.x, to.y);
        }
        setColor(cr, fill.darker(0.45), 0.8);
        cairo_set_line_width(cr, std::max(1.0, chord * 0.05));
        cairo_stroke(cr);
    }
    else
    {
        const Pt f1 = P(0.8, -0.55), f2 = P(0.5, -0.85);
        cairo_move_to(cr, wrist.x, wrist.y);
        cairo_line_to(cr, tip.x, tip.y);
        cairo_move_to(cr, wrist.x, wrist.y);
        cairo_line_to(cr, f1.x, f1.y);
        cairo_move_to(cr, wrist.x, wrist.y);
        cairo_line_to(cr, f2.x, f2.y);
        cairo_move_to(cr, r0.x, r0.y);
        cairo_line_to(cr, wrist.x, wrist.y);
        setColor(cr, fill.darker(0.5));
        cairo_set_line_width(cr, std::max(1.2, chord * 0.08));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

/// The wing angle for a beat phase: raised high on the up stroke, swept down and back below the
/// body on the down stroke, so the silhouette changes clearly from frame to frame.
double beatAngle(double ph, double up, double down)
{
    const double k = 0.5 - 0.5 * std::cos(ph * kTau); // 0 up .. 1 down
    return up + (down - up) * k;
}

/// The harpy: a hag's head and shoulders on a feathered body, great wings beating from the
/// shoulders, a fanned tail and yellow legs with black talons reaching forward.
void harpy(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph)
{
    const double hover = 36 * s + std::sin(ph * kTau) * 3 * s;
    const double by = fy - hover;
    const double phi = beatAngle(ph, 112, 205);
    const Color feather = u.body, band = u.accent, quill = u.body.mix(pal("autumn_dark"), 0.6);
    const Color skin = pal("parchment").mix(pal("skin_grey"), 0.35);
    const Color hair = pal("snow_dark").mix(pal("stone"), 0.5);
    const Pt shoulder{cx + 2 * s, by - 8 * s};
    // the far wing a little ahead in its beat
    // the far wing opens ahead of the near one, so the pair reads as a V
    swingWing(cr, {shoulder.x + 3 * s, shoulder.y - 1 * s}, phi - 38, 40 * s, 16 * s, true, quill, band, 0.3);
    // tail fan
    const double tw = std::sin(ph * kTau + 1) * 2 * s;
    cairo_move_to(cr, cx - 4 * s, by + 4 * s);
    cairo_line_to(cr, cx - 20 * s, by + 10 * s + tw);
    cairo_line_to(cr, cx - 17 * s, by + 14 * s + tw);
    cairo_line_to(cr, cx - 21 * s, by + 17 * s + tw);
    cairo_line_to(cr, cx - 14 * s, by + 18 * s + tw);
    cairo_line_to(cr, cx - 2 * s, by + 8 * s);
    cairo_close_path(cr);
    body(cr, feather.darker(0.2));
    // legs hanging forward, talons spread
    const double reach = std::sin(ph * kTau + 0.5) * 1.5 * s;
    for (int k = 0; k < 2; ++k)
    {
        const double sh = k == 0 ? 0.3 : 0.0;
        const Pt hip{cx + (1 + k * 3) * s, by + 6 * s};
        const Pt ankle{cx + (6 + k * 3) * s + reach, by + 17 * s};
        limb(cr, hip.x, hip.y, ankle.x, ankle.y, 3 * s, pal("gold").darker(0.15 + sh));
        for (int c = -1; c <= 1; ++c)
        {
            const double a = 0.35 + c * 0.55;
            const Pt t1{ankle.x + std::cos(a) * 4.5 * s, ankle.y + std::sin(a) * 4.5 * s};
            cairo_move_to(cr, ankle.x, ankle.y);
            cairo_line_to(cr, t1.x, t1.y);
            cairo_line_to(cr, t1.x + std::cos(a + 1.4) * 2.2 * s, t1.y + std::sin(a + 1.4) * 2.2 * s);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            setColor(cr, pal("ink"));
            cairo_set_line_width(cr, 1.8 * s);
            cairo_stroke(cr);
        }
    }
    // feathered body, leaning into the flight
    cairo_save(cr);
    cairo_translate(cr, cx, by);
    cairo_rotate(cr, 0.35);
    ellipse(cr, 0, 0, 8 * s, 12 * s);
    cairo_restore(cr);
    body(cr, feather);
    // pale chest
    cairo_save(cr);
    cairo_translate(cr, cx + 3 * s, by - 2 * s);
    cairo_rotate(cr, 0.35);
    ellipse(cr, 0, 0, 4.5 * s, 8 * s);
    cairo_restore(cr);
    setColor(cr, band, 0.9);
    cairo_fill(cr);
    // the near wing beats between the body and the head: at the top of its stroke it rises
    // behind the head, which always stays in front
    swingWing(cr, shoulder, phi, 44 * s, 18 * s, true, quill, band, 0.0);
    // head: wild hair streaming back in three locks, a pale hag's face with a hooked nose
    const double hx = cx + 7 * s, hy = by - 15 * s;
    const double hs = std::sin(ph * kTau) * 2 * s;
    for (int k = 0; k < 3; ++k)
    {
        const double dy = (k - 1) * 5 * s, wv = std::sin(ph * kTau + k * 1.3) * 2.5 * s;
        cairo_move_to(cr, hx - 1 * s, hy - 7 * s + dy * 0.6);
        cairo_curve_to(cr, hx - 10 * s, hy - 9 * s + dy, hx - 16 * s, hy - 3 * s + dy + hs, hx - 25 * s + k * 2 * s,
                       hy + dy + wv);
        cairo_curve_to(cr, hx - 16 * s, hy + 2 * s + dy + hs, hx - 10 * s, hy + 3 * s + dy, hx - 2 * s, hy + 2 * s + dy * 0.5);
        cairo_close_path(cr);
        body(cr, hair.darker(k == 1 ? 0.0 : 0.2), 1.5);
    }
    ellipse(cr, hx + 1 * s, hy, 7 * s, 7.5 * s);
    body(cr, skin);
    cairo_move_to(cr, hx + 5.5 * s, hy - 2 * s);
    cairo_curve_to(cr, hx + 10 * s, hy - 1 * s, hx + 10 * s, hy + 2 * s, hx + 7 * s, hy + 3.5 * s);
    cairo_line_to(cr, hx + 5 * s, hy + 1.5 * s);
    cairo_close_path(cr);
    body(cr, skin.darker(0.1), 1.2);
    // a few strands over the crown of the head
    cairo_move_to(cr, hx - 5 * s, hy - 2 * s);
    cairo_curve_to(cr, hx - 4 * s, hy - 8 * s, hx + 2 * s, hy - 9 * s, hx + 4 * s, hy - 6 * s);
    cairo_curve_to(cr, hx + 0 * s, hy - 6 * s, hx - 2 * s, hy - 5 * s, hx - 5 * s, hy - 2 * s);
    cairo_close_path(cr);
    setColor(cr, hair);
    cairo_fill(cr);
    ellipse(cr, hx + 3.5 * s, hy - 1 * s, 1.7 * s, 1.5 * s);
    setColor(cr, pal("ember").lighter(0.3));
    cairo_fill(cr);
    cairo_move_to(cr, hx + 4 * s, hy + 4 * s);
    cairo_line_to(cr, hx + 7 * s, hy + 4.5 * s);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, 1.1 * s);
    cairo_stroke(cr);
}

/// The bat: a round furry body with big ears and membrane wings beating wide.
void bat(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph)
{
    const double hover = 32 * s + std::sin(ph * kTau) * 3.5 * s;
    const double by = fy - hover;
    const double phi = beatAngle(ph, 110, 215);
    const Pt shoulder{cx + 1 * s, by - 3 * s};
    swingWing(cr, {shoulder.x + 3 * s, shoulder.y - 1 * s}, phi - 35, 30 * s, 18 * s, false, u.body.darker(0.1),
              u.body, 0.3);
    // little feet tucked under
    limb(cr, cx - 3 * s, by + 6 * s, cx - 5 * s, by + 11 * s, 1.8 * s, u.body.darker(0.35));
    ellipse(cr, cx, by, 9 * s, 8 * s);
    body(cr, u.body);
    ellipse(cr, cx + 3 * s, by + 2 * s, 4.5 * s, 4 * s);
    setColor(cr, u.body.lighter(0.3), 0.7);
    cairo_fill(cr);
    const double hx = cx + 8 * s, hy = by - 4 * s;
    for (int sgn = -1; sgn <= 1; sgn += 2)
    {
        cairo_move_to(cr, hx + sgn * 3 * s - 1 * s, hy - 4 * s);
        cairo_line_to(cr, hx + sgn * 5 * s - 1 * s, hy - 14 * s);
        cairo_line_to(cr, hx + sgn * 0.5 * s, hy - 5 * s);
        cairo_close_path(cr);
        body(cr, u.body.darker(sgn < 0 ? 0.3 : 0.05), 1.4);
    }
    ellipse(cr, hx, hy, 6.5 * s, 6 * s);
    body(cr, u.body);
    for (int k = 0; k < 2; ++k)
    {
        cairo_move_to(cr, hx + (2 + k * 2.6) * s, hy + 3 * s);
        cairo_line_to(cr, hx + (2.8 + k * 2.6) * s, hy + 6 * s);
        cairo_line_to(cr, hx + (3.6 + k * 2.6) * s, hy + 3 * s);
    }
    setColor(cr, pal("bone"));
    cairo_fill(cr);
    eyes(cr, hx - 1 * s, hy - 1.5 * s, s * 0.7, pal("ember").lighter(0.4), true);
    swingWing(cr, shoulder, phi, 32 * s, 19 * s, false, u.body.darker(0.1), u.body, 0.0);
}

/// A dragon (the boss and the wyvern): a long neck and horned head, a spaded tail, hind legs
/// tucked under and membrane wings beating in the picture plane, the far one opened ahead.
void dragon(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph)
{
    // a full wing beat per cycle; the body rises on the down stroke
    const double hover = 34 * s - std::sin(ph * kTau) * 3.5 * s;
    const double by = fy - hover;
    const double rootX = cx + 2 * s, rootY = by - 4 * s;
    const double phi = beatAngle(ph, 100, 212);
    const Color membrane = u.accent.mix(u.body, 0.55);
    const double span = (u.has("boss") ? 38 : 34) * s, chord = (u.has("boss") ? 20 : 18) * s;
    swingWing(cr, {rootX + 4 * s, rootY - 1 * s}, phi - 35, span * 0.92, chord * 0.92, false, membrane, membrane, 0.3);
    {
        // tail with a spade, neck and horned head
        const double tw = std::sin(ph * kTau + 1.2) * 3 * s;
        cairo_move_to(cr, cx - 12 * s, by - 2 * s);
        cairo_curve_to(cr, cx - 24 * s, by + 6 * s, cx - 32 * s, by - 2 * s + tw, cx - 40 * s, by + 4 * s + tw);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 7 * s);
        cairo_stroke_preserve(cr);
        setColor(cr, u.body.darker(0.15));
        cairo_set_line_width(cr, 4.5 * s);
        cairo_stroke(cr);
        star(cr, cx - 41 * s, by + 4 * s + tw, 5 * s, 2 * s, 3, 180);
        body(cr, u.accent.darker(0.1), 1.5);
        // hind legs tucked under
        limb(cr, cx - 6 * s, by + 4 * s, cx - 10 * s, by + 11 * s, 3.5 * s, u.body.darker(0.2));
        limb(cr, cx + 4 * s, by + 4 * s, cx + 1 * s, by + 11 * s, 3.5 * s, u.body.darker(0.1));
        ellipse(cr, cx, by, 17 * s, 9 * s);
        body(cr, u.body);
        // spines along the back
        for (int i = 0; i < 5; ++i)
        {
            cairo_move_to(cr, cx - 12 * s + i * 6 * s, by - 7 * s);
            cairo_line_to(cr, cx - 10 * s + i * 6 * s, by - 12 * s);
            cairo_line_to(cr, cx - 8 * s + i * 6 * s, by - 7.5 * s);
        }
        setColor(cr, u.accent.darker(0.1));
        cairo_fill(cr);
        ellipse(cr, cx + 2 * s, by + 4 * s, 11 * s, 3.5 * s);
        setColor(cr, u.accent, 0.85);
        cairo_fill(cr);
        const double nod = std::sin(ph * kTau + 0.6) * 1.5 * s;
        cairo_move_to(cr, cx + 12 * s, by - 3 * s);
        cairo_curve_to(cr, cx + 18 * s, by - 9 * s, cx + 20 * s, by - 14 * s + nod, cx + 25 * s, by - 16 * s + nod);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 9 * s);
        cairo_stroke_preserve(cr);
        setColor(cr, u.body);
        cairo_set_line_width(cr, 6.5 * s);
        cairo_stroke(cr);
        const double hx = cx + 28 * s, hy = by - 17 * s + nod;
        for (int sgn = -1; sgn <= 1; sgn += 2)
        {
            cairo_move_to(cr, hx - 4 * s, hy - 3 * s);
            cairo_line_to(cr, hx - (10 + sgn * 2) * s, hy - (12 + sgn) * s);
            cairo_line_to(cr, hx - 1 * s, hy - 4 * s);
            cairo_close_path(cr);
            body(cr, pal("bone").darker(sgn < 0 ? 0.25 : 0.0), 1.4);
        }
        cairo_move_to(cr, hx - 6 * s, hy - 4 * s);
        cairo_curve_to(cr, hx, hy - 7 * s, hx + 6 * s, hy - 4 * s, hx + 11 * s, hy - 1 * s);
        cairo_curve_to(cr, hx + 12 * s, hy + 2 * s, hx + 8 * s, hy + 4 * s, hx + 2 * s, hy + 4 * s);
        cairo_curve_to(cr, hx - 4 * s, hy + 4 * s, hx - 7 * s, hy, hx - 6 * s, hy - 4 * s);
        cairo_close_path(cr);
        body(cr, u.body);
        ellipse(cr, hx + 1 * s, hy - 2 * s, 1.8 * s, 1.5 * s);
        setColor(cr, pal("glow"));
        cairo_fill(cr);
        if (u.has("boss"))
            crown(cr, hx - 2 * s, hy - 6 * s, s * 0.7);
    }
    swingWing(cr, {rootX, rootY}, phi, span, chord, false, membrane, membrane, 0.0);
}

/// A wide sleeve from the shoulder to the cuff, flaring towards the cuff, with a bony hand
/// reaching out of it: three hooked fingers spread along the sleeve's direction.
void sleeveAndHand(cairo_t* cr, Pt sh, Pt cuff, double w0, double w1, const Color& cloth, const Color& hand, double s,
                   double curl)
{
    const double dx = cuff.x - sh.x, dy = cuff.y - sh.y;
    const double len = std::max(1e-6, std::sqrt(dx * dx + dy * dy));
    const double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    // the hand first, so the cuff overlaps its wrist
    const Pt palm{cuff.x + ux * 3 * s, cuff.y + uy * 3 * s};
    for (int k = -1; k <= 1; ++k)
    {
        const double a = std::atan2(uy, ux) + k * 0.45 + curl;
        const Pt tip{palm.x + std::cos(a) * 7 * s, palm.y + std::sin(a) * 7 * s};
        const Pt hook{tip.x + std::cos(a + 1.1) * 2.5 * s, tip.y + std::sin(a + 1.1) * 2.5 * s};
        bentLimb(cr, palm, tip, hook, 1.5 * s, hand);
    }
    ellipse(cr, palm.x, palm.y, 3 * s, 2.6 * s);
    body(cr, hand, 1.4);
    cairo_move_to(cr, sh.x + nx * w0 / 2, sh.y + ny * w0 / 2);
    cairo_line_to(cr, cuff.x + nx * w1 / 2, cuff.y + ny * w1 / 2);
    cairo_curve_to(cr, cuff.x + ux * 2 * s + nx * w1 / 4, cuff.y + uy * 2 * s + ny * w1 / 4,
                   cuff.x + ux * 2 * s - nx * w1 / 4, cuff.y + uy * 2 * s - ny * w1 / 4, cuff.x - nx * w1 / 2,
                   cuff.y - ny * w1 / 2);
    cairo_line_to(cr, sh.x - nx * w0 / 2, sh.y - ny * w0 / 2);
    cairo_close_path(cr);
    body(cr, cloth, 1.8);
    // the cuff's dark inside
    ellipse(cr, cuff.x, cuff.y, w1 * 0.22, w1 * 0.38);
    setColor(cr, pal("night"), 0.7);
    cairo_fill(cr);
}

void ghost(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph)
{
    const double by = fy - 10 * s - std::sin(ph * kTau) * 3 * s;
    const double drift = std::sin(ph * kTau + 0.8) * 2 * s;
    // a cold glow around it
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, by - 24 * s, 0, cx, by - 24 * s, 30 * s);
    const Color gc = u.accent.lighter(0.4);
    cairo_pattern_add_color_stop_rgba(g, 0, gc.r, gc.g, gc.b, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, gc.r, gc.g, gc.b, 0);
    cairo_arc(cr, cx, by - 24 * s, 30 * s, 0, kTau);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // the cloak takes a little of the accent, so it stays apart from snow as well as from grass
    const Color cloak = u.body.mix(u.accent, 0.3);
    const Color hand = pal("bone").mix(u.body, 0.4);
    // the far arm trails behind in its sleeve
    sleeveAndHand(cr, {cx - 5 * s, by - 30 * s}, {cx - 17 * s - drift, by - 17 * s}, 6 * s, 9 * s,
                  cloak.darker(0.3), hand.darker(0.3), s, 0.4);
    // the hooded cloak: a hood peaked and swept back, the cloak flaring to a ragged hem
    const double sway = std::sin(ph * kTau) * 1.5 * s;
    cairo_move_to(cr, cx - 16 * s - sway, by);
    cairo_curve_to(cr, cx - 15 * s, by - 14 * s, cx - 13 * s, by - 26 * s, cx - 10 * s, by - 36 * s);
    cairo_curve_to(cr, cx - 9 * s, by - 44 * s, cx - 12 * s, by - 50 * s, cx - 16 * s, by - 54 * s); // hood peak
    cairo_curve_to(cr, cx - 4 * s, by - 54 * s, cx + 10 * s, by - 48 * s, cx + 11 * s, by - 36 * s);
    cairo_curve_to(cr, cx + 12 * s, by - 30 * s, cx + 10 * s, by - 27 * s, cx + 9 * s, by - 26 * s);
    cairo_curve_to(cr, cx + 12 * s, by - 16 * s, cx + 14 * s, by - 8 * s, cx + 15 * s - sway, by);
    // tattered hem, its points swaying
    for (int i = 0; i < 5; ++i)
    {
        const double x0 = cx + 15 * s - sway - (i + 1) * 31 * s / 5;
        const double w = std::sin(ph * kTau + i * 1.3) * 2.5 * s;
        cairo_line_to(cr, x0 + 3.1 * s + w, by + (i % 2 ? 5 : 8) * s);
        cairo_line_to(cr, x0, by);
    }
    cairo_close_path(cr);
    body(cr, cloak, 2);
    // folds down the cloak
    for (int k = 0; k < 3; ++k)
    {
        const double x = cx - 8 * s + k * 7 * s;
        cairo_move_to(cr, x + 2 * s, by - 22 * s + k * 2 * s);
        cairo_curve_to(cr, x, by - 14 * s, x - 1 * s, by - 6 * s, x - sway * 0.5, by + 2 * s);
    }
    setColor(cr, cloak.darker(0.35), 0.8);
    cairo_set_line_width(cr, 1.4 * s);
    cairo_stroke(cr);
    // the hood's dark opening and the eyes in it
    cairo_move_to(cr, cx - 1 * s, by - 44 * s);
    cairo_curve_to(cr, cx + 8 * s, by - 45 * s, cx + 11 * s, by - 36 * s, cx + 8 * s, by - 29 * s);
    cairo_curve_to(cr, cx + 3 * s, by - 27 * s, cx - 3 * s, by - 32 * s, cx - 1 * s, by - 44 * s);
    cairo_close_path(cr);
    setColor(cr, pal("night"), 0.95);
    cairo_fill(cr);
    eyes(cr, cx + 2 * s, by - 37 * s, s * 0.75, pal("glow"), true);
    // the near arm reaches out ahead of it
    sleeveAndHand(cr, {cx + 3 * s, by - 28 * s}, {cx + 17 * s + drift, by - 25 * s}, 6 * s, 10 * s, cloak,
                  hand, s, -0.25);
}

/// A flame's outline: a round base at by, tongues licking up to height ht over a half width hw,
/// each tongue flickering with the phase.
void flamePath(cairo_t* cr, double cx, double by, double hw, double ht, double ph)
{
    const double sway = std::sin(ph * kTau) * hw * 0.12;
    const Pt tips[] = {{cx - hw * 0.78 + sway, by - ht * (0.62 + 0.08 * std::sin(ph * kTau * 2 + 1.0))},
                       {cx - hw * 0.25 + sway * 1.5, by - ht * (0.86 + 0.06 * std::sin(ph * kTau * 2 + 2.4))},
                       {cx + hw * 0.18 + sway * 2, by - ht * (1.0 + 0.05 * std::sin(ph * kTau * 2))},
                       {cx + hw * 0.72 + sway, by - ht * (0.7 + 0.08 * std::sin(ph * kTau * 2 + 4.1))}};
    const Pt valleys[] = {{cx - hw * 0.5, by - ht * 0.45}, {cx - hw * 0.02, by - ht * 0.6}, {cx + hw * 0.46, by - ht * 0.5}};
    cairo_move_to(cr, cx, by + hw * 0.3);
    cairo_curve_to(cr, cx - hw * 1.25, by + hw * 0.25, cx - hw * 1.2, by - ht * 0.3, tips[0].x, tips[0].y);
    for (int i = 0; i < 3; ++i)
    {
        const Pt t = tips[i], v = valleys[i], n = tips[i + 1];
        cairo_curve_to(cr, t.x + hw * 0.05, t.y + ht * 0.15, v.x - hw * 0.1, v.y - ht * 0.02, v.x, v.y);
        cairo_curve_to(cr, v.x + hw * 0.02, v.y - ht * 0.15, n.x - hw * 0.2, n.y + ht * 0.2, n.x, n.y);
    }
    cairo_curve_to(cr, cx + hw * 1.2, by - ht * 0.35, cx + hw * 1.25, by + hw * 0.25, cx, by + hw * 0.3);
    cairo_close_path(cr);
}

void blob(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph)
{
    const double by = fy - 8 * s - std::abs(std::sin(ph * kTau)) * 2 * s;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, by - 18 * s, 0, cx, by - 18 * s, 32 * s);
    const Color gc = u.accent;
    cairo_pattern_add_color_stop_rgba(g, 0, gc.r, gc.g, gc.b, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, gc.r, gc.g, gc.b, 0);
    cairo_arc(cr, cx, by - 18 * s, 32 * s, 0, kTau);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // three flames one inside the other: the deep outer fire, an orange body, a bright core
    const struct
    {
        double k;
        Color top, bottom;
        double phase;
    } layers[] = {{1.0, u.body.lighter(0.1), u.body.darker(0.3), 0.0},
                  {0.72, pal("autumn").lighter(0.2), u.body.lighter(0.2), 0.33},
                  {0.45, u.accent.lighter(0.6), u.accent, 0.66}};
    for (int i = 0; i < 3; ++i)
    {
        const auto& l = layers[i];
        flamePath(cr, cx, by - (1 - l.k) * 6 * s, 15 * s * l.k, 44 * s * l.k, ph + l.phase);
        if (i == 0)
            outline(cr, 2);
        fillVertical(cr, by - 44 * s * l.k, by, l.top, l.bottom);
    }
    // a face in the core
    eyes(cr, cx - 3 * s, by - 12 * s, s * 0.85, pal("ink"), false);
    cairo_move_to(cr, cx - 3 * s, by - 6 * s);
    cairo_curve_to(cr, cx - 1 * s, by - 4 * s, cx + 3 * s, by - 4 * s, cx + 5 * s, by - 6.5 * s);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, 1.3 * s);
    cairo_stroke(cr);
    // sparks rising off the tongues
    for (int i = 0; i < 4; ++i)
    {
        const double t = std::fmod(ph + i * 0.25, 1.0);
        ellipse(cr, cx + std::sin(i * 2.1 + t * 3) * 9 * s, by - (40 + t * 16) * s, 1.6 * s * (1 - t * 0.5),
                1.6 * s * (1 - t * 0.5));
        setColor(cr, u.accent.lighter(0.5), 1 - t);
        cairo_fill(cr);
    }
}

void golem(cairo_t* cr, const UnitLook& u, double cx, double fy, double s, double ph, double crumble = 0)
{
    // 'crumble' (0..1) is the death: the runes flare and go out, the blocks break apart and
    // tumble down into a heap of rubble where it stood
    const double sw = std::sin(ph * kTau);
    const double by = fy - 14 * s + std::abs(sw) * 1.5 * s;
    const double sway = sw * 1.5 * s;
    const double fall = crumble * crumble;
    int seq = 0;
    // each block drops to its own resting place on the ground, turning as it goes
    auto block = [&](double x, double y, double w, double h, double shade) {
        const int i = seq++;
        const double restX = cx + (-16 + 8 * i) * s - w * 0.3, restY = fy - h * 0.45 - (i % 2) * 4 * s;
        const double ox = (restX - x) * fall, oy = (restY - y - h * 0.5) * fall;
        cairo_save(cr);
        cairo_translate(cr, x + w / 2 + ox, y + h / 2 + oy);
        cairo_rotate(cr, crumble * ((i % 2) ? 0.9 : -0.7) * (0.5 + 0.2 * i));
        cairo_translate(cr, -(x + w / 2), -(y + h / 2));
        roundRect(cr, x, y, w, h, 3 * s);
        body(cr, u.body.darker(shade + crumble * 0.15));
        // cracks, wider and glowing as it breaks
        cairo_move_to(cr, x + w * 0.3, y + h * 0.2);
        cairo_line_to(cr, x + w * 0.45, y + h * 0.5);
        cairo_line_to(cr, x + w * 0.35, y + h * 0.75);
        if (crumble > 0)
        {
            cairo_move_to(cr, x + w * 0.7, y + h * 0.1);
            cairo_line_to(cr, x + w * 0.55, y + h * 0.45);
            cairo_line_to(cr, x + w * 0.8, y + h * 0.9);
            setColor(cr, u.accent.lighter(0.5), 0.9 * (1 - crumble));
            cairo_set_line_width(cr, 2.2 * s);
            cairo_stroke_preserve(cr);
        }
        setColor(cr, u.body.darker(0.55), 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    const Pt backFoot = stepFoot(cx - 6 * s, fy, ph + 0.5, 5 * s, 3 * s);
    const Pt frontFoot = stepFoot(cx + 6 * s, fy, ph, 5 * s, 3 * s);
    // arms hang close to the trunk, so the figure stays about as wide as the road it walks
    block(cx - 21 * s + sway, by - 28 * s - sw * 2 * s, 9 * s, 22 * s, 0.3);
    block(backFoot.x - 5 * s, backFoot.y - 16 * s, 10 * s, 16 * s, 0.3);
    block(cx - 16 * s + sway, by - 30 * s, 32 * s, 30 * s, 0.0);
    block(frontFoot.x - 5 * s, frontFoot.y - 16 * s, 10 * s, 16 * s, 0.0);
    if (crumble <= 0)
    {
        // runes
        cairo_move_to(cr, cx - 6 * s + sway, by - 22 * s);
        cairo_line_to(cr, cx + sway, by - 12 * s);
        cairo_line_to(cr, cx + 6 * s + sway, by - 22 * s);
        setColor(cr, u.accent.lighter(0.5));
        cairo_set_line_width(cr, 2.5 * s);
        cairo_stroke(cr);
    }
    block(cx - 7 * s + sway, by - 42 * s, 16 * s, 13 * s, 0.0);
    if (crumble <= 0)
    {
        eyes(cr, cx + sway, by - 36 * s, s * 0.9, u.accent.lighter(0.6), true);
        if (u.has("boss"))
            crown(cr, cx + 1 * s + sway, by - 42 * s, s);
    }
    else if (u.has("boss"))
    {
        // the crown rolls off onto the heap
        crown(cr, cx + 1 * s + crumble * 18 * s, by - 42 * s + (fy - 3 * s - (by - 42 * s)) * fall, s);
    }
    block(cx + 12 * s + sway, by - 28 * s + sw * 2 * s, 9 * s, 22 * s, 0.0);
    if (crumble > 0.3)
    {
        // loose pebbles scattered round the heap
        Rng rng(7);
        for (int i = 0; i < 9; ++i)
        {
            const double px = cx + rng.range(-28, 28) * s * crumble, py = fy - rng.range(0, 4) * s;
            const double r = rng.range(1.5, 3.2) * s;
            ellipse(cr, px, py - r, r * 1.2, r);
            body(cr, u.body.darker(rng.range(0.0, 0.3)), 1.2);
        }
    }
}

} // namespace

namespace {

/// The figure alone (no shadow, no effects), placed for the pose.
void paintFigure(cairo_t* cr, const UnitLook& u, double cx, double fy, UnitPose pose, double t)
{
    const double s = unitScale(u);
    const double ph = pose == UnitPose::Walk ? t : 0.0;
    cairo_save(cr);
    if (pose == UnitPose::Death)
    {
        if (u.flies())
        {
            // dive nose first out of the air
            const double pivotY = fy - 34 * s;
            cairo_translate(cr, cx + t * 6 * s, pivotY + t * t * 16 * s);
            cairo_rotate(cr, t * 0.8);
            cairo_translate(cr, -cx, -pivotY);
        }
        else if (u.kind == "caster")
        {
            // a caster's magic leaves it and it sinks into its own robe, which settles in a heap
            const double k = 1 - (1 - t) * (1 - t);
            cairo_translate(cr, cx, fy);
            cairo_rotate(cr, -k * 0.12);
            cairo_scale(cr, 1 + 0.3 * k, 1 - 0.68 * k);
            cairo_translate(cr, -cx, -fy);
        }
        else if (u.kind == "brute")
        {
            // the brute staggers and crashes face down over its front foot, the ground shaking
            const double k = t * t * (3 - 2 * t);
            const double pivotX = cx + 10 * s;
            cairo_translate(cr, pivotX, fy);
            cairo_rotate(cr, k * 1.4);
            cairo_translate(cr, -pivotX, -fy);
        }
        else if (u.kind == "biped")
        {
            // knocked back, then topple onto the back about the hips, coming to lie across
            // the spot where it stood (the whole body stays inside the frame)
            const double k = 1 - (1 - t) * (1 - t);
            const double hipY = fy - 14 * s;
            cairo_translate(cr, cx + k * 16 * s, hipY + k * 3 * s);
            cairo_rotate(cr, -k * 1.45);
            cairo_translate(cr, -cx, -hipY);
        }
        else if (u.kind == "blob")
        {
            // a fire spirit gutters out: the flame sinks and spreads into a bed of embers
            const double k = 1 - (1 - t) * (1 - t);
            cairo_translate(cr, cx, fy);
            cairo_scale(cr, 1 + 0.35 * k, 1 - 0.8 * k);
            cairo_translate(cr, -cx, -fy);
        }
    }
    const double special = pose == UnitPose::Special ? std::sin(t * M_PI) : 0.0;
    // how far into its own death the figure is (eased, quick at first)
    const double dying = pose == UnitPose::Death ? 1 - (1 - t) * (1 - t) : 0.0;
    if (pose == UnitPose::Death && u.kind == "ghost")
    {
        // a spirit comes apart from the hem upwards, drifting up as it goes
        cairo_push_group(cr);
        cairo_translate(cr, 0, -t * 10 * s);
        ghost(cr, u, cx, fy, s, t);
        cairo_pop_group_to_source(cr);
        const double edge = fy + 4 * s - t * 62 * s; // everything below it is gone
        cairo_pattern_t* m = cairo_pattern_create_linear(0, edge - 14 * s, 0, edge + 2 * s);
        cairo_pattern_add_color_stop_rgba(m, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(m, 1, 0, 0, 0, 0);
        cairo_mask(cr, m);
        cairo_pattern_destroy(m);
        cairo_restore(cr);
        return;
    }
    if (u.kind == "quad")
        quad(cr, u, cx, fy, s, ph, dying);
    else if (u.kind == "spider")
        spider(cr, u, cx, fy, s, ph, dying);
    else if (u.kind == "flyer" && u.has("bird"))
        harpy(cr, u, cx, fy, s, pose == UnitPose::Walk ? ph : pose == UnitPose::Death ? 0.3 : t);
    else if (u.kind == "flyer" && u.has("dragon"))
        dragon(cr, u, cx, fy, s, pose == UnitPose::Walk ? ph : pose == UnitPose::Death ? 0.4 : t);
    else if (u.kind == "flyer")
        bat(cr, u, cx, fy, s, pose == UnitPose::Walk ? ph : pose == UnitPose::Death ? 0.3 : t);
    else if (u.kind == "ghost")
        ghost(cr, u, cx, fy, s, pose == UnitPose::Walk ? ph : t);
    else if (u.kind == "blob")
        blob(cr, u, cx, fy, s, pose == UnitPose::Walk ? ph : t);
    else if (u.kind == "golem")
        golem(cr, u, cx, fy, s, ph, pose == UnitPose::Death ? t : 0.0);
    else if (u.kind == "caster")
        caster(cr, u, cx, fy, s, ph, special);
    else if (u.kind == "brute")
        brute(cr, u, cx, fy, s, ph, special);
    else
        biped(cr, u, cx, fy, s, ph, special);
    cairo_restore(cr);
}

/// A look's own seed for its grain, from its name.
uint32_t lookSeed(const UnitLook& u)
{
    uint32_t h = 2166136261u;
    for (char c : u.name)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

/// Shades the painted figure as the maps are shaded: a light from above (and a little from the
/// left) that darkens the lower part of the whole figure, a core shadow band of 'band' pixels
/// along every edge that faces away from the light, and a fine grain so no fill stays flat.
/// Mostly vertical, so the figure stays lit from above when the game mirrors it.
void shadeFigure(Surface& s, double band, uint32_t seed)
{
    const FigureMask mask = figureMask(s);
    if (mask.empty())
        return;
    const int x0 = mask.x0, y0 = mask.y0, x1 = mask.x1, y1 = mask.y1;
    uint32_t* px = s.pixels();
    const int stride = s.stride();
    auto at = [&mask](int x, int y) { return mask.at(x, y); };
    const int d = std::max(2, static_cast<int>(std::lround(band)));
    const double bw = std::max(1, x1 - x0), bh = std::max(1, y1 - y0);
    const double grain = std::max(1.6, band * 0.55);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const int a = at(x, y);
            if (a < 8)
                continue;
            // the whole figure: bright at the top, a quarter darker at the feet
            const double fall = 0.78 * (y - y0) / bh + 0.22 * (x - x0) / bw;
            double f = 1.1 - 0.3 * fall;
            // the core shadow: the far side of every shape, a clean second tone
            const int away = std::max(at(x + d / 2, y + d), at(x + d, y + d / 2));
            const int behind = std::min(at(x + d / 2, y + d), at(x + d, y + d / 2));
            if (behind < a / 3 && away < 255)
                f *= 0.8;
            // fine grain, two octaves of value noise
            const double n = 0.65 * valueNoise(x / grain, y / grain, seed) + 0.35 * valueNoise(x / (grain * 0.5), y / (grain * 0.5), seed + 7);
            f *= 0.91 + 0.18 * n;
            uint32_t& p = px[y * stride + x];
            const int c[3] = {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
            uint32_t out = static_cast<uint32_t>(a) << 24;
            for (int i = 0; i < 3; ++i)
                out |= static_cast<uint32_t>(std::clamp(static_cast<int>(std::lround(c[i] * f)), 0, a)) << (16 - 8 * i);
            p = out;
        }
    s.markDirty();
}

void paintAfter(cairo_t* cr, const UnitLook& u, double cx, double fy, UnitPose pose, double t)
{
    const double s = unitScale(u);
    if (pose == UnitPose::Special)
    {
        const double special = std::sin(t * M_PI);
        if (special <= 0)
            return;
        // casting aura: a ring on the ground and sparks rising
        cairo_save(cr);
        cairo_translate(cr, cx, fy - 3 * s);
        cairo_scale(cr, 1, 0.3);
        cairo_arc(cr, 0, 0, (14 + 16 * t) * s, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, u.accent.lighter(0.5), 0.8 * special);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i)
        {
            const double a = i * 1.256 + t * 2;
            star(cr, cx + std::cos(a) * (12 + 8 * t) * s, fy - (8 + 30 * t + i * 3) * s, 3 * s, 1 * s, 4, 0);
            setColor(cr, u.accent.lighter(0.7), special);
            cairo_fill(cr);
        }
    }
    if (pose == UnitPose::Death && u.kind == "ghost" && t > 0)
    {
        // wisps curling up off the dissolving edge
        const double edge = fy + 4 * s - t * 62 * s - t * 10 * s;
        const Color wc = u.body.mix(u.accent, 0.4).lighter(0.3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 6; ++i)
        {
            const double x0 = cx + (-14 + i * 5.6) * s;
            const double rise = (10 + 14 * t + (i % 3) * 4) * s;
            const double y0 = std::min(fy, edge + 6 * s);
            const double curlDir = (i % 2) ? 1 : -1;
            cairo_move_to(cr, x0, y0);
            cairo_curve_to(cr, x0 + curlDir * 6 * s, y0 - rise * 0.35, x0 - curlDir * 6 * s, y0 - rise * 0.7,
                           x0 + curlDir * 3 * s, y0 - rise);
            setColor(cr, wc, 0.75 * (1 - t * 0.7));
            cairo_set_line_width(cr, (2.6 - t * 1.2) * s);
            cairo_stroke(cr);
        }
        return;
    }
    if (pose == UnitPose::Death && u.kind == "blob" && t > 0)
    {
        // smoke rising off the embers
        for (int i = 0; i < 5; ++i)
        {
            const double k = t * (0.7 + 0.1 * i);
            const double r = (5 + 7 * k) * s;
            ellipse(cr, cx + std::sin(i * 2.3) * 9 * s + k * 4 * s, fy - 8 * s - k * (26 + i * 5) * s, r, r * 0.8);
            setColor(cr, pal("stone").lighter(0.2), 0.5 * (1 - t * 0.6));
            cairo_fill(cr);
        }
        for (int i = 0; i < 6; ++i)
        {
            ellipse(cr, cx + (-12 + i * 5) * s, fy - 2 * s - (i % 2) * 2 * s, 1.8 * s, 1.4 * s);
            setColor(cr, pal("glow"), 0.9 * (1 - t * 0.5));
            cairo_fill(cr);
        }
        return;
    }
    if (pose == UnitPose::Death && u.kind == "caster" && t > 0)
    {
        // its magic escaping upwards in a spiral of motes
        for (int i = 0; i < 8; ++i)
        {
            const double a = i * 0.785 + t * 5;
            const double k = t * (0.6 + 0.05 * i);
            star(cr, cx + std::cos(a) * (8 + 10 * k) * s, fy - (14 + 40 * k) * s - i * 2 * s, 3 * s * (1 - t * 0.5),
                 1.1 * s, 4, a * 50);
            setColor(cr, u.accent.lighter(0.55), 0.9 * (1 - t * 0.8));
            cairo_fill(cr);
        }
    }
    if (pose == UnitPose::Death && u.kind == "golem" && t > 0.15)
    {
        // a heavy cloud of stone dust over the heap
        const double k = (t - 0.15) / 0.85;
        for (int i = 0; i < 8; ++i)
        {
            const double a = i * 0.785;
            ellipse(cr, cx + std::cos(a) * 24 * s * k, fy - 8 * s - std::abs(std::sin(a)) * 14 * s * k,
                    (9 - 3 * k) * s, (6.5 - 2 * k) * s);
        }
        setColor(cr, u.body.lighter(0.45), 0.55 * (1 - k));
        cairo_fill(cr);
        return;
    }
    if (pose == UnitPose::Death && t > 0.3)
    {
        // dust where it fell and a pale wisp leaving it
        const double k = (t - 0.3) / 0.7;
        const double groundY = u.flies() ? fy - 34 * s + 16 * s * t * t : fy;
        for (int i = 0; i < 6; ++i)
        {
            const double a = i * 1.047;
            ellipse(cr, cx - 10 * s + std::cos(a) * 16 * s * k, groundY - 4 * s - std::abs(std::sin(a)) * 7 * s * k,
                    6 * s * (1 - k * 0.4), 4.5 * s * (1 - k * 0.4));
        }
        setColor(cr, {0.86, 0.84, 0.78}, 0.6 * (1 - k));
        cairo_fill(cr);
        const double wy = groundY - 20 * s - k * 26 * s;
        cairo_pattern_t* g = cairo_pattern_create_radial(cx - 8 * s, wy, 0, cx - 8 * s, wy, 9 * s);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.7 * (1 - k));
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.9, 0);
        cairo_arc(cr, cx - 8 * s, wy, 9 * s, 0, 2 * M_PI);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

} // namespace

void paintUnit(cairo_t* cr, const UnitLook& u, double cx, double fy, UnitPose pose, double t)
{
    const double s = unitScale(u);
    if (!u.flies() && pose != UnitPose::Death)
        groundShadow(cr, cx, fy, 16 * s * (u.kind == "quad" ? 1.4 : 1.0), 4.5 * s, 0.35);
    cairo_push_group(cr);
    paintFigure(cr, u, cx, fy, pose, t);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, pose == UnitPose::Death ? 1.0 - t * 0.85 : 1.0);
    paintAfter(cr, u, cx, fy, pose, t);
}

void paintUnitFrame(Surface& target, const UnitLook& u, double cx, double fy, UnitPose pose, double t)
{
    const double s = unitScale(u);
    Surface fig(target.width(), target.height());
    paintFigure(fig.cr(), u, cx, fy, pose, t);
    shadeFigure(fig, 1.2 + 2.2 * unitScale(u), lookSeed(u));
    if (pose == UnitPose::Death && t < 0.3)
    {
        // the hit flash: the figure's own shape washed towards a warm white, before the ink line
        // goes round it, so the flash keeps a dark rim and still reads on snow
        cairo_t* fc = fig.cr();
        cairo_set_operator(fc, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(fc, 1, 0.9, 0.68, 0.65 * (1 - t / 0.3));
        cairo_paint(fc);
        cairo_set_operator(fc, CAIRO_OPERATOR_OVER);
    }
    inkFigure(fig, pal("ink").darker(0.35), target.width() >= 160 ? 2.0 : 1.5, 0.4);
    cairo_t* cr = target.cr();
    if (!u.flies() && pose != UnitPose::Death)
        groundShadow(cr, cx, fy, 16 * s * (u.kind == "quad" ? 1.4 : u.size > 1.2 ? 1.15 : 1.0), 4.5 * s, 0.38);
    target.blit(fig, 0, 0, pose == UnitPose::Death ? 1.0 - t * 0.5 : 1.0);
    paintAfter(cr, u, cx, fy, pose, t);
}

} // namespace gen
