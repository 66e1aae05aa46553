/*
 * Maps an episode to its battle track and starts one track as the sound system's whole playlist.
 */
#include "td/Sound/GameMusic.h"

#include "Core/Sound/SoundSystem.h"

namespace td::music {

const char* battleTrack(int episode)
{
    switch (episode)
    {
    case 1:
        return kBattle2;
    case 2:
        return kBattle3;
    default:
        return kBattle1;
    }
}

} // namespace td::music

void playMusicTrack(const std::string& name)
{
    sound::SoundSystem& system = sound::SoundSystem::instance();
    system.setPlaylist({name});
    // Re-applies the current music volume after the playlist changes.
    system.setMusicVolume(system.musicVolume());
}
