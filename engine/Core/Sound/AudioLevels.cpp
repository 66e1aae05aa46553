/*
 * Measures a PcmView in one pass over every sample of every channel. The largest magnitude and the
 * sum of squares give peak and RMS, each scaled by 32768 and turned into dBFS that never reads
 * below kSilenceDb.
 */
#include "Core/Sound/AudioLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sound {
namespace {

// Zero or negative ratios and anything quieter than kSilenceDb read as kSilenceDb; e.g. 0.5 gives
// 20·log10(0.5) ≈ -6.02 dB.
double toDb(double linear) { return linear > 0.0 ? std::max(20.0 * std::log10(linear), AudioLevels::kSilenceDb) : AudioLevels::kSilenceDb; }

} // namespace

AudioLevels measureLevels(const PcmView& pcm)
{
    AudioLevels levels;
    // Empty or malformed input returns the defaults: zero seconds and silence.
    if (!pcm.samples || pcm.frames == 0 || pcm.channels <= 0 || pcm.rate <= 0)
        return levels;
    const std::size_t count = pcm.frames * static_cast<std::size_t>(pcm.channels);
    int peak = 0;
    double sumSquares = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const int v = pcm.samples[i];
        const int magnitude = std::abs(v);
        peak = std::max(peak, magnitude);
        // A threshold of 32767 counts both 16-bit extremes, +32767 and -32768.
        if (magnitude >= 32767)
            ++levels.fullScaleSamples;
        sumSquares += double(v) * double(v);
    }
    levels.seconds = double(pcm.frames) / double(pcm.rate);
    levels.peakDb = toDb(peak / 32768.0);
    levels.rmsDb = toDb(std::sqrt(sumSquares / double(count)) / 32768.0);
    return levels;
}

} // namespace sound
