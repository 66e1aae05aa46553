/*
 * Describes each battle map's terrain and light, and paints the terrain features that go with it.
 * mapCharacter maps a level's picture folder to a MapCharacter from a table built once, and its
 * fields steer which of the painters below a caller uses. paintSnowCover and applyMapLight edit a
 * Surface's premultiplied pixels directly, between flush and markDirty, so cairo drawing before
 * and after stays in step. The other painters draw paths on a cairo context and seed their own
 * Rng, so one seed always yields the same river cracks, crack, crag or snowfall.
 * writeBattleMapSheet reads finished preview PNGs back and tiles them into one contact sheet.
 */
#include "Terrain.h"

#include "Output.h"
#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace gen {

namespace {

// Builds a MapLight positionally, in the struct's field order: near colour and alpha, far colour
// and alpha, direction in radians, then gloom. Gloom defaults to 0, so a map keeps its full colour
// unless it asks to be dulled.
MapLight light(const Color& nearC, double nearA, const Color& farC, double farA, double angle, double gloom = 0)
{
    return {nearC, nearA, farC, farA, angle, gloom};
}

} // namespace

// The table is a function-local static filled by a lambda, so it is built once, on the first call,
// and only read afterwards. Keys are bare folder names. Any folder not listed gets a default
// MapCharacter: its zero alphas and gloom make applyMapLight return at once, and its landmark of
// -1 leaves the level's own choice.
MapCharacter mapCharacter(const std::string& pictureFolder)
{
    // Each winter map of the third episode is a place of its own; the maps of the first two
    // episodes keep their level files' look and take only a light of their own where two of them
    // would otherwise read alike.
    static const std::map<std::string, MapCharacter> kMaps = [] {
        std::map<std::string, MapCharacter> m;
        // One scratch value is reused for every entry, and each block first resets it with c = {}
        // so that no field set for one map leaks into the next. Dropping a reset would carry, for
        // example, 3-1's river into 3-2.
        MapCharacter c;
        // 3-1: the first snow. A frozen river winds through open pine land under a low morning sun.
        c = {};
        c.river = true;
        c.landmark = 1;
        // The angle 0.5 points the gradient right and slightly down, since y grows downwards. The
        // warm near tint therefore lies towards the upper left and the blue far tint towards the
        // lower right.
        c.light = light({1, 0.86, 0.62}, 0.16, {0.35, 0.45, 0.7}, 0.14, 0.5);
        m["level_03_01"] = c;
        // 3-2: a burnt-out hamlet under a grey sky: ruins in rows, dead trees, drifts against them.
        c = {};
        c.ground = "tundra";
        c.snowCover = 0.5;
        c.ruins = 1.6;
        c.drifts = true;
        c.landmark = 0;
        // A gloom of 0.35 moves each colour channel 35% of the way to the pixel's grey luminance
        // before the tints are laid on.
        c.light = light({0.75, 0.78, 0.82}, 0.1, {0.2, 0.22, 0.3}, 0.22, 1.2, 0.35);
        m["level_03_02"] = c;
        // 3-3: the smoking fields. Snow lies in rags over warm ash split by glowing cracks; dusk.
        c = {};
        c.ground = "frost_ash";
        c.snowCover = 0.42;
        c.emberCracks = true;
        c.landmark = 4;
        c.light = light({1, 0.55, 0.35}, 0.14, {0.25, 0.12, 0.35}, 0.3, 2.4);
        m["level_03_03"] = c;
        // 3-4: the glacier. Blue ice split by crevasses round a great frozen lake; hard cold light.
        c = {};
        c.ground = "glacier";
        c.iceCracks = true;
        c.landmark = 3;
        c.lakeScale = 1.35;
        c.forest = 0.5;
        c.light = light({0.85, 0.95, 1}, 0.14, {0.1, 0.3, 0.55}, 0.18, 0.8);
        m["level_03_04"] = c;
        // 3-5: the taiga. Dark pine groves crowd a frozen stream at dusk.
        c = {};
        c.ground = "taiga";
        c.forest = 1.7;
        c.groves = 4;
        c.river = true;
        c.landmark = 2;
        c.light = light({0.95, 0.7, 0.85}, 0.12, {0.2, 0.15, 0.4}, 0.26, 0.3);
        m["level_03_05"] = c;
        // 3-6: the crags. Grey rock under old snow, outcrops and a ruined watch over the pass.
        c = {};
        c.ground = "frost_rock";
        c.snowCover = 0.55;
        c.crags = 7;
        c.landmark = 1;
        c.light = light({1, 0.97, 0.9}, 0.1, {0.15, 0.2, 0.3}, 0.3, 0.9);
        m["level_03_06"] = c;
        // 3-7: the blizzard. Deep drifts, a white-out sky and snow falling over the battle.
        c = {};
        c.drifts = true;
        c.blizzard = true;
        c.groves = 3;
        c.landmark = 0;
        c.light = light({1, 1, 1}, 0.3, {0.45, 0.55, 0.7}, 0.3, 1.6, 0.4);
        m["level_03_07"] = c;
        // 3-8: the frozen citadel by moonlight: cobbled ways through a field of ruins and crystals.
        c = {};
        c.ruins = 1.5;
        c.iceCracks = true;
        c.landmark = 2;
        c.light = light({0.25, 0.35, 0.7}, 0.38, {0.03, 0.05, 0.2}, 0.6, 0.7, 0.35);
        m["level_03_08"] = c;
        // 3-1 hardcore: the burning pass. Ash and cinders with a rag of snow, lava in the cracks.
        c = {};
        c.ground = "frost_ash";
        c.snowCover = 0.22;
        c.emberCracks = true;
        c.crags = 3;
        c.landmark = 4;
        c.light = light({1, 0.45, 0.2}, 0.16, {0.2, 0.02, 0.05}, 0.25, 2.0);
        // The hardcore map's key carries an 'h' after the number, matching the preview names
        // writeBattleMapSheet looks for.
        m["level_03_01h"] = c;
        // the first two episodes: a river, groves or a light of their own where two maps would
        // otherwise read alike
        c = {};
        c.river = true;
        c.light = light({1, 0.9, 0.6}, 0.16, {0.1, 0.2, 0.1}, 0.14, 0.5);
        m["level_01_02"] = c;
        c = {};
        c.river = true;
        c.light = light({1, 0.8, 0.5}, 0.12, {0.15, 0.1, 0.3}, 0.2, 2.6);
        m["level_01_06"] = c;
        c = {};
        c.groves = 3;
        c.light = light({0.7, 0.9, 0.6}, 0.08, {0.05, 0.12, 0.1}, 0.3, 0.9, 0.1);
        m["level_01_07"] = c;
        c = {};
        c.groves = 3;
        c.light = light({1, 0.85, 0.55}, 0.12, {0.25, 0.1, 0.05}, 0.15, 0.2);
        m["level_02_05"] = c;
        c = {};
        c.river = true;
        c.light = light({1, 0.6, 0.35}, 0.16, {0.2, 0.05, 0.15}, 0.25, 2.2);
        m["level_02_08"] = c;
        c = {};
        // Entries like this one set only a light, and every other field keeps its default, so the
        // rest of the map's look comes from its level file.
        c.light = light({0.8, 0.85, 1}, 0.1, {0.1, 0.1, 0.2}, 0.22, 1.0, 0.2);
        m["level_02_06"] = c;
        c = {};
        c.light = light({1, 0.7, 0.45}, 0.15, {0.3, 0.1, 0.05}, 0.18, 0.4);
        m["level_02_04"] = c;
        return m;
    }();
    // Only the last path component is looked up. "td/data/level_03_04" gives "level_03_04", a name
    // without any slash is used whole, and a trailing slash leaves an empty key that matches
    // nothing.
    const size_t slash = pictureFolder.rfind('/');
    const auto it = kMaps.find(slash == std::string::npos ? pictureFolder : pictureFolder.substr(slash + 1));
    // The entry is returned by value, so a caller can adjust its copy without touching the table.
    return it == kMaps.end() ? MapCharacter{} : it->second;
}

// Snow is laid where a two-octave noise rises above 1 - cover, so a larger cover lowers the
// threshold and spreads the patches. A cover of 0 or below returns without touching the surface.
void paintSnowCover(Surface& ground, double cover, uint32_t seed)
{
    if (cover <= 0)
        return;
    // Direct pixel edits need pending cairo drawing flushed first and markDirty afterwards, so
    // that cairo and the raw bytes agree.
    ground.flush();
    uint32_t* px = ground.pixels();
    const int stride = ground.stride();
    const double th = 1 - cover;
    const Color snow = pal("snow"), shade = pal("snow_dark");
    for (int y = 0; y < ground.height(); ++y)
        for (int x = 0; x < ground.width(); ++x)
        {
            // A coarse field (weight 0.78) shapes the patches and a fine one (weight 0.22)
            // roughens their edges, with the seed offsets giving the two octaves different noise.
            // Both are in [0, 1], so n is too.
            const double n = valueNoise(x / 150.0, y / 115.0, seed + 41) * 0.78 + valueNoise(x / 36.0, y / 28.0, seed + 43) * 0.22;
            // The patch edge fades in over 0.08 of noise and is then eased with the smoothstep
            // k²(3 - 2k). Example: cover 0.5 and n = 0.54 give k = 0.5, still 0.5 after easing,
            // and a blend of 0.425.
            double k = std::clamp((n - th) / 0.08, 0.0, 1.0);
            k = k * k * (3 - 2 * k);
            if (k <= 0)
                continue;
            // the windward rim of each patch is in its own shade
            const double rim = std::clamp((n - th) / 0.12, 0.0, 1.0);
            // The rim ramp is wider (0.12) than the patch fade, so the colour moves between shade
            // and snow over a broader band. In the example above, rim is 0.33 and the mix weight
            // is 0.6.
            const Color c = shade.mix(snow, 0.4 + 0.6 * rim);
            uint32_t& p = px[y * stride + x];
            // Channels are read as straight colour, and the result is written with alpha 255, so
            // every touched pixel comes out fully opaque.
            const double r = ((p >> 16) & 255) / 255.0, g = ((p >> 8) & 255) / 255.0, b = (p & 255) / 255.0;
            // Even at full cover the snow is blended at 0.85, so a trace of the ground shows
            // through.
            const double a = k * 0.85;
            p = 0xff000000u | (static_cast<uint32_t>((r + (c.r - r) * a) * 255) << 16) |
                (static_cast<uint32_t>((g + (c.g - g) * a) * 255) << 8) | static_cast<uint32_t>((b + (c.b - b) * a) * 255);
        }
    ground.markDirty();
}

// Each pixel gets a position t along the light's direction, 0 at the near end of the 1024 x 760
// map and 1 at the far end, measured from the map's centre (512, 380) after adding the picture's
// offset (ox, oy). Sprites and ground painted separately therefore take the same tint at the same
// map spot. Fully transparent pixels are skipped, and alpha is never changed.
void applyMapLight(Surface& s, const MapLight& light, double ox, double oy)
{
    // With no tint at either end and no gloom, the picture is left as it is.
    if (light.nearAlpha <= 0 && light.farAlpha <= 0 && light.gloom <= 0)
        return;
    s.flush();
    uint32_t* px = s.pixels();
    const int stride = s.stride();
    const double ca = std::cos(light.angle), sa = std::sin(light.angle);
    // extent is the whole map's length projected on the direction, so t spans 0..1 from corner to
    // corner. Example: angle 0 gives extent 1024, and map x 0 and 1024 give t 0 and 1.
    const double extent = 2 * (std::abs(512 * ca) + std::abs(380 * sa));
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
        {
            uint32_t& p = px[y * stride + x];
            const uint32_t a = p >> 24;
            if (a == 0)
                continue;
            // The clamp keeps t in 0..1 for pictures that reach past the map's edges.
            const double t = std::clamp(0.5 + ((ox + x - 512) * ca + (oy + y - 380) * sa) / extent, 0.0, 1.0);
            const double fa = a / 255.0;
            double c[3] = {((p >> 16) & 255) / 255.0, ((p >> 8) & 255) / 255.0, (p & 255) / 255.0};
            // Gloom pulls each premultiplied channel towards the weighted luminance (0.3, 0.59,
            // 0.11). All three channels are scaled by the same alpha, so the luminance is too, and
            // the premultiplied form holds.
            if (light.gloom > 0)
            {
                const double lum = c[0] * 0.3 + c[1] * 0.59 + c[2] * 0.11;
                for (double& v : c)
                    v += (lum - v) * light.gloom;
            }
            // Each tint falls off with the square of the distance from its own end. At t = 0.5
            // each is at a quarter of its alpha, so the middle of the map is barely tinted.
            const double na = light.nearAlpha * (1 - t) * (1 - t), fara = light.farAlpha * t * t;
            const double nearC[3] = {light.nearColor.r, light.nearColor.g, light.nearColor.b};
            const double farC[3] = {light.farColor.r, light.farColor.g, light.farColor.b};
            for (int k = 0; k < 3; ++k)
            {
                c[k] += (nearC[k] * fa - c[k]) * na; // premultiplied: the tint scales with the coverage
                c[k] += (farC[k] * fa - c[k]) * fara;
                // Clamping each channel to the pixel's own alpha keeps it a valid premultiplied
                // value, with colour never exceeding coverage.
                c[k] = std::clamp(c[k], 0.0, fa);
            }
            // Channels are rounded to the nearest byte, and the original alpha is put back
            // unchanged.
            p = (a << 24) | (static_cast<uint32_t>(c[0] * 255 + 0.5) << 16) | (static_cast<uint32_t>(c[1] * 255 + 0.5) << 8) |
                static_cast<uint32_t>(c[2] * 255 + 0.5);
        }
    s.markDirty();
}

namespace {

// Needs at least one point, since pts[0] is read unchecked. It moves to the first point and then
// lines to every point, the first included, adding one subpath for the caller to stroke.
void polyline(cairo_t* cr, const std::vector<std::pair<double, double>>& pts)
{
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (const auto& [x, y] : pts)
        cairo_line_to(cr, x, y);
}

} // namespace

// Six strokes along the same polyline, widest and darkest first, build the river from its shadow
// and bank inwards to a pale centre line. Short random cracks, occasional glints and one thin
// stroke then finish the surface. Fewer than two points draw nothing, and the context's line
// settings are restored on return.
void paintRiver(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, double width, uint32_t seed, bool frozen)
{
    if (pts.size() < 2)
        return;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // iced and open are declared together, so they share one unnamed struct type. That lets the
    // conditional in the loop pick between them as an array of six, which the range-for walks.
    const struct
    {
        Color c;
        double alpha, width;
    } iced[] = {{pal("ink"), 0.3, width + 16},
                {pal("snow_dark").darker(0.25), 0.9, width + 8},
                {pal("snow").lighter(0.4), 1, width + 3},
                {pal("water").mix(pal("snow"), 0.7), 1, width},
                {pal("water").mix(pal("snow"), 0.55), 0.8, width * 0.55},
                {pal("water").mix(pal("snow"), 0.4), 0.4, width * 0.2}},
      open[] = {{pal("ink"), 0.3, width + 16},
                {pal("dirt_dark"), 0.9, width + 8},
                {pal("grass_dark").mix(pal("dirt"), 0.3), 1, width + 3},
                {pal("water").darker(0.15), 1, width},
                {pal("water"), 0.9, width * 0.6},
                {pal("water").lighter(0.35), 0.5, width * 0.2}};
    // Each pass rebuilds the path because cairo_stroke consumes it.
    for (const auto& k : frozen ? iced : open)
    {
        polyline(cr, pts);
        setColor(cr, k.c, k.alpha);
        cairo_set_line_width(cr, k.width);
        cairo_stroke(cr);
    }
    // cracks across the ice and the glint of bare patches blown clear
    Rng rng(seed);
    // Marks start at the seventh point and step by five, stopping six points before the end, so
    // they keep clear of both ends; a river needs at least 13 points to get any. Example: 30
    // points give marks at 6, 11, 16 and 21.
    for (size_t i = 6; i + 6 < pts.size(); i += 5)
    {
        // The local direction comes from the neighbours on either side, and (nx, ny) is its left
        // normal. The 1e-6 floor avoids dividing by zero where neighbouring points coincide.
        const double dx = pts[i + 1].first - pts[i - 1].first, dy = pts[i + 1].second - pts[i - 1].second;
        const double len = std::max(1e-6, std::hypot(dx, dy));
        const double nx = -dy / len, ny = dx / len;
        double x = pts[i].first + nx * rng.range(-width * 0.4, width * 0.4), y = pts[i].second + ny * rng.range(-width * 0.4, width * 0.4);
        cairo_move_to(cr, x, y);
        // Each crack is three short segments, 4-9 along the flow and up to 5 across it, left on
        // the current path instead of being stroked at once.
        for (int s = 0; s < 3; ++s)
        {
            x += dx / len * rng.range(4, 9) + nx * rng.range(-5, 5);
            y += dy / len * rng.range(4, 9) + ny * rng.range(-5, 5);
            cairo_line_to(cr, x, y);
        }
        // Mark positions 11, 26, 41 and so on, every third mark, also get a white glint, stronger
        // on ice.
        if (i % 15 == 11)
        {
            ellipse(cr, pts[i].first, pts[i].second, width * 0.3, width * 0.12);
            setColor(cr, {1, 1, 1}, frozen ? 0.6 : 0.3);
            cairo_fill(cr);
        }
    }
    // cracks in the ice, ripples on open water
    setColor(cr, frozen ? pal("water").darker(0.1) : pal("water").lighter(0.5), frozen ? 0.5 : 0.45);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Works in a frame turned to the road, so x runs along the road and y across it. The deck is 46
// long and as wide as the road plus 7 on each side, and save/restore undoes the transform.
void paintRoadBridge(cairo_t* cr, double x, double y, double angle, double roadWidth, bool snowy)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    const double half = roadWidth / 2 + 7, len = 46;
    // The drop shadow is offset in the turned frame, so it shifts with the bridge's angle.
    cairo_rectangle(cr, -len / 2 + 3, -half + 4, len, half * 2);
    setColor(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    cairo_rectangle(cr, -len / 2, -half, len, half * 2);
    setColor(cr, pal("ink"), 0.85);
    cairo_set_line_width(cr, 2.5);
    // stroke_preserve keeps the outline, so the same path is passed on to fillVertical for the
    // deck.
    cairo_stroke_preserve(cr);
    fillVertical(cr, -half, half, pal("wood").lighter(0.15), pal("wood").darker(0.1));
    // Five seams split the deck into six planks.
    for (int k = 1; k < 6; ++k)
    {
        cairo_move_to(cr, -len / 2 + k * len / 6, -half);
        cairo_line_to(cr, -len / 2 + k * len / 6, half);
    }
    setColor(cr, pal("wood_dark"), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // snow on the planks
    for (int k = 0; k < (snowy ? 3 : 0); ++k)
    {
        // Three patches appear only when snowy, at 8, 23 and 38 from the deck's start, alternating
        // between the near and far side.
        ellipse(cr, -len / 2 + 8 + k * 15, -half + 6 + (k % 2) * (half * 1.2), 6, 3);
        setColor(cr, pal("snow"), 0.8);
        cairo_fill(cr);
    }
    // Rails along both long edges overhang the deck by 3 at each end, and round posts then cap the
    // four corners.
    for (int sgn = -1; sgn <= 1; sgn += 2)
    {
        cairo_move_to(cr, -len / 2 - 3, sgn * half);
        cairo_line_to(cr, len / 2 + 3, sgn * half);
    }
    setColor(cr, pal("wood_dark").darker(0.3));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int sgn = -1; sgn <= 1; sgn += 2)
        for (int e = -1; e <= 1; e += 2)
        {
            ellipse(cr, e * (len / 2 + 2), sgn * half, 3.5, 3.5);
            setColor(cr, pal("wood_dark").darker(0.4));
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// The drift and its shadow are circles of radius length/2, flattened by non-uniform scales in a
// frame turned to 'angle'. The radial gradients are created inside the scaled frame, so they
// flatten with the shape.
void paintDrift(cairo_t* cr, double x, double y, double length, double angle, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // the lee shadow under the drift's long edge, then the drift itself
    cairo_save(cr);
    // The shadow sits 0.09 of the length below the drift's axis and is squashed to 0.13, a little
    // flatter than the drift's 0.16.
    cairo_translate(cr, 0, length * 0.09);
    cairo_scale(cr, 1, 0.13);
    cairo_pattern_t* sh = cairo_pattern_create_radial(0, 0, 0, 0, 0, length / 2);
    const Color s = pal("snow_dark").darker(0.3);
    cairo_pattern_add_color_stop_rgba(sh, 0, s.r, s.g, s.b, alpha);
    cairo_pattern_add_color_stop_rgba(sh, 1, s.r, s.g, s.b, 0);
    cairo_arc(cr, 0, 0, length / 2, 0, 2 * M_PI);
    cairo_set_source(cr, sh);
    cairo_fill(cr);
    // cairo_set_source takes its own reference, so the pattern can be released as soon as the fill
    // is done.
    cairo_pattern_destroy(sh);
    cairo_restore(cr);
    cairo_scale(cr, 1, 0.16);
    // The gradient's inner circle is shifted back by a tenth of the length, so the brightest part
    // lies off centre towards one end.
    cairo_pattern_t* p = cairo_pattern_create_radial(-length * 0.1, 0, 0, 0, 0, length / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_arc(cr, 0, 0, length / 2, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// A random walk from (x, y): steps of 8-16 along a heading that turns by up to half a radian each
// step, until the run reaches length, so it may overshoot by up to one step. The shape depends
// only on seed and the order of the Rng calls, and reordering them changes every crack drawn with
// the same seed.
void paintCrack(cairo_t* cr, double x, double y, double length, double angle, uint32_t seed, bool ember)
{
    Rng rng(seed);
    std::vector<std::pair<double, double>> pts{{x, y}};
    std::vector<std::vector<std::pair<double, double>>> branches;
    double a = angle, px = x, py = y;
    for (double run = 0; run < length;)
    {
        const double step = rng.range(8, 16);
        a += rng.range(-0.5, 0.5);
        px += std::cos(a) * step;
        py += std::sin(a) * step;
        run += step;
        pts.push_back({px, py});
        // About one step in five (22%) sprouts a three-point branch turning 0.6-1.1 rad to either
        // side, 12 and then 20 long.
        if (rng.unit() < 0.22)
        {
            const double ba = a + (rng.unit() < 0.5 ? -1 : 1) * rng.range(0.6, 1.1);
            branches.push_back({{px, py}, {px + std::cos(ba) * 12, py + std::sin(ba) * 12},
                                {px + std::cos(ba + 0.3) * 20, py + std::sin(ba + 0.3) * 20}});
        }
    }
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Strokes the main line at width w, then all branches together at branchW, in the same colour
    // and alpha.
    auto strokeAll = [&](const Color& c, double alpha, double w, double branchW) {
        polyline(cr, pts);
        setColor(cr, c, alpha);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
        for (const auto& b : branches)
            polyline(cr, b);
        cairo_set_line_width(cr, branchW);
        cairo_stroke(cr);
    };
    // Passes go from widest to narrowest, so each lies inside the last: a haze, a dark edge, the
    // ember line and a glowing core.
    if (ember)
    {
        strokeAll(pal("ember"), 0.18, 14, 9); // the warm haze over the crack
        strokeAll(pal("ink").darker(0.3), 0.8, 5, 3.5);
        strokeAll(pal("ember"), 0.95, 2.6, 1.8);
        strokeAll(pal("glow"), 0.9, 1, 0.6);
    }
    else
    {
        strokeAll(pal("water").darker(0.35), 0.55, 4, 2.5);
        strokeAll(pal("water").darker(0.1), 0.8, 2, 1.2);
        // The white highlight is shifted up and left by about a pixel, giving the crevasse a lit
        // lip. cairo_restore undoes the shift.
        cairo_translate(cr, -1, -1.5);
        strokeAll({1, 1, 1}, 0.75, 1, 0.8);
    }
    cairo_restore(cr);
}

// Draws two or three pointed blocks from back to front. Each is filled with a split gradient,
// scored with facets, given a ragged snow cap inside its outline and inked, and then snow is
// banked round the foot. The Rng sets every size and jitter, so one seed gives one crag. The
// context is not saved and restored as a whole, so the last source and line width stay set.
void paintCrag(cairo_t* cr, double x, double footY, double size, uint32_t seed)
{
    Rng rng(seed);
    groundShadow(cr, x + size * 0.1, footY, size * 0.6, size * 0.13, 0.4);
    const Color rock = pal("stone").mix(pal("snow_dark"), 0.25);
    // two or three angular blocks, the back ones first
    const int blocks = 2 + rng.below(2);
    for (int b = 0; b < blocks; ++b)
    {
        // The last, front block is made wider (x1.1) and lower (x0.85) than the others.
        const double bw = size * rng.range(0.45, 0.7) * (b == blocks - 1 ? 1.1 : 0.9);
        const double bh = size * rng.range(0.5, 0.85) * (b == blocks - 1 ? 0.85 : 1.0);
        // Blocks are spread 0.32 size apart, centred on x (for three: -0.32, 0, +0.32 size). Each
        // earlier block sits 0.04 size higher, so the back ones read as farther away.
        const double bx = x + (b - (blocks - 1) / 2.0) * size * 0.32 + rng.range(-6, 6);
        const double by = footY - (blocks - 1 - b) * size * 0.04;
        const double peakX = bx + rng.range(-0.15, 0.1) * bw;
        const std::pair<double, double> outline[] = {{bx - bw / 2, by},
                                                     {bx - bw * 0.42, by - bh * 0.55},
                                                     {peakX - bw * 0.12, by - bh * 0.92},
                                                     {peakX, by - bh},
                                                     {peakX + bw * 0.2, by - bh * 0.8},
                                                     {bx + bw * 0.44, by - bh * 0.42},
                                                     {bx + bw / 2, by}};
        // body() rebuilds the outline because fill, clip and stroke each consume the path.
        auto body = [&]() {
            cairo_move_to(cr, outline[0].first, outline[0].second);
            for (const auto& [ox, oy] : outline)
                cairo_line_to(cr, ox, oy);
            cairo_close_path(cr);
        };
        body();
        cairo_pattern_t* p = cairo_pattern_create_linear(bx - bw / 2, 0, bx + bw / 2, 0);
        const Color hi = rock.lighter(0.3), lo = rock.darker(0.4);
        // ridge is the peak's place across the block as a fraction of its width. The stops at
        // ridge and ridge + 0.01 make a hard edge between a lit left face and a dark right face.
        // Example: peakX = bx - 0.15 bw gives ridge 0.35.
        const double ridge = (peakX - (bx - bw / 2)) / bw;
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, ridge, rock.lighter(0.1).r, rock.lighter(0.1).g, rock.lighter(0.1).b);
        // peakX stays within bx - 0.15 bw .. bx + 0.1 bw, so ridge is at most 0.6, and the min
        // only keeps the stop within cairo's 0..1.
        cairo_pattern_add_color_stop_rgb(p, std::min(1.0, ridge + 0.01), lo.r, lo.g, lo.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.darker(0.2).r, lo.darker(0.2).g, lo.darker(0.2).b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // facets running down from the peak
        cairo_save(cr);
        body();
        // Clipping to the block keeps the facets and snow cap inside its outline. The clip ends at
        // the cairo_restore below.
        cairo_clip(cr);
        for (int f = 0; f < 3; ++f)
        {
            cairo_move_to(cr, peakX + rng.range(-4, 4), by - bh * rng.range(0.7, 0.95));
            cairo_line_to(cr, bx + rng.range(-0.4, 0.4) * bw, by);
        }
        setColor(cr, rock.darker(0.5), 0.45);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        // the snow cap: a ragged line below the peak, deeper on the lit side
        cairo_move_to(cr, bx - bw / 2, by - bh * 0.52);
        const int teeth = 7;
        for (int k = 0; k <= teeth; ++k)
        {
            const double tx = bx - bw / 2 + bw * k / teeth;
            // The cap's lower edge starts about half the height down at the left and rises to
            // about a third at the right, so more of the lit left side is white. Odd teeth dip
            // 4-10 lower and even ones lift up to 4.
            const double depth = bh * (0.5 - 0.18 * k / teeth) + (k % 2 ? rng.range(4, 10) : -rng.range(0, 4));
            cairo_line_to(cr, tx, by - bh + depth);
        }
        // The cap polygon closes 10 above the peak, beyond the block, and the clip trims it to the
        // outline.
        cairo_line_to(cr, bx + bw / 2, by - bh - 10);
        cairo_line_to(cr, bx - bw / 2, by - bh - 10);
        cairo_close_path(cr);
        fillVertical(cr, by - bh, by - bh * 0.4, {1, 1, 1}, pal("snow"));
        cairo_restore(cr);
        // The ink outline goes on last, over the snow and facets.
        body();
        setColor(cr, pal("ink"), 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // snow banked round the foot
    for (int k = 0; k < 3; ++k)
    {
        // Three mounds are placed at -0.3, 0 and +0.3 size from x.
        ellipse(cr, x - size * 0.3 + k * size * 0.3, footY - 2, size * 0.16, size * 0.05);
        setColor(cr, pal("snow"), 0.9);
        cairo_fill(cr);
    }
}

// Draws straight onto the context with no save or restore, leaving its round line cap set. It lays
// a haze wedge, then 700 streaks; each flake is stroked on its own because each has its own width
// and alpha.
void paintBlizzard(cairo_t* cr, double w, double h, uint32_t seed)
{
    // a white-out haze thickest along the top and the windward edge
    cairo_pattern_t* haze = cairo_pattern_create_linear(0, 0, w * 0.35, h);
    // The haze runs from the top-left corner towards (0.35w, h): alpha 0.32 there, 0.08 halfway
    // and clear at the far end.
    cairo_pattern_add_color_stop_rgba(haze, 0, 1, 1, 1, 0.32);
    cairo_pattern_add_color_stop_rgba(haze, 0.5, 1, 1, 1, 0.08);
    cairo_pattern_add_color_stop_rgba(haze, 1, 1, 1, 1, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, haze);
    cairo_fill(cr);
    cairo_pattern_destroy(haze);
    Rng rng(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 700; ++i)
    {
        // Flakes are 0.8-2.6 wide and streak 2-5 times their width along (1, 0.45), down and to
        // the right.
        const double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(0.8, 2.6);
        const double len = r * rng.range(2, 5);
        // flakes driven from the upper left: short streaks
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y + len * 0.45);
        setColor(cr, {1, 1, 1}, rng.range(0.35, 0.75));
        cairo_set_line_width(cr, r);
        cairo_stroke(cr);
    }
}

// A 9 x 3 grid of 256 x 190 thumbnails, each under a 20-pixel label row with 6 pixels of padding,
// so the sheet is 2364 x 654. Returns writePng's result.
bool writeBattleMapSheet(const std::filesystem::path& preview)
{
    constexpr int kCols = 9, kRows = 3, kTw = 256, kTh = 190, kPad = 6, kLabel = 20;
    Surface sheet(kCols * (kTw + kPad) + kPad, kRows * (kTh + kPad + kLabel) + kPad);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    TextStyle ts;
    ts.face = Face::SansBold;
    ts.size = 14;
    ts.outlineWidth = 0;
    ts.shadow = false;
    ts.fill = {0.85, 0.85, 0.85};
    for (int e = 1; e <= kRows; ++e)
        for (int c = 0; c < kCols; ++c)
        {
            char name[64], label[32];
            // The last column holds the episode's hardcore map, always numbered as its first
            // level. For example, e = 2 and c = 8 give "td_data_level_02_01h.png", labelled "2-1
            // hardcore", while columns 0-7 are levels 1-8.
            const bool hard = c == kCols - 1;
            std::snprintf(name, sizeof name, "td_data_level_%02d_%02d%s.png", e, hard ? 1 : c + 1, hard ? "h" : "");
            std::snprintf(label, sizeof label, "%d-%d%s", e, hard ? 1 : c + 1, hard ? " hardcore" : "");
            const double x = kPad + c * (kTw + kPad), y = kPad + (e - 1) * (kTh + kPad + kLabel);
            drawText(cr, label, x + kTw / 2.0, y + 15, ts);
            // cairo returns an error surface rather than null when the file is missing or
            // unreadable. The status check therefore decides which branch runs, and the surface is
            // destroyed in both cases.
            cairo_surface_t* pic = cairo_image_surface_create_from_png((preview / name).string().c_str());
            if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS)
            {
                cairo_save(cr);
                cairo_translate(cr, x, y + kLabel);
                // Each preview is stretched to the thumbnail size on both axes, whatever its own
                // proportions.
                cairo_scale(cr, double(kTw) / cairo_image_surface_get_width(pic), double(kTh) / cairo_image_surface_get_height(pic));
                cairo_set_source_surface(cr, pic, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            else
            {
                cairo_rectangle(cr, x, y + kLabel, kTw, kTh);
                cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
                cairo_fill(cr);
            }
            cairo_surface_destroy(pic);
        }
    return writePng(preview / "battle_maps.png", sheet);
}

} // namespace gen
