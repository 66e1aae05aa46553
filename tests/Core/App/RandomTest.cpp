/*
 * Pins the counter-based random helpers to reference hashes and checks their shared state. A
 * seeded draw moves the global counter to that seed, an unseeded one advances it by one, and
 * randomRange scales the same fraction. approach is checked separately for how it steps and when
 * it reports arrival.
 */
#include "Core/App/Random.h"

#include <gtest/gtest.h>

namespace {

class RandomTest : public ::testing::Test
{
protected:
    // The counter is global, so each test starts and ends with it at zero and does not depend on
    // test order.
    void SetUp() override { math::setRandomCounter(0); }
    void TearDown() override { math::setRandomCounter(0); }
};

// Reference values of the hash, computed independently of this code.
struct HashCase
{
    std::uint32_t seed;
    std::uint32_t hash;
    float fraction;
};

const HashCase kHashCases[] = {
    {1, 0x20b1b623u, 0.12771166861057281f},
    {2, 0x71cabd6fu, 0.44449982047080994f},
    {3, 0x0cf6a810u, 0.050638679414987564f},
    {1000, 0xdadc2f33u, 0.8549222350120544f},
    {1001, 0xebeb9d6bu, 0.9215639233589172f},
    {0xFFFFFFFFu, 0xc467c93fu, 0.7672086358070374f},
};

TEST_F(RandomTest, HashAndFractionMatchReferenceValues)
{
    for (const HashCase& c : kHashCases)
    {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(math::randomHash(c.seed), c.hash);
        EXPECT_EQ(random01(c.seed), c.fraction);
        // After a seeded draw the counter equals that seed.
        EXPECT_EQ(math::randomCounter(), c.seed);
    }
}

TEST_F(RandomTest, SeedZeroDrawsTheSharedSequence)
{
    // From counter 0 an unseeded draw hashes seed 1, so the counter is advanced before hashing.
    // Passing 0 does the same and yields the seed 2 value.
    EXPECT_EQ(random01(), kHashCases[0].fraction);
    EXPECT_EQ(random01(0), kHashCases[1].fraction);
    EXPECT_EQ(math::randomCounter(), 2u);

    // An explicit seed moves the sequence there.
    EXPECT_EQ(random01(1000), kHashCases[3].fraction);
    // Seed 1000 left the counter there, so the next unseeded draw hashes 1001.
    EXPECT_EQ(random01(0), kHashCases[4].fraction);
    EXPECT_EQ(math::randomCounter(), 1001u);

    // randomRange shares the counter.
    math::setRandomCounter(0);
    const float value = randomRange(10.0f, 20.0f);
    // low + (high - low) * fraction, so 10 + 10 * 0.1277 is about 11.277.
    EXPECT_NEAR(value, 10.0f + 10.0f * kHashCases[0].fraction, 1e-5f);
    EXPECT_EQ(math::randomCounter(), 1u);
}

TEST_F(RandomTest, LargestHashesRoundUpToOne)
{
    // Seed 26244664 hashes to 4294967202, among the 128 values that round to 1.0f.
    EXPECT_EQ(math::randomHash(26244664u), 4294967202u);
    EXPECT_EQ(random01(26244664u), 1.0f);
    // With the fraction at exactly 1, -3 + 8 * 1 lands on the upper bound 5 itself.
    EXPECT_EQ(randomRange(-3.0f, 5.0f, 26244664u), 5.0f);
}

TEST_F(RandomTest, RangeWithHighBelowLowStaysInside)
{
    for (std::uint32_t seed = 1; seed < 200; ++seed)
    {
        const float v = randomRange(5.0f, -5.0f, seed);
        EXPECT_LE(v, 5.0f);
        EXPECT_GE(v, -5.0f);
    }
}

TEST(ApproachTest, StepsTowardsTargetAndReportsArrival)
{
    struct Case
    {
        float value;
        float step;
        float target;
        float expectedValue;
        bool arrived;
    };
    // Arrival is reported only when the distance before the call is below the step. A distance of
    // 0.5 with step 1 snaps and reports true; a distance of exactly 1 moves onto the target but
    // reports false.
    const Case cases[] = {
        {3.0f, 1.0f, 3.0f, 3.0f, true},    // already there
        {2.5f, 1.0f, 3.0f, 3.0f, true},    // closer than a step: snaps
        {0.0f, 1.0f, 3.0f, 1.0f, false},   // moves up
        {5.0f, 1.5f, 1.0f, 3.5f, false},   // moves down
        {2.0f, 1.0f, 3.0f, 3.0f, false},   // exactly one step away: moves, not yet arrived
        {0.0f, 0.0f, 3.0f, 0.0f, false},   // zero step never arrives
        {-1.0f, 0.25f, -1.1f, -1.1f, true}, // negative values
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << " -> " << c.target << " by " << c.step);
        float value = c.value;
        EXPECT_EQ(approach(value, c.step, c.target), c.arrived);
        EXPECT_FLOAT_EQ(value, c.expectedValue);
    }

    // The first call lands on 3 without reporting arrival; the second starts there, so it reports
    // it.
    float value = 2.0f;
    EXPECT_FALSE(approach(value, 1.0f, 3.0f));
    EXPECT_TRUE(approach(value, 1.0f, 3.0f));
}

} // namespace
