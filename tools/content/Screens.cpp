/*
 * Turns layout text files into layered screen pictures. Each file opens a LayeredFolder with a
 * 'folder' line, then adds one layer per line: a name, a box and a style with key=value options,
 * painted by paintLayer into its own Surface, or an empty slot or box, or an '@' directive that
 * expands into layers from the ScreenContext (tutorial arrows, unlock and shop icons). Layers
 * receive a running index in file order. writeScreens builds every .txt file of a folder in sorted
 * order and reports whether all of them succeeded.
 */
#include "Screens.h"

#include "Art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace gen {

namespace {

using Args = std::map<std::string, std::string>;

// A missing key gives def, so every option of a layout line is optional.
std::string arg(const Args& a, const char* key, const char* def = "")
{
    auto it = a.find(key);
    return it == a.end() ? def : it->second;
}

// Any unrecognised kind, including none, gives a wood panel.
PanelKind panelKind(const std::string& k)
{
    if (k == "stone")
        return PanelKind::Stone;
    if (k == "parchment")
        return PanelKind::Parchment;
    if (k == "dark")
        return PanelKind::Dark;
    return PanelKind::Wood;
}

// Draws into (0, 0, w, h): two folded tails, then the arched band over them with a gold line along
// its top; fold = 0.35·h is how far the band stops short of each side.
void ribbon(cairo_t* cr, double w, double h, const Color& c)
{
    const double fold = h * 0.35;
    // tails
    for (int sgn = -1; sgn <= 1; sgn += 2)
    {
        // sgn = -1 draws the left tail, +1 the right; each reaches 1.6·fold in from its edge with
        // a notch 0.6·fold in, and is painted first so the band's ends cover its inner part.
        const double x0 = sgn < 0 ? 0 : w;
        cairo_move_to(cr, x0, h * 0.3);
        cairo_line_to(cr, x0 - sgn * fold * 1.6, h * 0.3);
        cairo_line_to(cr, x0 - sgn * fold * 1.6, h * 0.95);
        cairo_line_to(cr, x0, h * 0.95);
        cairo_line_to(cr, x0 - sgn * fold * 0.6, h * 0.62);
        cairo_close_path(cr);
        setColor(cr, c.darker(0.35));
        cairo_fill(cr);
    }
    cairo_move_to(cr, fold, h * 0.12);
    cairo_curve_to(cr, w * 0.35, 0, w * 0.65, 0, w - fold, h * 0.12);
    cairo_line_to(cr, w - fold, h * 0.8);
    cairo_curve_to(cr, w * 0.65, h * 0.68, w * 0.35, h * 0.68, fold, h * 0.8);
    cairo_close_path(cr);
    setColor(cr, c.darker(0.55));
    cairo_set_line_width(cr, 3);
    // The dark edge is stroked first and the fill drawn over it, so only the outer half of the 3
    // px line shows.
    cairo_stroke_preserve(cr);
    fillVertical(cr, 0, h * 0.8, c.lighter(0.2), c.darker(0.2));
    cairo_move_to(cr, fold + 6, h * 0.2);
    cairo_curve_to(cr, w * 0.35, h * 0.09, w * 0.65, h * 0.09, w - fold - 6, h * 0.2);
    setColor(cr, pal("gold"), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Paints one layer of the given style into s with its origin at the top-left; unknown styles print
// a warning and paint a magenta box, and 'slot' paints nothing.
void paintLayer(cairo_t* cr, Surface& s, const std::string& style, const Args& a, const ScreenContext&)
{
    const double w = s.width(), h = s.height();
    if (style == "backdrop")
        paintBackdrop(cr, s, arg(a, "theme"));
    else if (style == "logo")
        paintLogo(cr, w, h);
    else if (style == "panel")
        panel(cr, 0, 0, w, h, panelKind(arg(a, "kind")), std::stod(arg(a, "radius", "16")));
    else if (style == "ribbon")
        ribbon(cr, w, h, arg(a, "dark") == "1" ? pal("stone") : pal("crimson"));
    else if (style == "button")
    {
        const bool lit = arg(a, "lit") == "1";
        // The corner radius is 30% of the height but at most 14; 'color' names a palette entry,
        // wood by default.
        buttonBody(cr, 0, 0, w, h, pal(arg(a, "color", "wood")), lit, std::min(14.0, h * 0.3));
        const std::string text = arg(a, "text");
        // text names the button's action: play and next get a play glyph, buy a plus; other text
        // gets no glyph here.
        if (text == "play" || text == "next")
            paintGlyph(cr, "play", w / 2, h / 2 - 2, h * 0.26, pal("glow"));
        else if (text == "buy")
            paintGlyph(cr, "plus", w / 2, h / 2 - 2, h * 0.28, {1, 1, 1}); // a tick would read as "bought"
        // A glyph option is drawn as well as any text glyph, glowing when lit.
        if (!arg(a, "glyph").empty())
            paintGlyph(cr, arg(a, "glyph"), w / 2, h / 2 - 2, h * 0.26, lit ? pal("glow") : Color{1, 1, 1});
    }
    else if (style == "round")
    {
        const bool lit = arg(a, "lit") == "1";
        // The radius leaves 3 px of the shorter side free for the lit halo, which reaches r + 3.
        roundButton(cr, w / 2, h / 2 - 1, std::min(w, h) / 2 - 3, pal(arg(a, "color", "wood")), lit);
        paintGlyph(cr, arg(a, "glyph"), w / 2, h / 2 - 1, std::min(w, h) * 0.26, lit ? pal("glow") : Color{1, 1, 1});
    }
    else if (style == "icon")
        paintIcon(cr, arg(a, "what"), w, h);
    else if (style == "flag")
    {
        const std::string lang = arg(a, "lang");
        roundRect(cr, 1, 1, w - 2, h - 2, 4);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        cairo_save(cr);
        roundRect(cr, 3, 3, w - 6, h - 6, 3);
        cairo_clip(cr);
        // "en" draws a saltire and a cross over royal blue; any other language gets three
        // horizontal stripes.
        if (lang == "en")
        {
            setColor(cr, pal("royal"));
            cairo_paint(cr);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, w, h);
            cairo_move_to(cr, w, 0);
            cairo_line_to(cr, 0, h);
            setColor(cr, {1, 1, 1});
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            cairo_rectangle(cr, w / 2 - 5, 0, 10, h);
            cairo_rectangle(cr, 0, h / 2 - 5, w, 10);
            cairo_fill(cr);
            cairo_rectangle(cr, w / 2 - 3, 0, 6, h);
            cairo_rectangle(cr, 0, h / 2 - 3, w, 6);
            setColor(cr, pal("crimson"));
            cairo_fill(cr);
        }
        else
        {
            // The row is picked by lang == "de": that language takes the second row, all others
            // the first. Each stripe is one pixel taller than a third so no seam shows.
            const Color stripes[2][3] = {{{1, 1, 1}, pal("royal"), pal("crimson")}, {pal("ink"), pal("crimson"), pal("gold")}};
            for (int i = 0; i < 3; ++i)
            {
                cairo_rectangle(cr, 0, i * h / 3, w, h / 3 + 1);
                setColor(cr, stripes[lang == "de"][i]);
                cairo_fill(cr);
            }
        }
        cairo_restore(cr);
    }
    else if (style == "field")
    {
        roundRect(cr, 1, 1, w - 2, h - 2, 8);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        roundRect(cr, 4, 4, w - 8, h - 8, 6);
        fillVertical(cr, 4, h - 4, pal("night"), pal("night").lighter(0.2));
    }
    else if (style == "hit")
    {
        if (arg(a, "round") == "1")
            ellipse(cr, w / 2, h / 2, w / 2, h / 2);
        else
            roundRect(cr, 0, 0, w, h, 8);
        // Black at alpha 64 of 255.
        setColor(cr, {0, 0, 0}, 64 / 255.0);
        cairo_fill(cr);
    }
    else if (style == "chapter")
        paintEpisodePlate(cr, w, h, std::stoi(arg(a, "n", "1")));
    else if (style == "levelmap")
        paintLevelMap(cr, s, std::stoi(arg(a, "land", "-1")));
    else if (style == "badge")
    {
        // The star stays in the path, so the ink fill below covers both it and the rounded box.
        star(cr, w / 2, h / 2, w * 0.5, w * 0.36, 14, 0);
        cairo_save(cr);
        cairo_scale(cr, 1, h / w);
        cairo_restore(cr);
        roundRect(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        roundRect(cr, 5, 5, w - 10, h - 10, h / 2 - 5);
        fillVertical(cr, 5, h - 5, pal("ember").lighter(0.3), pal("crimson"));
    }
    else if (style == "plate")
    {
        const std::string kind = arg(a, "kind");
        const bool locked = kind == "locked";
        // super is gold, complete moss, incomplete royal, anything else (locked included) stone.
        const Color face = kind == "super" ? pal("gold") : kind == "complete" ? pal("moss") : kind == "incomplete" ? pal("royal") : pal("stone");
        // Three discs back to front: a shadow 3 px low, a rim 6 px in from the edge, and the face
        // 14 px in with its highlight up and left of centre.
        ellipse(cr, w / 2, h / 2 + 3, w / 2 - 4, h / 2 - 4);
        setColor(cr, {0, 0, 0}, 0.4);
        cairo_fill(cr);
        ellipse(cr, w / 2, h / 2, w / 2 - 6, h / 2 - 6);
        setColor(cr, locked ? pal("stone").darker(0.3) : pal("gold").darker(0.2));
        cairo_fill(cr);
        ellipse(cr, w / 2, h / 2, w / 2 - 14, h / 2 - 14);
        cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.4, h * 0.35, 4, w / 2, h / 2, w / 2);
        const Color hi = face.lighter(0.4), lo = face.darker(0.35);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        if (locked)
        {
            cairo_save(cr);
            // The lock takes the middle half of the plate.
            cairo_translate(cr, w * 0.25, h * 0.22);
            paintIcon(cr, "lock", w * 0.5, h * 0.5);
            cairo_restore(cr);
        }
        if (kind == "super")
            for (int i = 0; i < 8; ++i)
            {
                const double ang = i * M_PI / 4;
                star(cr, w / 2 + std::cos(ang) * (w / 2 - 10), h / 2 + std::sin(ang) * (h / 2 - 10), 5, 2, 4, 0);
                setColor(cr, {1, 1, 1}, 0.9);
                cairo_fill(cr);
            }
    }
    else if (style == "starsplate")
    {
        roundRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
        setColor(cr, pal("ink"), 0.75);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i)
        {
            cairo_save(cr);
            // Three empty-star icons 34 px wide placed 33 px apart, so neighbours overlap by a
            // pixel.
            cairo_translate(cr, i * 33, 0);
            paintIcon(cr, "star_empty", 34, h);
            cairo_restore(cr);
        }
    }
    else if (style == "tab")
    {
        const bool lit = arg(a, "lit") == "1";
        // Slanted sides rise from the bottom corners to rounded top corners 10 px in.
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 10, 4);
        cairo_curve_to(cr, 12, 0, 14, 0, 20, 0);
        cairo_line_to(cr, w - 20, 0);
        cairo_curve_to(cr, w - 14, 0, w - 12, 0, w - 10, 4);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        // The lit (chosen) tab is plain parchment; others the darker parchment dimmed further.
        const Color c = lit ? pal("parchment") : pal("parchment_dark").darker(0.2);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        fillVertical(cr, 0, h, c.lighter(0.2), c.darker(0.1));
    }
    else if (style == "gate")
    {
        const bool open = arg(a, "open") == "1";
        panel(cr, 0, 0, w, h, PanelKind::Dark, 14);
        cairo_save(cr);
        cairo_translate(cr, w * 0.2, h * 0.14);
        paintIcon(cr, "skull", w * 0.6, h * 0.55);
        cairo_restore(cr);
        if (!open)
        {
            cairo_save(cr);
            cairo_translate(cr, w * 0.55, h * 0.5);
            paintIcon(cr, "lock", w * 0.36, h * 0.36);
            cairo_restore(cr);
        }
        else
        {
            star(cr, w * 0.5, h * 0.78, 12, 5, 5);
            setColor(cr, pal("ember").lighter(0.3));
            cairo_fill(cr);
        }
    }
    else if (style == "skulls")
    {
        for (double x : {0.0, w - h})
        {
            cairo_save(cr);
            cairo_translate(cr, x, 0);
            paintIcon(cr, "skull", h, h);
            cairo_restore(cr);
        }
    }
    else if (style == "shopband")
    {
        const bool top = arg(a, "top") == "1";
        cairo_rectangle(cr, 0, 0, w, h);
        // Each band is darkest at its outer edge: the top band at its top, the other at its
        // bottom.
        fillVertical(cr, 0, h, top ? pal("wood_dark").darker(0.2) : pal("wood_dark"), top ? pal("wood_dark") : pal("wood_dark").darker(0.3));
        for (int i = 0; i < 6; ++i)
        {
            // Six lines, one every h/6 from the top edge, stroked together as planks.
            const double y = i * h / 6;
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        setColor(cr, {0, 0, 0}, 0.3);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The gold strip runs along the bottom of the top band and the top of the other.
        cairo_rectangle(cr, 0, top ? h - 6 : 0, w, 6);
        setColor(cr, pal("gold").darker(0.2));
        cairo_fill(cr);
    }
    else if (style == "shopplate")
        panel(cr, 0, 0, w, h, PanelKind::Parchment, 12);
    else if (style == "scrollbar" || style == "barframe")
    {
        // A pill: the radius is half the shorter side; scrollbar and barframe share one picture.
        roundRect(cr, 0, 0, w, h, std::min(w, h) / 2);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        roundRect(cr, 3, 3, w - 6, h - 6, std::min(w, h) / 2 - 3);
        fillVertical(cr, 0, h, pal("night"), pal("night").lighter(0.2));
    }
    else if (style == "barfill")
    {
        roundRect(cr, 0, 0, w, h, h / 2);
        // The fill colour comes from 'color', royal by default, lighter at the top.
        fillVertical(cr, 0, h, pal(arg(a, "color", "royal")).lighter(0.35), pal(arg(a, "color", "royal")).darker(0.2));
    }
    else if (style == "knob")
    {
        roundRect(cr, 2, 2, w - 4, h - 4, 8);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        roundRect(cr, 4, 4, w - 8, h - 8, 6);
        fillVertical(cr, 4, h - 4, pal("gold").lighter(0.3), pal("gold").darker(0.35));
        for (int i = -1; i <= 1; ++i)
        {
            cairo_move_to(cr, w / 2 + i * 5, h * 0.3);
            cairo_line_to(cr, w / 2 + i * 5, h * 0.7);
        }
        setColor(cr, pal("ink"), 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    else if (style == "switch")
    {
        // in: chosen (green, ticked); off: not chosen (grey, empty box); ac: the pointer over a
        // switch that is not chosen (grey lit up, its box ringed in gold): still without a tick,
        // so hovering never reads as choosing.
        const std::string st = arg(a, "state");
        const bool on = st == "in";
        const bool lit = st == "ac";
        buttonBody(cr, 0, 0, w, h, on ? pal("moss") : pal("stone"), lit, 12);
        // The check box is a disc of radius 13 centred 28 px from the left and 2 px above the
        // middle.
        ellipse(cr, 28, h / 2 - 2, 13, 13);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        if (on)
            paintGlyph(cr, "check", 28, h / 2 - 2, 10, pal("glow"));
        if (lit)
        {
            ellipse(cr, 28, h / 2 - 2, 13, 13);
            setColor(cr, pal("glow"));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
    else if (style == "hudbar")
    {
        const std::string k = arg(a, "kind");
        if (k == "top")
        {
            // The panel is larger than the surface and shifted up and left, so its top and left
            // frame fall outside and only the bottom and right edges show.
            panel(cr, -20, -30, w + 20, h + 30, PanelKind::Wood, 16);
            // Heart, coin, gem and skull icons, 34 px square, at fixed x positions 12 px from the
            // top.
            const std::pair<double, const char*> icons[] = {{6, "heart"}, {130, "coin"}, {276, "gem"}, {370, "skull"}};
            for (const auto& [x, what] : icons)
            {
                cairo_save(cr);
                cairo_translate(cr, x, 12);
                paintIcon(cr, what, 34, 34);
                cairo_restore(cr);
            }
        }
        else if (k == "spells")
        {
            // This panel bleeds off the left and bottom; five dark sockets of radius 40 lie 92 px
            // apart from x = 54.
            panel(cr, -20, 0, w + 20, h + 30, PanelKind::Wood, 16);
            for (int i = 0; i < 5; ++i)
            {
                ellipse(cr, 54 + i * 92, 54, 40, 40);
                setColor(cr, pal("ink"), 0.75);
                cairo_fill(cr);
            }
        }
        else
            panel(cr, 0, 0, w + 20, h + 30, PanelKind::Wood, 16);
    }
    else if (style == "banner")
    {
        const bool win = arg(a, "win") == "1";
        // The ribbon takes the top 80% of the height; the 60 px crest or skull is centred on it
        // near the top.
        ribbon(cr, w, h * 0.8, win ? pal("gold").darker(0.1) : pal("stone"));
        cairo_save(cr);
        cairo_translate(cr, w / 2 - 30, h * 0.05);
        paintIcon(cr, win ? "crest" : "skull", 60, 60);
        cairo_restore(cr);
    }
    else if (style == "balloon")
    {
        panel(cr, 0, 0, w, h, PanelKind::Parchment, 20);
    }
    else if (style == "arrow")
    {
        // The arrow is laid out pointing down; up turns it half a turn, left and right a quarter
        // turn each way.
        const std::string dir = arg(a, "dir", "down");
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        if (dir == "up")
            cairo_rotate(cr, M_PI);
        else if (dir == "left")
            cairo_rotate(cr, M_PI / 2);
        else if (dir == "right")
            cairo_rotate(cr, -M_PI / 2);
        // The shape sits on a 64-unit square scaled by k = min(w, h)/64: 76 units tall with a
        // 52-unit-wide head, centred on the surface.
        const double k = std::min(w, h) / 64.0;
        cairo_move_to(cr, 0, 38 * k);
        cairo_line_to(cr, -26 * k, 6 * k);
        cairo_line_to(cr, -11 * k, 6 * k);
        cairo_line_to(cr, -11 * k, -38 * k);
        cairo_line_to(cr, 11 * k, -38 * k);
        cairo_line_to(cr, 11 * k, 6 * k);
        cairo_line_to(cr, 26 * k, 6 * k);
        cairo_close_path(cr);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        fillVertical(cr, -38 * k, 38 * k, pal("glow"), pal("ember"));
        cairo_restore(cr);
    }
    else if (style != "slot")
    {
        std::fprintf(stderr, "fenrow-content: unknown layout style '%s'\n", style.c_str());
        roundRect(cr, 0, 0, w, h, 4);
        setColor(cr, {1, 0, 1});
        cairo_fill(cr);
    }
}

// Reads one layout file line by line; blank lines and lines starting with '#' are skipped.
bool buildScreen(const Output& out, const fs::path& file, const ScreenContext& ctx)
{
    std::ifstream in(file);
    if (!in)
    {
        std::fprintf(stderr, "fenrow-content: cannot read layout %s\n", file.string().c_str());
        return false;
    }
    std::unique_ptr<LayeredFolder> folder;
    std::string line;
    int ind = 0;
    bool ok = true;
    while (std::getline(in, line))
    {
        std::istringstream ls(line);
        std::string name;
        if (!(ls >> name) || name[0] == '#')
            continue;
        if (name == "folder")
        {
            std::string path;
            // A folder line sets the output path and picture size, with a missing size reading as
            // 1024×768; a later folder line replaces the current folder.
            int w = 1024, h = 768;
            ls >> path >> w >> h;
            folder = std::make_unique<LayeredFolder>(out, path, w, h);
            continue;
        }
        if (!folder)
        {
            // Any layer before the first folder line aborts the whole file.
            std::fprintf(stderr, "fenrow-content: %s: layer before 'folder'\n", file.string().c_str());
            return false;
        }
        int x = 0, y = 0, w = 0, h = 0;
        if (name[0] == '@')
        {
            if (name == "@arrow_to_spot")
            {
                std::string layer;
                size_t index = 0;
                ls >> layer >> index;
                if (index < ctx.tutorialSpots.size())
                {
                    // The 64×84 arrow is centred on the spot horizontally and ends 40 px above it;
                    // an index beyond the list adds nothing and uses no layer index.
                    const auto [sx, sy] = ctx.tutorialSpots[index];
                    Surface s(64, 84);
                    paintLayer(s.cr(), s, "arrow", {{"dir", "down"}}, ctx);
                    folder->add(layer, sx - 32, sy - 40 - 84, std::move(s), ind++);
                }
                continue;
            }
            // Both icon directives read one box, and each icon is painted at that same place and
            // size as its own layer.
            ls >> x >> y >> w >> h;
            if (name == "@unlock_icons")
                for (int id : ctx.unlockIds)
                {
                    Surface s(w, h);
                    // Ids of 100000 and above are painted as the id less 100000 but keep the full
                    // id in the layer name: 100007 paints item 7 as icons/id100007.
                    paintItemIcon(s.cr(), id >= 100000 ? id - 100000 : id, w);
                    folder->add("icons/id" + std::to_string(id), x, y, std::move(s), ind++);
                }
            if (name == "@shop_icons")
                for (const std::string& icon : ctx.shopIcons)
                {
                    Surface s(w, h);
                    paintUpgradeIcon(s.cr(), icon, w);
                    folder->add("icons/" + icon, x, y, std::move(s), ind++);
                }
            continue;
        }
        std::string style;
        // Every other line needs four integers and a style; a short or malformed line is reported
        // and marks the file failed, but the rest is still built.
        if (!(ls >> x >> y >> w >> h >> style))
        {
            std::fprintf(stderr, "fenrow-content: %s: bad line '%s'\n", file.string().c_str(), line.c_str());
            ok = false;
            continue;
        }
        Args args;
        std::string kv;
        // Words after the style are options split at their first '=', so values may contain '=';
        // words without '=' are ignored and a repeated key keeps its last value.
        while (ls >> kv)
        {
            const size_t eq = kv.find('=');
            if (eq != std::string::npos)
                args[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        if (style == "slot")
        {
            // Only the slot itself takes a layer index; the preview calls below add sample
            // content, not layers.
            folder->addEmpty(name, x, y, w, h, ind++);
            // preview: menu buttons show their style picture and label; slots their sample text
            const size_t slash = name.rfind('/');
            // Example: "button/play_big/pos" gives group "play_big", previews the picture
            // "button/play_normal" and, if the strings hold "play_big", shows that text as the
            // label; 7 is the length of "button/".
            if (name.rfind("button/", 0) == 0 && slash != std::string::npos && name.substr(slash) == "/pos")
            {
                const std::string group = name.substr(7, slash - 7);
                folder->previewPicture(x, y, w, h, "button/" + group.substr(0, group.find('_')) + "_normal");
                auto it = ctx.strings.find(group);
                if (it != ctx.strings.end())
                    folder->previewText(x, y, w, h - 4, it->second);
            }
            const std::string key = arg(args, "preview");
            auto it = ctx.strings.find(key);
            // A preview key found in the strings shows its text; otherwise the key itself is shown
            // with underscores as spaces, so "Tap_here" reads "Tap here".
            if (!key.empty() && it != ctx.strings.end())
                folder->previewText(x, y, w, h, it->second);
            else if (!key.empty())
            {
                std::string literal = key;
                std::replace(literal.begin(), literal.end(), '_', ' ');
                folder->previewText(x, y, w, h, literal);
            }
            continue;
        }
        if (style == "box")
        {
            folder->addBox(name, x, y, w, h, ind++);
            const std::string key = arg(args, "preview");
            // Box previews use only keys found in the strings, with no literal fallback.
            if (ctx.strings.count(key))
                folder->previewText(x, y, w, h, ctx.strings.at(key));
            continue;
        }
        // Every other style is painted into a surface exactly the layer's size and added at (x,
        // y).
        Surface s(w, h);
        paintLayer(s.cr(), s, style, args, ctx);
        folder->add(name, x, y, std::move(s), ind++);
    }
    // finish is called before ok is tested, so it still runs when some lines were bad while the
    // file reports failure; a file with no folder line fails.
    return folder && folder->finish() && ok;
}

} // namespace

bool writeScreens(const Output& out, const fs::path& layoutDir, const ScreenContext& ctx)
{
    std::vector<fs::path> files;
    // Only .txt files directly inside layoutDir are read; sorting fixes the build order whatever
    // order the directory lists them in.
    for (const auto& e : fs::directory_iterator(layoutDir))
        if (e.path().extension() == ".txt")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const fs::path& f : files)
        ok = buildScreen(out, f, ctx) && ok;
    return ok;
}

} // namespace gen
