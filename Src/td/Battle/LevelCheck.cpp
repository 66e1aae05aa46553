/*
 * Checks a level file and returns every problem found as an error or a warning instead of stopping
 * at the first. After parsing, it checks point ids and positions, the goal, each link's curve and
 * length, and the route from each spawn point to the goal. It also checks spots lying on the road,
 * and each wave's spawn point, link and unit ids. Only a file that does not parse ends the check
 * early; unit ids are checked only when a table store is given.
 */
#include "td/Battle/LevelCheck.h"

#include "td/Battle/LevelLoader.h"
#include "td/Battle/TDPaths.h"
#include "td/Data/TDProtoStore.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace {

template <class... A> std::string format(const char* fmt, A... args)
{
    // Longer messages are cut at the 512-byte buffer; snprintf keeps the text terminated.
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

} // namespace

std::vector<LevelIssue> checkLevel(const std::string& xmlText, const TDProtoStore* units, int episode, int level)
{
    std::vector<LevelIssue> issues;
    auto error = [&](std::string m) { issues.push_back({true, std::move(m)}); };
    auto warning = [&](std::string m) { issues.push_back({false, std::move(m)}); };

    LevelData data;
    if (!parseLevel(xmlText, episode, level, L"level", data))
    {
        error("the file is not a level: not well-formed XML or no \"map\" element");
        return issues;
    }
    // g points into data, so it is only valid while data lives.
    PathGraph g{&data.points, &data.links};

    std::set<int> ids;
    for (const TDPoint& p : data.points)
    {
        // insert fails on a repeat, so each extra use of an id warns once.
        if (!ids.insert(p.id).second)
            warning(format("point id %d is used more than once; only the first counts", p.id));
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            error(format("point %d has a position that is not a number", p.id));
    }

    const TDPoint* goal = nullptr;
    int goals = 0;
    // goals++ == 0 keeps the first goal in file order while still counting all of them.
    for (const TDPoint& p : data.points)
        if (p.isGoal() && goals++ == 0)
            goal = &p;
    if (!goal)
        error("no point has \"goal\" 1");
    else if (goals > 1)
        warning(format("%d points have \"goal\" 1; units walk to the first (point %d)", goals, goal->id));

    for (size_t i = 0; i < data.links.size(); ++i)
    {
        const TDLink& l = data.links[i];
        LinkCurve c;
        if (!linkCurve(g, l, c))
        {
            error(format("link %zu (%d-%d) names a point that does not exist", i, l.sid, l.eid));
            continue;
        }
        float length = laneLength(c, 0.0f);
        // Negated so a NaN length, which fails every comparison, is an error too.
        if (!(length >= kMinLaneLength) || !std::isfinite(length))
            error(format("link %zu (%d-%d) has no length", i, l.sid, l.eid));
    }

    // Routes of every spawn point, and the lanes units will walk.
    std::set<int> spawnIds;
    for (const TDPoint& p : data.points)
        if (p.isSpawn())
            spawnIds.insert(p.id);
    if (spawnIds.empty())
        warning("no point has \"spawn\" 1");
    for (int id : spawnIds)
    {
        const TDPoint* s = g.findPoint(id);
        // Without a goal there is nothing to route to; that error is already reported.
        if (!goal || !s)
            continue;
        if (s == goal)
        {
            error(format("spawn point %d is the goal", id));
            continue;
        }
        RouteFinder finder(g);
        std::vector<int> route = finder.findRoute(*s, *goal);
        if (route.empty())
        {
            error(format("the goal (point %d) cannot be reached from spawn point %d", goal->id, id));
            continue;
        }
        for (size_t i = 0; i + 1 < route.size(); ++i)
        {
            const TDLink* l = g.linkBetween(route[i], route[i + 1]);
            // Warns only for a link walked from its eid end; no warning when no link joins the
            // pair.
            if (l && l->sid != route[i])
                warning(format("link %d-%d is walked from %d to %d, against its direction; units jump along it",
                               l->sid, l->eid, route[i], route[i + 1]));
        }
    }

    // Spots on the road: closer than the road's half width to any link's curve.
    for (size_t si = 0; si < data.spots.size(); ++si)
    {
        const BuildSpot& spot = data.spots[si];
        for (size_t li = 0; li < data.links.size(); ++li)
        {
            LinkCurve c;
            if (!linkCurve(g, data.links[li], c))
                continue;
            bool onRoad = false;
            // Samples t = 0, 0.01, ..., 1 (101 points) and stops at the first within the road's
            // half width.
            for (int k = 0; k <= 100 && !onRoad; ++k)
            {
                Vec2f p = curvePoint(c, static_cast<float>(k) / 100.0f);
                onRoad = std::hypot(p.x - spot.x, p.y - spot.y) < kRoadHalfWidth;
            }
            if (onRoad)
            {
                error(format("spot %zu at (%g, %g) lies on the road of link %zu", si, static_cast<double>(spot.x),
                             static_cast<double>(spot.y), li));
                // One road error per spot.
                break;
            }
        }
    }

    // Waves.
    const WaveManager& wm = data.waves;
    for (size_t wi = 0; wi < wm.waves.size(); ++wi)
    {
        const TDWaveProto& w = *wm.waves[wi];
        // -1 means the first spawn point; any other value must name an existing point.
        const TDPoint* sp = w.spawner == -1 ? nullptr : g.findPoint(w.spawner);
        if (w.spawner == -1)
        {
            if (spawnIds.empty())
                error(format("wave %zu spawns at the first spawn point, but there is none", wi));
        }
        else if (!sp)
            error(format("wave %zu names spawn point %d, which does not exist", wi, w.spawner));
        else if (!sp->isSpawn())
            warning(format("wave %zu spawns at point %d, which is not marked \"spawn\"", wi, w.spawner));
        // Marked spawn points were routed above; this catches waves starting at other points.
        if (sp && goal && sp != goal && !spawnIds.count(sp->id))
        {
            RouteFinder finder(g);
            if (finder.findRoute(*sp, *goal).empty())
                error(format("the goal cannot be reached from point %d, where wave %zu spawns", sp->id, wi));
        }
        // The target must exist and be unlinked itself; e.g. wave 3 linked to wave 2, which is
        // linked to wave 1, warns.
        if (w.linked != -1 && (w.linked < 0 || w.linked >= static_cast<int>(wm.waves.size()) ||
                               wm.waves[static_cast<size_t>(w.linked)]->linked != -1))
            warning(format("wave %zu is linked to wave %d, which never starts in its own turn; it never runs", wi,
                           w.linked));
        if (!units)
            continue;
        // Each unknown unit id is reported once per wave.
        std::set<int> reported;
        for (const auto& e : w.entries)
        {
            if (!units->find(e->typeId) && reported.insert(e->typeId).second)
                error(format("wave %zu names unit id %d, which no row of the game tables has", wi, e->typeId));
        }
    }
    return issues;
}
