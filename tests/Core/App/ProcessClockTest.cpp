/*
 * Checks the process clock in two ways: it parses the start time, in clock ticks, out of a stat
 * line, and it confirms that live readings of age and processor time never go backwards while work
 * is done.
 */
#include "Core/App/ProcessClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

TEST(ProcessClock, StartTicksAreTheTwentySecondFieldWhateverTheCommandName)
{
    // "S" is the third field and 1 to 18 fill fields four to twenty-one, so 4242 is field
    // twenty-two, the value every good line must yield.
    const std::string tail = " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 4242 99 100 rest";
    struct Case
    {
        const char* name;
        std::string line;
        long long ticks;
    };
    // A name containing ") " would fool a parse that starts from the first closing parenthesis, so
    // expecting 4242 here means fields are counted after the last one. Each malformed line gives
    // -1.
    for (const Case& c : {Case{"plain", "123 (fenrow)" + tail, 4242},
                          Case{"spaces and parentheses in the name", "123 (a) (b c))" + tail, 4242},
                          Case{"no closing parenthesis", "123 fenrow" + tail, -1},
                          Case{"cut short", "123 (fenrow) S 1 2 3", -1},
                          Case{"not a number", "123 (fenrow) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 4x2", -1},
                          Case{"empty", "", -1}})
        EXPECT_EQ(app::ProcessClock::startTicksFromStat(c.line), c.ticks) << c.name;
}

TEST(ProcessClock, TheRunningProcessHasAnAgeAndUsesProcessorTime)
{
    const app::ProcessTimes first = app::ProcessClock::now();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    // volatile keeps the busy loop from being optimised away, so about 20 ms of processor time is
    // spent between the readings.
    volatile unsigned spin = 0;
    while (std::chrono::steady_clock::now() < until)
        spin = spin + 1;
    const app::ProcessTimes second = app::ProcessClock::now();
    ASSERT_GE(first.sinceStartMs, 0.0);
    EXPECT_GE(second.sinceStartMs, first.sinceStartMs);
    EXPECT_GT(second.cpuMs, first.cpuMs);
}

} // namespace
