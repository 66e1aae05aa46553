#pragma once
// Paths over a level's point graph: neighbours, the shortest route from a spawn point to the goal,
// the quadratic curve of a link shifted sideways by a lane, its even sampling into a polyline, and
// motion along such a polyline. The normal and the nominal link length are single precision, as
// the game has always computed them; measuring and sampling a lane run in double precision with t
// counted in whole 0.0001 steps, so the samples do not drift with the step count.

#include "td/Battle/TDLevel.h"

#include <vector>

struct Vec2f
{
    float x = 0.0f;
    float y = 0.0f;
};

/// Read-only view of a level's points and links (owned by TDMap).
struct PathGraph
{
    const std::vector<TDPoint>* points = nullptr;
    const std::vector<TDLink>* links = nullptr;

    /// First point with that id, or null.
    const TDPoint* findPoint(int id) const;
    /// First link in file order joining the two points, in either direction, or null.
    const TDLink* linkBetween(int a, int b) const;
    int linkIndex(const TDLink* link) const;
    /// Points linked to p, in link order, without duplicates; ids that match no point are skipped.
    std::vector<const TDPoint*> neighbours(const TDPoint& p) const;
};

/// The control polygon of one link's curve: P0 (sid point), P1 (anchor), P2 (eid point).
struct LinkCurve
{
    Vec2f p0, p1, p2;
};

/// The curve of a link, or false when one of its ends names no point.
bool linkCurve(const PathGraph& graph, const TDLink& link, LinkCurve& out);

Vec2f curvePoint(const LinkCurve& c, float t);
Vec2f curveNormal(const LinkCurve& c, float t);
Vec2f lanePoint(const LinkCurve& c, float lane, float t);
/// Length of the curve shifted by lane, summed over the 10 000 steps of 0.0001 in t.
float laneLength(const LinkCurve& c, float lane);
/// Shifted curves shorter than this (rounding noise of a link whose ends and anchor coincide)
/// count as having no length.
constexpr float kMinLaneLength = 0.01f;
/// Samples evenly spaced points of the shifted curve, step = length / segments apart. Each step
/// overshoots a little, so the sample that would fall on the very end is normally not reached:
/// 20 segments usually give 20 samples, the last one step short of the end. A curve of no length
/// (or with non-finite coordinates) gives just its two end samples, so it is crossed at once.
Polyline sampleLane(const LinkCurve& c, float lane, int segments);
/// Nominal length of the unshifted curve over t = 0, 0.1, ... 0.9 (the last tenth is not counted).
float linkLength(const LinkCurve& c);

/// Progress t moved on by distance map units along the polyline (n >= 2 samples).
float advance(const Polyline& polyline, float t, float distance);
/// Position at progress t (0 = first sample, 1 = last).
Vec2f positionAt(const Polyline& polyline, float t);
/// Index of the sample that decides a walker's facing at progress t.
int sampleIndexAt(const Polyline& polyline, float t);

/// One search node per point, in point order.
struct SearchNode
{
    const TDPoint* point = nullptr;
    int previous = -1;
    float distance = 10000000.0f;
    bool visited = false;
    std::vector<const TDPoint*> neighbours;
};

/// Source of search nodes for the route search.
class DijkstraDataExtractor
{
public:
    virtual ~DijkstraDataExtractor() = default;
    virtual void extract(const PathGraph& graph) = 0;
    std::vector<SearchNode> nodes;
};

/// The extractor of the game: one node per point of the level.
class MapExtractor final : public DijkstraDataExtractor
{
public:
    void extract(const PathGraph& graph) override;
};

/// Shortest route by straight-line distances, built for one search.
class RouteFinder
{
public:
    explicit RouteFinder(const PathGraph& graph) : mGraph(graph) {}

    /// Point ids from start to goal, both included; just [start] when start is the goal. Empty
    /// when the goal cannot be reached from start.
    std::vector<int> findRoute(const TDPoint& start, const TDPoint& goal);

private:
    const PathGraph& mGraph;
    MapExtractor mExtractor;
};

/// Lane offset in map units of a wave entry's "y": -65 is the middle lane, 0 is -20, -130 is +20.
int laneOffset(float entryY);
