#pragma once
// Checks the game's audio files the way the game decodes them: every tag of the sound sheet and
// every music track, with length, peak and RMS level, and what is wrong with it. Used by
// `fenrow-tool sounds` and by the data-folder check.
//
//   sound::useSilentOutput();   // before the sound system exists: decode without a speaker
//   for (const td::SoundFileReport& r : td::checkSoundFiles(readFile)) ...

#include "Core/Sound/AudioLevels.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace td {

enum class SoundFileStatus
{
    Ok,
    Missing,     // the file is not there
    Undecodable, // it is there but does not decode
    Silent,      // it decodes to (near) silence
    Clipped,     // it decodes with runs of full-scale samples
};

struct SoundFileReport
{
    std::string tag; // the sheet's tag, or "music" for a track
    std::string file; // data-relative path
    SoundFileStatus status = SoundFileStatus::Ok;
    sound::AudioLevels levels;
};

/// Reads a whole data file; false when it is missing.
using ReadDataFile = std::function<bool(const std::string& path, std::vector<std::uint8_t>& bytes)>;

/// Every sheet row with a file (in sheet order), then the music tracks. Decodes through the sound
/// system, which must have an output (a silent one will do). Effects are decoded whole; music is
/// decoded whole only with measureMusic (otherwise it is only opened as a stream, which is fast,
/// and its levels stay unmeasured).
std::vector<SoundFileReport> checkSoundFiles(const ReadDataFile& read, bool measureMusic = true);

/// "ok", "missing", "undecodable", "silent", "clipped".
const char* statusName(SoundFileStatus status);

} // namespace td
