#include "Levels.h"

#include "Art.h"
#include "Scenery.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    std::string ground, road;
    std::map<std::string, int> counts; // scenery kind -> how many
};

struct LevelGeometry
{
    std::map<int, Pt> points;
    std::set<int> upper;              // points of flyer routes ("upper" not 0)
    std::vector<int> spawns, goals;
    std::vector<std::vector<Pt>> roads; // sampled curves of the ground links
    std::vector<std::vector<Pt>> skies; // sampled curves of links that touch a flyer point
    SceneStyle style;
};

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
    std::string pic = li && li->GetText() ? li->GetText() : "";
    const size_t at = pic.rfind("/td/data/");
    pic = at != std::string::npos ? pic.substr(at + 9) : (pic.size() > 8 ? pic.substr(8) : "");
    if (pic.rfind("./", 0) == 0)
        pic = pic.substr(2);
    const size_t slash = pic.rfind('/');
    info.pictureFolder = "td/data/" + (slash == std::string::npos ? pic : pic.substr(0, slash));
    if (const auto* pts = map->FirstChildElement("points"))
        for (const auto* p = pts->FirstChildElement(); p; p = p->NextSiblingElement())
        {
            const int id = p->IntAttribute("id");
            g.points[id] = {p->DoubleAttribute("x"), p->DoubleAttribute("y")};
            for (const auto* a = p->FirstChildElement(); a; a = a->NextSiblingElement())
            {
                const std::string n = a->Attribute("name") ? a->Attribute("name") : "";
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
            const auto s = g.points.find(l->IntAttribute("sid"));
            const auto e = g.points.find(l->IntAttribute("eid"));
            if (s == g.points.end() || e == g.points.end())
                continue;
            const Pt a{l->DoubleAttribute("anchor_x"), l->DoubleAttribute("anchor_y")};
            std::vector<Pt> curve;
            for (int k = 0; k <= 200; ++k)
            {
                const double t = k / 200.0, u = 1 - t;
                curve.push_back({u * u * s->second.x + 2 * u * t * a.x + t * t * e->second.x,
                                 u * u * s->second.y + 2 * u * t * a.y + t * t * e->second.y});
            }
            const bool sky = g.upper.count(s->first) || g.upper.count(e->first);
            (sky ? g.skies : g.roads).push_back(std::move(curve));
        }
    g.style.ground = info.episode == 1 ? "autumn" : info.episode >= 2 ? "snow" : "meadow";
    g.style.road = "dirt";
    g.style.counts = {{"trees", 23}, {"bushes", 14}, {"rocks", 9}, {"tufts", 330}, {"pebbles", 170}};
    if (const auto* scene = map->FirstChildElement("scene"))
    {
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
    if (const auto* spots = map->FirstChildElement("spots"))
        for (const auto* s = spots->FirstChildElement("spot"); s; s = s->NextSiblingElement("spot"))
            info.spots.push_back({s->IntAttribute("x"), s->IntAttribute("y")});
    return true;
}

double roadDistance(const LevelGeometry& g, double x, double y)
{
    double best = 1e9;
    for (const auto& road : g.roads)
        for (const Pt& p : road)
            best = std::min(best, std::hypot(p.x - x, p.y - y));
    return best;
}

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

bool readLevel(const fs::path& file, LevelInfo& out)
{
    LevelGeometry g;
    out.file = file;
    return loadGeometry(file, g, out);
}

namespace {

struct RoadLook
{
    Color rim, fill;
    bool cobbles = false, gravel = false;
};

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
    Placer(const LevelGeometry& g, const LevelInfo& info, Rng& rng) : g_(g), info_(info), rng_(rng) {}

    /// A free place for a piece of the given radius; false when none was found.
    bool find(double radius, double& x, double& y, double roadGap, double yMin = 30)
    {
        for (int attempt = 0; attempt < 400; ++attempt)
        {
            x = rng_.range(10, 1014);
            y = rng_.range(yMin, 770);
            if (roadDistance(g_, x, y) < radius + roadGap)
                continue;
            bool blocked = false;
            for (const auto& sky : g_.skies)
                for (size_t i = 0; i < sky.size() && !blocked; i += 4)
                    blocked = std::hypot(sky[i].x - x, sky[i].y - y) < radius * 0.6 + 18;
            for (const auto& [sx, sy] : info_.spots)
                if (std::hypot(sx - x, (sy - y) * 1.2) < 62 + radius * 0.8 ||
                    (std::abs(sx - x) < radius && y > sy && y - sy < radius * 2 + 40))
                    blocked = true;
            for (const auto& [p, r] : placed_)
                if (std::hypot(p.x - x, p.y - y) < (r + radius) * 0.85)
                    blocked = true;
            for (const auto& [id, p] : g_.points)
                if (std::hypot(p.x - x, p.y - y) < 80 + radius * 0.5)
                    blocked = true;
            if (!blocked)
            {
                placed_.push_back({{x, y}, radius});
                return true;
            }
        }
        return false;
    }

private:
    const LevelGeometry& g_;
    const LevelInfo& info_;
    Rng& rng_;
    std::vector<std::pair<Pt, double>> placed_;
};

void strokeCurves(cairo_t* cr, const std::vector<std::vector<Pt>>& curves)
{
    for (const auto& c : curves)
    {
        cairo_move_to(cr, c[0].x, c[0].y);
        for (const Pt& p : c)
            cairo_line_to(cr, p.x, p.y);
    }
}

/// Flyer routes: a dotted trail of feathers and arrows from the flyers' perch to the keep.
void paintSkyRoutes(cairo_t* cr, const LevelGeometry& g)
{
    cairo_save(cr);
    strokeCurves(cr, g.skies);
    const double dash[] = {3, 16};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, {1, 1, 1}, 0.5);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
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

void paintCave(cairo_t* cr, double cx, double cy)
{
    ellipse(cr, cx, cy, 48, 34);
    setColor(cr, pal("rock").darker(0.3));
    cairo_fill(cr);
    ellipse(cr, cx, cy + 4, 34, 22);
    cairo_pattern_t* pp = cairo_pattern_create_radial(cx, cy + 4, 2, cx, cy + 4, 34);
    cairo_pattern_add_color_stop_rgb(pp, 0, 0.02, 0.01, 0.02);
    cairo_pattern_add_color_stop_rgb(pp, 1, 0.25, 0.12, 0.28);
    cairo_set_source(cr, pp);
    cairo_fill(cr);
    cairo_pattern_destroy(pp);
}

/// The flyers' perch: a rocky crag with a storm-dark hollow.
void paintPerch(cairo_t* cr, double cx, double cy, uint32_t seed)
{
    Rng rng(seed);
    for (int k = 0; k < 6; ++k)
    {
        const double a = k * M_PI / 3 + rng.range(-0.2, 0.2);
        ellipse(cr, cx + std::cos(a) * 30, cy + std::sin(a) * 22, rng.range(16, 22), rng.range(12, 16));
    }
    setColor(cr, pal("stone").darker(0.2));
    cairo_fill(cr);
    cairo_pattern_t* pp = cairo_pattern_create_radial(cx, cy, 3, cx, cy, 32);
    cairo_pattern_add_color_stop_rgba(pp, 0, 0.35, 0.3, 0.55, 0.95);
    cairo_pattern_add_color_stop_rgba(pp, 1, 0.12, 0.1, 0.2, 0.9);
    ellipse(cr, cx, cy, 30, 21);
    cairo_set_source(cr, pp);
    cairo_fill(cr);
    cairo_pattern_destroy(pp);
}

Surface paintKeep()
{
    Surface s(160, 150);
    cairo_t* kc = s.cr();
    groundShadow(kc, 80, 136, 70, 14, 0.4);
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
        fillVertical(kc, 2, 32, pal("royal").lighter(0.2), pal("royal").darker(0.3));
    }
    cairo_move_to(kc, 62, 136);
    cairo_line_to(kc, 62, 100);
    cairo_arc(kc, 80, 100, 18, M_PI, 2 * M_PI);
    cairo_line_to(kc, 98, 136);
    cairo_close_path(kc);
    setColor(kc, pal("ink"));
    cairo_fill(kc);
    return s;
}

} // namespace

bool writeLevelScene(const Output& out, const LevelInfo& level)
{
    LevelGeometry g;
    LevelInfo info;
    info.episode = level.episode;
    if (!loadGeometry(level.file, g, info))
        return false;
    const SceneStyle& style = g.style;
    const int season = groundSeason(style.ground);
    const uint32_t seed = static_cast<uint32_t>(std::hash<std::string>{}(info.pictureFolder) & 0xffff);
    auto count = [&](const char* kind) {
        const auto it = style.counts.find(kind);
        return it == style.counts.end() ? 0 : it->second;
    };
    constexpr int W = 1024, H = 760;

    Surface ground(W, H);
    const GroundColors tones = groundColors(style.ground);
    paintGroundTones(ground, tones, seed, season != 2);
    cairo_t* cr = ground.cr();
    Rng rng(seed);
    Placer placer(g, info, rng);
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
        const double x = rng.unit() * W, y = rng.unit() * H;
        if (roadDistance(g, x, y) > 44)
            paintFlowers(cr, x, y, seed + i * 7u, season);
    }
    const Color tuft = season == 2 ? tones.low.darker(0.2) : tones.low.darker(0.15);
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
    paintSkyRoutes(cr, g);
    // roads: soft shadow, dark rim, surface, lighter centre, then the surface's grain
    const RoadLook road = roadLook(style.road, style.ground);
    strokeRoads(cr, g, 78, {0, 0, 0}, 0.18);
    strokeRoads(cr, g, 66, road.rim, 1);
    strokeRoads(cr, g, 58, road.fill, 1);
    strokeRoads(cr, g, 30, road.fill.lighter(0.15), 0.6);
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
    // clearings under the build spots
    for (const auto& [sx, sy] : info.spots)
    {
        ellipse(cr, sx, sy + 4, 50, 30);
        setColor(cr, road.rim, 0.35);
        cairo_fill(cr);
    }
    // caves for the walkers, perches for the flyers
    for (int id : g.spawns)
    {
        const Pt p = g.points[id];
        const double cx = std::clamp(p.x, 40.0, W - 40.0), cy = std::clamp(p.y, 40.0, H - 40.0);
        if (g.upper.count(id))
            paintPerch(cr, cx, cy, seed + static_cast<uint32_t>(id));
        else
            paintCave(cr, cx, cy);
    }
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

    LayeredFolder folder(out, info.pictureFolder, W, H);
    folder.add("ground", 0, 0, std::move(ground), 0);

    // standing scenery, each kind in turn, kept off roads, spots and route points
    struct Kind
    {
        const char* name;
        double minSize, maxSize;
    };
    static const Kind kKinds[] = {{"trees", 70, 110}, {"pines", 70, 115}, {"dead", 60, 95}, {"ruins", 50, 80},
                                  {"crystals", 34, 56}, {"bushes", 40, 60}, {"rocks", 30, 50}, {"mushrooms", 22, 32}};
    const Color crystal = season == 2 ? pal("water").lighter(0.35) : pal("violet").lighter(0.2);
    int placedCount = 0;
    for (const Kind& kind : kKinds)
        for (int i = 0; i < count(kind.name); ++i)
        {
            const double size = rng.range(kind.minSize, kind.maxSize);
            double x = 0, y = 0;
            if (!placer.find(size * 0.45, x, y, 26))
                continue;
            const int sw = static_cast<int>(size * 1.3), sh = static_cast<int>(size * 1.25);
            Surface s(sw, sh);
            const double fx = sw / 2.0, fy = sh - size * 0.18;
            const uint32_t pseed = seed + static_cast<uint32_t>(placedCount) * 31;
            const std::string k = kind.name;
            if (k == "trees")
                paintTree(s.cr(), fx, fy, size, season, pseed);
            else if (k == "pines")
                paintPine(s.cr(), fx, fy, size, season, pseed);
            else if (k == "dead")
                paintDeadTree(s.cr(), fx, fy, size, pseed);
            else if (k == "ruins")
                paintRuin(s.cr(), fx, fy, size, pseed, season);
            else if (k == "crystals")
                paintCrystals(s.cr(), fx, fy, size, pseed, crystal);
            else if (k == "bushes")
                paintBush(s.cr(), fx, fy, size, season, pseed);
            else if (k == "rocks")
                paintRock(s.cr(), fx, fy, size, season, pseed);
            else
                paintMushrooms(s.cr(), fx, fy, size, pseed);
            char idx[16];
            std::snprintf(idx, sizeof idx, "%02d", placedCount);
            folder.add("$" + k + "_" + idx, static_cast<int>(x - fx), static_cast<int>(y - fy), std::move(s), static_cast<int>(y));
            ++placedCount;
        }
    // the keep at the goal
    for (int id : g.goals)
    {
        const Pt p = g.points[id];
        const int gx = static_cast<int>(std::clamp(p.x, 70.0, W - 70.0) - 80);
        const int gy = static_cast<int>(std::clamp(p.y, 130.0, H + 10.0) - 136);
        folder.add("$keep", gx, gy, paintKeep(), gy + 136);
    }
    // drifting cloud shadows above everything on the ground
    Surface clouds(W, H);
    for (int i = 0; i < 5; ++i)
    {
        const double cx = rng.unit() * W, cy = rng.unit() * H;
        for (int k = 0; k < 4; ++k)
            ellipse(clouds.cr(), cx + k * 40 - 60, cy + (k % 2) * 14, 70, 40);
        setColor(clouds.cr(), {0.05, 0.05, 0.1}, 0.09);
        cairo_fill(clouds.cr());
    }
    folder.add("^clouds", 0, 0, std::move(clouds), 10000);
    return folder.finish();
}

} // namespace gen
