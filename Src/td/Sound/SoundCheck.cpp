/*
 * Checks the game's sound data. Each sound-sheet row that names a file, and each of the seven
 * music tracks, becomes one report saying whether the file is missing, undecodable, silent,
 * clipped or fine. Files are read through the caller's function; decoding and level measurement go
 * through the sound system's backend.
 */
#include "td/Sound/SoundCheck.h"

#include "Core/File/Stream.h"
#include "Core/Sound/SoundSystem.h"
#include "td/Sound/GameMusic.h"
#include "td/Sound/SoundTags.h"

#include <map>

namespace td {
namespace {

constexpr double kSilentPeakDb = -60.0;
constexpr std::size_t kClippedSamples = 8;

SoundFileReport measure(const ReadDataFile& read, std::string tag, std::string file, bool whole = true)
{
    SoundFileReport report{std::move(tag), std::move(file), SoundFileStatus::Ok, {}};
    std::vector<std::uint8_t> bytes;
    if (!read(report.file, bytes))
    {
        report.status = SoundFileStatus::Missing;
        return report;
    }
    sound::AudioBackend& backend = sound::SoundSystem::instance().backend();
    if (!whole)
    {
        // Only what the music player needs: the stream opens and its headers read.
        if (!backend.openMusic(std::make_unique<base::MemoryStream>(std::move(bytes))))
            report.status = SoundFileStatus::Undecodable;
        backend.closeMusic();
        return report;
    }
    const sound::SampleId sample = backend.loadSample(bytes.data(), bytes.size());
    if (sample == 0)
    {
        report.status = SoundFileStatus::Undecodable;
        return report;
    }
    report.levels = sound::measureLevels(backend.samplePcm(sample));
    backend.freeSample(sample);
    // Silence is tested first, so a file whose peak is below -60 dB is silent even if it also has
    // full-scale samples. Clipping needs at least eight full-scale samples.
    if (report.levels.peakDb < kSilentPeakDb)
        report.status = SoundFileStatus::Silent;
    else if (report.levels.fullScaleSamples >= kClippedSamples)
        report.status = SoundFileStatus::Clipped;
    return report;
}

} // namespace

std::vector<SoundFileReport> checkSoundFiles(const ReadDataFile& read, bool measureMusic)
{
    std::vector<SoundFileReport> reports;
    // A file named by several rows is measured once, and each row gets a copy of that report with
    // its own tag. With no readable sheet, only the music rows are returned.
    std::map<std::string, SoundFileReport> byFile; // rows that share a file decode it once
    std::vector<std::uint8_t> sheet;
    if (read(rook::SoundTags::kSheet, sheet))
        for (const rook::SoundSheetRow& row : rook::parseSoundSheet(std::string(sheet.begin(), sheet.end())))
        {
            if (row.file.empty())
                continue;
            const std::string file = rook::SoundTags::kSoundFolder + row.file;
            auto it = byFile.find(file);
            if (it == byFile.end())
                it = byFile.emplace(file, measure(read, row.tag, file)).first;
            reports.push_back(it->second);
            reports.back().tag = row.tag;
        }
    for (const char* track : {music::kMainMenu, music::kCampaign, music::kBattle1, music::kBattle2, music::kBattle3,
                              music::kVictory, music::kDefeat})
        reports.push_back(measure(read, "music", track, measureMusic));
    return reports;
}

const char* statusName(SoundFileStatus status)
{
    switch (status)
    {
    case SoundFileStatus::Ok:
        return "ok";
    case SoundFileStatus::Missing:
        return "missing";
    case SoundFileStatus::Undecodable:
        return "undecodable";
    case SoundFileStatus::Silent:
        return "silent";
    case SoundFileStatus::Clipped:
        return "clipped";
    }
    // Values outside the listed enumerators get "?".
    return "?";
}

} // namespace td
