/*
 * Keeps the player profiles in one of two ways behind one virtual interface. The base class holds
 * names, the current name and level results in memory. It also builds a read-only progress
 * document only when it is first asked for. FileShellProfiles forwards each call to a
 * ProfileProgress over a file::Profiles document. That document is loaded in the constructor and
 * saved in the destructor. Both fire onSwitched after the current profile changes, and the
 * file-backed one hides its default profile as an empty name.
 */
#include "td/Shell/ShellProfiles.h"

#include "Core/App/WideText.h"
#include "td/Battle/TDMap.h"
#include "td/Data/GameConstants.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Profile/Profiles.h"

#include <algorithm>

// Returns a copy, so callers cannot change the stored list.
std::vector<std::wstring> ShellProfiles::listNames() const { return mNames; }

std::wstring ShellProfiles::currentName() const { return mCurrent; }

void ShellProfiles::switchTo(const std::wstring& name)
{
    // An unknown name is ignored: the current profile stays and onSwitched is not called.
    if (std::find(mNames.begin(), mNames.end(), name) == mNames.end())
        return;
    mCurrent = name;
    if (onSwitched)
        onSwitched();
}

void ShellProfiles::createProfile(const std::wstring& name)
{
    // A name that already exists is not added twice, but it still becomes current and onSwitched
    // still fires.
    if (std::find(mNames.begin(), mNames.end(), name) == mNames.end())
        mNames.push_back(name);
    mCurrent = name;
    if (onSwitched)
        onSwitched();
}

void ShellProfiles::renameCurrent(const std::wstring& name)
{
    // If the current name is not listed, for example the empty name before any profile exists,
    // only mCurrent changes; no callback fires.
    auto it = std::find(mNames.begin(), mNames.end(), mCurrent);
    if (it != mNames.end())
        *it = name;
    mCurrent = name;
}

void ShellProfiles::deleteChosen()
{
    // Every entry equal to the current name is removed; the new current is the first one left, or
    // empty, and onSwitched fires even then.
    mNames.erase(std::remove(mNames.begin(), mNames.end(), mCurrent), mNames.end());
    mCurrent = mNames.empty() ? std::wstring() : mNames.front();
    if (onSwitched)
        onSwitched();
}

void ShellProfiles::saveLevelResult(int episode, int level, const LevelResult& result)
{
    // One stored entry is kept per episode, level and mode, and the best star count wins: with 3
    // stars stored and a new result of 1, the entry takes the new result but keeps 3 stars.
    for (Stored& s : mResults)
        if (s.episode == episode && s.level == level && s.result.mode == result.mode)
        {
            const int stars = std::max(s.result.stars, result.stars);
            s.result = result;
            s.result.stars = stars;
            progress().saveLevelResult(episode, level, result.mode, result);
            return;
        }
    mResults.push_back({episode, level, result});
    progress().saveLevelResult(episode, level, result.mode, result);
}

ProfileProgress& ShellProfiles::progress()
{
    // Built on first use over a document marked readOnly.
    if (!mMemory)
    {
        mMemoryFile = std::make_unique<file::Profiles>();
        mMemoryFile->readOnly = true;
        mMemory = std::make_unique<ProfileProgress>(*mMemoryFile);
    }
    return *mMemory;
}

ShellProfiles::ShellProfiles() = default;

ShellProfiles::~ShellProfiles() = default;

const LevelResult* ShellProfiles::storedResult(int episode, int level) const
{
    // Mode is not compared, so this returns the first stored result for the level, whatever its
    // mode.
    for (const Stored& s : mResults)
        if (s.episode == episode && s.level == level)
            return &s.result;
    return nullptr;
}

// ---- FileShellProfiles ----

FileShellProfiles::FileShellProfiles() : mFile(std::make_unique<file::Profiles>())
{
    // The file is loaded before the progress is built over it, and the progress's own switch
    // callback is forwarded to onSwitched.
    mFile->load();
    mProgress = std::make_unique<ProfileProgress>(*mFile);
    mProgress->onProfileSwitched = [this] {
        if (onSwitched)
            onSwitched();
    };
}

FileShellProfiles::~FileShellProfiles()
{
    // The progress is destroyed before the save, and the save's result is dropped, so a failed
    // write is not reported.
    mProgress.reset();
    (void)mFile->save();
}

bool FileShellProfiles::isDefault(const std::wstring& name)
{
    return name == app::wideFromUtf8(td::kDefaultProfileName);
}

std::vector<std::wstring> FileShellProfiles::listNames() const
{
    std::vector<std::wstring> names = mProgress->shownNames();
    // The default profile is hidden, so a first start shows an empty list.
    names.erase(std::remove_if(names.begin(), names.end(), &FileShellProfiles::isDefault), names.end());
    return names;
}

std::wstring FileShellProfiles::currentName() const
{
    const std::wstring name = mFile->currentName();
    return isDefault(name) ? std::wstring() : name;
}

void FileShellProfiles::switchTo(const std::wstring& name) { mProgress->switchTo(name); }

void FileShellProfiles::createProfile(const std::wstring& name)
{
    // While the default profile is current, the first name typed renames it, so what was played
    // under it is kept; otherwise a new profile is created.
    if (isDefault(mFile->currentName()))
        mProgress->renameCurrent(name);
    else
        (void)mProgress->createProfile(name);
}

void FileShellProfiles::renameCurrent(const std::wstring& name) { mProgress->renameCurrent(name); }

void FileShellProfiles::deleteChosen()
{
    // The progress deletes whatever chosenName holds, so chosenName is set to the current name
    // first.
    mProgress->chosenName = mFile->currentName();
    mProgress->deleteChosen();
}

void FileShellProfiles::saveLevelResult(int episode, int level, const LevelResult& result)
{
    mProgress->saveLevelResult(episode, level, result.mode, result);
}

int FileShellProfiles::savedMode() const { return td::modeIndex(mProgress->mode()); }

void FileShellProfiles::setSavedMode(int mode) { mProgress->setMode(td::gameModeFrom(mode)); }

int FileShellProfiles::gems() const { return mProgress->gems(); }

void FileShellProfiles::setGems(int amount) { mProgress->setGems(amount); }

bool FileShellProfiles::fullScreen() { return mProgress->fullScreen(); }

void FileShellProfiles::setFullScreen(bool on)
{
    // setFullScreen is called only when the stored value differs.
    if (mProgress->fullScreen() != on)
        mProgress->setFullScreen(on);
}

void FileShellProfiles::prepareLevel(TDMap& map)
{
    map.upgrades.bought = mProgress->boughtLevels();
    map.ownedSpots = mProgress->ownedSpots(map.episode, map.level, map.mode);
    // The callback holds this and the map by reference and reads episode, level and mode when it
    // runs, so both objects must outlive its calls.
    map.onSpotBought = [this, &map](const std::string& spot) {
        mProgress->ownSpot(spot, map.episode, map.level, map.mode);
    };
}
