// sounds: every sound tag of the sheet and every music track, decoded the way the game decodes
// them, with length, peak and RMS level. Exit status 1 when a file is missing, does not decode,
// is silent or clips.
//
//   fenrow-tool sounds [--data_path D]

#include "Commands.h"
#include "ToolCommon.h"

#include "Core/Sound/SoundSystem.h"
#include "td/Sound/SoundCheck.h"

#include <cstdio>

namespace tool {

int cmdSounds(const Args& argsIn)
{
    Args args = argsIn;
    if (!prepareDataFolder(args))
        return 1;
    if (rejectUnknownOptions(args))
        return 1;
    if (!args.empty())
        return fail("sounds takes no arguments besides --data_path");

    sound::useSilentOutput();
    if (!sound::SoundSystem::instance().hasDevice())
        return fail("the audio decoder could not be started");
    const auto reports = td::checkSoundFiles(
        [](const std::string& path, std::vector<std::uint8_t>& bytes) { return readContentFile(path, bytes); });
    int bad = 0;
    std::printf("%-16s %-34s %8s %10s %10s  %s\n", "tag", "file", "seconds", "peak dBFS", "RMS dBFS", "status");
    for (const td::SoundFileReport& r : reports)
    {
        if (r.status != td::SoundFileStatus::Ok)
            ++bad;
        if (r.status == td::SoundFileStatus::Missing || r.status == td::SoundFileStatus::Undecodable)
            std::printf("%-16s %-34s %8s %10s %10s  %s\n", r.tag.c_str(), r.file.c_str(), "-", "-", "-", td::statusName(r.status));
        else
            std::printf("%-16s %-34s %8.3f %10.1f %10.1f  %s\n", r.tag.c_str(), r.file.c_str(), r.levels.seconds, r.levels.peakDb,
                        r.levels.rmsDb, td::statusName(r.status));
    }
    std::printf("sounds: %zu file(s) checked, %d with problems\n", reports.size(), bad);
    return bad == 0 ? 0 : 1;
}

} // namespace tool
