/*
 * Answers queries over a level's point graph by linear scans of its point and link vectors, and
 * builds link curves from them. A link is a quadratic Bézier curve, shifted sideways along its
 * normal by a lane. sampleLane turns that curve into an evenly spaced polyline, which advance,
 * sampleIndexAt and positionAt then walk. RouteFinder rebuilds one SearchNode per point through
 * MapExtractor on every search and runs a Dijkstra search with straight-line edge weights. It then
 * follows the previous links back from the goal.
 */
#include "td/Battle/TDPaths.h"

#include <cmath>
#include <unordered_map>

namespace {

// This matches the starting distance of every SearchNode, so a node that still has it was never
// reached.
constexpr float kStartDistance = 10000000.0f;
// Floats at this size are spaced 1 apart, so this bound is exactly one above kStartDistance. That
// lets the scan still pick unreached nodes.
constexpr float kScanBound = 10000001.0f;

float distance(Vec2f a, Vec2f b)
{
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

const TDPoint* PathGraph::findPoint(int id) const
{
    if (!points)
        return nullptr;
    for (const TDPoint& p : *points)
        if (p.id == id)
            return &p;
    return nullptr;
}

const TDLink* PathGraph::linkBetween(int a, int b) const
{
    if (!links)
        return nullptr;
    for (const TDLink& l : *links)
        if ((l.sid == a && l.eid == b) || (l.sid == b && l.eid == a))
            return &l;
    return nullptr;
}

int PathGraph::linkIndex(const TDLink* link) const
{
    // Any pointer that is not inside the links vector, or a missing vector, gives -1. For example,
    // the address of the third link gives 2.
    if (!links || !link || links->empty() || link < links->data() || link >= links->data() + links->size())
        return -1;
    return static_cast<int>(link - links->data());
}

std::vector<const TDPoint*> PathGraph::neighbours(const TDPoint& p) const
{
    std::vector<const TDPoint*> out;
    if (!links)
        return out;
    // Each add looks the id up by a linear scan and checks the output for duplicates, so this
    // costs links × points.
    auto add = [&](int id) {
        const TDPoint* n = findPoint(id);
        if (!n)
            return;
        for (const TDPoint* q : out)
            if (q == n)
                return;
        out.push_back(n);
    };
    for (const TDLink& l : *links)
    {
        if (l.sid == p.id)
            add(l.eid);
        if (l.eid == p.id)
            add(l.sid);
    }
    return out;
}

bool linkCurve(const PathGraph& graph, const TDLink& link, LinkCurve& out)
{
    const TDPoint* a = graph.findPoint(link.sid);
    const TDPoint* b = graph.findPoint(link.eid);
    if (!a || !b)
        return false;
    out.p0 = {a->x, a->y};
    out.p1 = {link.anchorX, link.anchorY};
    out.p2 = {b->x, b->y};
    return true;
}

// B(t) = (1-t)²P0 + 2t(1-t)P1 + t²P2. At t = 0.5 the weights are 0.25, 0.5 and 0.25.
Vec2f curvePoint(const LinkCurve& c, float t)
{
    float u = 1.0f - t;
    float a = u * u;
    float b = 2.0f * t * u;
    float d = t * t;
    return {a * c.p0.x + b * c.p1.x + d * c.p2.x, a * c.p0.y + b * c.p1.y + d * c.p2.y};
}

Vec2f curveNormal(const LinkCurve& c, float t)
{
    if (t > 1.0f)
        t = 1.0f;
    // The direction comes from a short chord to t + 0.01. The chord is turned a quarter turn to
    // (-dy, dx) and normalised. Values of t below 0 are not clamped.
    float u = t + 0.01f;
    bool flip = false;
    if (u >= 1.0f)
    {
        // Near the end the direction is taken backwards; flipping keeps the normal on its side.
        u = 0.98f;
        // For t = 1, the chord runs from the end back to 0.98, so it points backwards, and the
        // flip restores the side.
        flip = true;
    }
    Vec2f a = curvePoint(c, t);
    Vec2f b = curvePoint(c, u);
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // A curve that does not move here gives a zero normal, and the lane shift then disappears.
    if (len == 0.0f)
        return {0.0f, 0.0f};
    Vec2f n{-dy / len, dx / len};
    if (flip)
        n = {-n.x, -n.y};
    return n;
}

Vec2f lanePoint(const LinkCurve& c, float lane, float t)
{
    Vec2f p = curvePoint(c, t);
    Vec2f n = curveNormal(c, t);
    return {p.x + lane * n.x, p.y + lane * n.y};
}

namespace {

struct Vec2d
{
    double x = 0.0;
    double y = 0.0;
};

// The lane curve for measuring and sampling. Only the normal is single precision; positions, t and
// the running sums are double, so 10 000 small steps do not drift.
Vec2d lanePointD(const LinkCurve& c, double lane, double t)
{
    double u = 1.0 - t;
    double a = u * u;
    double b = 2.0 * t * u;
    double d = t * t;
    // The normal is taken at t rounded to float, as curveNormal expects.
    Vec2f n = curveNormal(c, static_cast<float>(t));
    return {a * c.p0.x + b * c.p1.x + d * c.p2.x + lane * n.x, a * c.p0.y + b * c.p1.y + d * c.p2.y + lane * n.y};
}

double distanceD(Vec2d a, Vec2d b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

double laneLengthD(const LinkCurve& c, double lane)
{
    Vec2d prev = lanePointD(c, lane, 0.0);
    double sum = 0.0;
    // 10 001 points give 10 000 chords, and their lengths are summed.
    for (int k = 1; k <= 10000; ++k)
    {
        Vec2d p = lanePointD(c, lane, k * 0.0001);
        sum += distanceD(prev, p);
        prev = p;
    }
    return sum;
}

} // namespace

float laneLength(const LinkCurve& c, float lane)
{
    return static_cast<float>(laneLengthD(c, lane));
}

Polyline sampleLane(const LinkCurve& c, float lane, int segments)
{
    Polyline out;
    auto sampleAt = [&](double t) {
        Vec2f n = curveNormal(c, static_cast<float>(t));
        Vec2d p = lanePointD(c, lane, t);
        out.push_back(CurveSample{n.x, n.y, static_cast<float>(p.x), static_cast<float>(p.y), 0});
    };
    if (segments < 1)
        segments = 1;
    double length = laneLengthD(c, lane);
    double step = length / segments;
    // The negated comparison also catches a NaN length. isfinite catches an infinite step.
    if (!(length >= kMinLaneLength) || !std::isfinite(step))
    {
        // A link of no length never advances t; give it its two ends so walkers cross it at once.
        sampleAt(0.0);
        sampleAt(1.0);
        return out;
    }
    out.reserve(static_cast<size_t>(segments) + 2);
    // t advances in whole 0.0001 steps; counting them keeps t exact.
    long k = 0;
    while (k <= 10000)
    {
        double t = k * 0.0001;
        // Each outer pass samples at k, then moves k on until the chord lengths since that sample
        // reach step. With length 100 and 20 segments, step is 5, and each sample lands slightly
        // more than 5 after the one before.
        sampleAt(t);
        Vec2d prev = lanePointD(c, lane, t);
        double sum = 0.0;
        // Stopping once t passes 1 changes nothing: the outer loop would end there anyway.
        while (sum < step && k <= 10000)
        {
            ++k;
            Vec2d p = lanePointD(c, lane, k * 0.0001);
            sum += distanceD(prev, p);
            prev = p;
        }
    }
    // advance and positionAt need at least two samples, so the end sample is added when the loop
    // gave only one.
    if (out.size() < 2)
        sampleAt(1.0);
    return out;
}

float linkLength(const LinkCurve& c)
{
    float sum = 0.0f;
    Vec2f prev = c.p0;
    // t is accumulated in single precision: the tenth addition passes 1, so t = 1 is never sampled.
    for (float t = 0.0f; t <= 1.0f; t += 0.1f)
    {
        Vec2f p = curvePoint(c, t);
        sum += distance(prev, p);
        prev = p;
    }
    return sum;
}

float advance(const Polyline& polyline, float t, float dist)
{
    size_t n = polyline.size();
    if (n < 2)
        return t;
    // The first gap stands for every gap, since the samples are meant to be evenly spaced. With 21
    // samples 5 apart, a distance of 10 moves t by 10 / 5 / 20 = 0.1.
    float s = distance({polyline[0].x, polyline[0].y}, {polyline[1].x, polyline[1].y});
    // A first gap of zero or NaN jumps a forward move straight to the end.
    if (!(s > 0.0f))
        return dist > 0.0f ? 1.0f : t;
    return t + (dist / s) * (1.0f / static_cast<float>(n - 1));
}

int sampleIndexAt(const Polyline& polyline, float t)
{
    int n = static_cast<int>(polyline.size());
    if (n == 0)
        return -1;
    // With 21 samples and t = 0.33, f is 6.6 and the index is 6. Values of t that are negative or
    // NaN give 0, and values past 1 give the last sample.
    float f = static_cast<float>(n - 1) * t;
    if (!(f > 0.0f))
        return 0;
    if (f >= static_cast<float>(n - 1))
        return n - 1;
    return static_cast<int>(f);
}

Vec2f positionAt(const Polyline& polyline, float t)
{
    int n = static_cast<int>(polyline.size());
    if (n == 0)
        return {};
    float f = static_cast<float>(n - 1) * t;
    int i = sampleIndexAt(polyline, t);
    // The position is interpolated between sample i and the next one. With 21 samples and t = 0.33
    // it lies 0.6 of the way from sample 6 to sample 7. Past the end, the last sample is returned
    // as it is.
    if (i + 1 < n)
    {
        float frac = f - static_cast<float>(i);
        if (frac < 0.0f)
            frac = 0.0f;
        const CurveSample& a = polyline[static_cast<size_t>(i)];
        const CurveSample& b = polyline[static_cast<size_t>(i) + 1];
        return {a.x + (b.x - a.x) * frac, a.y + (b.y - a.y) * frac};
    }
    const CurveSample& a = polyline[static_cast<size_t>(i)];
    return {a.x, a.y};
}

void MapExtractor::extract(const PathGraph& graph)
{
    // Clearing the nodes makes every search start with fresh distances, previous links and visited
    // flags.
    nodes.clear();
    if (!graph.points)
        return;
    nodes.reserve(graph.points->size());
    for (const TDPoint& p : *graph.points)
    {
        SearchNode n;
        n.point = &p;
        n.neighbours = graph.neighbours(p);
        nodes.push_back(std::move(n));
    }
}

std::vector<int> RouteFinder::findRoute(const TDPoint& start, const TDPoint& goal)
{
    mExtractor.extract(mGraph);
    std::vector<SearchNode>& nodes = mExtractor.nodes;
    std::unordered_map<int, int> firstNode;
    for (size_t i = 0; i < nodes.size(); ++i)
        firstNode.emplace(nodes[i].point->id, static_cast<int>(i));
    auto nodeOf = [&](int id) {
        auto it = firstNode.find(id);
        return it == firstNode.end() ? -1 : it->second;
    };
    int startIndex = nodeOf(start.id);
    int goalIndex = nodeOf(goal.id);
    if (startIndex < 0 || goalIndex < 0)
        return {};
    if (startIndex == goalIndex)
        return {start.id};

    // Picking the next node by a full scan makes the search cost nodes² steps.
    nodes[static_cast<size_t>(startIndex)].distance = 0.0f;
    int current = startIndex;
    while (current >= 0)
    {
        SearchNode& cur = nodes[static_cast<size_t>(current)];
        cur.visited = true;
        for (const TDPoint* np : cur.neighbours)
        {
            int ni = nodeOf(np->id);
            if (ni < 0)
                continue;
            SearchNode& nb = nodes[static_cast<size_t>(ni)];
            if (nb.visited)
                continue;
            // The edge weight is the straight distance between the two points, not the length of
            // the link curve.
            float w = distance({cur.point->x, cur.point->y}, {np->x, np->y});
            if (cur.distance + w < nb.distance)
            {
                nb.previous = current;
                nb.distance = cur.distance + w;
            }
        }
        // The next node is the cheapest unvisited one; unreached nodes still come in their turn.
        current = -1;
        float best = kScanBound;
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            if (!nodes[i].visited && nodes[i].distance < best)
            {
                best = nodes[i].distance;
                current = static_cast<int>(i);
            }
        }
    }

    std::vector<int> route;
    int at = goalIndex;
    route.push_back(nodes[static_cast<size_t>(at)].point->id);
    while (at != startIndex)
    {
        at = nodes[static_cast<size_t>(at)].previous;
        // A goal not connected to the start ends at a node reached from nowhere.
        if (at < 0 || route.size() > nodes.size() ||
            nodes[static_cast<size_t>(goalIndex)].distance >= kStartDistance)
            return {};
        route.push_back(nodes[static_cast<size_t>(at)].point->id);
    }
    // The route was built from goal to start and is returned reversed.
    return std::vector<int>(route.rbegin(), route.rend());
}

int laneOffset(float entryY)
{
    // The offset is truncated toward zero: an entryY of -100 gives (100 - 65) / 65 × 20 ≈ 10.8,
    // which becomes 10.
    float v = (-entryY - 65.0f) / 65.0f * 20.0f;
    // Non-finite or out-of-range values give 0, since casting them to int would be undefined
    // behaviour.
    if (!std::isfinite(v) || v > 2.0e9f || v < -2.0e9f)
        return 0;
    return static_cast<int>(v);
}
