/*
 * Draws the application icon with cairo on a 256 x 256 design canvas and writes one PNG for each
 * size in kSizes to <folder>/<N>x<N>/fenrow.png. writeIcons scales the context so the same drawing
 * fills each size. paintIcon256 thickens the strokes and leaves out the fine detail when the size
 * is 32 or less.
 */
#include "Icon.h"

#include "Paint.h"

namespace gen {
namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

/// The icon on a 256 x 256 canvas; the context is scaled for smaller sizes.
void paintIcon256(cairo_t* cr, bool small)
{
    // Tile: rounded square, night sky fading to violet, thin gold rim.
    roundRect(cr, 8, 8, 240, 240, 44);
    // roundRect is called again after the fill to build the path that the rim is stroked along.
    fillVertical(cr, 8, 248, pal("night").lighter(0.1), pal("violet").darker(0.35));
    roundRect(cr, 8, 8, 240, 240, 44);
    setColor(cr, pal("gold"));
    // Line widths are given in 256-canvas units. At 32 px the scale is 0.125, so a 14-unit rim
    // comes out 1.75 px wide.
    cairo_set_line_width(cr, small ? 14 : 8);
    cairo_stroke(cr);

    // A winding dirt path at the foot of the tower.
    cairo_move_to(cr, 20, 228);
    cairo_curve_to(cr, 80, 200, 170, 236, 236, 204);
    setColor(cr, pal("dirt"));
    cairo_set_line_width(cr, small ? 26 : 18);
    cairo_stroke(cr);

    // The tower: a tapering stone body with battlements.
    cairo_move_to(cr, 92, 210);
    cairo_line_to(cr, 100, 104);
    cairo_line_to(cr, 156, 104);
    cairo_line_to(cr, 164, 210);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(92, 0, 164, 0);
    const Color st = pal("stone_light");
    cairo_pattern_add_color_stop_rgb(p, 0, st.r * 0.6, st.g * 0.6, st.b * 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0.4, st.r, st.g, st.b);
    cairo_pattern_add_color_stop_rgb(p, 1, st.r * 0.5, st.g * 0.5, st.b * 0.5);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, small ? 8 : 5);
    cairo_stroke(cr);
    // Four merlons, 21 units apart, and a band under them are filled and outlined together as one
    // path.
    for (int i = 0; i < 4; ++i)
        cairo_rectangle(cr, 90 + i * 21, 82, 14, 24);
    cairo_rectangle(cr, 90, 96, 76, 12);
    setColor(cr, pal("stone_light").lighter(0.1));
    cairo_fill_preserve(cr);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, small ? 6 : 4);
    cairo_stroke(cr);
    if (!small)
    {
        // Courses of stone and an arched door.
        for (int y = 130; y < 210; y += 22)
        {
            // The course ends move out by 0.07 units per unit down, which follows the taper of the
            // tower walls from 100–156 to 92–164.
            cairo_move_to(cr, 100 - (y - 104) * 0.07, y);
            cairo_line_to(cr, 156 + (y - 104) * 0.07, y);
        }
        setColor(cr, {0, 0, 0}, 0.3);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, 116, 210);
        cairo_line_to(cr, 116, 182);
        // The arc from π to 0 draws the top half of the circle, which gives the door its round
        // head.
        cairo_arc(cr, 128, 182, 12, 3.14159265358979, 0);
        cairo_line_to(cr, 140, 210);
        cairo_close_path(cr);
        setColor(cr, pal("wood_dark"));
        cairo_fill(cr);
    }

    // The crystal above the battlements, with its glow.
    cairo_pattern_t* glow = cairo_pattern_create_radial(128, 50, 4, 128, 50, 56);
    const Color g = pal("glow");
    cairo_pattern_add_color_stop_rgba(glow, 0, g.r, g.g, g.b, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, g.r, g.g, g.b, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 128, 50, 56, 0, 2 * 3.14159265358979);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    gem(cr, 128, 52, small ? 60 : 48, pal("teal").lighter(0.2));
}

} // namespace

bool writeIcons(const fs::path& folder)
{
    bool ok = true;
    for (const int size : kSizes)
    {
        Surface s(size, size);
        cairo_t* cr = s.cr();
        cairo_save(cr);
        // The scale goes inside a save/restore pair so the context is back to identity after
        // painting.
        cairo_scale(cr, size / 256.0, size / 256.0);
        paintIcon256(cr, size <= 32);
        cairo_restore(cr);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        ok = writePng(folder / name / "fenrow.png", s) && ok;
    }
    return ok;
}

} // namespace gen
