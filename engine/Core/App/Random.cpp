/*
 * nextSeed chooses the hash input from the seed and the shared counter, and the hash is scaled by
 * 2^-32 into a float.
 */
#include "Core/App/Random.h"

#include <cmath>

namespace {

std::uint32_t gRandomCounter = 0;

// Example: with the counter at 5, seed 0 uses 6; seed 100 uses 100 and sets the counter there, so
// the next seed 0 gives 101.
std::uint32_t nextSeed(std::uint32_t seed)
{
    const std::uint32_t used = seed == 0 ? gRandomCounter + 1 : seed;
    gRandomCounter = used;
    return used;
}

constexpr long double kTwoToMinus32 = 1.0L / 4294967296.0L;

} // namespace

namespace math {

std::uint32_t randomHash(std::uint32_t seed)
{
    std::uint32_t h = (seed ^ 0x00BC602Fu) * 0x9E3779B9u;
    h = h ^ ((h >> 26) | (h << 6));
    h = h * 0x9E3779B9u;
    return h + ((h >> 12) ^ (h << 5));
}

std::uint32_t randomCounter() { return gRandomCounter; }
void setRandomCounter(std::uint32_t value) { gRandomCounter = value; }

} // namespace math

float random01(std::uint32_t seed)
{
    const std::uint32_t r = math::randomHash(nextSeed(seed));
    return static_cast<float>(static_cast<long double>(r) * kTwoToMinus32);
}

float randomRange(float low, float high, std::uint32_t seed)
{
    const std::uint32_t r = math::randomHash(nextSeed(seed));
    const long double span = static_cast<long double>(high) - static_cast<long double>(low);
    return static_cast<float>(static_cast<long double>(low) + static_cast<long double>(r) * span * kTwoToMinus32);
}

// Example: value 1, step 0.5, target 2 moves to 1.5, then to 2 (0.5 is not below the step) and
// returns false; only the next call finds the value equal and returns true.
bool approach(float& value, float step, float target)
{
    if (value == target)
        return true;
    if (std::fabs(value - target) < step)
    {
        value = target;
        return true;
    }
    if (target < value)
        value -= step;
    else
        value += step;
    return false;
}
