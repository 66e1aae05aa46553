/*
 * Draws the game's painted art with cairo: standalone scenery pieces, seasonal ground textures,
 * the two mirrored gallery side pictures and whole-screen backdrops chosen by theme name. Each
 * scenery piece stands on a foot point, usually lays its own soft shadow first, and takes its
 * random choices from an Rng seeded by the caller, so the same seed redraws the same shape.
 * groundColors and groundSeason turn a ground name into three tones and a season index (0, 1 or
 * 2); callers pass that index on as a variant or season. The one piece of shared state is
 * gShadowsOff: WithoutGroundShadows guards raise and lower it, and pieceShadow reads it. Ground
 * and map textures are written straight into the surface's pixels between flush and markDirty,
 * while everything else builds a cairo path and fills or strokes it, which consumes the path.
 */
#include "Art.h"
#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {

namespace {

// A count rather than a flag, so guards can nest: shadows come back only when the last live guard
// is destroyed and the count returns to zero.
int gShadowsOff = 0; // WithoutGroundShadows guards alive

/// The soft shadow under a standing piece, unless a guard has turned them off.
void pieceShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    // Every piece routes its shadow through here, so one WithoutGroundShadows guard in the
    // caller's scope removes shadows from all pieces drawn inside it.
    if (gShadowsOff == 0)
        groundShadow(cr, cx, cy, rx, ry, alpha);
}

// The variant follows the season index that groundSeason returns: 1 gives autumn tones, 2 gives
// leaves dulled towards snow_dark, and anything else gives summer green. For example, variant 1
// with t = 0.4 mixes 0.2 of ember into autumn, because autumn blends t * 0.5.
Color leafColor(int variant, double t)
{
    if (variant == 1)
        return pal("autumn").mix(pal("ember"), t * 0.5);
    if (variant == 2)
        return pal("leaf").mix(pal("snow_dark"), 0.35 + t * 0.2);
    return pal("leaf").mix(pal("leaf_light"), t);
}

// Builds one closed shape. It starts at the bottom-left corner (0, h), runs along a noisy crest
// sampled every 8 px and closes back along the bottom edge. Two noise octaves are summed with
// weights 0.7 and 0.3, the second at three times the frequency and with the next seed. When w =
// 1001, the last crest sample is at x = 1000, and the line to (w, h) then drops straight from it.
// The gradient starts amp above baseY and ends at the bottom of the image.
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

// Every wall, tower, merlon and roof goes into a single path and gets a single fill in c, so
// overlapping shapes merge into one silhouette with no seams. The windows are collected afterwards
// and filled together in the glow colour.
void castle(cairo_t* cr, double x, double baseY, double s, const Color& c)
{
    // Each tower adds its body, three merlons and a pointed roof to the current path. The merlons
    // start at 0, tw/2.5 and 2·tw/2.5 and are tw/5 wide, so the third ends at 0.8·tw + 0.2·tw =
    // tw, flush with the right wall. The roof is 1.2·tw wide and peaks 1.2·tw above the tower top.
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
        // The five windows sit 20·s apart, starting 44·s left of centre. The one after the loop
        // sits in the tall central tower.
        roundRect(cr, x - 44 * s + i * 20 * s, baseY - 35 * s, 5 * s, 9 * s, 2 * s);
    }
    roundRect(cr, x - 3 * s, baseY - 95 * s, 6 * s, 11 * s, 2 * s);
    setColor(cr, pal("glow"), 0.8);
    cairo_fill(cr);
}

} // namespace

// The guard only moves the shared counter. Keeping it alive for a scope is what turns shadows off
// for every piece drawn inside that scope.
WithoutGroundShadows::WithoutGroundShadows() { ++gShadowsOff; }
WithoutGroundShadows::~WithoutGroundShadows() { --gShadowsOff; }

// Draws the trunk first so the crown covers its top. The crown is seven leaf blobs scattered round
// a centre 0.75·size above the foot, each with its own radial gradient whose bright spot is offset
// up and left, so every blob looks lit from the upper left. Variant 2 adds a snow cap after the
// leaves so that it lies on top.
void paintTree(cairo_t* cr, double x, double footY, double size, int variant, uint32_t seed)
{
    Rng rng(seed);
    pieceShadow(cr, x + size * 0.12, footY, size * 0.5, size * 0.16, 0.35);
    roundRect(cr, x - size * 0.07, footY - size * 0.55, size * 0.14, size * 0.56, size * 0.04);
    fillVertical(cr, footY - size * 0.55, footY, pal("trunk").lighter(0.15), pal("trunk").darker(0.3));
    const double cy = footY - size * 0.75;
    for (int i = 0; i < 7; ++i)
    {
        // Step i·0.9 plus a random offset spreads the seven blobs over about 5.4 rad, nearly a
        // full turn. The ring is flattened to 0.2 by 0.14 of size, so the crown is wider than it
        // is tall.
        const double a = i * 0.9 + rng.unit();
        const double rr = size * (0.22 + rng.unit() * 0.1);
        const double px = x + std::cos(a) * size * 0.2, py = cy + std::sin(a) * size * 0.14;
        ellipse(cr, px, py, rr, rr * 0.9);
        const Color c = leafColor(variant, rng.unit() * 0.4);
        // A fresh pattern for each blob, destroyed right after its fill. The light centre of
        // radius 0.1·rr sits up and to the left of the blob's centre.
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

// The seed is not used, so every pine of the same size and variant is drawn the same. The three
// tiers are drawn top first, and each lower, wider tier overlaps the one above. For tier 0 the tip
// is at footY − size, the base at footY − 0.5·size and the half-width 0.22·size. For tier 2 the
// tip is at footY − 0.56·size, the base at footY − 0.2·size and the half-width 0.4·size.
void paintPine(cairo_t* cr, double x, double footY, double size, int variant, uint32_t)
{
    pieceShadow(cr, x + size * 0.1, footY, size * 0.35, size * 0.12, 0.35);
    cairo_rectangle(cr, x - size * 0.05, footY - size * 0.25, size * 0.1, size * 0.26);
    setColor(cr, pal("trunk").darker(0.2));
    cairo_fill(cr);
    // Only variant 1 gets the slightly lighter green. Variants 0 and 2 share the darker one.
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
        // The snow patch is drawn right after its own tier, so the next, lower tier covers the
        // patch's lower edge.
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

// Five leaf blobs in a row, 0.18·size apart from x − 0.36·size to x + 0.36·size. Their heights and
// radii are random, and each is shaded top to bottom. Only variant 0 gets the four berries, which
// alternate between a light ember and glow.
void paintBush(cairo_t* cr, double x, double footY, double size, int variant, uint32_t seed)
{
    Rng rng(seed);
    pieceShadow(cr, x, footY, size * 0.55, size * 0.15, 0.3);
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
            // The berries keep drawing from the same Rng after the blobs, so their places depend
            // on how many numbers the blob loop consumed.
            ellipse(cr, x + rng.range(-0.4, 0.4) * size, footY - size * rng.range(0.2, 0.45), size * 0.04, size * 0.04);
            setColor(cr, i % 2 ? pal("ember").lighter(0.3) : pal("glow"));
            cairo_fill(cr);
        }
}

// The outline starts at the left foot, passes six jittered points on an upper half-ellipse and
// ends at the right foot. The fill uses fill_preserve so the same path can then be stroked as a
// dark rim. Variant 2 adds snow on top, and every other variant adds a translucent moss patch.
void paintRock(cairo_t* cr, double x, double footY, double size, int variant, uint32_t seed)
{
    Rng rng(seed);
    pieceShadow(cr, x + size * 0.08, footY, size * 0.55, size * 0.16, 0.35);
    cairo_move_to(cr, x - size * 0.5, footY);
    const int n = 7;
    for (int i = 1; i < n; ++i)
    {
        // The angles run from π + π/7 (about 3.59 rad) to π + 6π/7 (about 5.83 rad). Their sines
        // are negative, and cairo's y axis points down, so all six points lie above footY.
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

// Maps variant 1 to the autumn ground, variant 2 to snow and any other value to meadow. Speckles
// are turned off only for snow.
void paintGround(Surface& s, int variant, uint32_t seed)
{
    paintGroundTones(s, groundColors(variant == 1 ? "autumn" : variant == 2 ? "snow" : "meadow"), seed, variant != 2);
}

// Returns the low, mid and high tones that paintGroundTones blends between. Names are matched
// exactly, and any name not listed, the empty string included, falls through to the plain grass
// tones at the end.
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
    // the winter grounds of the third episode
    if (ground == "tundra")
        return {pal("dirt_dark").mix(pal("rock"), 0.4), pal("rock").mix(pal("dirt"), 0.3), pal("snow_dark").mix(pal("parchment_dark"), 0.3)};
    if (ground == "frost_ash")
        return {pal("night").mix(pal("rock"), 0.45), pal("rock").darker(0.35).mix(pal("snow_dark"), 0.15),
                pal("stone").mix(pal("snow_dark"), 0.3)};
    if (ground == "glacier")
        return {pal("snow_dark").mix(pal("water"), 0.5), pal("snow").mix(pal("water"), 0.3), pal("snow").lighter(0.5).mix(pal("water"), 0.05)};
    if (ground == "taiga")
        return {pal("snow_dark").mix(pal("leaf"), 0.25).darker(0.1), pal("snow").mix(pal("snow_dark"), 0.5), pal("snow")};
    if (ground == "frost_rock")
        return {pal("stone").darker(0.1), pal("rock").mix(pal("snow_dark"), 0.35), pal("stone_light").mix(pal("snow"), 0.4)};
    return {pal("grass_dark"), pal("grass"), pal("grass_light")};
}

// Gives the season index that leafColor, paintRuin, paintStoneCircle and the other seasonal pieces
// take: 1 for the autumn-like grounds, 2 for the snowy ones and 0 for the rest. That includes
// "lush", "forest", "meadow" and any unknown name.
int groundSeason(const std::string& ground)
{
    if (ground == "autumn" || ground == "dry" || ground == "rocky" || ground == "moor" || ground == "ash")
        return 1;
    if (ground == "snow" || ground == "ice" || ground == "tundra" || ground == "frost_ash" || ground == "glacier" ||
        ground == "taiga" || ground == "frost_rock")
        return 2;
    return 0;
}

// Paints every pixel from three noise octaves with weights 0.6, 0.3 and 0.1. The coarsest is
// scaled by 90 px and the middle by 22 px. The finest is scaled by 4 px across and 3 px down, so
// its grain is a little taller than it is wide. The fine octave also marks speckles, where its
// value is above 0.82, and those pixels are lightened by 0.12 when speckle is set.
void paintGroundTones(Surface& s, const GroundColors& g, uint32_t seed, bool speckle)
{
    // The flush comes before the raw writes, and markDirty after them, so that cairo's own drawing
    // and the direct pixel access do not overlap.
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
            // The blend is split at 0.5. For example, t = 0.25 gives low mixed halfway to mid, and
            // t = 0.75 gives mid mixed halfway to high.
            Color col = t < 0.5 ? g.low.mix(g.mid, t * 2) : g.mid.mix(g.high, (t - 0.5) * 2);
            if (n3 > 0.82 && speckle)
                col = col.lighter(0.12);
            // Packs an opaque pixel: alpha 0xff in the top byte, then red, green and blue a byte
            // each. A channel of 1.0 becomes 255. Because alpha is full, the colour bytes stand as
            // they are.
            px[y * st + x] = 0xff000000u | (static_cast<uint32_t>(col.r * 255) << 16) |
                             (static_cast<uint32_t>(col.g * 255) << 8) | static_cast<uint32_t>(col.b * 255);
        }
    }
    s.markDirty();
}

void paintDeadTree(cairo_t* cr, double x, double footY, double size, uint32_t seed)
{
    Rng rng(seed);
    pieceShadow(cr, x + size * 0.1, footY, size * 0.3, size * 0.1, 0.3);
    const Color bark = pal("trunk").mix(pal("stone"), 0.45);
    // trunk and a few forked branches, drawn as tapering strokes
    struct Branch
    {
        double x, y, angle, len, width;
        int depth;
    };
    std::vector<Branch> todo{{x, footY, -M_PI / 2, size * 0.42, size * 0.09, 0}};
    // Round caps hide the joins where a thinner child starts at its parent's tip.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The stack is last in, first out, so the branch pushed with k = 1 (the rightward turn) is
    // drawn before its sibling. Changing the push order would change which Rng numbers each branch
    // gets, and so the tree a given seed draws.
    while (!todo.empty())
    {
        const Branch b = todo.back();
        todo.pop_back();
        const double ex = b.x + std::cos(b.angle) * b.len, ey = b.y + std::sin(b.angle) * b.len;
        cairo_move_to(cr, b.x, b.y);
        cairo_line_to(cr, ex, ey);
        // Deeper branches are darkened a little more each level, from 0.1 at the trunk to 0.25 at
        // the twigs.
        setColor(cr, bark.darker(0.1 + b.depth * 0.05));
        cairo_set_line_width(cr, b.width);
        cairo_stroke(cr);
        if (b.depth < 3)
            for (int k = 0; k < 2; ++k)
                todo.push_back({ex, ey, b.angle + (k ? 1 : -1) * rng.range(0.3, 0.7), b.len * rng.range(0.55, 0.72),
                                b.width * 0.62, b.depth + 1});
    }
}

// A broken wall made of four rows of blocks. Each row is 18% narrower than the one below and then
// scaled randomly by 0.8–1.0. Its left end shifts right by up to 0.12·size times the row index, so
// the rows step in unevenly. Season 2 puts snow on the top row and any other season a moss patch
// low on the right.
void paintRuin(cairo_t* cr, double x, double footY, double size, uint32_t seed, int season)
{
    Rng rng(seed);
    pieceShadow(cr, x + size * 0.1, footY, size * 0.6, size * 0.14, 0.35);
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
        // Blocks are laid left to right until less than 4 px of the row remains, so no sliver is
        // drawn. With w = 100 the loop stops once bx reaches 96. The min clips the last block to
        // the row's end, and the 1 px inset on every side leaves 2 px mortar gaps.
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

// Five shards fan out around straight up, i − 2 steps of 0.32 rad apart with ±0.1 jitter, so the
// outer ones lean about 0.64 rad. The middle shard is fixed at 0.9·size. Each shard is a
// five-point outline: a base 2·half wide, shoulders narrowed to 0.8 of that, and a point. It is
// filled almost opaque across its width and then outlined.
void paintCrystals(cairo_t* cr, double x, double footY, double size, uint32_t seed, const Color& tint)
{
    Rng rng(seed);
    pieceShadow(cr, x, footY, size * 0.45, size * 0.12, 0.3);
    for (int i = 0; i < 5; ++i)
    {
        const double a = -M_PI / 2 + (i - 2) * 0.32 + rng.range(-0.1, 0.1);
        // Only the evaluated branch calls rng.range, so the centre shard takes one random number
        // fewer than the others. That shifts every later draw for the same seed.
        const double len = size * (i == 2 ? 0.9 : rng.range(0.4, 0.65)), half = size * 0.09;
        const double bx = x + (i - 2) * size * 0.1, tx = bx + std::cos(a) * len, ty = footY + std::sin(a) * len;
        // (nx, ny) is the direction perpendicular to the shard, scaled to its half-width, and it
        // offsets the two sides of the base.
        const double nx = -std::sin(a) * half, ny = std::cos(a) * half;
        cairo_move_to(cr, bx + nx, footY + ny);
        // The shoulders sit half back from the tip along the shard's own direction, which gives
        // the point its bevelled look.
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

// Three mushrooms, the middle one raised 0.1·size so it sits further back. Each has a shadow, a
// stem, a red cap shaded downwards and three white spots at alternating heights. They are drawn
// left to right, so the middle one overlaps the left and the right one overlaps the middle.
void paintMushrooms(cairo_t* cr, double x, double footY, double size, uint32_t seed)
{
    Rng rng(seed);
    for (int i = 0; i < 3; ++i)
    {
        const double mx = x + (i - 1) * size * 0.35 + rng.range(-3, 3), s = size * rng.range(0.35, 0.55);
        const double fy = footY - (i == 1 ? size * 0.1 : 0);
        pieceShadow(cr, mx, fy, s * 0.5, s * 0.15, 0.3);
        cairo_rectangle(cr, mx - s * 0.1, fy - s * 0.55, s * 0.2, s * 0.55);
        setColor(cr, pal("bone"));
        cairo_fill(cr);
        // The arc from π to 2π sweeps over the top because y grows downwards. close_path then
        // closes it along the diameter, giving a half-disc cap.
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

namespace {

/// A slab of stone standing on (x, footY), lit on its left face and shaded on its right, with
/// moss (or snow) on its head.
void standingStone(cairo_t* cr, double x, double footY, double w, double h, double lean, int season)
{
    pieceShadow(cr, x + w * 0.4, footY, w * 0.9, w * 0.25, 0.35);
    const Color st = pal("stone_light").mix(pal("parchment_dark"), 0.2);
    cairo_move_to(cr, x - w / 2, footY);
    // Two Bézier curves run from the left foot up to the head at (x + lean, footY − h) and down to
    // the right foot. Only the head moves with lean, so the stone tilts while its base stays put.
    cairo_curve_to(cr, x - w / 2, footY - h * 0.6, x - w * 0.45 + lean, footY - h, x + lean, footY - h);
    cairo_curve_to(cr, x + w * 0.45 + lean, footY - h, x + w / 2, footY - h * 0.6, x + w / 2, footY);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
    const Color hi = st.lighter(0.25), lo = st.darker(0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    // The stops at 0.45 and 0.55 pack a quick change into the middle tenth of the width, which
    // splits the stone into a lit face and a shaded face with a soft ridge between them.
    cairo_pattern_add_color_stop_rgb(p, 0.45, st.r, st.g, st.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, st.darker(0.25).r, st.darker(0.25).g, st.darker(0.25).b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ellipse(cr, x + lean * 0.8 - w * 0.08, footY - h * 0.9, w * 0.3, h * 0.07);
    // Snow is laid fully opaque, moss at 0.7 so some stone shows through.
    setColor(cr, season == 2 ? pal("snow") : pal("moss"), season == 2 ? 1.0 : 0.7);
    cairo_fill(cr);
}

} // namespace

// Seven stones stand evenly round an ellipse r wide and 0.42·r tall, centred 0.45·r above the
// foot. A worn patch of ground is drawn under them first. The stones are sorted by foot y and
// drawn from back to front, so nearer stones overlap farther ones.
void paintStoneCircle(cairo_t* cr, double x, double footY, double r, uint32_t seed, int season)
{
    Rng rng(seed);
    const double cy = footY - r * 0.45, ry = r * 0.42;
    // worn ground in the ring
    ellipse(cr, x, cy, r * 1.05, ry * 1.1);
    setColor(cr, season == 2 ? pal("snow_dark") : pal("dirt").mix(pal("grass_dark"), 0.4), 0.45);
    cairo_fill(cr);
    // the stones behind the altar first, those in front of it last
    struct Stone
    {
        double x, y, w, h, lean;
    };
    std::vector<Stone> stones;
    const int n = 7;
    for (int i = 0; i < n; ++i)
    {
        // Each angle is i·2π/7 with ±0.15 rad of jitter.
        const double a = i * 2 * M_PI / n + rng.range(-0.15, 0.15);
        stones.push_back({x + std::cos(a) * r, cy + std::sin(a) * ry, r * rng.range(0.2, 0.28), r * rng.range(0.45, 0.7),
                          rng.range(-3, 3)});
    }
    // Sorting by foot y gives painter's order: stones higher on screen are farther away and must
    // be drawn first.
    std::sort(stones.begin(), stones.end(), [](const Stone& a, const Stone& b) { return a.y < b.y; });
    bool altar = false;
    for (const Stone& s : stones)
    {
        // The altar is drawn just before the first stone whose foot is below the ring's centre
        // line. That puts it over the back stones and under the front ones. With positive r, stone
        // 1 lies at about 0.75–1.05 rad, where the sine is positive, so some stone is always below
        // cy and the altar is always drawn.
        if (!altar && s.y > cy)
        {
            altar = true;
            pieceShadow(cr, x + 4, cy + 6, r * 0.32, r * 0.1, 0.35);
            roundRect(cr, x - r * 0.28, cy - r * 0.12, r * 0.56, r * 0.18, 4);
            fillVertical(cr, cy - r * 0.12, cy + r * 0.06, pal("stone_light").lighter(0.1), pal("stone").darker(0.2));
        }
        standingStone(cr, s.x, s.y, s.w, s.h, s.lean, season);
    }
}

// A ruined round tower. Its jagged top is built once as nine points across the width. The first
// three lie 0–8 px below the top and the rest 14–34 px, plus 2 px per step, so the break falls
// away to the right. The body path is rebuilt for each use because a fill consumes it. It is used
// once for the shaded fill and once as a clip for the stone courses and the dark inside.
void paintWatchtower(cairo_t* cr, double x, double footY, double size, uint32_t seed, int season)
{
    Rng rng(seed);
    const double w = size * 0.42, h = size * 0.85, top = footY - h;
    pieceShadow(cr, x + w * 0.5, footY, w * 1.1, size * 0.1, 0.4);
    // the round body: lit on the left, shaded on the right, its top broken off
    std::vector<std::pair<double, double>> brokenTop;
    for (int k = 0; k <= 8; ++k)
        brokenTop.push_back({x - w / 2 + w * k / 8.0, top + (k < 3 ? rng.range(0, 8) : rng.range(14, 34)) + k * 2});
    auto body = [&]() {
        // new_path drops any earlier path, so the rebuilt body is not joined onto leftover
        // segments.
        cairo_new_path(cr);
        cairo_move_to(cr, x - w / 2, footY - w * 0.1);
        for (const auto& [bx, by] : brokenTop)
            cairo_line_to(cr, bx, by);
        cairo_line_to(cr, x + w / 2, footY - w * 0.1);
        cairo_curve_to(cr, x + w / 2, footY + w * 0.05, x - w / 2, footY + w * 0.05, x - w / 2, footY - w * 0.1);
        cairo_close_path(cr);
    };
    const Color st = season == 2 ? pal("stone_light").darker(0.05) : pal("stone_light").mix(pal("parchment_dark"), 0.3);
    body();
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
    const Color hi = st.lighter(0.2), lo = st.darker(0.5);
    // The brightest stop sits at a quarter of the width rather than at the edge, so the left side
    // rolls like a curved wall instead of a flat one.
    cairo_pattern_add_color_stop_rgb(p, 0, st.r, st.g, st.b);
    cairo_pattern_add_color_stop_rgb(p, 0.25, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // courses of stone, curved round the body, and the dark inside seen over the broken rim
    cairo_save(cr);
    body();
    // Everything up to cairo_restore is clipped to the body, so the course lines and the dark fill
    // cannot spill past the outline.
    cairo_clip(cr);
    // One course line every 11 px, starting 10 px above the foot. With footY = 500 and top = 400
    // the lines fall at 490, 479, …, 402: nine courses.
    for (double y = footY - 10; y > top; y -= 11)
    {
        cairo_move_to(cr, x - w / 2, y - 3);
        cairo_curve_to(cr, x - w / 4, y + 2, x + w / 4, y + 2, x + w / 2, y - 3);
    }
    setColor(cr, st.darker(0.45), 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // This shape runs along the rim shifted 6 px down and then up past the top. After the clip,
    // only the band between the rim and 6 px below it, plus the left edge, stays visible as the
    // dark inside seen over the broken wall.
    cairo_move_to(cr, x - w / 2, top + 10);
    for (const auto& [bx, by] : brokenTop)
        cairo_line_to(cr, bx, by + 6);
    cairo_line_to(cr, x + w / 2, top - 20);
    cairo_line_to(cr, x - w / 2, top - 20);
    cairo_close_path(cr);
    setColor(cr, pal("ink"), 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
    // doorway and a window slit
    cairo_move_to(cr, x - w * 0.14, footY - 1);
    cairo_line_to(cr, x - w * 0.14, footY - h * 0.24);
    // An arc from π to 2π over the top gives the doorway its round head. The line back down closes
    // the door.
    cairo_arc(cr, x, footY - h * 0.24, w * 0.14, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + w * 0.14, footY - 1);
    cairo_close_path(cr);
    setColor(cr, pal("ink").darker(0.3));
    cairo_fill(cr);
    roundRect(cr, x - w * 0.05, footY - h * 0.62, w * 0.1, h * 0.12, 2);
    setColor(cr, pal("ink").darker(0.3));
    cairo_fill(cr);
    // rubble fallen from the top
    for (int i = 0; i < 6; ++i)
    {
        // Odd pieces fall to the right and even ones to the left, 0.35–0.95 of the width out from
        // the centre.
        const double rx = x + w * rng.range(0.35, 0.95) * (i % 2 ? 1 : -1), ry = footY + rng.range(-4, 4);
        roundRect(cr, rx - 5, ry - 7, rng.range(8, 13), rng.range(6, 9), 2);
        fillVertical(cr, ry - 7, ry + 2, st.lighter(0.1), st.darker(0.35));
    }
    if (season == 2)
    {
        // brokenTop[1] is one of the three higher rim points on the left, so the snow rests on the
        // least broken part of the wall.
        ellipse(cr, x - w * 0.15, brokenTop[1].second + 2, w * 0.25, 3);
        setColor(cr, pal("snow"));
        cairo_fill(cr);
    }
    else // ivy up the lit side
        for (int i = 0; i < 14; ++i)
        {
            ellipse(cr, x - w * 0.38 + rng.range(-3, 5), footY - 8 - i * h * 0.045, 4.5, 3.2);
            setColor(cr, pal("leaf").mix(pal("leaf_light"), rng.unit()));
            cairo_fill(cr);
        }
}

// The seed is not used, so a camp depends only on its place, size and season. Two ridge tents, the
// right one set further back, each get a lit left face, a shaded right face, a dark opening and a
// pole tip. Then the fire is built from back to front: the stone ring, crossed logs, a glow and
// two flame tongues.
void paintCamp(cairo_t* cr, double x, double footY, double size, uint32_t, int season)
{
    // ground worn round the fire
    ellipse(cr, x, footY - size * 0.12, size * 0.5, size * 0.16);
    setColor(cr, season == 2 ? pal("snow_dark") : pal("dirt_dark"), 0.35);
    cairo_fill(cr);
    // In winter the first tent is crimson instead of pale, so it still stands out against snow.
    // The second tent keeps the same colour in every season.
    const Color cloth[2] = {season == 2 ? pal("crimson") : pal("parchment_dark"), pal("royal").mix(pal("parchment"), 0.35)};
    for (int t = 0; t < 2; ++t)
    {
        const double tx = x + (t ? size * 0.24 : -size * 0.22), ty = footY - size * (t ? 0.2 : 0.14), tw = size * 0.36,
                     th = size * 0.34;
        pieceShadow(cr, tx + tw * 0.2, ty, tw * 0.7, size * 0.06, 0.35);
        // the lit face and the shaded face of the ridge tent, and its dark opening
        cairo_move_to(cr, tx - tw / 2, ty);
        cairo_line_to(cr, tx, ty - th);
        cairo_line_to(cr, tx + tw * 0.1, ty);
        cairo_close_path(cr);
        fillVertical(cr, ty - th, ty, cloth[t].lighter(0.2), cloth[t]);
        cairo_move_to(cr, tx + tw * 0.1, ty);
        cairo_line_to(cr, tx, ty - th);
        cairo_line_to(cr, tx + tw / 2, ty);
        cairo_close_path(cr);
        fillVertical(cr, ty - th, ty, cloth[t].darker(0.25), cloth[t].darker(0.45));
        cairo_move_to(cr, tx - tw * 0.12, ty);
        cairo_line_to(cr, tx, ty - th * 0.55);
        cairo_line_to(cr, tx + tw * 0.08, ty);
        cairo_close_path(cr);
        setColor(cr, pal("ink"), 0.85);
        cairo_fill(cr);
        cairo_move_to(cr, tx, ty - th);
        cairo_line_to(cr, tx, ty - th - 6);
        setColor(cr, pal("wood_dark"));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // the fire: a ring of stones, crossed logs and the flame
    const double fx = x + size * 0.02, fy = footY - size * 0.03;
    for (int i = 0; i < 7; ++i)
    {
        const double a = i * 2 * M_PI / 7;
        ellipse(cr, fx + std::cos(a) * size * 0.08, fy + std::sin(a) * size * 0.035, 3.5, 2.6);
        fillVertical(cr, fy - 4, fy + 4, pal("stone_light"), pal("stone").darker(0.3));
    }
    // k = −1 and k = 1 give two logs that slope opposite ways and cross at the fire's centre. They
    // are stroked together in a single call.
    for (int k = -1; k <= 1; k += 2)
    {
        cairo_move_to(cr, fx - size * 0.07, fy + k * 2);
        cairo_line_to(cr, fx + size * 0.07, fy - k * 2);
    }
    setColor(cr, pal("wood_dark"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(fx, fy - 6, 2, fx, fy - 6, size * 0.3);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.75, 0.3, 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.6, 0.2, 0);
    ellipse(cr, fx, fy - 6, size * 0.3, size * 0.2);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // The larger outer tongue (k = 0, gold to ember) is drawn first, and the smaller, brighter
    // inner one over it.
    for (int k = 0; k < 2; ++k)
    {
        const double hw = k ? 3 : 6, hh = k ? 10 : 18;
        cairo_move_to(cr, fx - hw, fy - 2);
        cairo_curve_to(cr, fx - hw, fy - 2 - hh * 0.6, fx - 1, fy - 2 - hh * 0.7, fx + 1, fy - 2 - hh);
        cairo_curve_to(cr, fx + hw * 0.6, fy - 2 - hh * 0.6, fx + hw, fy - 2 - hh * 0.4, fx + hw, fy - 2);
        cairo_close_path(cr);
        fillVertical(cr, fy - 2 - hh, fy - 2, k ? pal("glow").lighter(0.5) : pal("gold"), k ? pal("glow") : pal("ember"));
    }
}

// One petal colour is picked per call from four palette names. Season 1 uses the autumn list, and
// any other season, 2 included, uses the summer list. Each flower's five petals are added to one
// path and filled together, and its gold centre is drawn on top.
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

// A pond outlined by five overlapping ellipse lobes. The shape is drawn once grown by 7 px as a
// muddy (or snowy) rim, and then at its true size with a deep-to-shallow radial fill. Frozen ponds
// get slanted cracks. Open ponds get short horizontal glints and seven reeds on the edge.
void paintPond(cairo_t* cr, double x, double y, double rx, double ry, uint32_t seed, bool frozen)
{
    Rng rng(seed);
    // ragged outline from a few lobes
    auto shape = [&](double grow) {
        cairo_new_path(cr);
        for (int k = 0; k < 5; ++k)
        {
            // The lobes are turned by (seed % 7)·0.3 rad without using the Rng. For example, seed
            // 10 gives 3 · 0.3 = 0.9 rad, so ponds with different seeds have different outlines.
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
        // Each glint or crack starts 8 px left of a random point in the middle part of the pond.
        // Open water draws a flat 16 px line; ice draws a short line slanting downwards.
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

// A glowing fissure. A radial glow is filled first, then four cracks, each a random walk of three
// steps that turns up to ±0.6 rad at each step. Each crack is stroked twice on the same path, with
// stroke_preserve: first wide and dark, then thin and bright, so it reads as a glowing seam with
// dark edges.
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
            // The vertical step is 0.2 against 0.3 horizontally, flattening the cracks to fit the
            // ground's perspective.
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

namespace {

/// A window onto the night with a pointed arch: spring line at 'spring', sill at 'sill'.
void archPath(cairo_t* cr, double cx, double halfW, double spring, double sill)
{
    // Starting a new path matters because callers use this shape straight away as a fill, a stroke
    // or a clip. Without it, an unfinished path would be added to the arch.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - halfW, sill);
    cairo_line_to(cr, cx - halfW, spring);
    // two arcs meeting in a point above the centre (a lancet arch)
    cairo_curve_to(cr, cx - halfW, spring - halfW * 0.75, cx - halfW * 0.35, spring - halfW * 1.2, cx, spring - halfW * 1.45);
    cairo_curve_to(cr, cx + halfW * 0.35, spring - halfW * 1.2, cx + halfW, spring - halfW * 0.75, cx + halfW, spring);
    cairo_line_to(cr, cx + halfW, sill);
    cairo_close_path(cr);
}

/// The night seen through a gallery window: sky, stars, perhaps the moon, far hills and a town.
void nightView(cairo_t* cr, double cx, double halfW, double spring, double sill, uint32_t seed, bool moon)
{
    // Everything in the view is clipped to the arch and layered back to front: sky gradient,
    // stars, the optional moon, two hill ranges and town lights. The clip ends at cairo_restore.
    // Stars and town lights share one Rng, so changing the star count would move the lights.
    const double top = spring - halfW * 1.5;
    cairo_save(cr);
    archPath(cr, cx, halfW, spring, sill);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - halfW, top, halfW * 2, sill - top);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, top, 0, sill);
    const Color zenith = pal("night").darker(0.25), mid = pal("night").mix(pal("royal"), 0.45),
                dusk = pal("sky_bottom").mix(pal("violet"), 0.45).darker(0.15);
    cairo_pattern_add_color_stop_rgb(sky, 0, zenith.r, zenith.g, zenith.b);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(sky, 0.9, dusk.r, dusk.g, dusk.b);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    Rng rng(seed);
    for (int i = 0; i < 26; ++i)
    {
        // Stars stay in the upper 60% of the window, above the hills. About one in five, when the
        // unit draw is below 0.2, is drawn larger.
        const double sx = cx + rng.range(-halfW, halfW), sy = top + rng.range(0, (sill - top) * 0.6);
        const double r = rng.unit() < 0.2 ? 1.6 : 0.9;
        ellipse(cr, sx, sy, r, r);
        setColor(cr, {1, 0.97, 0.88}, rng.range(0.5, 0.95));
        cairo_fill(cr);
    }
    if (moon)
    {
        const double mx = cx + halfW * 0.3, my = spring - halfW * 0.55;
        cairo_pattern_t* halo = cairo_pattern_create_radial(mx, my, 4, mx, my, 60);
        cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.96, 0.8, 0.45);
        cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.96, 0.8, 0);
        cairo_set_source(cr, halo);
        // cairo_paint covers the whole clip here, so the halo brightens only the part of the
        // window near the moon.
        cairo_paint(cr);
        cairo_pattern_destroy(halo);
        ellipse(cr, mx, my, 17, 17);
        setColor(cr, {1, 0.96, 0.82});
        cairo_fill(cr);
        // A slightly smaller disc in the mid-sky colour, set 7 px right and 4 px up, covers most
        // of the moon and leaves a crescent.
        ellipse(cr, mx + 7, my - 4, 14, 14); // the crescent's shadow
        setColor(cr, mid, 0.92);
        cairo_fill(cr);
    }
    // two ranges of hills, the nearer darker, and the lit windows of a town at their foot
    for (int layer = 0; layer < 2; ++layer)
    {
        // Layer 0, the far range, sits 72 px above the sill with up to 44 px of relief. Layer 1,
        // the near range, sits 38 px above with up to 26 px and is darker. The crest is sampled 13
        // times at halfW/6 steps across the window.
        const double base = sill - (layer ? 38 : 72);
        cairo_move_to(cr, cx - halfW - 2, sill + 2);
        for (int k = 0; k <= 12; ++k)
        {
            const double x = cx - halfW + k * halfW / 6;
            cairo_line_to(cr, x, base - valueNoise(x / 40.0, layer * 3.0, seed + layer) * (layer ? 26 : 44));
        }
        cairo_line_to(cr, cx + halfW + 2, sill + 2);
        cairo_close_path(cr);
        setColor(cr, layer ? pal("night").darker(0.45) : pal("night").mix(pal("hill_far"), 0.25));
        cairo_fill(cr);
    }
    for (int i = 0; i < 7; ++i)
    {
        // The lights sit 8–26 px above the sill within the middle 80% of the window width, at the
        // foot of the hills.
        cairo_rectangle(cr, cx + rng.range(-halfW * 0.8, halfW * 0.8), sill - rng.range(8, 26), 2.5, 2.5);
        setColor(cr, pal("glow"), 0.9);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

/// A stone pillar from 'top' to 'bottom' centred at cx: capital, fluted shaft, base; lit from
/// the side that faces 'lightX'.
void galleryPillar(cairo_t* cr, double cx, double top, double bottom, double halfW, double lightX)
{
    // Pillars are lit from the side facing lightX. The shade lambda fills the current path with a
    // horizontal gradient: bright at the lit edge, darkest at the far edge, with the plain stone
    // tone at 0.3 or 0.7 of the width, on the lit side.
    const Color st = pal("stone").mix(pal("night"), 0.2);
    const bool litLeft = lightX < cx;
    auto shade = [&](double x0, double x1) {
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
        const Color a = st.darker(0.45), b = st.lighter(0.28), c = st.darker(0.55);
        cairo_pattern_add_color_stop_rgb(p, 0, litLeft ? b.r : a.r, litLeft ? b.g : a.g, litLeft ? b.b : a.b);
        cairo_pattern_add_color_stop_rgb(p, litLeft ? 0.3 : 0.7, st.r, st.g, st.b);
        cairo_pattern_add_color_stop_rgb(p, 1, litLeft ? c.r : b.r, litLeft ? c.g : b.g, litLeft ? c.b : b.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    // the shadow the pillar throws on the wall, away from the light
    cairo_rectangle(cr, litLeft ? cx + halfW : cx - halfW - 18, top, 18, bottom - top);
    cairo_pattern_t* sh = cairo_pattern_create_linear(litLeft ? cx + halfW : cx - halfW, 0, litLeft ? cx + halfW + 18 : cx - halfW - 18, 0);
    cairo_pattern_add_color_stop_rgba(sh, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(sh, 1, 0, 0, 0, 0);
    cairo_set_source(cr, sh);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
    cairo_rectangle(cr, cx - halfW, top, halfW * 2, bottom - top);
    shade(cx - halfW, cx + halfW);
    // Five flutes at k·0.36·halfW, the outer ones at ±0.72·halfW. They start at top + 34 and end
    // at bottom − 38, so they stop at the 36 px capital and base blocks.
    for (int k = -2; k <= 2; ++k) // flutes
    {
        cairo_move_to(cr, cx + k * halfW * 0.36, top + 34);
        cairo_line_to(cr, cx + k * halfW * 0.36, bottom - 38);
    }
    setColor(cr, {0, 0, 0}, 0.22);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Drum joints every 96 px, starting 80 px below the top and stopping before the last 40 px.
    for (double y = top + 80; y < bottom - 40; y += 96) // drums
    {
        cairo_move_to(cr, cx - halfW, y);
        cairo_line_to(cr, cx + halfW, y);
    }
    setColor(cr, {0, 0, 0}, 0.3);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int end = 0; end < 2; ++end) // capital and base: wider blocks with a lit lip
    {
        // The capital and base blocks are 36 px tall and extend 10 px past the shaft on each side.
        // Each has a pale lip along its top edge and a dark one along its bottom edge.
        const double y = end ? bottom - 36 : top, hgt = 36;
        cairo_rectangle(cr, cx - halfW - 10, y, halfW * 2 + 20, hgt);
        shade(cx - halfW - 10, cx + halfW + 10);
        cairo_rectangle(cr, cx - halfW - 10, y, halfW * 2 + 20, 4);
        setColor(cr, {1, 0.95, 0.85}, 0.25);
        cairo_fill(cr);
        cairo_rectangle(cr, cx - halfW - 10, y + hgt - 4, halfW * 2 + 20, 4);
        setColor(cr, {0, 0, 0}, 0.4);
        cairo_fill(cr);
    }
}

/// A torch in an iron sconce at (x, y) and the warm light it throws on the wall.
void wallTorch(cairo_t* cr, double x, double y, double reach)
{
    // The glow is painted over the whole target before the torch itself. Its gradient runs from a
    // small circle 30 px above the sconce to a circle of radius reach, centred 20 px above, and
    // fades to clear there. Later drawing in the caller, such as the pillars, covers it.
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y - 30, 6, x, y - 20, reach);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.78, 0.4, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 0.6, 0.25, 0.22);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.5, 0.2, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // bracket and cup
    cairo_move_to(cr, x - 10, y + 26);
    cairo_line_to(cr, x, y + 8);
    cairo_line_to(cr, x + 10, y + 26);
    setColor(cr, pal("ink"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundRect(cr, x - 5, y - 14, 10, 36, 3);
    fillVertical(cr, y - 14, y + 22, pal("wood"), pal("wood_dark"));
    cairo_move_to(cr, x - 11, y - 16);
    cairo_line_to(cr, x + 11, y - 16);
    cairo_line_to(cr, x + 7, y - 4);
    cairo_line_to(cr, x - 7, y - 4);
    cairo_close_path(cr);
    fillVertical(cr, y - 16, y - 4, pal("stone_light").darker(0.3), pal("ink"));
    // flame: an outer ember tongue, an inner bright one
    for (int k = 0; k < 2; ++k)
    {
        // The outer tongue is 10 px wide and 38 px tall. The inner one, 5 by 22, is drawn on top
        // of it.
        const double hw = k ? 5 : 10, hh = k ? 22 : 38;
        cairo_move_to(cr, x - hw, y - 16);
        cairo_curve_to(cr, x - hw * 1.2, y - 16 - hh * 0.5, x - 2, y - 16 - hh * 0.7, x + 1, y - 16 - hh);
        cairo_curve_to(cr, x + hw * 0.6, y - 16 - hh * 0.6, x + hw * 1.2, y - 16 - hh * 0.4, x + hw, y - 16);
        cairo_close_path(cr);
        fillVertical(cr, y - 16 - hh, y - 16, k ? pal("glow").lighter(0.5) : pal("gold"), k ? pal("glow") : pal("ember"));
    }
}

/// A long banner hanging from (x, top): a swallowtail pennant with a gold hem and a star.
void banner(cairo_t* cr, double x, double top, double w, double len, const Color& c)
{
    // The gold rod is wider than the cloth by 8 px on each side.
    cairo_rectangle(cr, x - w / 2 - 8, top - 4, w + 16, 7);
    fillVertical(cr, top - 4, top + 3, pal("gold").lighter(0.2), pal("gold").darker(0.4));
    cairo_move_to(cr, x - w / 2, top);
    cairo_line_to(cr, x + w / 2, top);
    cairo_line_to(cr, x + w / 2, top + len);
    // The swallowtail notch rises 0.45·w from the bottom corners to the centre.
    cairo_line_to(cr, x, top + len - w * 0.45);
    cairo_line_to(cr, x - w / 2, top + len);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
    // Five stops at 0, 0.25, 0.5, 0.75 and 1 alternate lighter and darker, giving two dark folds
    // between three light ones.
    for (int k = 0; k <= 4; ++k) // folds: light and shade across the cloth
    {
        const Color f = k % 2 ? c.darker(0.35) : c.lighter(0.12);
        cairo_pattern_add_color_stop_rgb(p, k / 4.0, f.r, f.g, f.b);
    }
    cairo_set_source(cr, p);
    // fill_preserve keeps the outline so it can be stroked as the gold hem. The stroke consumes
    // the path, which is why the outline is built again below for the darkening.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, pal("gold").darker(0.1));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    star(cr, x, top + len * 0.38, w * 0.3, w * 0.12, 5);
    fillVertical(cr, top + len * 0.38 - w * 0.3, top + len * 0.38 + w * 0.3, pal("gold").lighter(0.35), pal("gold").darker(0.3));
    // the cloth darkens towards its foot, away from the torchlight
    cairo_move_to(cr, x - w / 2, top);
    cairo_line_to(cr, x + w / 2, top);
    cairo_line_to(cr, x + w / 2, top + len);
    cairo_line_to(cr, x, top + len - w * 0.45);
    cairo_line_to(cr, x - w / 2, top + len);
    cairo_close_path(cr);
    cairo_pattern_t* d = cairo_pattern_create_linear(0, top, 0, top + len);
    cairo_pattern_add_color_stop_rgba(d, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(d, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, d);
    cairo_fill(cr);
    cairo_pattern_destroy(d);
}

} // namespace

// Draws one side panel of a torchlit gallery. The left panel is the right one mirrored through a
// horizontal flip, so both panels use the same coordinates, with x = 0 at the edge next to the
// screen. The layers go back to front: masonry, three windows onto the night, cornice and floor,
// torches, pillars, banner and ivy. After the transform is restored, edge shadows and darkening
// are laid in plain target coordinates.
void paintSidePicture(Surface& target, bool right)
{
    const double w = target.width(), h = target.height();
    cairo_t* cr = target.cr();
    cairo_save(cr);
    if (!right) // the left picture is the mirror: its inner edge is its right edge
    {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    // Fixed seeds, 91 for the right panel and 92 for the left, make the two masonry patterns
    // differ but stay the same from run to run.
    Rng rng(right ? 91 : 92);
    // masonry: courses of blocks, each a little different, lit on top and shaded below
    const Color wall = pal("stone").mix(pal("night"), 0.55);
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, wall.darker(0.45));
    cairo_fill(cr);
    const double course = 44;
    for (int row = 0; row * course < h; ++row)
    {
        const double y = row * course;
        // Each course starts up to 60 px left of the edge, so the vertical joints are staggered
        // from row to row. Blocks are 70–112 px wide with 2 px mortar gaps.
        double x = -rng.range(0, 60);
        while (x < w)
        {
            const double bw = rng.range(70, 112);
            const Color c = wall.mix(pal("stone_light"), rng.range(0, 0.14)).mix(pal("dirt_dark"), rng.range(0, 0.2));
            roundRect(cr, x + 2, y + 2, bw - 4, course - 4, 3);
            fillVertical(cr, y, y + course, c.lighter(0.06), c.darker(0.18));
            cairo_move_to(cr, x + 4, y + 3);
            cairo_line_to(cr, x + bw - 4, y + 3);
            setColor(cr, {1, 0.95, 0.85}, 0.08);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            x += bw;
        }
    }
    // windows onto the night between the pillars, each with its stone reveal and sill
    const double spring = 300, sill = 568;
    const struct
    {
        double cx;
        bool moon;
    } windows[] = {{262, right}, {525, false}, {795, false}}; // one moon, on the right
    for (const auto& win : windows)
    {
        const double halfW = 72;
        // A larger arch, 12 px wider on each side and 4 px lower, is filled in a lighter wall tone
        // before the view is drawn inside it. What shows around the view is the stone reveal.
        archPath(cr, win.cx, halfW + 12, spring, sill + 4);
        setColor(cr, wall.lighter(0.12));
        cairo_fill(cr);
        // The seed comes from the panel and the window's centre. For example, the right panel's
        // window at 262 uses 562, and the left panel's uses 962.
        nightView(cr, win.cx, halfW, spring, sill, right ? 300u + static_cast<uint32_t>(win.cx) : 700u + static_cast<uint32_t>(win.cx), win.moon);
        archPath(cr, win.cx, halfW, spring, sill);
        setColor(cr, pal("ink"), 0.9);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // the mullion and its shadow
        cairo_rectangle(cr, win.cx - 4, spring - halfW * 1.2, 8, sill - spring + halfW * 1.2);
        fillVertical(cr, spring - halfW, sill, wall.lighter(0.2), wall.darker(0.2));
        // (the reveal and the sill stop short of the 171 columns a 16:9 screen's margin shows)
        cairo_rectangle(cr, win.cx - halfW - 12, sill, halfW * 2 + 24, 16);
        fillVertical(cr, sill, sill + 16, wall.lighter(0.35), wall.darker(0.3));
        cairo_rectangle(cr, win.cx - halfW - 12, sill + 16, halfW * 2 + 24, 8);
        setColor(cr, {0, 0, 0}, 0.35);
        cairo_fill(cr);
    }
    // cornice and floor
    cairo_rectangle(cr, 0, 0, w, 58);
    fillVertical(cr, 0, 58, wall.darker(0.55), wall.darker(0.2));
    // Dentils every 26 px under the cornice. A pale line at 56 and a shadow band from 60 to 70
    // make the cornice project.
    for (double x = 6; x < w; x += 26)
    {
        cairo_rectangle(cr, x, 40, 14, 12);
        setColor(cr, wall.lighter(0.1));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 56, w, 4);
    setColor(cr, {1, 0.95, 0.85}, 0.18);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 60, w, 10);
    setColor(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 70, w, 70);
    fillVertical(cr, h - 70, h, wall.darker(0.15), wall.darker(0.6));
    cairo_rectangle(cr, 0, h - 70, w, 3);
    setColor(cr, {1, 0.95, 0.85}, 0.2);
    cairo_fill(cr);
    // Slanting joints in the floor, one every 90–130 px, each leaning 20 px to the left as it goes
    // down.
    for (double x = rng.range(0, 40); x < w; x += rng.range(90, 130))
    {
        cairo_move_to(cr, x, h - 67);
        cairo_line_to(cr, x - 20, h);
    }
    setColor(cr, {0, 0, 0}, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // torchlight on the wall, then the pillars in front of it
    wallTorch(cr, 122, 430, 230);
    wallTorch(cr, 600, 430, 200);
    // Each pillar is lit by a torch. The pillar at 40 gets light from 122, to its right. The
    // pillar at 390 also gets 122, to its left. The pillar at 660 gets 600, also to its left. The
    // pillars are drawn after the torches so that they stand in front of the glow.
    for (double px : {40.0, 390.0, 660.0})
        galleryPillar(cr, px, 58, h - 70, 32, px < 122 ? 122 : px < 600 ? 122 : 600);
    // The banner hangs on the middle pillar: crimson on the right panel, royal on the left.
    banner(cr, 390, 120, 52, 250, right ? pal("crimson") : pal("royal"));
    // ivy up the pillar beside the picture
    cairo_move_to(cr, 40, h - 70);
    // The ivy stem is a sine wave around x = 40, with a phase shift of 1 on the right panel so the
    // two panels differ. The leaf loop uses the same formula, so the leaves follow the stem.
    for (double y = h - 70; y > 80; y -= 20)
        cairo_line_to(cr, 40 + std::sin(y * 0.03 + (right ? 1 : 0)) * 20, y);
    setColor(cr, pal("leaf").darker(0.45));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 46; ++i)
    {
        const double y = rng.range(90, h - 80);
        const double lx = 40 + std::sin(y * 0.03 + (right ? 1 : 0)) * 20 + rng.range(-11, 11);
        ellipse(cr, lx, y, 9, 6);
        // Leaves darken with depth: 0.2 at the top, rising towards 0.4 at the bottom of the panel.
        const Color leaf = pal("leaf").mix(pal("leaf_light"), rng.unit()).darker(0.2 + 0.2 * (y / h));
        fillVertical(cr, y - 6, y + 6, leaf.lighter(0.2), leaf.darker(0.25));
    }
    cairo_restore(cr);
    // where the picture meets the screen a soft shadow; towards the outer edge the hall goes dark
    const double inner = right ? 0 : w, outer = right ? w : 0;
    // A 14 px shadow falls from the inner edge. On the right panel it fades from x = 0 to 14, and
    // on the left from w to w − 14.
    cairo_pattern_t* edge = cairo_pattern_create_linear(inner, 0, right ? 14 : w - 14, 0);
    cairo_pattern_add_color_stop_rgba(edge, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(edge, 1, 0, 0, 0, 0);
    cairo_set_source(cr, edge);
    cairo_paint(cr);
    cairo_pattern_destroy(edge);
    // Darkness starts 38% of the width in from the inner edge and reaches 0.8 at 70% of the way to
    // the outer edge. At the outer edge it is fully black.
    cairo_pattern_t* dark = cairo_pattern_create_linear(right ? w * 0.62 : w * 0.38, 0, outer, 0);
    cairo_pattern_add_color_stop_rgba(dark, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(dark, 0.7, 0, 0, 0, 0.8);
    cairo_pattern_add_color_stop_rgba(dark, 1, 0, 0, 0, 1);
    cairo_set_source(cr, dark);
    cairo_paint(cr);
    cairo_pattern_destroy(dark);
    // Both the top and bottom bands are darkened to 0.35. The middle, from 25% to 80% of the
    // height, is left clear.
    cairo_pattern_t* vert = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(vert, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(vert, 0.25, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vert, 0.8, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vert, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, vert);
    cairo_paint(cr);
    cairo_pattern_destroy(vert);
}

// Chooses a painting by theme name, and each branch returns when it is done. Any unknown name gets
// a plain night fill. "dim" only lays translucent black over what the target already holds, so
// what shows through depends on what is already on the target.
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
    if (theme == "splash")
    {
        // a deep slate ground, faintly warm where the logos stand, darkening to black at the
        // edges; a fine grain keeps it from banding when stretched
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.48, h * 0.05, w / 2, h / 2, w * 0.62);
        const Color core = pal("night").mix(pal("violet"), 0.18).lighter(0.1), ring = pal("night").darker(0.35);
        cairo_pattern_add_color_stop_rgb(p, 0, core.r, core.g, core.b);
        cairo_pattern_add_color_stop_rgb(p, 0.55, ring.r, ring.g, ring.b);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.01, 0.01, 0.02);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // soft rays from behind the logo
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.48);
        // 24 wedges, each π/40 wide and starting every π/12, so 24·π/12 covers a full turn. All
        // are filled together with one faint warm gradient. The translate puts their centre at the
        // logo point, and the save/restore pair removes the translation afterwards.
        for (int i = 0; i < 24; ++i)
        {
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, w, i * M_PI / 12, i * M_PI / 12 + M_PI / 40);
            cairo_close_path(cr);
        }
        cairo_pattern_t* rays = cairo_pattern_create_radial(0, 0, h * 0.08, 0, 0, w * 0.5);
        cairo_pattern_add_color_stop_rgba(rays, 0, 1, 0.85, 0.55, 0.06);
        cairo_pattern_add_color_stop_rgba(rays, 1, 1, 0.85, 0.55, 0);
        cairo_set_source(cr, rays);
        cairo_fill(cr);
        cairo_pattern_destroy(rays);
        cairo_restore(cr);
        return;
    }
    if (theme == "menu" || theme == "loading")
    {
        cairo_rectangle(cr, 0, 0, w, h);
        // The sky gradient ends at 62% of the height. The land layers drawn next cover everything
        // below it.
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
        // The hills are drawn far to near, and the castle sits between the far range and the near
        // one, so the near hills cover its base.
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
        // The first three trees go in the left 30% of the width and the other four in the right
        // 22%, leaving the middle clear. Seeds 100 + i and 200 + i fix each piece's shape.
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
        // Per pixel, two noise octaves weighted 0.65 and 0.35 form a height n. Above 0.5 is land
        // and at or below 0.5 is sea. The band where n is within 0.012 of 0.5 is inked as the
        // coastline, and a fine grain then mottles everything with dark paper.
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
            {
                const double n = valueNoise(x / 160.0, y / 160.0, 77) * 0.65 + valueNoise(x / 40.0, y / 40.0, 78) * 0.35;
                const double grain = valueNoise(x / 3.0, y / 3.0, 79);
                // Land fades towards paper as n nears 0.62. For example, n = 0.55 mixes in 0.14 of
                // paper, and n = 0.52 mixes in 0.2.
                Color c = n > 0.5 ? land.mix(paper, (0.62 - n) * 2) : sea;
                if (std::abs(n - 0.5) < 0.012)
                    c = pal("ink").mix(paper, 0.45);
                c = c.mix(paperDark, grain * 0.25);
                // ex is the distance to the nearest border divided by 120. Within 120 px of any
                // edge the paper browns. For example, 30 px from the edge gives ex = 0.25 and
                // mixes 0.45 of the darkened paper colour.
                const double ex = std::min(std::min(x, target.width() - x), std::min(y, target.height() - y)) / 120.0;
                if (ex < 1)
                    c = c.mix(paperDark.darker(0.3), (1 - ex) * 0.6);
                px[y * st + x] = 0xff000000u | (static_cast<uint32_t>(c.r * 255) << 16) | (static_cast<uint32_t>(c.g * 255) << 8) |
                                 static_cast<uint32_t>(c.b * 255);
            }
        target.markDirty();
        // compass rose
        const double cx = w * 0.12, cy = h * 0.2;
        // The compass rose is two four-pointed stars: a large ink one pointing up, and a smaller
        // crimson one turned 45° over it.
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
        // Eight planks. Their tone cycles every three planks through 0, 0.25 and 0.5 of the way to
        // a darker wood. Each plank seeds its own Rng with 40 + i, so its 14 grain lines stay the
        // same no matter what other planks draw.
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
            // A dark 3 px seam along the top of each plank separates it from the one above.
            cairo_rectangle(cr, 0, y0, w, 3);
            setColor(cr, {0, 0, 0}, 0.4);
            cairo_fill(cr);
            // Three nails per plank. On odd planks they shift 30 px to the right, so the rows do
            // not line up.
            for (double nx : {w * 0.08, w * 0.5, w * 0.92})
                sphere(cr, nx + (i % 2) * 30, y0 + h / planks / 2, 5, pal("stone_light"));
        }
        cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h * 0.45, h * 0.25, w / 2, h / 2, h * 0.8);
        // The centre of the vignette is a warm glow, stronger for the shop (0.18) than for the
        // board (0.08), and the edges darken to 0.55.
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
