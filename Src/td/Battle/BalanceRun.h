#pragma once
// The campaign balance check behind fenrow-tool balance: every level of every episode is played
// headless twice through the same runs as fenrow-tool sim, once by a fixed greedy builder and once
// with no towers at all, and the outcomes are printed as a table. Everything is deterministic.

#include "td/Battle/BattleSim.h"
#include "td/Data/GameConstants.h"

#include <string>
#include <vector>

/// A simple fixed strategy, deciding every quarter second of battle time:
///   1. while an open, empty spot covers some lane, build the most expensive shooting tower it can
///      afford on the spot that covers the most lane (nearest the lanes on a tie), or save for one;
///      when the level's waves bring flyers and fewer than half of the towers hit flyers, only
///      towers that hit flyers count;
///   2. otherwise spend spare money on the towers, most useful spot first: the next tier it can
///      afford, or an improvement step on a tower at its last tier;
///   3. cast every ready spell on the densest group of units (at least four in the spell's area;
///      the spell that needs no point once eight units walk).
/// It never calls waves early, opens closed spots or picks up gems.
class GreedyBuilder final : public SimPlayer
{
public:
    void decide(const TDMap& map, double elapsed, std::vector<SimAction>& out) override;

private:
    bool build(const TDMap& map, std::vector<SimAction>& out) const;
    bool upgrade(const TDMap& map, std::vector<SimAction>& out) const;
    void castSpells(const TDMap& map, std::vector<SimAction>& out) const;
    void rankSpots(const TDMap& map);

    const TDMap* mRanked = nullptr;
    std::vector<int> mSpots; // open or closed spots that cover some lane, most useful first
    bool mFlyers = false;    // the level's waves bring flying units
    double mNext = 0.0;
};

struct BalanceOptions
{
    int mode = -1;    // a td::GameMode, or -1: easy, normal and hard on normal levels, hardcore on its own
    int episode = -1; // 0-based, or -1: every episode
    int level = -1;   // 0-based, or -1: every level of the episodes played
    float dt = 1.0f / 60.0f;
    float maxTime = 3600.0f;
    std::function<void(TDMap&)> prepareMap; // handed to every run (see SimOptions)
};

struct BalanceRow
{
    int episode = 0; // 0-based
    int level = 0;   // 0-based
    td::GameMode mode = td::GameMode::Normal;
    SimResult greedy;
    SimResult none; // no towers
};

/// Plays every level the episode set-up lists in the data folder.
std::vector<BalanceRow> runBalance(const BalanceOptions& options);
/// The rows as a Markdown table, one line per level and mode.
std::string balanceTable(const std::vector<BalanceRow>& rows);
