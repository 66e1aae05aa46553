#pragma once
// Levels of decoded audio, for the data tools: length, peak and RMS in dBFS (0 dBFS = full scale;
// silence reads as kSilenceDb).

#include "Core/Sound/AudioBackend.h"

namespace sound {

struct AudioLevels
{
    static constexpr double kSilenceDb = -120.0;
    double seconds = 0.0;
    double peakDb = kSilenceDb;
    double rmsDb = kSilenceDb;
    /// Samples at full scale (a sign of clipping when there are runs of them).
    std::size_t fullScaleSamples = 0;
};

AudioLevels measureLevels(const PcmView& pcm);

} // namespace sound
