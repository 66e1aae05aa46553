#pragma once
// ProfileProgress: the current profile's elements of profiles.xml read and written for the rest of
// the game: level results, gems, settings, tutorial state, visits and events, bought spots and
// upgrade levels, and the operations behind the profile screens. Every read goes to the element;
// setters write it and save at once (unless autoSave is off). Values outside their range (negative
// gems, a volume of 7, an unknown mode, stars above 3) are clamped with a log line when read.

#include "td/Battle/BattleRecords.h"
#include "td/Data/GameConstants.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace file {
class Profiles;
}
namespace tinyxml2 {
class XMLElement;
}

/// A stored level result: the record plus the best kills + healthBonus.
struct StoredLevelResult
{
    LevelResult result;
    int high = 0;
};

class ProfileProgress
{
public:
    explicit ProfileProgress(file::Profiles& profiles);

    // ---- Level results (episode and level 0-based; mode 0..3) ----
    tinyxml2::XMLElement* levelRecord(int episode, int level, int mode);
    StoredLevelResult levelResult(int episode, int level, int mode);
    /// Keeps the best stars and "high"; the rest is the new run's. Saves.
    void saveLevelResult(int episode, int level, int mode, const LevelResult& result);
    /// The first level of 0..levelCount-1 without stars, else the last.
    int firstUnstarredLevel(int episode, int mode, int levelCount);
    /// Stars of an episode (-1: all), every mode.
    int totalStars(int episode);
    int lastEpisode();
    /// Stars of every stored result by (episode, level, mode), read without adding records.
    std::map<std::tuple<int, int, int>, int> levelStars();
    /// Drops level records that levelExists rejects (levels that do not exist), with a log line.
    void dropUnknownLevels(const std::function<bool(int episode, int level, int mode)>& levelExists);

    // ---- Gems ----
    /// The most gems a profile holds: a larger stored count reads as this (sums stay in an int).
    static constexpr int kMaxGems = 999999999;
    int gems();
    void setGems(int amount);
    void addGems(int delta);

    // ---- Settings ----
    float soundVolume();
    void setSoundVolume(float v);
    float musicVolume();
    void setMusicVolume(float v);
    /// The mode chosen on the menus: 0..2 (hardcore is chosen per level, not stored here); normal
    /// for a profile that has none stored.
    td::GameMode mode();
    void setMode(td::GameMode m);
    bool fullScreen();
    void setFullScreen(bool on);
    /// Whether the profile has stored a display mode (a fresh profile has not).
    bool hasFullScreenSetting();
    /// Writes profiles.xml now (setters called with autoSave off leave it to this).
    void saveNow() { save(); }

    // ---- Tutorial ----
    bool tutorialAvailable();
    void setTutorialAvailable(bool on);
    int tutorialStepState(int id);
    void setTutorialStepState(int id, int state);
    int param(const std::string& name);
    void setParam(const std::string& name, int value);

    // ---- Visits and events ----
    int episodeVisited(int episode, td::GameMode mode);
    void setEpisodeVisited(int episode, td::GameMode mode, int value);
    bool eventSeen(int n);
    void setEventSeen(int n);
    /// Whether a level start has already shown this profile the tower or spell id.
    bool announced(int id);
    /// Records the ids as shown (one save).
    void setAnnounced(const std::vector<int>& ids);
    /// The ids of the list not shown yet, in the list's order.
    std::vector<int> notAnnounced(const std::vector<int>& ids);

    // ---- Spots bought in battles (keyed by the battle's mode) ----
    void ownSpot(const std::string& name, int episode, int level, td::GameMode battleMode);
    bool isSpotOwned(const std::string& name, int episode, int level, td::GameMode battleMode);
    std::set<std::string> ownedSpots(int episode, int level, td::GameMode battleMode);

    // ---- Upgrades: the stored bought level, whatever the mode (-1: none) ----
    int upgradeLevel(int id);
    void setUpgradeLevel(int id, int level);
    /// Every stored upgrade level; levels below -1 read -1, levels past maxLevel(id) are clamped.
    std::map<int, int> boughtLevels(const std::function<int(int id)>& maxLevel = {});
    /// Creates "upgrades" with one record per id (level -1) when absent.
    void ensureUpgrades(const std::vector<int>& ids);

    // ---- Profiles (the profile screens) ----
    /// At most this many profiles are listed and can be created; a file with more keeps them.
    std::vector<std::wstring> shownNames() const;
    bool canCreateProfile() const;
    void switchTo(const std::wstring& name);
    /// False (nothing changes) when the list is full.
    bool createProfile(const std::wstring& name);
    void renameCurrent(const std::wstring& name);
    /// Deletes the profile chosen in the list (chosenName); nothing when none is chosen.
    void deleteChosen();
    void resetCurrent();
    void ensureStructure();

    /// Writes the document now, whatever autoSave says: setters called with autoSave off are
    /// saved together by one commit.
    void commit();

    std::wstring chosenName;
    bool autoSave = true;
    /// Called after the current profile changed (gems, mode, tutorial state are then re-read).
    std::function<void()> onProfileSwitched;

private:
    tinyxml2::XMLElement* child(const char* name, bool create);
    float volume(const char* element);
    void setVolume(const char* element, float v);
    /// Saves when autoSave is on; urgent saves (a level's result) are tried even while saving
    /// fails, the others may wait (see file::Profiles::save).
    void save(bool urgent = false);

    file::Profiles& mProfiles;
    tinyxml2::XMLElement* mCurrent = nullptr;
};
