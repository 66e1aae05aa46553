#pragma once
// Fixed paths, ids, modes and sizes of the game, in one place. The battle, the screens and the data
// check (td::manifest) all take them from here, so the game and its tools cannot disagree.

#include <cstdio>
#include <string>

namespace td {

// ---- Game modes ----

/// The four ways to play a level. Easy, normal and hard share the level files; hardcore has its
/// own files and a single life. Stored as an int in the profile.
enum class GameMode : int
{
    Easy = 0,
    Normal = 1,
    Hard = 2,
    Hardcore = 3,
};

inline constexpr int kGameModeCount = 4;

inline constexpr int modeIndex(GameMode m) { return static_cast<int>(m); }
/// An int from a file or the command line; values outside 0..3 read as Normal.
inline constexpr GameMode gameModeFrom(int v)
{
    return (v >= 0 && v < kGameModeCount) ? static_cast<GameMode>(v) : GameMode::Normal;
}
inline constexpr bool isHardcore(GameMode m) { return m == GameMode::Hardcore; }
/// Health change of units by mode: easy -10 %, hard +10 %, otherwise none.
inline constexpr float modeFactor(GameMode m)
{
    return m == GameMode::Easy ? -0.1f : m == GameMode::Hard ? 0.1f : 0.0f;
}
/// The letter of the mode in visit markers ("episode2h" / "episode2n").
inline constexpr char modeLetter(GameMode m) { return isHardcore(m) ? 'h' : 'n'; }

// ---- Data folder paths ----

inline constexpr const char* kStrings = "td/strings.csv";
inline constexpr const char* kTowersSheet = "td/towers_sheet.csv";
inline constexpr const char* kUnitsSheet = "td/units_sheet.csv";
inline constexpr const char* kAmmoSheet = "td/ammo_sheet.csv";
inline constexpr const char* kSetupSheet = "td/setup_sheet.csv";
inline constexpr const char* kSpellsSheet = "td/spells_sheet.csv";
inline constexpr const char* kSoundsSheet = "td/sounds_sheet.csv";
inline constexpr const char* kUnlocks = "td/unlocks.csv";
inline constexpr const char* kUpgrades = "td/upgrades.xml";
inline constexpr const char* kTutorial = "td/tutorial.xml";
inline constexpr const char* kLevelsNormal = "td/levels_normal/";
inline constexpr const char* kLevelsHardcore = "td/levels_hardcore/";
inline constexpr const char* kMusicFolder = "td/data/music/";
inline constexpr const char* kIncomeIcon = "td/data/context/small_icons/income";
/// The particle effect library: its folder (also the folder of its textures) and its name in it.
inline constexpr const wchar_t* kEffectFolder = L"td/fx/";
inline constexpr const wchar_t* kEffectLibrary = L"fx2";
inline constexpr const char* kEffectLibraryFile = "td/fx/fx2.fxl";

/// The battle music of an episode (0-based): episodes 2 and 3 have their own tracks.
inline const char* battleMusic(int episode)
{
    return episode == 2 ? "td/data/music/ingame3.ogg"
           : episode == 1 ? "td/data/music/ingame2.ogg"
                          : "td/data/music/ingame.ogg";
}

/// "td/levels_normal/level_EE_LL.<extension>" with episode and level 0-based (printed from 1);
/// hardcore picks its own folder. extension is "xml" or "cache".
inline std::string levelPath(GameMode mode, int episode, int level, const char* extension)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%slevel_%02d_%02d.%s", isHardcore(mode) ? kLevelsHardcore : kLevelsNormal,
                  episode + 1, level + 1, extension);
    return buf;
}

// ---- User folder ----

inline constexpr const char* kProfilesFile = "profiles.xml";
/// Used when a profile must exist and none has been chosen (26 characters).
inline constexpr const char* kDefaultProfileName = "Player01234567890123456789";
inline constexpr int kMaxProfilesShown = 5;

// ---- Unit and ammunition ids the code uses by number ----

inline constexpr int kPortalUnitId = 0;    // spawned by a summoner's gate
inline constexpr int kCarriedUnitId = 11;  // released when a carrier dies
inline constexpr int kSkeletonUnitId = 39; // raised from the dead
inline constexpr int kLobbedAmmoId = 2003; // the arcing shot
inline constexpr int kFireAmmoIds[] = {2001, 2002, 2003}; // the only hits fireDamageOnly units feel
/// Ids announced on the first hardcore level.
inline constexpr int kHardcoreAnnouncedIds[] = {36, 37, 38};

// ---- Sizes and rates ----

/// The battle picture in map units (one unit is one logical pixel).
inline constexpr float kMapWidth = 1024.0f;
inline constexpr float kMapHeight = 760.0f;
/// The logical screen: 768 high, 1024 to 1366 wide.
inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 768;
/// Level files give wave times in editor units, 45 per second.
inline constexpr float kEditorUnitsPerSecond = 45.0f;
/// Lives at a level start outside hardcore (plus bought extra lives), and in hardcore.
inline constexpr float kStartLives = 25.0f;
inline constexpr float kHardcoreLives = 1.0f;
/// Money one gem is worth in the gem-to-money offer.
inline constexpr int kGemMoney = 50;
/// Share of a tower's price a sale returns.
inline constexpr float kSellRatio = 0.5f;

} // namespace td
