#include "td/Sound/SoundCheck.h"

#include "Core/Sound/SoundSystem.h"
#include "td/Sound/GameMusic.h"
#include "td/Sound/SoundTags.h"

namespace td {
namespace {

constexpr double kSilentPeakDb = -60.0;
constexpr std::size_t kClippedSamples = 8;

SoundFileReport measure(const ReadDataFile& read, std::string tag, std::string file)
{
    SoundFileReport report{std::move(tag), std::move(file), SoundFileStatus::Ok, {}};
    std::vector<std::uint8_t> bytes;
    if (!read(report.file, bytes))
    {
        report.status = SoundFileStatus::Missing;
        return report;
    }
    sound::AudioBackend& backend = sound::SoundSystem::instance().backend();
    const sound::SampleId sample = backend.loadSample(bytes.data(), bytes.size());
    if (sample == 0)
    {
        report.status = SoundFileStatus::Undecodable;
        return report;
    }
    report.levels = sound::measureLevels(backend.samplePcm(sample));
    backend.freeSample(sample);
    if (report.levels.peakDb < kSilentPeakDb)
        report.status = SoundFileStatus::Silent;
    else if (report.levels.fullScaleSamples >= kClippedSamples)
        report.status = SoundFileStatus::Clipped;
    return report;
}

} // namespace

std::vector<SoundFileReport> checkSoundFiles(const ReadDataFile& read)
{
    std::vector<SoundFileReport> reports;
    std::vector<std::uint8_t> sheet;
    if (read(rook::SoundTags::kSheet, sheet))
        for (const rook::SoundSheetRow& row : rook::parseSoundSheet(std::string(sheet.begin(), sheet.end())))
            if (!row.file.empty())
                reports.push_back(measure(read, row.tag, rook::SoundTags::kSoundFolder + row.file));
    for (const char* track : {music::kMainMenu, music::kCampaign, music::kBattle1, music::kBattle2, music::kBattle3,
                              music::kVictory, music::kDefeat})
        reports.push_back(measure(read, "music", track));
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
    return "?";
}

} // namespace td
