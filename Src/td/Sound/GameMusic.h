#pragma once
// The game's music tracks and how the screens start them. Every track loops until another one
// replaces it (the old one fades out over a second).
//
//   playMusicTrack(td::music::kMainMenu);                  // splash, main menu
//   playMusicTrack(td::music::battleTrack(episode));       // level start
//   sound::SoundSystem::instance().playSingle("");         // result window: silence, then
//   rook::SoundTags::instance().play("winSound");          //   the victory stinger

#include <string>

namespace td::music {

inline constexpr const char* kMainMenu = "td/data/music/main_menu.ogg";
/// The campaign map (episode and level selection).
inline constexpr const char* kCampaign = "td/data/music/campaign.ogg";
inline constexpr const char* kBattle1 = "td/data/music/ingame.ogg";
inline constexpr const char* kBattle2 = "td/data/music/ingame2.ogg";
inline constexpr const char* kBattle3 = "td/data/music/ingame3.ogg";
/// Short stingers (also the files of the "winSound" and "loseSound" tags).
inline constexpr const char* kVictory = "td/data/music/victory.ogg";
inline constexpr const char* kDefeat = "td/data/music/defeat.ogg";

/// The battle track of an episode (0-based): 1 -> ingame2, 2 -> ingame3, any other -> ingame.
const char* battleTrack(int episode);

} // namespace td::music

/// Plays one track in a loop at the sound system's music volume (the shell copies the current
/// profile's music volume into the sound system when the profile becomes current).
void playMusicTrack(const std::string& name);
