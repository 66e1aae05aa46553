#include "td/Shell/ShellProfiles.h"

#include <algorithm>

std::vector<std::wstring> ShellProfiles::listNames() const { return mNames; }

std::wstring ShellProfiles::currentName() const { return mCurrent; }

void ShellProfiles::switchTo(const std::wstring& name)
{
    if (std::find(mNames.begin(), mNames.end(), name) != mNames.end())
        mCurrent = name;
}

void ShellProfiles::createProfile(const std::wstring& name)
{
    if (std::find(mNames.begin(), mNames.end(), name) == mNames.end())
        mNames.push_back(name);
    mCurrent = name;
}

void ShellProfiles::renameCurrent(const std::wstring& name)
{
    auto it = std::find(mNames.begin(), mNames.end(), mCurrent);
    if (it != mNames.end())
        *it = name;
    mCurrent = name;
}

void ShellProfiles::deleteChosen()
{
    mNames.erase(std::remove(mNames.begin(), mNames.end(), mCurrent), mNames.end());
    mCurrent = mNames.empty() ? std::wstring() : mNames.front();
}

void ShellProfiles::saveLevelResult(const LevelOutcomeRecord& record) { mResults.push_back(record); }
