/*
 * Paints the particle textures with cairo, writes each one as a PNG under td/fx, and then writes
 * the effect library td/fx/fx2.fxl from the source XML. writeEffects first runs every painter in
 * the textures() table and collects the file names it wrote. When a preview folder is set, it also
 * lays the textures out on a contact sheet. writeLibrary then loads the source, checks each
 * emitter's name and each particle texture against those names, turns colour keys into RRGGBBAA,
 * and prints the document. A failing step clears the result but does not stop the later steps, so
 * every file that can be written still is.
 */
#include "Effects.h"

#include "Paint.h"

#include <tinyxml2.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace gen {
namespace {

constexpr double kPi = 3.14159265358979;

/// A radial fill of the current path: (offset, grey level, alpha) stops.
void radialFill(cairo_t* cr, double cx, double cy, double r, std::initializer_list<std::array<double, 3>> stops)
{
    // Each stop is {offset, grey, alpha}, and the grey value is used for red, green and blue
    // alike, so every texture comes out grey and takes its colour from the effect. The fill uses
    // up the caller's current path. The pattern can be destroyed once the fill is done, because it
    // is not needed after that.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s[0], s[1], s[1], s[1], s[2]);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

/// Soft round light: white, fading smoothly to nothing at the rim.
Surface paintGlow()
{
    Surface s(64, 64);
    cairo_t* cr = s.cr();
    // The rectangle covers the whole canvas, but the last stop has alpha 0 at radius 32, so the
    // corners outside the circle stay clear.
    cairo_rectangle(cr, 0, 0, 64, 64);
    radialFill(cr, 32, 32, 32, {{{0, 1, 1}}, {{0.2, 1, 0.8}}, {{0.45, 1, 0.38}}, {{0.7, 1, 0.12}}, {{1, 1, 0}}});
    return s;
}

/// A small round mote with a firm edge.
Surface paintDot()
{
    Surface s(32, 32);
    cairo_t* cr = s.cr();
    ellipse(cr, 16, 16, 15, 15);
    // Alpha is still 0.5 at 80 % of the radius and falls to 0 only at the rim, which gives the dot
    // its firm edge.
    radialFill(cr, 16, 16, 15, {{{0, 1, 1}}, {{0.55, 1, 0.95}}, {{0.8, 0.9, 0.5}}, {{1, 0.8, 0}}});
    return s;
}

/// A streak, bright in the middle, drawn along +x (particles align it with their flight).
Surface paintSpark()
{
    Surface s(64, 16);
    cairo_t* cr = s.cr();
    cairo_save(cr);
    cairo_translate(cr, 32, 8);
    // Squashing y by 0.22 turns the radius-31 circle into a 31 by about 6.8 ellipse that fits the
    // 64 x 16 canvas. The fill runs before the restore, so the gradient is squashed the same way.
    cairo_scale(cr, 1.0, 0.22);
    ellipse(cr, 0, 0, 31, 31);
    radialFill(cr, 0, 0, 31, {{{0, 1, 1}}, {{0.35, 1, 0.9}}, {{0.7, 1, 0.35}}, {{1, 1, 0}}});
    cairo_restore(cr);
    return s;
}

/// A tongue of flame, tip up, with two smaller licks at its sides: opaque and bright at the base,
/// thinning out towards the tips (the colour comes from the effect).
Surface paintFlame()
{
    Surface s(64, 64);
    cairo_t* cr = s.cr();
    // Builds one closed flame outline from the tip at (cx + lean, top), down the right flank to
    // the bottom centre, and back up the left. The widest point, cx ± w, sits at 45 % of the
    // height, and lean shifts only the upper control points so the tip bends.
    const auto tongue = [&](double cx, double w, double top, double bottom, double lean) {
        const double h = bottom - top;
        cairo_move_to(cr, cx + lean, top);
        cairo_curve_to(cr, cx + lean * 0.4 + w * 0.2, top + h * 0.3, cx + w, top + h * 0.45, cx + w * 0.9, top + h * 0.72);
        cairo_curve_to(cr, cx + w * 0.8, bottom - h * 0.05, cx + w * 0.3, bottom, cx, bottom);
        cairo_curve_to(cr, cx - w * 0.3, bottom, cx - w * 0.8, bottom - h * 0.05, cx - w * 0.9, top + h * 0.72);
        cairo_curve_to(cr, cx - w, top + h * 0.45, cx + lean * 0.4 - w * 0.2, top + h * 0.3, cx + lean, top);
        cairo_close_path(cr);
    };
    // A vertical gradient over [top, bottom]. It is fully transparent at the tip, reaches
    // alphaBottom at 80 % of the height, and drops to 60 % of that at the very bottom, which
    // softens the base edge.
    const auto fade = [&](double top, double bottom, double grey, double alphaBottom) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
        cairo_pattern_add_color_stop_rgba(p, 0, grey, grey, grey, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.35, grey, grey, grey, alphaBottom * 0.55);
        cairo_pattern_add_color_stop_rgba(p, 0.8, grey, grey, grey, alphaBottom);
        cairo_pattern_add_color_stop_rgba(p, 1, grey, grey, grey, alphaBottom * 0.6);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    // Draw order matters because each fill paints over the last. The two side licks, leaning out
    // by ∓5, come first, then the full-height tongue, and last a narrow core at grey 1.0 that
    // brightens the middle.
    tongue(21, 8, 22, 60, -5);
    fade(22, 60, 0.85, 0.8);
    tongue(43, 8, 20, 60, 5);
    fade(20, 60, 0.85, 0.8);
    tongue(32, 15, 1, 63, 2);
    fade(1, 63, 0.92, 1.0);
    tongue(32, 8, 22, 60, 1);
    fade(22, 60, 1.0, 1.0);
    return s;
}

/// A puff of smoke: overlapping soft lumps, lit from the top left.
Surface paintSmoke()
{
    Surface s(64, 64);
    cairo_t* cr = s.cr();
    Rng rng(4711);
    for (int i = 0; i < 9; ++i)
    {
        const double a = rng.unit() * 2 * kPi;
        // The first lump has distance 0, so the puff always has a lump at its centre. The other
        // eight sit 6 to 14 px out at random angles.
        const double d = i == 0 ? 0 : rng.range(6, 14);
        const double cx = 32 + std::cos(a) * d, cy = 32 + std::sin(a) * d, r = rng.range(12, 18);
        ellipse(cr, cx, cy, r, r);
        // Higher lumps are brighter. A lump at cy = 18 gets shade 1.0, and one at cy = 46 gets
        // 0.78.
        const double shade = 0.78 + 0.22 * (1.0 - (cy - 18) / 28.0);
        // The inner circle of the gradient is moved up and left by 0.3 r, which puts the brightest
        // spot on the top-left side of each lump.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(p, 0, shade, shade, shade, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 0.7, shade * 0.92, shade * 0.92, shade * 0.92, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, shade * 0.85, shade * 0.85, shade * 0.85, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    return s;
}

/// A four-pointed twinkle with a round heart.
Surface paintStar()
{
    Surface s(64, 64);
    cairo_t* cr = s.cr();
    cairo_rectangle(cr, 0, 0, 64, 64);
    // First a soft halo of radius 20 across the whole canvas. The star shape is then filled over
    // it with a brighter gradient that reaches out to radius 30.
    radialFill(cr, 32, 32, 20, {{{0, 1, 0.9}}, {{0.4, 1, 0.35}}, {{1, 1, 0}}});
    star(cr, 32, 32, 30, 6, 4, -90);
    radialFill(cr, 32, 32, 30, {{{0, 1, 1}}, {{0.5, 1, 0.8}}, {{1, 1, 0.1}}});
    return s;
}

/// The glint of a cut gem: long thin cross rays and short diagonals around a hot centre.
Surface paintGlint()
{
    Surface s(64, 64);
    cairo_t* cr = s.cr();
    // Each ray is a thin lens shape, 2·len long and at most `width` thick, that passes through the
    // centre at the given angle.
    const auto ray = [&](double angle, double len, double width) {
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, -len, 0);
        cairo_curve_to(cr, -len * 0.3, -width, len * 0.3, -width, len, 0);
        cairo_curve_to(cr, len * 0.3, width, -len * 0.3, width, -len, 0);
        cairo_close_path(cr);
        cairo_restore(cr);
        // cairo stores the path in device space, so it keeps its rotation after the restore. The
        // gradient is then centred on the canvas and is not rotated.
        radialFill(cr, 32, 32, len, {{{0, 1, 1}}, {{0.5, 1, 0.7}}, {{1, 1, 0}}});
    };
    ray(0, 31, 3.2);
    ray(kPi / 2, 31, 3.2);
    // The diagonal rays are about half as long and thinner than the horizontal and vertical ones.
    ray(kPi / 4, 15, 2.2);
    ray(-kPi / 4, 15, 2.2);
    ellipse(cr, 32, 32, 7, 7);
    radialFill(cr, 32, 32, 7, {{{0, 1, 1}}, {{1, 1, 0}}});
    return s;
}

/// A thin soft ring (shock waves, portal rims).
Surface paintRing()
{
    Surface s(64, 64);
    cairo_t* cr = s.cr();
    cairo_rectangle(cr, 0, 0, 64, 64);
    // Alpha is almost zero inside 62 % of the radius, peaks at 0.9 at 82 % (about 25 px out), and
    // fades to 0 at 31 px, which leaves a thin bright band.
    radialFill(cr, 32, 32, 31, {{{0, 1, 0}}, {{0.62, 1, 0.05}}, {{0.82, 1, 0.9}}, {{0.9, 1, 0.7}}, {{1, 1, 0}}});
    return s;
}

/// A green leaf with a vein and a darker rim.
Surface paintLeaf()
{
    Surface s(32, 32);
    cairo_t* cr = s.cr();
    cairo_move_to(cr, 4, 16);
    cairo_curve_to(cr, 10, 4, 22, 4, 29, 16);
    cairo_curve_to(cr, 22, 28, 10, 28, 4, 16);
    cairo_close_path(cr);
    // The fill runs from light at the top to dark at the bottom. fill_preserve keeps the outline
    // so the darker rim can be stroked around the same shape.
    const Color light = pal("leaf_light"), dark = pal("leaf");
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 6, 0, 26);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, dark.darker(0.4));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The vein is a separate open path that is stroked only, running through the leaf from tip to
    // tip.
    cairo_move_to(cr, 3, 16);
    cairo_curve_to(cr, 12, 14, 20, 14, 27, 16);
    setColor(cr, light.lighter(0.35), 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return s;
}

/// A splinter of ice: a long faceted diamond, pale blue with a bright edge.
Surface paintShard()
{
    Surface s(32, 32);
    cairo_t* cr = s.cr();
    // There are three layers: a darker body with a rim, a pale right-hand facet, and a white
    // centre line for the bright edge.
    const Color ice = pal("snow"), deep = pal("water").lighter(0.35);
    const double pts[4][2] = {{16, 1}, {22, 14}, {16, 31}, {10, 14}};
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    for (int i = 1; i < 4; ++i)
        cairo_line_to(cr, pts[i][0], pts[i][1]);
    cairo_close_path(cr);
    setColor(cr, deep, 0.9);
    cairo_fill_preserve(cr);
    setColor(cr, deep.darker(0.45), 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_move_to(cr, 16, 2);
    cairo_line_to(cr, 21, 14);
    cairo_line_to(cr, 16, 28);
    cairo_close_path(cr);
    setColor(cr, ice, 0.95);
    cairo_fill(cr);
    cairo_move_to(cr, 16, 3);
    cairo_line_to(cr, 16, 27);
    setColor(cr, {1, 1, 1}, 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    return s;
}

/// A bubble of poison: translucent green with a dark rim and a bright highlight.
Surface paintBubble()
{
    Surface s(32, 32);
    cairo_t* cr = s.cr();
    const Color g = pal("moss").mix(pal("grass_light"), 0.5);
    ellipse(cr, 16, 16, 14, 14);
    // The gradient starts at an inner circle of radius 4. Alpha rises from 0.35 to 0.95 towards
    // the rim while the colour darkens to 60 %, so the bubble looks hollow.
    cairo_pattern_t* p = cairo_pattern_create_radial(16, 16, 4, 16, 16, 14);
    cairo_pattern_add_color_stop_rgba(p, 0, g.r, g.g, g.b, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0.8, g.r, g.g, g.b, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, g.r * 0.6, g.g * 0.6, g.b * 0.6, 0.95);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A large highlight at the top left and a faint small one at the bottom right.
    ellipse(cr, 11, 10, 4, 3);
    setColor(cr, {1, 1, 1}, 0.85);
    cairo_fill(cr);
    ellipse(cr, 20, 22, 2, 1.5);
    setColor(cr, {1, 1, 1}, 0.4);
    cairo_fill(cr);
    return s;
}

/// A gold coin, as on the income marker.
Surface paintCoin()
{
    Surface s(32, 32);
    coin(s.cr(), 16, 16, 14);
    return s;
}

/// A musical note of the hymn, gold with a dark outline.
Surface paintNote()
{
    Surface s(32, 32);
    cairo_t* cr = s.cr();
    const Color gold = pal("gold");
    cairo_save(cr);
    // The note head is a tilted ellipse. The path survives the restore, so the stem and the flag
    // are added to the same path and all three are filled and outlined together.
    cairo_translate(cr, 11, 24);
    cairo_rotate(cr, -0.35);
    ellipse(cr, 0, 0, 6, 4.2);
    cairo_restore(cr);
    cairo_rectangle(cr, 15.5, 4, 2.4, 20);
    cairo_move_to(cr, 17.9, 4);
    cairo_curve_to(cr, 24, 7, 27, 10, 25, 16);
    cairo_curve_to(cr, 24, 12, 21, 10, 17.9, 10);
    cairo_close_path(cr);
    setColor(cr, gold.lighter(0.2));
    cairo_fill_preserve(cr);
    setColor(cr, pal("ink"), 0.9);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    return s;
}

// One texture: its output file name, and the painter that draws it. The file name is also the key
// that particle texture attributes must match exactly.
struct TextureSpec
{
    const char* file;
    std::function<Surface()> paint;
};

const std::vector<TextureSpec>& textures()
{
    // Built once on first use and shared by the PNG loop, the preview sheet and the check in
    // writeLibrary.
    static const std::vector<TextureSpec> v = {
        {"glow.png", paintGlow},   {"dot.png", paintDot},     {"spark.png", paintSpark},
        {"flame.png", paintFlame}, {"smoke.png", paintSmoke}, {"star.png", paintStar},
        {"glint.png", paintGlint}, {"ring.png", paintRing},   {"leaf.png", paintLeaf},
        {"shard.png", paintShard}, {"bubble.png", paintBubble}, {"coin.png", paintCoin},
        {"note.png", paintNote},
    };
    return v;
}

/// "name@AA" (palette colour with alpha) or hex "RRGGBB[AA]" to "RRGGBBAA".
bool resolveColor(const std::string& text, std::string& out)
{
    // Text without '@' is passed through as it is. It is accepted only by its length (6 or 8
    // characters), and the digits are not checked. With '@', the part before it is read as hex
    // when it is six hex digits and otherwise as a palette name, and the part after it is appended
    // as alpha. For example, if "gold" had r = 1.0, then "gold@80" would begin with "ff" and end
    // with "80".
    const std::size_t at = text.find('@');
    if (at == std::string::npos)
    {
        out = text;
        return text.size() == 6 || text.size() == 8;
    }
    const std::string base = text.substr(0, at);
    const bool isHex = base.size() == 6 && base.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    const Color c = isHex ? hex(base) : pal(base);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%s", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)),
                  text.substr(at + 1).c_str());
    out = buf;
    // Accepted only when exactly two characters follow the '@'.
    return text.size() - at - 1 == 2;
}

// Resolves space-separated tokens, each written as an optional "key:" prefix followed by a colour.
// The prefix is kept together with its colon. For example, "0:ff0000 1:abcdef@80" becomes
// "0:ff0000 1:abcdef80". An empty string gives an empty result and true.
bool resolveColorKeys(const std::string& keys, std::string& out)
{
    std::istringstream in(keys);
    std::string token;
    bool ok = true;
    out.clear();
    while (in >> token)
    {
        const std::size_t colon = token.find(':');
        const std::string t = colon == std::string::npos ? "" : token.substr(0, colon + 1);
        std::string rgba;
        // resolveColor is evaluated before `&& ok`, so every token is still resolved and appended
        // after an earlier one has failed.
        ok = resolveColor(colon == std::string::npos ? token : token.substr(colon + 1), rgba) && ok;
        out += (out.empty() ? "" : " ") + t + rgba;
    }
    return ok;
}

bool writeLibrary(const Output& out, const std::filesystem::path& source, const std::set<std::string>& drawn)
{
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(source.string().c_str()) != tinyxml2::XML_SUCCESS)
    {
        std::fprintf(stderr, "fenrow-content: cannot read %s\n", source.string().c_str());
        return false;
    }
    tinyxml2::XMLElement* root = doc.FirstChildElement("effects");
    if (root == nullptr)
    {
        std::fprintf(stderr, "fenrow-content: %s has no <effects> root\n", source.string().c_str());
        return false;
    }
    bool ok = true;
    std::set<std::string> names;
    for (tinyxml2::XMLElement* e = root->FirstChildElement("emitter"); e; e = e->NextSiblingElement("emitter"))
    {
        const char* name = e->Attribute("name");
        // A missing name and a name seen before are reported the same way. The emitter's particles
        // are still checked.
        if (name == nullptr || !names.insert(name).second)
        {
            std::fprintf(stderr, "fenrow-content: effect source: emitter without a name or twice: %s\n",
                         name ? name : "(none)");
            ok = false;
        }
        for (tinyxml2::XMLElement* p = e->FirstChildElement("particles"); p; p = p->NextSiblingElement("particles"))
        {
            const char* texture = p->Attribute("texture");
            // The texture must name a file that writeEffects actually wrote in this run, such as
            // "glow.png".
            if (texture == nullptr || !drawn.count(texture))
            {
                std::fprintf(stderr, "fenrow-content: effect '%s' uses an undrawn texture '%s'\n", name ? name : "",
                             texture ? texture : "(none)");
                ok = false;
            }
            if (const char* color = p->Attribute("color"))
            {
                std::string resolved;
                if (!resolveColorKeys(color, resolved))
                {
                    std::fprintf(stderr, "fenrow-content: effect '%s': bad colour keys '%s'\n", name ? name : "",
                                 color);
                    ok = false;
                }
                // The attribute is replaced even when resolving failed, and then holds whatever
                // was resolved.
                p->SetAttribute("color", resolved.c_str());
            }
        }
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    std::string text = printer.CStr();
    // The library is written even if a check failed, and the result is false if any check or the
    // write failed.
    return writeText(out.data / "td/fx/fx2.fxl", text) && ok;
}

} // namespace

bool writeEffects(const Output& out, const std::filesystem::path& source)
{
    bool ok = true;
    std::set<std::string> drawn;
    for (const TextureSpec& t : textures())
    {
        const Surface s = t.paint();
        // drawn gets the name even when the PNG write fails. Such a failure is reported through
        // ok, not through the texture check.
        ok = writePng(out.data / "td/fx" / t.file, s) && ok;
        drawn.insert(t.file);
    }
    if (!out.preview.empty())
    {
        // All textures on one sheet over a mid-green backdrop, as they look in the game.
        Surface sheet(static_cast<int>(textures().size()) * 72 + 8, 80);
        // The sheet has one 72 px column per texture plus an 8 px margin, so 13 textures give 944
        // x 80. Each texture is painted again here and centred in a 64 px cell; a 32 px texture,
        // for example, sits 16 px into its cell.
        cairo_t* cr = sheet.cr();
        cairo_rectangle(cr, 0, 0, sheet.width(), 80);
        setColor(cr, pal("grass_dark"));
        cairo_fill(cr);
        int x = 8;
        for (const TextureSpec& t : textures())
        {
            const Surface s = t.paint();
            sheet.blit(s, x + (64 - s.width()) / 2, 8 + (64 - s.height()) / 2);
            x += 72;
        }
        ok = writePng(out.preview / "fx_textures.png", sheet) && ok;
    }
    return writeLibrary(out, source, drawn) && ok;
}

} // namespace gen
