/*
 * Turns one level's XML into a layered map scene and also reads the level's picture folder and
 * build spots for the rest of the tool. loadGeometry parses the points, the links (sampled as
 * quadratic curves) and the scene style into a LevelGeometry. readLevel keeps only the LevelInfo
 * from that parse, while writeLevelScene parses the file again and builds the scene.
 * writeLevelScene first paints one ground surface: tinted tones, snow, relief shading, landmark,
 * river, cracks, flat details, roads, bridges, clearings, caves and perches. It then adds the
 * standing pieces, the keep and a cloud layer to a LayeredFolder, sorted by their foot lines. One
 * Rng seeded from the picture folder and one Placer drive all placement, so each earlier placement
 * keeps later pieces away and changes the random draws after it.
 */
#include "Levels.h"

#include "Art.h"
#include "Scenery.h"
#include "Terrain.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace gen {

namespace {

struct Pt
{
    double x, y;
};

/// The look a level asks for in its "scene" element (the game ignores the element).
struct SceneStyle
{
    // These names are passed on unread to groundColors, groundSeason, reliefOf and roadLook, which
    // decide what they mean.
    std::string ground, road;
    // A kind with no entry counts as zero through the count lambda in writeLevelScene.
    std::map<std::string, int> counts; // scenery kind -> how many
};

// Everything loadGeometry takes from one level file. Points are keyed by their id attribute so
// that links can find their ends.
struct LevelGeometry
{
    std::map<int, Pt> points;
    std::set<int> upper;              // points of flyer routes ("upper" not 0)
    std::vector<int> spawns, goals;
    // Every curve holds 201 samples (t in steps of 1/200). The stride loops in paintSkyRoutes and
    // RoadDistanceField step through these samples.
    std::vector<std::vector<Pt>> roads; // sampled curves of the ground links
    std::vector<std::vector<Pt>> skies; // sampled curves of links that touch a flyer point
    SceneStyle style;
};

// Fills g and the file-derived parts of info (picture folder, spots). It returns false only when
// the XML does not parse, which also prints a message, or when there is no map element.
// info.episode must already be set, because it picks the default ground.
bool loadGeometry(const fs::path& file, LevelGeometry& g, LevelInfo& info)
{
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(file.string().c_str()) != tinyxml2::XML_SUCCESS)
    {
        std::fprintf(stderr, "fenrow-content: cannot parse level %s\n", file.string().c_str());
        return false;
    }
    const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
    if (!map)
        return false;
    const tinyxml2::XMLElement* li = map->FirstChildElement("li");
    // The li text is a path to the level's picture. A missing element or text gives an empty
    // string.
    std::string pic = li && li->GetText() ? li->GetText() : "";
    const size_t at = pic.rfind("/td/data/");
    // Keeps what follows "/td/data/", which is nine characters long. Without that marker it drops
    // the first eight characters, and a text of eight characters or fewer becomes empty. Example:
    // "x/td/data/maps/a1/pic.png" gives "maps/a1/pic.png".
    pic = at != std::string::npos ? pic.substr(at + 9) : (pic.size() > 8 ? pic.substr(8) : "");
    if (pic.rfind("./", 0) == 0)
        pic = pic.substr(2);
    const size_t slash = pic.rfind('/');
    // Drops the file name, so "maps/a1/pic.png" becomes "td/data/maps/a1". A path with no slash is
    // kept whole.
    info.pictureFolder = "td/data/" + (slash == std::string::npos ? pic : pic.substr(0, slash));
    if (const auto* pts = map->FirstChildElement("points"))
        for (const auto* p = pts->FirstChildElement(); p; p = p->NextSiblingElement())
        {
            // A missing id, x or y reads as 0. A later point with the same id replaces the earlier
            // position, but its flags are still appended.
            const int id = p->IntAttribute("id");
            g.points[id] = {p->DoubleAttribute("x"), p->DoubleAttribute("y")};
            for (const auto* a = p->FirstChildElement(); a; a = a->NextSiblingElement())
            {
                const std::string n = a->Attribute("name") ? a->Attribute("name") : "";
                // Flags are child elements told apart by their name attribute. spawn and goal need
                // a nonzero integer value; upper takes any nonzero number, so 0.5 counts.
                if (n == "spawn" && a->IntAttribute("value"))
                    g.spawns.push_back(id);
                if (n == "goal" && a->IntAttribute("value"))
                    g.goals.push_back(id);
                if (n == "upper" && a->DoubleAttribute("value") != 0.0)
                    g.upper.insert(id);
            }
        }
    if (const auto* links = map->FirstChildElement("links"))
        for (const auto* l = links->FirstChildElement(); l; l = l->NextSiblingElement())
        {
            // All points are read before any link, so each id can be looked up here. A link naming
            // an unknown point is dropped without a message.
            const auto s = g.points.find(l->IntAttribute("sid"));
            const auto e = g.points.find(l->IntAttribute("eid"));
            if (s == g.points.end() || e == g.points.end())
                continue;
            // This is the control point of the curve; missing anchors read as (0, 0).
            const Pt a{l->DoubleAttribute("anchor_x"), l->DoubleAttribute("anchor_y")};
            std::vector<Pt> curve;
            // Samples B(t) = u²S + 2utA + t²E. At t = 0.5 the sample is a quarter of S, a half of
            // A and a quarter of E.
            for (int k = 0; k <= 200; ++k)
            {
                const double t = k / 200.0, u = 1 - t;
                curve.push_back({u * u * s->second.x + 2 * u * t * a.x + t * t * e->second.x,
                                 u * u * s->second.y + 2 * u * t * a.y + t * t * e->second.y});
            }
            // A link with either end on a flyer point never enters roads. Road distances, road
            // strokes and bridges therefore ignore it.
            const bool sky = g.upper.count(s->first) || g.upper.count(e->first);
            (sky ? g.skies : g.roads).push_back(std::move(curve));
        }
    // Episode 1 gives autumn, 2 and above give snow, and anything else gives meadow.
    g.style.ground = info.episode == 1 ? "autumn" : info.episode >= 2 ? "snow" : "meadow";
    g.style.road = "dirt";
    // These defaults hold only when the file has no scene element.
    g.style.counts = {{"trees", 23}, {"bushes", 14}, {"rocks", 9}, {"tufts", 330}, {"pebbles", 170}};
    if (const auto* scene = map->FirstChildElement("scene"))
    {
        // A scene element drops the default trees, bushes and rocks and keeps only tufts and
        // pebbles. Every attribute other than ground and road becomes a count, and a count can
        // override those two.
        g.style.counts = {{"tufts", 330}, {"pebbles", 170}};
        for (const auto* a = scene->FirstAttribute(); a; a = a->Next())
        {
            const std::string n = a->Name();
            if (n == "ground")
                g.style.ground = a->Value();
            else if (n == "road")
                g.style.road = a->Value();
            else
                g.style.counts[n] = a->IntValue();
        }
    }
    // Spots are appended, so info.spots should start empty. Calling this twice on one info
    // duplicates them.
    if (const auto* spots = map->FirstChildElement("spots"))
        for (const auto* s = spots->FirstChildElement("spot"); s; s = s->NextSiblingElement("spot"))
            info.spots.push_back({s->IntAttribute("x"), s->IntAttribute("y")});
    return true;
}

// Brute force over every sample of every road. The result is 1e9 when the level has no roads, and
// sky routes never count.
double roadDistance(const LevelGeometry& g, double x, double y)
{
    double best = 1e9;
    for (const auto& road : g.roads)
        for (const Pt& p : road)
            best = std::min(best, std::hypot(p.x - x, p.y - y));
    return best;
}

// All roads form one path that is stroked once. A translucent pass therefore does not darken where
// roads overlap or meet, and round caps and joins smooth the ends and bends.
void strokeRoads(cairo_t* cr, const LevelGeometry& g, double width, const Color& c, double alpha)
{
    for (const auto& road : g.roads)
    {
        cairo_move_to(cr, road[0].x, road[0].y);
        for (const Pt& p : road)
            cairo_line_to(cr, p.x, p.y);
    }
    setColor(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

} // namespace

// Parses the whole file but keeps only the LevelInfo parts. out.episode is read as an input for
// the default ground. out.file is set even when parsing fails.
bool readLevel(const fs::path& file, LevelInfo& out)
{
    LevelGeometry g;
    out.file = file;
    return loadGeometry(file, g, out);
}

namespace {

// rim is the dark edge stroke and fill is the road surface. cobbles and gravel choose the grain
// that writeLevelScene scatters over the fill.
struct RoadLook
{
    Color rim, fill;
    bool cobbles = false, gravel = false;
};

// Any unknown name, including "dirt", falls through to the last return. Only cobble and the
// default look vary with a season-2 ground. The braces fill rim, fill, cobbles and gravel in that
// order, so the gravel case passes false and then true.
RoadLook roadLook(const std::string& road, const std::string& ground)
{
    const bool cold = groundSeason(ground) == 2;
    if (road == "sand")
        return {pal("dirt"), pal("parchment_dark").mix(pal("dirt"), 0.3)};
    if (road == "cobble")
        return {pal("stone").darker(0.3), pal("stone_light").mix(pal("dirt"), cold ? 0.1 : 0.35), true};
    if (road == "gravel")
        return {pal("rock").darker(0.35), pal("rock").mix(pal("dirt"), 0.35), false, true};
    if (road == "frozen")
        return {pal("snow_dark").darker(0.25), pal("snow_dark").mix(pal("dirt"), 0.25)};
    return {pal("dirt_dark"), cold ? pal("dirt").mix(pal("snow_dark"), 0.35) : pal("dirt")};
}

/// Random places off the roads, flyer routes, spots and route points, and apart from each other.
class Placer
{
public:
    // Holds references, so g, info and rng must outlive the Placer. Every successful find,
    // findNear or block adds a circle that later queries keep away from.
    Placer(const LevelGeometry& g, const LevelInfo& info, Rng& rng) : g_(g), info_(info), rng_(rng) {}

    /// A free place for a piece of the given radius; false when none was found.
    bool find(double radius, double& x, double& y, double roadGap, double yMin = 30, double yMax = 770, double xMin = 10,
              double xMax = 1014)
    {
        // Makes up to 400 uniform draws inside the box and records the first free one. On failure
        // x and y hold the last draw, so callers must check the result. Each attempt uses two rng
        // values, which shifts every later random draw.
        for (int attempt = 0; attempt < 400; ++attempt)
        {
            x = rng_.range(xMin, xMax);
            y = rng_.range(yMin, yMax);
            if (freeAt(x, y, radius, roadGap))
            {
                placed_.push_back({{x, y}, radius});
                return true;
            }
        }
        return false;
    }

    /// As find, within 'spread' of (cx, cy); false when no place there is free.
    bool findNear(double cx, double cy, double spread, double radius, double& x, double& y, double roadGap)
    {
        // Taking the square root of a uniform radius spreads candidates evenly over the disc, and
        // the vertical offset is squeezed by 0.8 to make an ellipse. Candidates outside the fixed
        // map box are skipped. x and y are written only on success.
        for (int attempt = 0; attempt < 60; ++attempt)
        {
            const double a = rng_.range(0, 2 * M_PI), d = spread * std::sqrt(rng_.unit());
            const double px = cx + std::cos(a) * d, py = cy + std::sin(a) * d * 0.8;
            if (px < 10 || px > 1014 || py < 30 || py > 770 || !freeAt(px, py, radius, roadGap))
                continue;
            x = px;
            y = py;
            placed_.push_back({{x, y}, radius});
            return true;
        }
        return false;
    }

    /// Keeps a round place of the given radius free of pieces from now on.
    void block(double x, double y, double radius) { placed_.push_back({{x, y}, radius}); }

private:
    // A place is free only if it passes all five tests in turn: roads, sky routes, build spots,
    // earlier pieces and route points.
    bool freeAt(double x, double y, double radius, double roadGap) const
    {
        // Example: radius 30 with roadGap 26 needs 56 px to the nearest road sample.
        if (roadDistance(g_, x, y) < radius + roadGap)
            return false;
        // Only every fourth sky sample is tested, against a smaller margin of 0.6·radius + 18.
        for (const auto& sky : g_.skies)
            for (size_t i = 0; i < sky.size(); i += 4)
                if (std::hypot(sky[i].x - x, sky[i].y - y) < radius * 0.6 + 18)
                    return false;
        // The first test measures distance with the vertical stretched by 1.2, against 62 +
        // 0.8·radius. The second also bars a band straight below each spot: |dx| < radius and up
        // to 2·radius + 40 px down. Example: radius 20 at 50 px below a spot is refused, because
        // the band reaches 80 px.
        for (const auto& [sx, sy] : info_.spots)
            if (std::hypot(sx - x, (sy - y) * 1.2) < 62 + radius * 0.8 ||
                (std::abs(sx - x) < radius && y > sy && y - sy < radius * 2 + 40))
                return false;
        // Circles may overlap by 15%: radii 20 and 30 need centres at least 42.5 px apart.
        for (const auto& [p, r] : placed_)
            if (std::hypot(p.x - x, p.y - y) < (r + radius) * 0.85)
                return false;
        // Route points need 80 px plus half the radius.
        for (const auto& [id, p] : g_.points)
            if (std::hypot(p.x - x, p.y - y) < 80 + radius * 0.5)
                return false;
        return true;
    }

    const LevelGeometry& g_;
    const LevelInfo& info_;
    Rng& rng_;
    // Grows with every placement and never shrinks, and freeAt scans it linearly.
    std::vector<std::pair<Pt, double>> placed_;
};

/// How hilly a ground is: rocky and moor land rolls most, ice and ash least.
double reliefOf(const std::string& ground)
{
    if (ground == "rocky" || ground == "moor")
        return 1.3;
    if (ground == "ice" || ground == "ash")
        return 0.6;
    return 1.0;
}

// Only builds the path, one subpath per curve. The caller sets the style and strokes it.
void strokeCurves(cairo_t* cr, const std::vector<std::vector<Pt>>& curves)
{
    for (const auto& c : curves)
    {
        cairo_move_to(cr, c[0].x, c[0].y);
        for (const Pt& p : c)
            cairo_line_to(cr, p.x, p.y);
    }
}

/// The distance to the nearest road on a coarse grid (every 'cell' pixels), read back smoothly.
class RoadDistanceField
{
public:
    // Nodes sit at multiples of cell, with two extra columns and rows to cover the right and
    // bottom edges. For 1024×760 and cell 8 that is 130×97 nodes. Each node uses every second road
    // sample, and with no roads every node stays at 1e9.
    RoadDistanceField(const LevelGeometry& g, int width, int height, int cell) : cell_(cell)
    {
        cols_ = width / cell + 2;
        rows_ = height / cell + 2;
        d_.assign(static_cast<size_t>(cols_) * rows_, 1e9);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c)
            {
                double best = 1e9;
                for (const auto& road : g.roads)
                    for (size_t i = 0; i < road.size(); i += 2)
                        best = std::min(best, std::hypot(road[i].x - c * cell, road[i].y - r * cell));
                d_[static_cast<size_t>(r) * cols_ + c] = best;
            }
    }
    double at(double x, double y) const
    {
        // Bilinear blend of the four surrounding nodes. Positions are clamped just inside the grid
        // so c+1 and r+1 exist, and the lambda clamps again. Example: x = 12 with cell 8 gives fx
        // = 1.5, an even mix of columns 1 and 2.
        const double fx = std::clamp(x / cell_, 0.0, cols_ - 1.001), fy = std::clamp(y / cell_, 0.0, rows_ - 1.001);
        const int c = static_cast<int>(fx), r = static_cast<int>(fy);
        const double tx = fx - c, ty = fy - r;
        auto v = [&](int cc, int rr) { return d_[static_cast<size_t>(std::min(rr, rows_ - 1)) * cols_ + std::min(cc, cols_ - 1)]; };
        return (v(c, r) * (1 - tx) + v(c + 1, r) * tx) * (1 - ty) + (v(c, r + 1) * (1 - tx) + v(c + 1, r + 1) * tx) * ty;
    }

private:
    int cell_, cols_ = 0, rows_ = 0;
    std::vector<double> d_;
};

/// Rolling ground: a height field of the level's own seed, flattened where the roads and the
/// build spots lie, shaded as the units and towers are lit (from the upper left) and tinted
/// lighter on the rises and cooler in the hollows. 'relief' scales the hills (0 flat).
void shadeRelief(Surface& ground, const LevelGeometry& g, const LevelInfo& info, uint32_t seed, double relief)
{
    // A zero or negative relief leaves the ground untouched.
    if (relief <= 0)
        return;
    const int w = ground.width(), h = ground.height();
    const RoadDistanceField roads(g, w, h, 8);
    // The factor is 0 within 40 px of a road and rises to 1 at 130 px. Near a spot it is likewise
    // 0 up to 50 px and 1 from 110 px, with the vertical stretched by 1.3. The smaller value wins
    // and is eased by smoothstep f²(3−2f). Example: 85 px from a road gives 0.5, and smoothstep
    // keeps it at 0.5.
    auto flatness = [&](double x, double y) {
        double f = std::clamp((roads.at(x, y) - 40) / 90.0, 0.0, 1.0);
        for (const auto& [sx, sy] : info.spots)
            f = std::min(f, std::clamp((std::hypot(sx - x, (sy - y) * 1.3) - 50) / 60.0, 0.0, 1.0));
        return f * f * (3 - 2 * f);
    };
    // heights on a grid of 4 pixels; the shading reads their slopes
    const int step = 4, gw = w / step + 2, gh = h / step + 2;
    std::vector<double> height(static_cast<size_t>(gw) * gh);
    for (int r = 0; r < gh; ++r)
        for (int c = 0; c < gw; ++c)
        {
            const double x = c * step, y = r * step;
            // Two octaves of noise at 210 px and 95 px scales, weighted 80/20. Subtracting 0.45
            // centres the heights, and the factors scale them, so heights are zero on roads and at
            // spots.
            const double n = valueNoise(x / 210.0, y / 210.0, seed + 101) * 0.8 + valueNoise(x / 95.0, y / 95.0, seed + 103) * 0.2;
            height[static_cast<size_t>(r) * gw + c] = (n - 0.45) * 120 * relief * flatness(x, y);
        }
    // Clamped indices let lookups one cell before the start or past the last node reuse the edge
    // node.
    auto hAt = [&](int c, int r) { return height[static_cast<size_t>(std::clamp(r, 0, gh - 1)) * gw + std::clamp(c, 0, gw - 1)]; };
    // Pixels are read and written directly between flush and markDirty, the order cairo image
    // surfaces need for direct access.
    ground.flush();
    uint32_t* px = ground.pixels();
    const int stride = ground.stride();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int c = x / step, r = y / step;
            const double tx = (x % step) / double(step), ty = (y % step) / double(step);
            auto lerpH = [&](int dc, int dr) {
                return (hAt(c + dc, r + dr) * (1 - tx) + hAt(c + dc + 1, r + dr) * tx) * (1 - ty) +
                       (hAt(c + dc, r + dr + 1) * (1 - tx) + hAt(c + dc + 1, r + dr + 1) * tx) * ty;
            };
            // Central differences of the interpolated heights one grid cell to either side give
            // the slopes hx and hy.
            const double hx = lerpH(1, 0) - lerpH(-1, 0), hy = lerpH(0, 1) - lerpH(0, -1), hh = lerpH(0, 0);
            // the slope facing the upper left is lit, the one facing away shaded
            const double lit = std::clamp(-(hx + hy) * 0.045, -0.22, 0.22);
            uint32_t& p = px[y * stride + x];
            // Pixels are taken as ARGB32 with red in bits 16–23, and alpha is written back as
            // opaque.
            double rgb[3] = {((p >> 16) & 255) / 255.0, ((p >> 8) & 255) / 255.0, (p & 255) / 255.0};
            // Heights of ±60 map to rise values of ±1.
            const double rise = std::clamp(hh / 60.0, -1.0, 1.0);
            for (int k = 0; k < 3; ++k)
            {
                double v = rgb[k] * (1 + lit);
                // Rises blend towards white by up to 5%, and hollows darken by up to 6%.
                v += rise > 0 ? (1 - v) * rise * 0.05 : v * rise * 0.06;
                if (k == 2 && rise < 0)
                    v += -rise * 0.02; // hollows a touch cooler
                rgb[k] = std::clamp(v, 0.0, 1.0);
            }
            p = 0xff000000u | (static_cast<uint32_t>(rgb[0] * 255) << 16) | (static_cast<uint32_t>(rgb[1] * 255) << 8) |
                static_cast<uint32_t>(rgb[2] * 255);
        }
    ground.markDirty();
}

/// Flyer routes: a dotted trail of feathers and arrows from the flyers' perch to the keep.
void paintSkyRoutes(cairo_t* cr, const LevelGeometry& g)
{
    // Dashes of 3 on and 16 off with round caps give a dotted line. save and restore keep the dash
    // pattern off the chevrons drawn next.
    cairo_save(cr);
    strokeCurves(cr, g.skies);
    const double dash[] = {3, 16};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, {1, 1, 1}, 0.5);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
    // With 201 samples the chevrons fall at samples 30, 75, 120 and 165. Each points from sample i
    // to sample i+4, that is, along the link from its sid end to its eid end.
    for (const auto& c : g.skies)
        for (size_t i = 30; i + 4 < c.size(); i += 45)
        {
            const double a = std::atan2(c[i + 4].y - c[i].y, c[i + 4].x - c[i].x);
            cairo_save(cr);
            cairo_translate(cr, c[i].x, c[i].y);
            cairo_rotate(cr, a);
            cairo_move_to(cr, -9, -9);
            cairo_line_to(cr, 3, 0);
            cairo_line_to(cr, -9, 9);
            setColor(cr, pal("sky_top").lighter(0.5), 0.7);
            cairo_set_line_width(cr, 4);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
}

/// The walkers' cave: a mound of boulders lit from the upper left round a dark mouth.
void paintCave(cairo_t* cr, double cx, double cy)
{
    // The shadow is drawn first so the boulders cover it.
    groundShadow(cr, cx + 8, cy + 24, 62, 18, 0.4);
    const Color rock = pal("rock").darker(0.15);
    struct Boulder
    {
        double dx, dy, rx, ry;
    };
    // Boulders are drawn in this order, so later ones overlap earlier ones.
    static const Boulder kBoulders[] = {{-44, 6, 22, 20}, {44, 8, 22, 18}, {-30, -20, 26, 22}, {28, -22, 28, 22},
                                        {0, -32, 30, 20},  {-52, 24, 16, 12}, {54, 26, 16, 12}};
    for (const Boulder& b : kBoulders)
    {
        const double bx = cx + b.dx, by = cy + b.dy;
        ellipse(cr, bx, by, b.rx, b.ry);
        setColor(cr, pal("ink").darker(0.35), 0.9);
        cairo_set_line_width(cr, 3);
        // Stroking before filling lets the fill cover the inner half of the outline.
        cairo_stroke_preserve(cr);
        // The gradient's bright focus sits up and to the left of the centre, giving the lit side.
        cairo_pattern_t* p = cairo_pattern_create_radial(bx - b.rx * 0.4, by - b.ry * 0.5, b.rx * 0.1, bx, by, b.rx * 1.1);
        const Color hi = rock.lighter(0.35), lo = rock.darker(0.45);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // the mouth: an arch of darkness, deepest at its back, with a lit lip over it
    cairo_move_to(cr, cx - 30, cy + 20);
    // Closed arch from the lower left up and over to the lower right, filled dark with a radial
    // gradient and then outlined.
    cairo_curve_to(cr, cx - 32, cy - 22, cx + 32, cy - 22, cx + 30, cy + 20);
    cairo_close_path(cr);
    cairo_pattern_t* pp = cairo_pattern_create_radial(cx, cy + 8, 2, cx, cy + 4, 34);
    cairo_pattern_add_color_stop_rgb(pp, 0, 0.02, 0.01, 0.02);
    cairo_pattern_add_color_stop_rgb(pp, 0.7, 0.1, 0.05, 0.1);
    cairo_pattern_add_color_stop_rgb(pp, 1, 0.25, 0.12, 0.28);
    cairo_set_source(cr, pp);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pp);
    setColor(cr, pal("ink").darker(0.35));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // An open curve across the arch's upper part, stroked pale and translucent as the lit lip.
    cairo_move_to(cr, cx - 26, cy - 4);
    cairo_curve_to(cr, cx - 20, cy - 16, cx + 2, cy - 19, cx + 14, cy - 14);
    setColor(cr, {1, 0.95, 0.85}, 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

/// The flyers' perch: a rocky crag with a storm-dark hollow.
void paintPerch(cairo_t* cr, double cx, double cy, uint32_t seed)
{
    // A local Rng from the seed makes each perch depend only on its seed and not on the shared
    // stream.
    Rng rng(seed);
    groundShadow(cr, cx + 8, cy + 20, 56, 16, 0.4);
    const Color stone = pal("stone").darker(0.1);
    for (int k = 0; k < 6; ++k)
    {
        // Six boulders round a 30×22 px ring, each jittered by up to 0.2 rad in angle and in size.
        const double a = k * M_PI / 3 + rng.range(-0.2, 0.2);
        const double bx = cx + std::cos(a) * 30, by = cy + std::sin(a) * 22, rx = rng.range(16, 22), ry = rng.range(12, 16);
        ellipse(cr, bx, by, rx, ry);
        setColor(cr, pal("ink").darker(0.35), 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(bx - rx * 0.4, by - ry * 0.5, rx * 0.1, bx, by, rx * 1.1);
        const Color hi = stone.lighter(0.35), lo = stone.darker(0.45);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The hollow is drawn last so that it sits over the boulders.
    cairo_pattern_t* pp = cairo_pattern_create_radial(cx, cy, 3, cx, cy, 32);
    cairo_pattern_add_color_stop_rgba(pp, 0, 0.35, 0.3, 0.55, 0.95);
    cairo_pattern_add_color_stop_rgba(pp, 1, 0.12, 0.1, 0.2, 0.9);
    ellipse(cr, cx, cy, 30, 21);
    cairo_set_source(cr, pp);
    cairo_fill(cr);
    cairo_pattern_destroy(pp);
}

/// The keep at the goal, inked like the towers and laid over its shadow.
Surface paintKeepFigure()
{
    // A 160×150 figure whose walls and gate end at y 136. paintKeep centres the shadow there, and
    // writeLevelScene uses gy + 136 as the foot.
    Surface s(160, 150);
    cairo_t* kc = s.cr();
    cairo_rectangle(kc, 20, 60, 120, 76);
    fillVertical(kc, 60, 136, pal("stone_light"), pal("stone").darker(0.2));
    for (int t = 0; t < 2; ++t)
    {
        const double tx = t ? 124 : 36;
        cairo_rectangle(kc, tx - 18, 30, 36, 106);
        fillVertical(kc, 30, 136, pal("stone_light").lighter(0.1), pal("stone"));
        cairo_move_to(kc, tx - 22, 32);
        cairo_line_to(kc, tx, 2);
        cairo_line_to(kc, tx + 22, 32);
        cairo_close_path(kc);
        // Pointed roofs over the two towers.
        fillVertical(kc, 2, 32, pal("royal").lighter(0.2), pal("royal").darker(0.3));
    }
    cairo_move_to(kc, 62, 136);
    cairo_line_to(kc, 62, 100);
    // In cairo's y-down space an arc from π to 2π passes through the top, so the gate is
    // round-headed.
    cairo_arc(kc, 80, 100, 18, M_PI, 2 * M_PI);
    cairo_line_to(kc, 98, 136);
    cairo_close_path(kc);
    setColor(kc, pal("ink"));
    cairo_fill(kc);
    // battlements along the wall and lit arrow slits in the towers
    for (int i = 0; i < 6; ++i)
    {
        cairo_rectangle(kc, 54 + i * 9, 52, 6, 9);
        fillVertical(kc, 52, 61, pal("stone_light").lighter(0.15), pal("stone"));
    }
    for (double tx : {36.0, 124.0})
    {
        roundRect(kc, tx - 3, 60, 6, 14, 2);
        setColor(kc, pal("glow"), 0.9);
        cairo_fill(kc);
    }
    // courses of masonry, fainter than the outline
    for (double y = 72; y < 134; y += 12)
    {
        cairo_move_to(kc, 20, y); // either side of the gate
        cairo_line_to(kc, 60, y);
        cairo_move_to(kc, 100, y);
        cairo_line_to(kc, 140, y);
    }
    setColor(kc, pal("stone").darker(0.3), 0.45);
    cairo_set_line_width(kc, 1);
    cairo_stroke(kc);
    // The outline is applied once to the whole figure, after all its parts are drawn.
    inkFigure(s, pal("ink").darker(0.35), 1.8, 0.35);
    return s;
}

/// A scenery piece as the maps show it: painted over its ground shadow, then the same piece inked
/// as the units and towers are (a rim of light towards the upper left, a dark outline) laid over it.
Surface inkedPiece(int w, int h, const std::function<void(cairo_t*)>& paint)
{
    // paint is called twice and must draw the same thing both times, which is why callers pass
    // fixed seeds.
    Surface s(w, h);
    paint(s.cr());
    // The guard lives until return, so it covers the second paint and the inking. Going by the
    // comment above, the inked copy is the figure without its ground shadow.
    const WithoutGroundShadows figureOnly;
    Surface fig(w, h);
    paint(fig.cr());
    inkFigure(fig, pal("ink").darker(0.35), 1.5, 0.35);
    s.blit(fig, 0, 0);
    return s;
}

Surface paintKeep()
{
    Surface s(160, 150);
    // The same structure as inkedPiece: the shadow goes on first and the inked figure is laid over
    // it.
    groundShadow(s.cr(), 86, 136, 72, 14, 0.4);
    s.blit(paintKeepFigure(), 0, 0);
    return s;
}

/// A frozen river's course across the map: of a few courses from one edge to another,
/// the one that keeps clear of the build spots, route points and the landmark and runs beside
/// the roads least. Empty when every course comes too close to a spot.
std::vector<std::pair<double, double>> chooseRiver(const LevelGeometry& g, const LevelInfo& info, uint32_t seed,
                                                   Pt avoid, double avoidRadius)
{
    // A stream of its own, from seed + 77, leaves the shared rng untouched.
    Rng rng(seed + 77u);
    std::vector<std::pair<double, double>> best;
    double bestScore = -1e9;
    // a point on edge e (0 west, 1 north, 2 east, 3 south) a little outside the map
    auto onEdge = [&rng](int e) -> Pt {
        if (e == 0 || e == 2)
            return {e == 0 ? -40.0 : 1064.0, rng.range(60, 700)};
        return {rng.range(60, 960), e == 1 ? -40.0 : 800.0};
    };
    for (int attempt = 0; attempt < 80; ++attempt)
    {
        // from cycles through the edges, and to is one of the other three, moving on every four
        // attempts. Attempt 5 gives from 1 and to (1+1+1)%4 = 3, north to south.
        const int from = attempt % 4, to = (from + 1 + (attempt / 4) % 3) % 4;
        const Pt a = onEdge(from), d = onEdge(to);
        // The course is a cubic curve from a to d. Its controls b and c lie halfway towards a
        // random middle point, each jittered by ±120 px.
        const Pt mid{rng.range(150, 874), rng.range(120, 640)};
        const Pt b{(a.x + mid.x) / 2 + rng.range(-120, 120), (a.y + mid.y) / 2 + rng.range(-120, 120)};
        const Pt c{(d.x + mid.x) / 2 + rng.range(-120, 120), (d.y + mid.y) / 2 + rng.range(-120, 120)};
        const double wiggle = rng.range(6, 14), waves = rng.range(5, 9);
        std::vector<std::pair<double, double>> pts;
        for (int k = 0; k <= 600; ++k)
        {
            const double t = k / 600.0, u = 1 - t;
            const double x = u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x;
            const double y = u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y;
            // The curve's derivative, used for the normal direction.
            const double dx = 3 * (u * u * (b.x - a.x) + 2 * u * t * (c.x - b.x) + t * t * (d.x - c.x));
            const double dy = 3 * (u * u * (b.y - a.y) + 2 * u * t * (c.y - b.y) + t * t * (d.y - c.y));
            // Each sample shifts along the normal by wiggle·sin(t·waves·π), so waves counts
            // half-waves. len is floored to avoid dividing by zero.
            const double len = std::max(1e-6, std::hypot(dx, dy)), off = wiggle * std::sin(t * waves * M_PI);
            pts.push_back({x - dy / len * off, y + dx / len * off});
        }
        double clearance = 1e9;
        int wet = 0, inside = 0;
        // Every fourth sample is tested. Samples beyond the slightly widened box, such as the ends
        // 40 px outside, add nothing.
        for (size_t k = 0; k < pts.size(); k += 4)
        {
            const auto [x, y] = pts[k];
            if (x < -10 || x > 1034 || y < -10 || y > 770)
                continue;
            if (y > 40 && y < 690) // the battle's panels cover the top and bottom strips
                ++inside;
            for (const auto& [sx, sy] : info.spots)
                clearance = std::min(clearance, std::hypot(sx - x, (sy - y) * 1.2) - 72);
            for (const auto& [id, p] : g.points)
                clearance = std::min(clearance, std::hypot(p.x - x, p.y - y) - 70);
            clearance = std::min(clearance, std::hypot(avoid.x - x, avoid.y - y) - avoidRadius - 30);
            if (roadDistance(g, x, y) < 50)
                ++wet;
        }
        // A single intrusion rejects the course. If every course is rejected, best stays empty.
        if (clearance < 0)
            continue;
        // Example: clearance 80 (capped at 60), wet 5 and inside 100 give 60 − 15 + 30 = 75.
        const double score = std::min(clearance, 60.0) - 3.0 * wet + 0.3 * inside; // a long river reads as one
        if (score > bestScore)
        {
            bestScore = score;
            best = std::move(pts);
        }
    }
    return best;
}

} // namespace

// Parses the file again instead of using level's data. From level only episode, file and hardcore
// are read. Returns false when loading fails, otherwise whatever folder.finish returns.
bool writeLevelScene(const Output& out, const LevelInfo& level)
{
    LevelGeometry g;
    LevelInfo info;
    info.episode = level.episode;
    if (!loadGeometry(level.file, g, info))
        return false;
    const MapCharacter character = mapCharacter(info.pictureFolder);
    SceneStyle& style = g.style;
    if (!character.ground.empty())
        style.ground = character.ground;
    for (const char* kind : {"trees", "pines"})
        if (style.counts.count(kind))
            style.counts[kind] = static_cast<int>(std::lround(style.counts[kind] * character.forest));
    if (style.counts.count("ruins"))
        style.counts["ruins"] = static_cast<int>(std::lround(style.counts["ruins"] * character.ruins));
    const int season = groundSeason(style.ground);
    // The seed is a 16-bit slice of std::hash, which each standard library defines its own way, so
    // scenes may differ between libraries.
    const uint32_t seed = static_cast<uint32_t>(std::hash<std::string>{}(info.pictureFolder) & 0xffff);
    auto count = [&](const char* kind) {
        const auto it = style.counts.find(kind);
        return it == style.counts.end() ? 0 : it->second;
    };
    constexpr int W = 1024, H = 760;

    Surface ground(W, H);
    // each level shifts its ground's tones a little its own way, so that two levels on the same
    // ground still look like two places
    GroundColors tones = groundColors(style.ground);
    {
        // Example: seed % 5 = 4 gives a tint amount of 0.16, and 0 gives 0.06.
        static const char* const kTints[] = {"gold", "teal", "autumn", "sky_bottom", "hill_far", "moss"};
        const Color tint = pal(kTints[seed % 6]);
        const double amount = 0.06 + (seed % 5) * 0.025;
        tones = {tones.low.mix(tint.darker(0.3), amount), tones.mid.mix(tint, amount), tones.high.mix(tint.lighter(0.2), amount)};
    }
    // The order matters: tones, then snow, then shading, which reads and rewrites the painted
    // pixels.
    paintGroundTones(ground, tones, seed, season != 2);
    paintSnowCover(ground, character.snowCover, seed);
    shadeRelief(ground, g, info, seed, reliefOf(style.ground));
    cairo_t* cr = ground.cr();
    Rng rng(seed);
    // One stream feeds the placer and every random draw below, so adding or removing a draw
    // anywhere changes every later piece.
    Placer placer(g, info, rng);
    // the level's landmark, found its room before anything else: a ring of standing stones, a
    // broken watchtower, a camp or a lake, in turn along the levels of an episode
    int levelNumber = 0;
    {
        // Reads the two characters ending at the last digit: a folder ending "m12" gives 12. A
        // folder ending "m5" reads "m5", which atoi turns into 0.
        const size_t digits = info.pictureFolder.find_last_of("0123456789");
        if (digits != std::string::npos && digits >= 1)
            levelNumber = std::atoi(info.pictureFolder.substr(digits - 1, 2).c_str());
    }
    const int landmark = character.landmark >= 0 ? character.landmark : (levelNumber + info.episode) % 4;
    // The lake (3) has size 0 here; its size comes from rx below.
    const double landmarkSize = landmark == 0 ? 64 : landmark == 1 ? 150 : landmark == 2 ? 140 : 0;
    double landmarkX = 0, landmarkY = 0;
    bool landmarkPlaced = false;
    // Example: rx0 = 100 tries radii 100, 85, 72.25 and 61.4, then stops at 52.2. landmarkPlaced
    // stays false because the lake is painted straight into the ground.
    if (landmark == 3)
    {
        // a large lake may have to shrink to find its room
        const double rx0 = rng.range(80, 105) * character.lakeScale;
        for (double rx = rx0; rx > 60; rx *= 0.85)
            if (placer.find(rx * 0.9, landmarkX, landmarkY, 20, 100, 650, 60))
            {
                paintPond(ground.cr(), landmarkX, landmarkY, rx, rx * 0.55, seed + 5u, season == 2);
                break;
            }
    }
    else if (landmark < 3)
    {
        // found by the middle of the piece, which must keep clear of roads and spots all round
        const double reach = landmark == 0 ? landmarkSize * 1.15 : landmarkSize * 0.5;
        const double footBelowMiddle = landmark == 0 ? landmarkSize * 0.45 : landmark == 1 ? landmarkSize * 0.4 : landmarkSize * 0.15;
        // clear of the panels along the top and bottom edges of the battle screen
        // and inside the map's width: half the piece's width from either edge
        const double halfWidth = landmarkSize * (landmark == 0 ? 1.4 : 0.8);
        // Example: a watchtower of size 150 gets y from 127.5 to 580 and x from 120 to 904.
        landmarkPlaced = placer.find(reach, landmarkX, landmarkY, 24, 90 + reach * 0.5, 640 - footBelowMiddle,
                                     std::max(60.0, halfWidth), 1024 - halfWidth);
        // The placer centres the middle of the piece. The stored y moves down to the foot, which
        // is later both the anchor and the sort key.
        landmarkY += footBelowMiddle;
    }
    // the lie of the land: a river, drifts, cracks in the ice or the ash
    std::vector<std::pair<double, double>> river;
    if (character.river)
        river = chooseRiver(g, info, seed, {landmarkX, landmarkY}, landmark == 3 ? 110 * character.lakeScale : landmarkSize * 0.6);
    if (!river.empty())
    {
        paintRiver(cr, river, 30, seed + 3u, season == 2);
        // Every sixth of the 601 samples blocks a 24 px circle, 101 in all, which keeps later
        // pieces off the water.
        for (size_t i = 0; i < river.size(); i += 6)
            placer.block(river[i].first, river[i].second, 24);
    }
    // Drifts skip the placer, so they may lie under other pieces. They only keep 40 + 0.2·len from
    // roads.
    if (character.drifts)
        for (int i = 0; i < 40; ++i)
        {
            const double x = rng.range(0, W), y = rng.range(0, H), len = rng.range(60, 170);
            if (roadDistance(g, x, y) > 40 + len * 0.2)
                paintDrift(cr, x, y, len, 0.35 + rng.range(-0.15, 0.15), 0.75);
        }
    if (character.iceCracks || character.emberCracks)
        for (int i = 0; i < 16; ++i)
        {
            const double len = rng.range(50, 120);
            double x = 0, y = 0;
            // A crack occupies a placer circle and starts 0.4·len to the left of its centre.
            if (placer.find(len * 0.45, x, y, 6, 40))
                paintCrack(cr, x - len * 0.4, y, len, rng.range(-0.6, 0.6), seed + 19u * i, character.emberCracks);
        }
    // flat pieces first: ponds, vents, flowers, then the small ground details
    for (int i = 0; i < count("ponds"); ++i)
    {
        const double rx = rng.range(34, 58), ry = rx * rng.range(0.5, 0.7);
        double x = 0, y = 0;
        if (placer.find(rx, x, y, 14, 70))
            paintPond(cr, x, y, rx, ry, seed + i * 17u, season == 2);
    }
    for (int i = 0; i < count("vents"); ++i)
    {
        double x = 0, y = 0;
        if (placer.find(26, x, y, 8, 60))
            paintVent(cr, x, y, rng.range(24, 40), seed + i * 13u);
    }
    for (int i = 0; i < count("flowers"); ++i)
    {
        // Flowers skip the placer and only keep 44 px from roads.
        const double x = rng.unit() * W, y = rng.unit() * H;
        if (roadDistance(g, x, y) > 44)
            paintFlowers(cr, x, y, seed + i * 7u, season);
    }
    const Color tuft = season == 2 ? tones.low.darker(0.2) : tones.low.darker(0.15);
    // Tufts and pebbles share one loop in which every third item is a pebble, whatever the two
    // counts. The defaults 330 + 170 give 167 pebbles.
    for (int i = 0; i < count("tufts") + count("pebbles"); ++i)
    {
        const double x = rng.unit() * W, y = rng.unit() * H;
        if (roadDistance(g, x, y) < 36)
            continue;
        if (i % 3 == 0)
        {
            ellipse(cr, x, y, 2.5, 1.8);
            setColor(cr, pal("rock").lighter(0.2), 0.7);
            cairo_fill(cr);
        }
        else
        {
            for (int k = -1; k <= 1; ++k)
            {
                cairo_move_to(cr, x + k * 2, y);
                cairo_line_to(cr, x + k * 4, y - 7);
            }
            setColor(cr, tuft, 0.7);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
        }
    }
    // Sky routes are drawn before the roads so that roads cover them where they meet.
    paintSkyRoutes(cr, g);
    // roads: soft shadow, dark rim, surface, lighter centre, then the surface's grain
    const RoadLook road = roadLook(style.road, style.ground);
    // Passes from wide to narrow leave a 4 px rim on each side of the 58 px fill and a shadow 6 px
    // beyond the rim.
    strokeRoads(cr, g, 78, {0, 0, 0}, 0.18);
    strokeRoads(cr, g, 66, road.rim, 1);
    strokeRoads(cr, g, 58, road.fill, 1);
    strokeRoads(cr, g, 30, road.fill.lighter(0.15), 0.6);
    // Cobbles fall at every sample and other grain at every third. Offsets of up to 24 px stay
    // inside the fill's 29 px half width.
    for (const auto& r : g.roads)
        for (size_t i = 0; i < r.size(); i += road.cobbles ? 1 : 3)
        {
            const double ox = rng.range(-24, 24), oy = rng.range(-24, 24);
            if (road.cobbles)
            {
                roundRect(cr, r[i].x + ox - 5, r[i].y + oy - 4, rng.range(8, 12), rng.range(6, 9), 2.5);
                setColor(cr, i % 2 ? road.rim.lighter(0.25) : road.fill.lighter(0.2), 0.55);
            }
            else
            {
                ellipse(cr, r[i].x + ox, r[i].y + oy, rng.range(1.5, 3.5), rng.range(1, 2.5));
                setColor(cr, road.gravel ? road.rim.lighter(0.4) : i % 2 ? road.rim : road.fill.lighter(0.3), 0.6);
            }
            cairo_fill(cr);
        }
    // plank bridges where the roads cross the river
    for (const auto& r : g.roads)
    {
        size_t last = 0;
        // A bridge's angle comes from samples i−2 to i+2, hence the loop bounds. A crossing is a
        // river sample within 4 px. After a bridge the next 29 samples are skipped, and last = 0
        // means no bridge yet.
        for (size_t i = 2; i + 2 < r.size(); ++i)
        {
            if (last && i - last < 30)
                continue;
            bool crosses = false;
            for (size_t k = 0; k < river.size() && !crosses; ++k)
                crosses = std::hypot(river[k].first - r[i].x, river[k].second - r[i].y) < 4;
            if (crosses)
            {
                paintRoadBridge(cr, r[i].x, r[i].y, std::atan2(r[i + 2].y - r[i - 2].y, r[i + 2].x - r[i - 2].x), 58, season == 2);
                last = i;
            }
        }
    }
    // clearings under the build spots
    for (const auto& [sx, sy] : info.spots)
    {
        // trodden earth: worn pale in the middle, darker where the grass gives out at the edge
        cairo_save(cr);
        // Scaling y by 0.6 turns the 52 px circle into a 104×62 px ellipse, 4 px below the spot.
        cairo_translate(cr, sx, sy + 4);
        cairo_scale(cr, 1.0, 0.6);
        cairo_pattern_t* pad = cairo_pattern_create_radial(-6, -8, 4, 0, 0, 52);
        const Color worn = road.fill.mix(tones.mid, 0.35), edge = road.rim.mix(tones.low, 0.4);
        cairo_pattern_add_color_stop_rgba(pad, 0, worn.r, worn.g, worn.b, 0.55);
        cairo_pattern_add_color_stop_rgba(pad, 0.75, worn.r, worn.g, worn.b, 0.4);
        cairo_pattern_add_color_stop_rgba(pad, 0.92, edge.r, edge.g, edge.b, 0.45);
        cairo_pattern_add_color_stop_rgba(pad, 1, edge.r, edge.g, edge.b, 0);
        cairo_arc(cr, 0, 0, 52, 0, 2 * M_PI);
        cairo_set_source(cr, pad);
        cairo_fill(cr);
        cairo_pattern_destroy(pad);
        cairo_restore(cr);
    }
    // caves for the walkers, perches for the flyers
    for (int id : g.spawns)
    {
        // Clamped 40 px inside the map so that the cave or perch stays on it.
        const Pt p = g.points[id];
        const double cx = std::clamp(p.x, 40.0, W - 40.0), cy = std::clamp(p.y, 40.0, H - 40.0);
        // Flyer spawns get a perch seeded by their id. Walkers get the cave, which has no
        // randomness.
        if (g.upper.count(id))
            paintPerch(cr, cx, cy, seed + static_cast<uint32_t>(id));
        else
            paintCave(cr, cx, cy);
    }
    // A red vignette, clear within 200 px of the centre and 45% at 700 px.
    if (level.hardcore)
    {
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_pattern_t* v = cairo_pattern_create_radial(W / 2.0, H / 2.0, 200, W / 2.0, H / 2.0, 700);
        cairo_pattern_add_color_stop_rgba(v, 0, 0.3, 0, 0, 0.0);
        cairo_pattern_add_color_stop_rgba(v, 1, 0.3, 0, 0, 0.45);
        cairo_set_source(cr, v);
        cairo_fill(cr);
        cairo_pattern_destroy(v);
    }

    // The ground gets the map light at its origin, and each piece gets it at its own position
    // through addPiece, so the light lines up across layers.
    applyMapLight(ground, character.light, 0, 0);
    LayeredFolder folder(out, info.pictureFolder, W, H);
    folder.add("ground", 0, 0, std::move(ground), 0);
    // a standing piece under the map's light, sorted by its foot
    auto addPiece = [&](const std::string& name, int x, int y, Surface s, int foot) {
        applyMapLight(s, character.light, x, y);
        folder.add(name, x, y, std::move(s), foot);
    };

    // standing scenery, each kind in turn, kept off roads, spots and route points
    struct Kind
    {
        const char* name;
        double minSize, maxSize;
    };
    // Kinds are placed in this order, so earlier kinds take the free room first. Any name not
    // matched inside paintPiece falls to mushrooms.
    static const Kind kKinds[] = {{"trees", 70, 110}, {"pines", 70, 115}, {"dead", 60, 95}, {"ruins", 50, 80},
                                  {"crystals", 34, 56}, {"bushes", 40, 60}, {"rocks", 30, 50}, {"mushrooms", 22, 32}};
    const Color crystal = season == 2 ? pal("water").lighter(0.35) : pal("violet").lighter(0.2);
    int placedCount = 0;
    // outcrops first: they need the most room
    for (int i = 0; i < character.crags; ++i)
    {
        const double size = rng.range(90, 140);
        double x = 0, y = 0;
        if (!placer.find(size * 0.5, x, y, 26, 60, 690))
            continue;
        const int sw = static_cast<int>(size * 1.5), sh = static_cast<int>(size * 1.15);
        const double fx = sw / 2.0, fy = sh - 10;
        const uint32_t pseed = seed + 500u + static_cast<uint32_t>(i) * 37u;
        Surface s = inkedPiece(sw, sh, [&](cairo_t* pc) { paintCrag(pc, fx, fy, size, pseed); });
        char idx[16];
        std::snprintf(idx, sizeof idx, "%02d", i);
        addPiece(std::string("$crag_") + idx, static_cast<int>(x - fx), static_cast<int>(y + size * 0.25 - fy), std::move(s),
                 static_cast<int>(y + size * 0.25));
    }
    // the groves the trees and pines gather in, where the map has them
    std::vector<Pt> groves;
    // Each grove gets up to 20 tries. A centre must lie over 70 px from roads and over 260 px from
    // other groves.
    for (int i = 0; i < character.groves * 20 && static_cast<int>(groves.size()) < character.groves; ++i)
    {
        const Pt c{rng.range(80, 944), rng.range(90, 680)};
        bool apart = roadDistance(g, c.x, c.y) > 70;
        for (const Pt& o : groves)
            apart = apart && std::hypot(o.x - c.x, o.y - c.y) > 260;
        if (apart)
            groves.push_back(c);
    }
    for (const Kind& kind : kKinds)
        for (int i = 0; i < count(kind.name); ++i)
        {
            const double size = rng.range(kind.minSize, kind.maxSize);
            double x = 0, y = 0;
            // Trees and pines cycle through the groves by i. Each first tries within 170 px of its
            // grove at radius 0.4·size and falls back to anywhere at 0.45·size. Other kinds never
            // call findNear.
            const bool wooded = !groves.empty() && (std::string(kind.name) == "trees" || std::string(kind.name) == "pines");
            const Pt grove = wooded ? groves[static_cast<size_t>(i) % groves.size()] : Pt{};
            if (!(wooded && placer.findNear(grove.x, grove.y, 170, size * 0.4, x, y, 26)) && !placer.find(size * 0.45, x, y, 26))
                continue;
            // Example: size 100 gives a 130×125 surface with its foot at (65, 107).
            const int sw = static_cast<int>(size * 1.3), sh = static_cast<int>(size * 1.25);
            const double fx = sw / 2.0, fy = sh - size * 0.18;
            // placedCount counts only placed pieces across all kinds. Seeds and names therefore
            // stay distinct across kinds, for example "$rocks_31".
            const uint32_t pseed = seed + static_cast<uint32_t>(placedCount) * 31;
            const std::string k = kind.name;
            auto paintPiece = [&](cairo_t* pc) {
                if (k == "trees")
                    paintTree(pc, fx, fy, size, season, pseed);
                else if (k == "pines")
                    paintPine(pc, fx, fy, size, season, pseed);
                else if (k == "dead")
                    paintDeadTree(pc, fx, fy, size, pseed);
                else if (k == "ruins")
                    paintRuin(pc, fx, fy, size, pseed, season);
                else if (k == "crystals")
                    paintCrystals(pc, fx, fy, size, pseed, crystal);
                else if (k == "bushes")
                    paintBush(pc, fx, fy, size, season, pseed);
                else if (k == "rocks")
                    paintRock(pc, fx, fy, size, season, pseed);
                else
                    paintMushrooms(pc, fx, fy, size, pseed);
            };
            Surface s = inkedPiece(sw, sh, paintPiece);
            char idx[16];
            std::snprintf(idx, sizeof idx, "%02d", placedCount);
            addPiece("$" + k + "_" + idx, static_cast<int>(x - fx), static_cast<int>(y - fy), std::move(s), static_cast<int>(y));
            ++placedCount;
        }
    // A lake never reaches this point, since it is already painted into the ground.
    if (landmarkPlaced)
    {
        // Example: a watchtower of size 150 gives 240×180 with its foot at (120, 168).
        const int lw = static_cast<int>(landmarkSize * (landmark == 0 ? 2.8 : 1.6)), lh = static_cast<int>(landmarkSize * (landmark == 0 ? 1.9 : 1.2));
        const double fx = lw / 2.0, fy = lh - 12;
        auto paintLandmark = [&](cairo_t* pc) {
            if (landmark == 0)
                paintStoneCircle(pc, fx, fy, landmarkSize, seed + 9u, season);
            else if (landmark == 1)
                paintWatchtower(pc, fx, fy, landmarkSize, seed + 9u, season);
            else
                paintCamp(pc, fx, fy, landmarkSize, seed + 9u, season);
        };
        Surface s = inkedPiece(lw, lh, paintLandmark);
        addPiece("$landmark", static_cast<int>(landmarkX - fx), static_cast<int>(landmarkY - fy), std::move(s),
                 static_cast<int>(landmarkY));
    }
    // the keep at the goal
    for (int id : g.goals)
    {
        const Pt p = g.points[id];
        // x is clamped to 70..954 and shifted by the figure's half width of 80. y is clamped to
        // 130..770 and raised by 136, so the keep's wall base sits on the clamped goal.
        const int gx = static_cast<int>(std::clamp(p.x, 70.0, W - 70.0) - 80);
        const int gy = static_cast<int>(std::clamp(p.y, 130.0, H + 10.0) - 136);
        addPiece("$keep", gx, gy, paintKeep(), gy + 136);
    }
    // drifting cloud shadows above everything on the ground
    Surface clouds(W, H);
    // Four overlapping ellipses are filled as one path, so overlaps are not darker than the 9%
    // shadow.
    for (int i = 0; i < 5; ++i)
    {
        const double cx = rng.unit() * W, cy = rng.unit() * H;
        for (int k = 0; k < 4; ++k)
            ellipse(clouds.cr(), cx + k * 40 - 60, cy + (k % 2) * 14, 70, 40);
        setColor(clouds.cr(), {0.05, 0.05, 0.1}, 0.09);
        cairo_fill(clouds.cr());
    }
    if (character.blizzard)
        paintBlizzard(clouds.cr(), W, H, seed + 23u);
    // Foot 10000 sorts the clouds above every piece, whose feet lie within the map's height.
    folder.add("^clouds", 0, 0, std::move(clouds), 10000);
    return folder.finish();
}

} // namespace gen
