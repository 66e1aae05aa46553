#pragma once
// What the screens need of the player profiles: the names, the current one, creating, renaming,
// switching and deleting, and saving a level's result. Kept in memory until the profile file is
// attached; every change goes through here so the screens do not care where it is stored.

#include <string>
#include <vector>

struct LevelOutcomeRecord
{
    int episode = 0;
    int level = 0;
    int mode = 1;
    int stars = 0;
    int kills = 0;
    int healthBonus = 0;
    int gems = 0;
    bool won = false;
};

class ShellProfiles
{
public:
    virtual ~ShellProfiles() = default;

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
    virtual void saveLevelResult(const LevelOutcomeRecord& record);
    /// The game mode the profile plays (0 easy .. 3 hardcore).
    virtual int savedMode() const { return mMode; }
    virtual int gems() const { return 0; }

    static constexpr std::size_t kMaxProfiles = 5;
    static constexpr std::size_t kMaxNameLength = 16;

private:
    std::vector<std::wstring> mNames;
    std::wstring mCurrent;
    std::vector<LevelOutcomeRecord> mResults;
    int mMode = 1;
};
