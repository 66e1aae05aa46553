#include "td/Battle/TDPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

LinkCurve straight(float length)
{
    return LinkCurve{{0.0f, 0.0f}, {length / 2.0f, 0.0f}, {length, 0.0f}};
}

TDPoint point(int id, float x, float y)
{
    TDPoint p;
    p.id = id;
    p.x = x;
    p.y = y;
    return p;
}

float gap(const CurveSample& a, const CurveSample& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

TEST(Curves, NormalKeepsItsSideUpToTheEnd)
{
    // Near the end the direction is taken backwards and flipped; the normal must not change side.
    const LinkCurve c = straight(100.0f);
    for (float t : {0.0f, 0.5f, 0.985f, 0.99f, 0.999f, 1.0f, 1.5f})
    {
        SCOPED_TRACE(t);
        Vec2f n = curveNormal(c, t);
        EXPECT_NEAR(n.x, 0.0f, 1e-6f);
        EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    }
    const LinkCurve dot{{5.0f, 5.0f}, {5.0f, 5.0f}, {5.0f, 5.0f}};
    Vec2f n = curveNormal(dot, 0.5f);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
}

TEST(Curves, SamplesAreEvenlySpacedOnTheShiftedCurve)
{
    struct Case
    {
        const char* name;
        LinkCurve curve;
        float lane;
    };
    const Case cases[] = {
        {"straight middle lane", straight(100.0f), 0.0f},
        {"straight outer lane", straight(100.0f), 20.0f},
        {"bend", {{0.0f, 380.0f}, {250.0f, 100.0f}, {500.0f, 380.0f}}, -20.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Polyline line = sampleLane(c.curve, c.lane, 20);
        // Every step overshoots by up to one 0.0001 increment of t, so the sample on the very
        // end is not reached: 20 samples, the last one about a step short of the end.
        ASSERT_EQ(line.size(), 20u);
        float step = laneLength(c.curve, c.lane) / 20.0f;
        for (size_t i = 1; i < line.size(); ++i)
            EXPECT_NEAR(gap(line[i - 1], line[i]), step, step * 0.01f) << "sample " << i;
        Vec2f end = lanePoint(c.curve, c.lane, 1.0f);
        EXPECT_NEAR(std::hypot(end.x - line.back().x, end.y - line.back().y), step, step * 0.05f);
        // Every sample lies on the lane: curve point + lane x normal.
        Vec2f first = lanePoint(c.curve, c.lane, 0.0f);
        EXPECT_FLOAT_EQ(line[0].x, first.x);
        EXPECT_FLOAT_EQ(line[0].y, first.y);
    }
    // On a straight link the lanes are parallel offsets along the normal.
    Polyline outer = sampleLane(straight(100.0f), 20.0f, 20);
    for (const CurveSample& s : outer)
        EXPECT_NEAR(s.y, 20.0f, 1e-4f);
}

TEST(Curves, DegenerateLinksEndQuickly)
{
    // A link with both ends and its anchor on one spot (or with non-finite numbers) would never
    // advance its sampling; it gets its two ends and is crossed at once.
    const LinkCurve cases[] = {
        {{5.0f, 5.0f}, {5.0f, 5.0f}, {5.0f, 5.0f}},
        {{0.0f, 0.0f}, {INFINITY, 0.0f}, {10.0f, 0.0f}},
        {{0.0f, 0.0f}, {NAN, 0.0f}, {10.0f, 0.0f}},
    };
    for (const LinkCurve& c : cases)
    {
        SCOPED_TRACE(c.p1.x);
        Polyline line = sampleLane(c, 0.0f, 20);
        EXPECT_EQ(line.size(), 2u);
        EXPECT_EQ(advance(line, 0.0f, 1.0f), 1.0f);
        EXPECT_EQ(advance(line, 0.25f, 0.0f), 0.25f);
    }
}

TEST(Curves, LinkLengthLeavesOutTheLastTenth)
{
    EXPECT_NEAR(linkLength(straight(100.0f)), 90.0f, 1e-3f);
    EXPECT_NEAR(laneLength(straight(100.0f), 0.0f), 100.0f, 0.05f);
}

TEST(Motion, PositionAndAdvanceAlongAPolyline)
{
    Polyline line;
    for (int i = 0; i <= 20; ++i)
        line.push_back(CurveSample{0.0f, 1.0f, 5.0f * static_cast<float>(i), 7.0f, 0});
    struct Case
    {
        float t, x;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.5f, 50.0f}, {0.525f, 52.5f}, {1.0f, 100.0f}, {0.05f, 5.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.t);
        Vec2f p = positionAt(line, c.t);
        EXPECT_NEAR(p.x, c.x, 1e-4f);
        EXPECT_EQ(p.y, 7.0f);
    }
    EXPECT_EQ(positionAt(line, 0.5f).x, 50.0f); // exactly sample 10
    EXPECT_NEAR(advance(line, 0.0f, 5.0f), 0.05f, 1e-6f);
    EXPECT_NEAR(advance(line, 0.5f, 25.0f), 0.75f, 1e-6f);
    EXPECT_EQ(sampleIndexAt(line, 0.52f), 10);
    EXPECT_EQ(advance(Polyline{}, 0.3f, 10.0f), 0.3f);
}

TEST(Routes, EqualRoutesGoThroughTheFirstPointInPointOrder)
{
    // A square: 1 -> 4 over 2 or over 3, both 200 long.
    std::vector<TDLink> links = {{1, 2, 50, 0}, {1, 3, 0, 50}, {2, 4, 100, 50}, {3, 4, 50, 100}};
    struct Case
    {
        const char* name;
        std::vector<TDPoint> points;
        std::vector<int> route;
    };
    const Case cases[] = {
        {"2 listed first",
         {point(1, 0, 0), point(2, 100, 0), point(3, 0, 100), point(4, 100, 100)},
         {1, 2, 4}},
        {"3 listed first",
         {point(1, 0, 0), point(3, 0, 100), point(2, 100, 0), point(4, 100, 100)},
         {1, 3, 4}},
        {"shorter way wins", {point(1, 0, 0), point(2, 100, 0), point(3, 0, 10), point(4, 100, 10)}, {1, 3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PathGraph g{&c.points, &links};
        RouteFinder finder(g);
        EXPECT_EQ(finder.findRoute(*g.findPoint(1), *g.findPoint(4)), c.route);
    }
}

TEST(Routes, SelfLinksMissingPointsAndUnreachableGoals)
{
    std::vector<TDPoint> points = {point(1, 0, 0), point(2, 100, 0), point(3, 200, 0), point(9, 900, 0)};
    // A self-link, a link to a missing point, a duplicate link, and point 9 cut off.
    std::vector<TDLink> links = {{1, 1, 0, 0}, {1, 2, 50, 0}, {2, 77, 0, 0}, {2, 1, 50, 0}, {2, 3, 150, 0}};
    PathGraph g{&points, &links};

    std::vector<const TDPoint*> n1 = g.neighbours(*g.findPoint(1));
    ASSERT_EQ(n1.size(), 2u);
    EXPECT_EQ(n1[0]->id, 1);
    EXPECT_EQ(n1[1]->id, 2);
    EXPECT_EQ(g.neighbours(*g.findPoint(2)).size(), 2u);

    RouteFinder finder(g);
    EXPECT_EQ(finder.findRoute(*g.findPoint(1), *g.findPoint(3)), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(finder.findRoute(*g.findPoint(1), *g.findPoint(9)).empty());
    EXPECT_EQ(finder.findRoute(*g.findPoint(3), *g.findPoint(3)), (std::vector<int>{3}));
    EXPECT_EQ(g.linkBetween(3, 2), &links[4]);
    EXPECT_EQ(g.linkBetween(1, 2), &links[1]);
    EXPECT_EQ(g.linkBetween(1, 9), nullptr);
}

TEST(Routes, CutOffGoalReachedOnlyFromOtherUnreachedPoints)
{
    // 3 and 4 are linked to each other but not to 1: the search still visits them in turn, and
    // the goal's chain of previous points must not be mistaken for a route.
    std::vector<TDPoint> points = {point(1, 0, 0), point(2, 10, 0), point(3, 500, 0), point(4, 600, 0)};
    std::vector<TDLink> links = {{1, 2, 5, 0}, {3, 4, 550, 0}};
    PathGraph g{&points, &links};
    RouteFinder finder(g);
    EXPECT_TRUE(finder.findRoute(*g.findPoint(1), *g.findPoint(4)).empty());
}

TEST(Lanes, LaneOffsetOfAnEntryPosition)
{
    struct Case
    {
        float y;
        int lane;
    };
    const Case cases[] = {{-65.0f, 0}, {0.0f, -20}, {-130.0f, 20}, {-97.5f, 10}, {-32.5f, -10}, {-70.0f, 1},
                          {-60.0f, -1}, {NAN, 0}, {1e30f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(laneOffset(c.y), c.lane);
    }
}
