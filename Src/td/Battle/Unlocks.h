#pragma once
// The unlock table "td/unlocks.csv": per (episode, level), 0-based, the tower and spell ids that may
// be used while that level is played and that are announced at its start; -1 stands for every id.

#include "td/Data/GameConstants.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class UnlockTable
{
public:
    /// Lines "episode;level;id,id,..."; spaces removed, a later line for a pair replaces it.
    void parse(const std::string& bytes);
    /// Reads "td/unlocks.csv" through the file manager (missing: an empty table).
    void load();

    const std::vector<int>& ids(int episode, int level) const;
    /// True in hardcore; otherwise when the level's list holds the id or -1.
    bool idAvailable(int id, int episode, int level, td::GameMode mode) const;

private:
    std::map<std::pair<int, int>, std::vector<int>> mLists;
};
