#include "Tutorial.h"

#include "Paint.h"

#include <cmath>

namespace gen {

namespace {

// Places on the 1024 x 768 design area the lessons point at (the in-level panel's layout).
constexpr int kPlayX = 858, kPlayY = 726;  // the play button's centre
constexpr int kSpellX = 54, kSpellY = 722; // the first spell button's centre
constexpr int kGemX = 200, kGemY = 200;    // where a forced gem drop lies

// The balloon and its text box (the box is a layer without a picture: the game writes in it).
// The box keeps clear of the balloon's rounded border and of the seal in its top-right corner.
constexpr int kBalloonW = 500, kBalloonH = 160;
constexpr int kBoxInset = 44, kBoxTop = 24;

/// Parchment balloon with a small lesson seal in its corner.
Surface balloon()
{
    Surface s(kBalloonW, kBalloonH);
    cairo_t* cr = s.cr();
    panel(cr, 0, 0, kBalloonW, kBalloonH, PanelKind::Parchment, 20);
    gem(cr, kBalloonW - 22, 22, 18, pal("royal"));
    return s;
}

/// A thick arrow pointing down (rotated for the other directions), tip at the bottom centre.
Surface arrow(double turn)
{
    Surface s(64, 84);
    cairo_t* cr = s.cr();
    cairo_translate(cr, 32, 42);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, 0, 40);
    cairo_line_to(cr, -28, 6);
    cairo_line_to(cr, -12, 6);
    cairo_line_to(cr, -12, -40);
    cairo_line_to(cr, 12, -40);
    cairo_line_to(cr, 12, 6);
    cairo_line_to(cr, 28, 6);
    cairo_close_path(cr);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    fillVertical(cr, -40, 40, pal("glow"), pal("ember"));
    return s;
}

/// A glowing ring around something to press (diameter d).
Surface ring(int d)
{
    Surface s(d, d);
    cairo_t* cr = s.cr();
    const double c = d / 2.0;
    for (int i = 0; i < 4; ++i)
    {
        ellipse(cr, c, c, c - 4 - i * 3, c - 4 - i * 3);
        setColor(cr, pal("glow"), 0.18 + i * 0.12);
        cairo_set_line_width(cr, 6 - i);
        cairo_stroke(cr);
    }
    ellipse(cr, c, c, c - 10, c - 10);
    setColor(cr, pal("gold"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return s;
}

/// A pointing hand, fingertip at the top-left corner of the picture.
Surface hand()
{
    Surface s(72, 88);
    cairo_t* cr = s.cr();
    cairo_translate(cr, 4, 4);
    // Index finger, then the fist with three folded fingers and the thumb, one outline.
    cairo_move_to(cr, 4, 2);
    cairo_curve_to(cr, 10, -2, 18, 2, 20, 8);
    cairo_line_to(cr, 30, 34);
    cairo_curve_to(cr, 38, 30, 46, 32, 48, 38);
    cairo_curve_to(cr, 56, 36, 62, 40, 62, 46);
    cairo_curve_to(cr, 68, 46, 70, 54, 66, 60);
    cairo_line_to(cr, 56, 76);
    cairo_curve_to(cr, 50, 82, 40, 82, 32, 78);
    cairo_line_to(cr, 18, 70);
    cairo_curve_to(cr, 10, 64, 6, 56, 10, 50);
    cairo_line_to(cr, 18, 44);
    cairo_line_to(cr, 2, 10);
    cairo_curve_to(cr, 0, 6, 1, 3, 4, 2);
    cairo_close_path(cr);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    fillVertical(cr, 0, 80, Color{1.0, 0.92, 0.82}, Color{0.93, 0.76, 0.62});
    // Knuckle creases.
    setColor(cr, pal("ink"), 0.55);
    cairo_set_line_width(cr, 2);
    for (double x : {36.0, 48.0})
    {
        cairo_move_to(cr, x, 40);
        cairo_line_to(cr, x + 2, 52);
        cairo_stroke(cr);
    }
    // Cuff.
    cairo_move_to(cr, 34, 78);
    cairo_line_to(cr, 58, 72);
    setColor(cr, pal("royal").darker(0.2));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    return s;
}

/// One lesson group: balloon with its text box at (bx, by).
void addBalloon(LayeredFolder& f, const std::string& step, int bx, int by, int& ind)
{
    f.add(step + "/balloon", bx, by, balloon(), ind++);
    f.addBox(step + "/text1|box", bx + kBoxInset, by + kBoxTop, kBalloonW - 2 * kBoxInset, kBalloonH - 2 * kBoxTop,
             ind++);
}

/// A ring around (x, y) and an arrow over it pointing down at it.
void addPointerDown(LayeredFolder& f, const std::string& step, int x, int y, int ringD, int& ind)
{
    f.add(step + "/ring", x - ringD / 2, y - ringD / 2, ring(ringD), ind++);
    f.add(step + "/arrow", x - 32, y - ringD / 2 - 84, arrow(0.0), ind++);
}

/// A ring around (x, y) and the hand pressing it from the lower right.
void addHand(LayeredFolder& f, const std::string& step, int x, int y, int ringD, int& ind)
{
    f.add(step + "/ring", x - ringD / 2, y - ringD / 2, ring(ringD), ind++);
    f.add(step + "/hand", x - 2, y - 2, hand(), ind++);
}

} // namespace

bool writeTutorialArt(const Output& out, const std::vector<std::pair<int, int>>& spots)
{
    const auto [spotX, spotY] = spots.empty() ? std::pair<int, int>{512, 384} : spots.front();
    LayeredFolder f(out, "td/data/tutorial", 1024, 768);
    int ind = 0;
    const int top = 84;                        // balloons below the counters
    const int centre = (1024 - kBalloonW) / 2; // and centred
    // 0: build on the first spot.
    addBalloon(f, "step_00", centre, top, ind);
    addHand(f, "step_00", spotX, spotY, 76, ind);
    // 1: press play.
    addBalloon(f, "step_01", 1024 - kBalloonW - 24, 420, ind); // above the arrow to play
    addPointerDown(f, "step_01", kPlayX, kPlayY, 72, ind);
    // 2: upgrade the tower standing on the first spot.
    addBalloon(f, "step_02", centre, top, ind);
    addHand(f, "step_02", spotX, spotY, 96, ind);
    // 3: cast the first spell.
    addBalloon(f, "step_03", 120, 480, ind);
    addPointerDown(f, "step_03", kSpellX, kSpellY, 92, ind);
    // 4: collect the gem.
    addBalloon(f, "step_04", centre + 80, top, ind);
    addHand(f, "step_04", kGemX, kGemY, 80, ind);
    // 5: the shop.
    addBalloon(f, "step_05", centre, 590, ind); // over the shop's line under its list
    bool ok = f.finish();

    // The skip button: the lit picture gives the hit rectangle, the plain one is drawn above it.
    LayeredFolder skip(out, "td/data/tutorial/skip", 1024, 768);
    constexpr int kW = 300, kH = 60, kX = 1024 - kW - 10, kY = 8;
    Surface over(kW, kH);
    buttonBody(over.cr(), 0, 0, kW, kH, pal("crimson"), true);
    Surface normal(kW, kH);
    buttonBody(normal.cr(), 0, 0, kW, kH, pal("crimson"), false);
    skip.add("button/b4_over", kX, kY, std::move(over), 0);
    skip.add("button/b4_normal", kX, kY, std::move(normal), 1);
    return skip.finish() && ok;
}

} // namespace gen
