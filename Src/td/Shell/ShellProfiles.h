#pragma once
// What the screens need of the player profiles: the names, the current one, creating, renaming,
// switching and deleting, and saving a level's result. The base keeps them in memory (tests);
// FileShellProfiles keeps them in "profiles.xml".

#include "td/Battle/BattleRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ProfileProgress;
class TDMap;
namespace file {
class Profiles;
}

class ShellProfiles
{
public:
    ShellProfiles();
    virtual ~ShellProfiles();

    /// The profile names in creation order.
    virtual std::vector<std::wstring> listNames() const;
    virtual std::wstring currentName() const;
    /// Makes the named profile current.
    virtual void switchTo(const std::wstring& name);
    /// Adds a profile with that name and makes it current.
    virtual void createProfile(const std::wstring& name);
    virtual void renameCurrent(const std::wstring& name);
    /// Deletes the current profile; the first remaining one (if any) becomes current.
    virtual void deleteChosen();
    /// Merges a won or lost level into the current profile (and saves).
    virtual void saveLevelResult(int episode, int level, const LevelResult& result);
    /// The game mode the profile plays (0 easy .. 2 hard).
    virtual int savedMode() const { return mMode; }
    /// Stores the mode chosen on the level select (0 easy .. 2 hard).
    virtual void setSavedMode(int mode) { mMode = mode; }
    /// The current profile's progress for the campaign screens and the shop: results, visits,
    /// events, upgrade levels. The base keeps a document in memory that is never written.
    virtual ProfileProgress& progress();
    virtual int gems() const { return 0; }
    /// Stores the gem count (the battle's purse mirrors into it; saves).
    virtual void setGems(int) {}
    /// Gives the map what the profile holds for a level (bought upgrades, bought spots) and lets
    /// the map report spots bought in it.
    virtual void prepareLevel(TDMap&) {}
    /// The full-screen setting of the current profile (full screen until one is stored).
    virtual bool fullScreen() { return mFullScreen; }
    /// Stores the full-screen setting (saves).
    virtual void setFullScreen(bool on) { mFullScreen = on; }
    /// The stored result of a level, or null (tests read what was saved).
    const LevelResult* storedResult(int episode, int level) const;

    /// Called after another profile became current (switched to, created, or left by a deletion).
    std::function<void()> onSwitched;

    static constexpr std::size_t kMaxProfiles = 5;
    static constexpr std::size_t kMaxNameLength = 16;

private:
    struct Stored
    {
        int episode = 0;
        int level = 0;
        LevelResult result;
    };
    std::vector<std::wstring> mNames;
    std::wstring mCurrent;
    std::vector<Stored> mResults;
    int mMode = 1;
    std::unique_ptr<file::Profiles> mMemoryFile;
    std::unique_ptr<ProfileProgress> mMemory;
    bool mFullScreen = true;
};

/// The profiles of "profiles.xml" in the per-user folder. The default profile a first start makes
/// counts as unnamed: the first name typed is given to it, so what was played before is kept.
class FileShellProfiles final : public ShellProfiles
{
public:
    /// Reads "profiles.xml" (a missing or damaged file gives the default profile).
    FileShellProfiles();
    ~FileShellProfiles() override;

    std::vector<std::wstring> listNames() const override;
    std::wstring currentName() const override;
    void switchTo(const std::wstring& name) override;
    void createProfile(const std::wstring& name) override;
    void renameCurrent(const std::wstring& name) override;
    void deleteChosen() override;
    void saveLevelResult(int episode, int level, const LevelResult& result) override;
    int savedMode() const override;
    void setSavedMode(int mode) override;
    int gems() const override;
    void setGems(int amount) override;
    void prepareLevel(TDMap& map) override;
    bool fullScreen() override;
    void setFullScreen(bool on) override;

    ProfileProgress& progress() override { return *mProgress; }

private:
    static bool isDefault(const std::wstring& name);

    std::unique_ptr<file::Profiles> mFile;
    std::unique_ptr<ProfileProgress> mProgress;
};
