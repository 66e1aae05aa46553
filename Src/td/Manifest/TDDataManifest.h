#pragma once
// Everything the game reads from its data folder, as lists: files, fonts, layered images with
// the layer names the screens look up, sprite folders and the sets found by name, sheet columns,
// string keys, sound tags and emitter names. The game's own lookups use these names; the data
// check (TDDataCheck) compares a data folder against them.

#include "td/Data/GameConstants.h"

#include <string>
#include <vector>

namespace td::manifest {

// Tables and scripts.
inline constexpr const char* kStrings = td::kStrings;
inline constexpr const char* kTowersSheet = td::kTowersSheet;
inline constexpr const char* kUnitsSheet = td::kUnitsSheet;
inline constexpr const char* kAmmoSheet = td::kAmmoSheet;
inline constexpr const char* kSetupSheet = td::kSetupSheet;
inline constexpr const char* kSpellsSheet = td::kSpellsSheet;
inline constexpr const char* kSoundsSheet = td::kSoundsSheet;
inline constexpr const char* kUnlocks = td::kUnlocks;
inline constexpr const char* kUpgrades = td::kUpgrades;
inline constexpr const char* kTutorial = td::kTutorial;
inline constexpr const char* kLogoList = "logo/logo.ini";
inline constexpr const char* kLogoFolder = "logo/";
/// Optional picture the splash logos stand on (black without it).
inline constexpr const char* kLogoBackdrop = "logo/backdrop";
inline constexpr const char* kLoadingPicture = "td/data/loading";
inline constexpr const char* kSidePictures = "td/data/sides";
inline constexpr const char* kFontFolder = "td/data/fonts/";
inline constexpr const char* kSoundFolder = "td/data/sound/";
inline constexpr const char* kMusicFolder = td::kMusicFolder;
inline constexpr const char* kParticleLibrary = td::kEffectLibraryFile;
/// The dialogs the game shows with show and hide animations (their names in data/game.xml).
inline constexpr const char* kOptionsDialog = "Options";
inline constexpr const char* kMessageBoxDialog = "MessageBox";
inline constexpr const char* kAnimatedDialogs[] = {kOptionsDialog, kMessageBoxDialog};
inline constexpr const char* kLevelsNormal = td::kLevelsNormal;
inline constexpr const char* kLevelsHardcore = td::kLevelsHardcore;
inline constexpr const char* kIncomeIcon = td::kIncomeIcon;

/// "td/levels_normal/level_EE_LL.xml" (episode and level 0-based; hardcore picks the folder).
std::string levelFile(int episode, int level, bool hardcore);

/// The six bitmap fonts ("main_32_1" ...), files kFontFolder + name + ".fnt".
const std::vector<std::string>& fontNames();
/// Music tracks (optional).
const std::vector<std::string>& musicFiles();

/// Columns every main sheet (towers, units, ammo) must have in its header.
const std::vector<std::string>& requiredSheetColumns();
/// All columns the tables read (absent ones read as defaults).
const std::vector<std::string>& knownSheetColumns();

/// String keys the program asks for by fixed name (generated keys are derived from the data).
const std::vector<std::string>& fixedStringKeys();
/// Fixed sound tags (numbered tags are derived from the tables).
const std::vector<std::string>& fixedSoundTags();
/// Particle emitters the code plays by fixed name.
const std::vector<std::string>& fixedEmitters();

/// A layered image (folder with layers.xml or .psd) and the layers looked up in it by name.
struct LayeredImage
{
    std::string path;
    bool required;
    std::vector<std::string> layers;
    /// Menu-layout buttons: for each name N a group "button/<style>_N/" with a "pos" layer, and
    /// the style's "button/<style>_normal" and "_over" pictures; the group name is a string key.
    std::vector<std::string> menuButtons = {};
};
const std::vector<LayeredImage>& layeredImages();

/// What start-up needs before the first screen can show: the strings table, the fonts and the
/// layered images of the first minute (profiles, main menu, message box, episode select).
struct StartupItem
{
    std::string path;
    bool layered; // a layered image (folder with layers.xml, or .psd), else a plain file
};
const std::vector<StartupItem>& startupItems();
/// The start-up items the file manager's data folder (packs included) lacks, in list order.
std::vector<std::string> missingStartupFiles();

/// The eight sprite folders, in loading order.
const std::vector<std::string>& spriteFolders();
/// Sets looked up by name and the frames (full layer names, animation "") each must hold.
struct NamedSet
{
    std::string set;
    std::vector<std::string> frames;
};
const std::vector<NamedSet>& namedSets();
/// Animated layered images played by path (frames = root layers, or the "fire" clip).
struct PathSet
{
    std::string path;
    std::string animation; // "" for root layers
};
const std::vector<PathSet>& pathSets();

/// The 28 animation folders a sprite set reads.
const std::vector<std::string>& spriteAnimations();

/// Ids the code itself uses: units spawned by abilities and the ids announced on the first
/// hardcore level (the unlock window needs an icon for each).
const std::vector<int>& hardwiredUnitIds();
const std::vector<int>& hardcoreAnnouncedIds();

} // namespace td::manifest
