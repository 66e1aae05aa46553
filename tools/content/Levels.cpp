#include "Levels.h"

#include "Art.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace gen {

namespace {

struct Pt
{
    double x, y;
};

struct LevelGeometry
{
    std::map<int, Pt> points;
    std::vector<int> spawns, goals;
    std::vector<std::vector<Pt>> roads; // sampled curves, one per link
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
            g.roads.push_back(std::move(curve));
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

bool writeLevelScene(const Output& out, const LevelInfo& level)
{
    LevelGeometry g;
    LevelInfo info;
    if (!loadGeometry(level.file, g, info))
        return false;
    const int variant = std::min(2, std::max(0, level.episode));
    const uint32_t seed = static_cast<uint32_t>(std::hash<std::string>{}(info.pictureFolder) & 0xffff);
    constexpr int W = 1024, H = 760;

    Surface ground(W, H);
    paintGround(ground, variant, seed);
    cairo_t* cr = ground.cr();
    Rng rng(seed);
    // ground details: tufts and pebbles
    for (int i = 0; i < 500; ++i)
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
            setColor(cr, variant == 2 ? pal("snow_dark").darker(0.2) : pal("grass_dark").darker(0.15), 0.7);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
        }
    }
    // roads: soft shadow, dark rim, dirt, lighter centre
    const Color dirt = variant == 2 ? pal("dirt").mix(pal("snow_dark"), 0.35) : pal("dirt");
    strokeRoads(cr, g, 78, {0, 0, 0}, 0.18);
    strokeRoads(cr, g, 66, pal("dirt_dark"), 1);
    strokeRoads(cr, g, 58, dirt, 1);
    strokeRoads(cr, g, 30, dirt.lighter(0.15), 0.6);
    for (const auto& road : g.roads)
        for (size_t i = 0; i < road.size(); i += 3)
        {
            const double ox = rng.range(-24, 24), oy = rng.range(-24, 24);
            ellipse(cr, road[i].x + ox, road[i].y + oy, rng.range(1.5, 3.5), rng.range(1, 2.5));
            setColor(cr, i % 2 ? pal("dirt_dark") : dirt.lighter(0.3), 0.6);
            cairo_fill(cr);
        }
    // clearings under the build spots
    for (const auto& [sx, sy] : info.spots)
    {
        ellipse(cr, sx, sy + 4, 50, 30);
        setColor(cr, pal("dirt_dark"), 0.35);
        cairo_fill(cr);
    }
    // spawn caves
    for (int id : g.spawns)
    {
        const Pt p = g.points[id];
        const double cx = std::clamp(p.x, 40.0, W - 40.0), cy = std::clamp(p.y, 40.0, H - 40.0);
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

    // scenery: trees, bushes and rocks, kept off the roads, spots, spawns and goals
    std::vector<std::pair<Pt, double>> placed;
    int count = 0;
    for (int attempt = 0; attempt < 1600 && count < 46; ++attempt)
    {
        const double x = rng.range(10, W - 10), y = rng.range(30, H + 10);
        const int kind = rng.below(10);
        const double size = kind < 5 ? rng.range(70, 110) : kind < 8 ? rng.range(40, 60) : rng.range(30, 50);
        const double clearance = kind < 5 ? size * 0.45 + 40 : size * 0.5 + 34;
        if (roadDistance(g, x, y) < clearance)
            continue;
        bool blocked = false;
        for (const auto& [sx, sy] : info.spots)
            if (std::hypot(sx - x, (sy - y) * 1.2) < 70 + size * 0.4 || (std::abs(sx - x) < size * 0.5 && y > sy && y - sy < size + 40))
                blocked = true;
        for (const auto& [p, r] : placed)
            if (std::hypot(p.x - x, p.y - y) < (r + size) * 0.42)
                blocked = true;
        for (const auto& [id, p] : g.points)
            if (std::hypot(p.x - x, p.y - y) < 90)
                blocked = true;
        if (blocked)
            continue;
        placed.push_back({{x, y}, size});
        const int sw = static_cast<int>(size * 1.3), sh = static_cast<int>(size * 1.25);
        Surface s(sw, sh);
        const double fx = sw / 2.0, fy = sh - size * 0.18;
        const uint32_t pseed = seed + static_cast<uint32_t>(count) * 31;
        std::string name;
        if (kind < 5)
        {
            if (variant == 2 || (variant == 1 && kind % 2))
                paintPine(s.cr(), fx, fy, size, variant, pseed);
            else
                paintTree(s.cr(), fx, fy, size, variant, pseed);
            name = "$tree_";
        }
        else if (kind < 8)
        {
            paintBush(s.cr(), fx, fy, size, variant, pseed);
            name = "$bush_";
        }
        else
        {
            paintRock(s.cr(), fx, fy, size, variant, pseed);
            name = "$rock_";
        }
        char idx[16];
        std::snprintf(idx, sizeof idx, "%02d", count);
        folder.add(name + idx, static_cast<int>(x - fx), static_cast<int>(y - fy), std::move(s), static_cast<int>(y));
        ++count;
    }
    // the keep at the goal
    for (int id : g.goals)
    {
        const Pt p = g.points[id];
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
        const int gx = static_cast<int>(std::clamp(p.x, 70.0, W - 70.0) - 80);
        const int gy = static_cast<int>(std::clamp(p.y, 130.0, H + 10.0) - 136);
        folder.add("$keep", gx, gy, std::move(s), gy + 136);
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
