// The audio part of the data check: every file of the sound sheet must decode to sound that is
// neither silent nor clipped, and every music track must open as a stream (missing files are
// reported by the sheet check; `fenrow-tool sounds` also measures the music).

#include "td/Manifest/TDDataCheckContext.h"

#include "Core/Sound/SoundSystem.h"
#include "td/Sound/SoundCheck.h"

#include <string>

namespace td::datacheck {

void checkAudioFiles(Context& c)
{
    if (!sound::SoundSystem::exists())
        sound::useSilentOutput();
    if (!sound::SoundSystem::instance().hasDevice())
    {
        c.warning("td/data/sound/", "no audio decoder available; sound files not checked");
        return;
    }
    const auto reports = checkSoundFiles([&c](const std::string& path, std::vector<std::uint8_t>& bytes) {
        std::string text;
        if (!c.readText(path, text))
            return false;
        bytes.assign(text.begin(), text.end());
        return true;
    }, false);
    for (const SoundFileReport& r : reports)
        if (r.status != SoundFileStatus::Ok && r.status != SoundFileStatus::Missing)
            c.error(r.file, std::string("sound \"") + r.tag + "\" is " + statusName(r.status));
}

} // namespace td::datacheck
