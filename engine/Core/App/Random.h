#pragma once
// The engine's random numbers: a stateless hash of a seed, driven by one process-wide counter.
// Seed 0 draws the next value of the shared sequence (counter + 1); any other seed gives the value
// for that seed and moves the sequence there. A fresh process replays the same sequence.

#include <cstdint>

/// A value in [0, 1]; the 128 largest hashes round up to exactly 1.0 in single precision.
float random01(std::uint32_t seed = 0);
/// low + fraction × (high − low), with the fraction of random01; may return `high`.
float randomRange(float low, float high, std::uint32_t seed = 0);
/// Moves `value` by `step` towards `target`; true once it has arrived.
bool approach(float& value, float step, float target);

namespace math {

/// The 32-bit hash behind random01 (exposed for tests and tools).
std::uint32_t randomHash(std::uint32_t seed);
/// The shared counter (the last seed used).
std::uint32_t randomCounter();
void setRandomCounter(std::uint32_t value);

} // namespace math
