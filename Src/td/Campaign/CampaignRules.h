#pragma once
// The rules that open the campaign: which episodes can be entered, which levels of a row can be
// played, when an episode's hardcore row opens, and which tower and spell ids the player has
// reached. They read the episode set-up, the unlock table and the stars of the stored results;
// results for levels the set-up does not have (an episode that no longer exists, a level past
// the row's end) count for nothing, so a stale profile neither opens nor breaks anything.

#include "td/Battle/Unlocks.h"
#include "td/Data/EpisodeSetup.h"
#include "td/Data/GameConstants.h"

#include <map>
#include <tuple>
#include <vector>

/// Stars (0..3) of the stored results by (episode, level, mode); a missing result has 0 stars.
using LevelStars = std::map<std::tuple<int, int, int>, int>;

class CampaignRules
{
public:
    CampaignRules(const EpisodeSetupMap& setup, const UnlockTable& unlocks, LevelStars stars);

    /// One more than the highest episode index of the set-up (0 with none).
    int episodeCount() const;
    /// The row's counts, or -1 for an index without a row.
    int normalLevels(int episode) const;
    int hardcoreLevels(int episode) const;
    int starsRequired(int episode) const;
    bool alwaysOpen(int episode) const;
    bool hasRow(int episode) const;
    /// The levels of the row the mode plays (hardcore or normal), 0 without a row.
    int levelCount(int episode, td::GameMode mode) const;

    int stars(int episode, int level, td::GameMode mode) const;
    /// Stars of every existing level of every episode and mode.
    int totalStars() const;
    /// Stars of every existing level of one episode, all modes.
    int episodeStars(int episode) const;
    /// Normal plus hardcore levels of the rows 0, 1, ... up to the first missing one.
    int levelTotal() const;

    bool episodeAvailable(int episode) const;
    /// The first level of the mode's row without stars; the last one when all have stars.
    int firstUnstarredLevel(int episode, td::GameMode mode) const;
    bool levelPlayable(int episode, int level, td::GameMode mode) const;
    /// Every normal level's worth of stars (3 each), gathered in any modes.
    bool hardcoreOpen(int episode) const;

    /// Whether an id is in the unlock list of the furthest level the player has reached.
    bool idAvailableAtProgress(int id, td::GameMode mode) const;
    /// The ids a level announces as it starts (hardcore: only its first level, the fixed ids).
    std::vector<int> announcedIds(int episode, int level, td::GameMode mode) const;

private:
    const EpisodeSetup* row(int episode) const;

    const EpisodeSetupMap& mSetup;
    const UnlockTable& mUnlocks;
    LevelStars mStars;
};
