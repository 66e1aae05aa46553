/*
 * Tests PathCache, which keeps sampled lane curves per link and lane offset, writes them to a flat
 * byte format and reads them back. It also tests how TDMap fills the cache when a level loads.
 * line builds straight polylines and putI32 appends raw integers, so tests can build files record
 * by record. Reads are checked for round trips, repeated and out-of-range records, and truncated
 * or corrupt input, which must leave the cache empty. The level tests check which lanes are
 * computed in advance, that stored bytes replace computing, and that bad bytes fall back to it.
 */
#include "td/Battle/PathCache.h"
#include "td/Battle/TDMap.h"

#include "BattleFixtures.h"
#include "Core/App/Random.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds n samples in which only x changes, rising by 1 from x0; the round-trip test reads the
// second field back as ny.
Polyline line(float x0, int n)
{
    Polyline p;
    for (int i = 0; i < n; ++i)
        p.push_back(CurveSample{0.0f, 1.0f, x0 + static_cast<float>(i), 2.0f, 0});
    return p;
}

// Appends v's four bytes in host byte order.
void putI32(std::vector<uint8_t>& b, int32_t v)
{
    uint8_t raw[4];
    std::memcpy(raw, &v, 4);
    b.insert(b.end(), raw, raw + 4);
}

} // namespace

TEST(PathCacheFile, WriteThenReadGivesTheSameCurves)
{
    PathCache a;
    a.store(1, 0, line(0.0f, 21));
    a.store(1, -20, line(10.0f, 3));
    a.store(0, 20, line(5.0f, 2));
    std::vector<uint8_t> bytes = a.write();
    // 4 + record(4 + 4 + 4 + 2 x (8 + n x 20)) + record(4 + 4 + 4 + 8 + 2 x 20)
    EXPECT_EQ(bytes.size(), 4u + (12u + 8u + 21u * 20u + 8u + 3u * 20u) + (12u + 8u + 2u * 20u));

    PathCache b;
    // The 2 is the number of links. As the record test shows with 1, records naming a link at or
    // beyond it are dropped.
    ASSERT_TRUE(b.read(bytes, 2, L"round trip"));
    ASSERT_EQ(b.records().size(), 2u);
    // Records keep the order in which links were first stored, so link 1 comes before link 0.
    EXPECT_EQ(b.records()[0].linkIndex, 1);
    Polyline got;
    b.lookup(1, -20, got);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].x, 12.0f);
    EXPECT_EQ(got[2].ny, 1.0f);
    EXPECT_EQ(b.write(), bytes);
}

TEST(PathCacheFile, LookupLeavesTheOutputAloneWhenNothingIsStored)
{
    PathCache c;
    c.store(3, 0, line(0.0f, 4));
    Polyline out = line(100.0f, 2);
    c.lookup(3, 20, out); // no such lane
    c.lookup(4, 0, out);  // no such link
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].x, 100.0f);
    c.store(3, 0, line(7.0f, 5)); // replaces
    c.lookup(3, 0, out);
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].x, 7.0f);
}

TEST(PathCacheFile, SecondRecordOfALinkIsKeptButNotUsedAndPairsSurvive)
{
    std::vector<uint8_t> b;
    // The record count is 3, though only two records are kept.
    putI32(b, 3);
    // record 0: link 0, one pair, one curve of lane 0 with one sample
    putI32(b, 0);
    // After the link index come a pair count of 1, the pair (7, 8), a curve count of 1, lane 0 and
    // a sample count of 1.
    putI32(b, 1);
    putI32(b, 7);
    putI32(b, 8);
    putI32(b, 1);
    putI32(b, 0);
    putI32(b, 1);
    for (float f : {0.0f, 0.0f, 1.0f, 11.0f, 12.0f})
    {
        int32_t v;
        std::memcpy(&v, &f, 4);
        putI32(b, v);
    }
    // record 1: link 0 again, one curve of lane 0, no samples
    putI32(b, 0);
    putI32(b, 0);
    putI32(b, 1);
    putI32(b, 0);
    putI32(b, 0);
    // record 2: a link the level does not have
    putI32(b, 9);
    putI32(b, 0);
    putI32(b, 0);

    PathCache c;
    ASSERT_TRUE(c.read(b, 1, L"records"));
    ASSERT_EQ(c.records().size(), 2u);
    EXPECT_EQ(c.records()[0].pairs.size(), 1u);
    EXPECT_EQ(c.records()[0].pairs[0].second, 8);
    // find returns the curve of the first record for link 0, so the empty second record for the
    // same link does not replace it.
    const Polyline* p = c.find(0, 0);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->size(), 1u);
    // The third float of the sample comes back as ny and the fourth as x.
    EXPECT_EQ((*p)[0].x, 11.0f);
    EXPECT_EQ((*p)[0].ny, 1.0f);
}

TEST(PathCacheFile, TruncatedOrCorruptBytesAreRejectedWhole)
{
    PathCache full;
    full.store(0, 0, line(0.0f, 3));
    full.store(1, 20, line(0.0f, 2));
    const std::vector<uint8_t> bytes = full.write();
    // Every proper prefix, including the empty one, must fail and leave nothing half-read.
    for (size_t n = 0; n < bytes.size(); ++n)
    {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        PathCache c;
        EXPECT_FALSE(c.read(cut, 2, L"cut")) << n << " bytes";
        EXPECT_TRUE(c.empty());
    }
    // Counts that are negative or larger than the file could hold.
    for (int32_t bad : {-1, 0x7fffffff})
    {
        std::vector<uint8_t> b;
        putI32(b, bad);
        PathCache c;
        EXPECT_FALSE(c.read(b, 2, L"count"));
    }
}

TEST(PathCacheLevel, ComputedCacheCoversTheLanesOfEachSpawnsWaves)
{
    TDMap map;
    battletest::useTables(map, battletest::unitsSheet(battletest::unitRow(1)));
    // The spawn-1 wave has two distinct offsets, so it yields two lanes, and the repeated offset
    // adds none. The wave with spawn -1 is not covered.
    const std::string waves = "<waves><wave spawn='1'><u id='1' y='-65'/><u id='1' y='0'/><u id='1' y='-65'/></wave>"
                              "<wave spawn='-1'><u id='1' y='-130'/></wave></waves>";
    battletest::load(map, battletest::straightLevel(waves));
    // Lanes 0 and -20 on both links; the wave without a spawn id is not covered in advance.
    ASSERT_EQ(map.pathCache.records().size(), 2u);
    for (const LinkCurves& r : map.pathCache.records())
    {
        EXPECT_EQ(r.curves.size(), 2u);
        EXPECT_TRUE(r.curves.count(0));
        EXPECT_TRUE(r.curves.count(-20));
        // Each computed curve has 20 samples on this road.
        EXPECT_EQ(r.curves.at(0).size(), 20u);
    }
    EXPECT_EQ(map.pathCache.find(0, 20), nullptr);
    // ...but a unit that needs it gets it sampled on first use.
    const Polyline* p = map.lanePolyline(1, 2, 20);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR((*p)[0].y, 400.0f, 1e-3f);
}

TEST(PathCacheLevel, AStoredCacheIsUsedInsteadOfComputing)
{
    TDMap map;
    battletest::useTables(map, battletest::unitsSheet(battletest::unitRow(1)));
    PathCache stored;
    stored.store(0, 0, line(0.0f, 2));
    std::vector<uint8_t> bytes = stored.write();
    // The random counter is reset and art is marked loaded before loadLevelFrom is called directly
    // with the cache bytes.
    math::setRandomCounter(0);
    map.artLoaded = true;
    map.loadLevelFrom(battletest::straightLevel("<waves><wave spawn='1'><u id='1' y='-65'/></wave></waves>"), &bytes);
    ASSERT_EQ(map.pathCache.records().size(), 1u);
    // The stored two-sample curve is used, not the 20 samples a computed curve has.
    EXPECT_EQ(map.pathCache.find(0, 0)->size(), 2u);

    // A corrupt cache falls back to the computed curves.
    bytes.resize(bytes.size() - 3);
    map.loadLevelFrom(battletest::straightLevel("<waves><wave spawn='1'><u id='1' y='-65'/></wave></waves>"), &bytes);
    EXPECT_EQ(map.pathCache.records().size(), 2u);
}

TEST(PathCacheLevel, ComputedCacheAimsAtTheLastGoal)
{
    TDMap map;
    battletest::useTables(map, battletest::unitsSheet(battletest::unitRow(1)));
    // Two goals: 2 (first) and 3 (last). The cache follows 1 -> 2 -> 3.
    std::string xml = "<map><points><p x='0' y='0' id='1'><a name='spawn' value='1'/></p>"
                      "<p x='100' y='0' id='2'><a name='goal' value='1'/></p>"
                      "<p x='200' y='0' id='3'><a name='goal' value='1'/></p></points>"
                      "<links><l sid='1' eid='2' anchor_x='50' anchor_y='0'/>"
                      "<l sid='2' eid='3' anchor_x='150' anchor_y='0'/></links>"
                      "<waves><wave spawn='1'><u id='1' y='-65'/></wave></waves></map>";
    battletest::load(map, xml);
    // Link index 1, which runs from 2 to 3, has a curve, so the cache continues past the first
    // goal, while goalPoint still names goal 2.
    EXPECT_NE(map.pathCache.find(1, 0), nullptr);
    EXPECT_EQ(map.goalPoint()->id, 2);
}
