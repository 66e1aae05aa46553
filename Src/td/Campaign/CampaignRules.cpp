/*
 * Answers the campaign's opening questions from three inputs: the episode set-up rows, the unlock
 * table, and a copy of the profile's stars keyed by episode, level and mode. Every lookup goes
 * through row(), so an index without a row reads as -1 counts and no levels. Stars are clamped to
 * 0..3 and summed only over levels the set-up has. Episode availability feeds the level checks and
 * the progress-based id unlock. The set-up and unlock table are held by reference, so they must
 * outlive the rules object.
 */
#include "td/Campaign/CampaignRules.h"

#include <algorithm>

CampaignRules::CampaignRules(const EpisodeSetupMap& setup, const UnlockTable& unlocks, LevelStars stars)
    : mSetup(setup), mUnlocks(unlocks), mStars(std::move(stars))
{
}

const EpisodeSetup* CampaignRules::row(int episode) const
{
    auto it = mSetup.find(episode);
    return it == mSetup.end() ? nullptr : &it->second;
}

// The map is ordered, so rbegin holds the highest id: ids 0 and 2 give 3 even though row 1 is
// missing.
int CampaignRules::episodeCount() const
{
    // Negative ids are comment lines of the sheet, never episodes.
    return mSetup.empty() || mSetup.rbegin()->first < 0 ? 0 : mSetup.rbegin()->first + 1;
}

bool CampaignRules::hasRow(int episode) const { return row(episode) != nullptr; }

int CampaignRules::normalLevels(int episode) const
{
    const EpisodeSetup* r = row(episode);
    return r ? r->levelsNormal : -1;
}

int CampaignRules::hardcoreLevels(int episode) const
{
    const EpisodeSetup* r = row(episode);
    return r ? r->levelsHardcore : -1;
}

int CampaignRules::starsRequired(int episode) const
{
    const EpisodeSetup* r = row(episode);
    return r ? r->starsRequired : -1;
}

bool CampaignRules::alwaysOpen(int episode) const
{
    const EpisodeSetup* r = row(episode);
    return r && r->alwaysOpen;
}

int CampaignRules::levelCount(int episode, td::GameMode mode) const
{
    // A missing row gives -1 from the getters; max turns it into 0, so loops over the levels run
    // no times.
    return std::max(0, td::isHardcore(mode) ? hardcoreLevels(episode) : normalLevels(episode));
}

int CampaignRules::stars(int episode, int level, td::GameMode mode) const
{
    auto it = mStars.find({episode, level, td::modeIndex(mode)});
    // A stored value outside 0..3 is clamped, so a sum never takes more than 3 stars from one
    // result.
    return it == mStars.end() ? 0 : std::clamp(it->second, 0, 3);
}

int CampaignRules::episodeStars(int episode) const
{
    int sum = 0;
    // Every mode is counted, so hardcore stars add to the episode's total; levelCount bounds each
    // row, so results past a row's end are ignored.
    for (int m = 0; m < td::kGameModeCount; ++m)
    {
        const td::GameMode mode = td::gameModeFrom(m);
        for (int level = 0, n = levelCount(episode, mode); level < n; ++level)
            sum += stars(episode, level, mode);
    }
    return sum;
}

int CampaignRules::totalStars() const
{
    int sum = 0;
    for (const auto& [episode, setup] : mSetup)
        sum += episodeStars(episode);
    return sum;
}

int CampaignRules::levelTotal() const
{
    int total = 0;
    // The loop stops at the first index without a row, so rows after a gap are not counted; a row
    // with no normal levels adds nothing, its hardcore levels included.
    for (int e = 0; const EpisodeSetup* r = row(e); ++e)
        if (r->levelsNormal > 0)
            total += r->levelsNormal + std::max(0, r->levelsHardcore);
    return total;
}

bool CampaignRules::episodeAvailable(int episode) const
{
    const EpisodeSetup* r = row(episode);
    if (!r || r->levelsNormal <= 0)
        return false;
    // alwaysOpen skips the star threshold, but a row without normal levels stays closed either
    // way.
    return r->alwaysOpen || totalStars() >= r->starsRequired;
}

int CampaignRules::firstUnstarredLevel(int episode, td::GameMode mode) const
{
    const int n = td::isHardcore(mode) ? hardcoreLevels(episode) : normalLevels(episode);
    for (int i = 0; i < n; ++i)
        if (stars(episode, i, mode) == 0)
            return i;
    // With no levels (n is 0, or -1 without a row) this gives -1, so levelPlayable rejects every
    // level.
    return n - 1;
}

bool CampaignRules::levelPlayable(int episode, int level, td::GameMode mode) const
{
    // Levels up to and including the first unstarred one are playable: with stars on levels 0 and
    // 1 of five, levels 0..2 are.
    return level >= 0 && level < levelCount(episode, mode) && level <= firstUnstarredLevel(episode, mode);
}

bool CampaignRules::hardcoreOpen(int episode) const
{
    // Needs 3 stars per normal level, counted over all modes: a row of 10 normal levels needs 30
    // stars.
    return hasRow(episode) && episodeStars(episode) >= 3 * normalLevels(episode);
}

bool CampaignRules::idAvailableAtProgress(int id, td::GameMode mode) const
{
    // Searches down from the highest episode index and keeps the first available one, the furthest
    // episode.
    int furthest = -1;
    for (int e = episodeCount() - 1; e >= 0 && furthest < 0; --e)
        if (episodeAvailable(e))
            furthest = e;
    if (furthest < 0)
        return false;
    // The last level with stars, 0 when none has stars; gaps are ignored, so stars on levels 0 and
    // 4 pick level 4.
    int level = 0;
    for (int i = 0, n = levelCount(furthest, mode); i < n; ++i)
        if (stars(furthest, i, mode) > 0)
            level = i;
    const std::vector<int>& list = mUnlocks.ids(furthest, level);
    // An entry of -1 in the list matches every id.
    return std::find(list.begin(), list.end(), id) != list.end() ||
           std::find(list.begin(), list.end(), -1) != list.end();
}

std::vector<int> CampaignRules::announcedIds(int episode, int level, td::GameMode mode) const
{
    // Hardcore announces only at episode 0, level 0, with the fixed ids; every other hardcore
    // level announces none.
    if (td::isHardcore(mode))
    {
        if (episode == 0 && level == 0)
            return std::vector<int>(std::begin(td::kHardcoreAnnouncedIds), std::end(td::kHardcoreAnnouncedIds));
        return {};
    }
    return mUnlocks.ids(episode, level);
}
