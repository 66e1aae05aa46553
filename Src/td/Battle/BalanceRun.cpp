/*
 * Plays each chosen level twice, once with a greedy strategy and once with no towers, and prints
 * the outcomes as a table. GreedyBuilder ranks a map's spots the first time it sees that map. Each
 * decision then builds, or upgrades when no useful spot is free, and then tries spells. runBalance
 * reads the episode set-up from a headless map, runs every level and mode through runSim and sorts
 * the rows for balanceTable. The random counter restarts before each battle, so a row does not
 * depend on which levels ran before it.
 */
#include "td/Battle/BalanceRun.h"

#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"

#include "Core/App/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kDecisionPeriod = 0.25; // seconds of battle time between decisions
// Reach before a spot's radius_mult; e.g. a multiplier of 1.5 admits lane samples up to 195 away.
constexpr float kCoverRadius = 130.0f;   // a first-tier tower's reach, give or take
constexpr int kGroupForSpell = 4;
// Slot 5's spell needs no point and waits for this many living units.
constexpr int kUnitsForInstantSpell = 8;

SimAction action(const char* verb, std::vector<float> args)
{
    SimAction a;
    a.verb = verb;
    a.args = std::move(args);
    return a;
}

const char* modeName(td::GameMode m)
{
    static const char* const kNames[] = {"easy", "normal", "hard", "hardcore"};
    return kNames[td::modeIndex(m)];
}

/// The wave of the first lost life, or "-".
std::string lossText(const SimResult& r)
{
    return r.firstLifeLostWave > 0 ? std::to_string(r.firstLifeLostWave) : std::string("-");
}

std::string livesText(const SimResult& r)
{
    char buf[32];
    // %g drops trailing zeros: 18 of 20 lives print as "18/20".
    std::snprintf(buf, sizeof buf, "%g/%g", static_cast<double>(r.lives), static_cast<double>(r.maxLives));
    return buf;
}

} // namespace

void GreedyBuilder::rankSpots(const TDMap& map)
{
    // decide() re-ranks only when handed a map at another address.
    mRanked = &map;
    mSpots.clear();
    struct Score
    {
        int index;
        int covered;
        float nearest;
    };
    std::vector<Score> scores;
    for (size_t i = 0; i < map.spots.size(); ++i)
    {
        const BuildSpot& spot = map.spots[i];
        Score s{static_cast<int>(i), 0, 1.0e9f};
        // Coverage counts curve samples within reach over every lane of every link, not distinct
        // lanes.
        for (const LinkCurves& link : map.pathCache.records())
            for (const auto& [lane, line] : link.curves)
                for (const CurveSample& c : line)
                {
                    const float d = std::hypot(c.x - spot.x, c.y - spot.y);
                    s.nearest = std::min(s.nearest, d);
                    s.covered += d <= kCoverRadius * spot.multiplier("radius_mult") ? 1 : 0;
                }
        // Spots reaching no sample are never built on or upgraded.
        if (s.covered > 0)
            scores.push_back(s);
    }
    // Most samples first, then nearest lane; stable_sort keeps spot order on exact ties.
    std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) {
        return a.covered != b.covered ? a.covered > b.covered : a.nearest < b.nearest;
    });
    for (const Score& s : scores)
        mSpots.push_back(s.index);
    mFlyers = false;
    // One air unit row in any wave marks the level; unknown type ids are skipped.
    for (const auto& wave : map.waveManager.waves)
        for (const auto& entry : wave->entries)
            if (const TDProto* row = map.protoStore.find(entry->typeId); row && row->air)
                mFlyers = true;
}

bool GreedyBuilder::build(const TDMap& map, std::vector<SimAction>& out) const
{
    int spot = -1;
    // Closed spots stay ranked but are skipped until open; the first free one in rank order wins.
    for (int i : mSpots)
        if (map.spots[static_cast<size_t>(i)].open && !map.towerAt(i))
        {
            spot = i;
            break;
        }
    if (spot < 0)
        return false; // every useful spot is taken: the money is spare
    size_t hitFlyers = 0;
    for (const auto& t : map.towers)
        hitFlyers += t->tier && t->tier->air ? 1 : 0;
    // The new tower counts: with 3 towers and 1 anti-air, 2 < 4 forces air; with 2 anti-air, 4 < 4
    // does not. An empty map forces air first.
    const bool needAir = mFlyers && hitFlyers * 2 < map.towers.size() + 1;
    const MenuItem* best = nullptr;
    const std::vector<MenuItem> menu = map.buildMenu();
    for (const MenuItem& item : menu)
    {
        const TDProto* row = map.protoStore.find(item.rowId);
        if (!row || row->strength <= 0.0f || (needAir && !row->air) || item.price > static_cast<float>(map.purse.money))
            continue;
        // Most expensive affordable item; on equal prices the earlier menu item stays.
        if (!best || item.price > best->price)
            best = &item;
    }
    // Spot goes out 1-based, as in scripts, since performSimAction subtracts one.
    if (best)
        out.push_back(action("build", {static_cast<float>(spot + 1), static_cast<float>(best->rowId)}));
    // True even when nothing is affordable, so upgrade() does not spend money saved for the free
    // spot.
    return true; // built, or saving for a tower
}

bool GreedyBuilder::upgrade(const TDMap& map, std::vector<SimAction>& out) const
{
    const float money = static_cast<float>(map.purse.money);
    // Spots in rank order; the first tower with an affordable step gets the only action of this
    // decision.
    for (int i : mSpots)
    {
        const TDTower* tower = map.towerAt(i);
        if (!tower)
            continue;
        const MenuItem* best = nullptr;
        bool lastTier = true;
        const std::vector<MenuItem> menu = map.upgradeMenu(*tower);
        for (const MenuItem& item : menu)
        {
            const TDProto* tier = tower->tierRow(item.levelId);
            if (!tier || tier->require != tower->tierLevel)
                continue; // only the next tier, not jumps
            // Any next tier, even an unaffordable one, rules out improving, so improvement waits
            // for the last tier.
            lastTier = false;
            if (item.price <= money && (!best || item.price > best->price))
                best = &item;
        }
        if (best)
        {
            out.push_back(action("upgrade", {static_cast<float>(i + 1), static_cast<float>(best->rowId)}));
            return true;
        }
        if (lastTier && map.canImprove(*tower) && map.improvePrice(*tower) <= money)
        {
            out.push_back(action("improve", {static_cast<float>(i + 1)}));
            return true;
        }
    }
    return false;
}

void GreedyBuilder::castSpells(const TDMap& map, std::vector<SimAction>& out) const
{
    // Dying units neither trigger a spell nor serve as its centre.
    std::vector<const TDUnit*> walking;
    for (const auto& u : map.units)
        if (!u->isDying())
            walking.push_back(u.get());
    for (const SpellButton& button : map.spellButtons)
    {
        if (!button.ready())
            continue;
        const float slot = static_cast<float>(button.key + 1);
        if (button.key == 4)
        {
            if (static_cast<int>(walking.size()) >= kUnitsForInstantSpell)
                out.push_back(action("cast", {slot, 0.0f, 0.0f}));
            continue;
        }
        const TDProto* row = map.protoStore.find(button.protoId);
        // Half the row's r, at least 40: r 60 gives 40, r 120 gives 60.
        const float radius = std::max(40.0f, row ? row->r * 0.5f : 0.0f);
        const TDUnit* centre = nullptr;
        int most = 0;
        // Every walking unit is tried as centre, counting itself; the first with the strictly
        // largest count wins.
        for (const TDUnit* u : walking)
        {
            int n = 0;
            for (const TDUnit* v : walking)
                n += std::hypot(u->x - v->x, u->y - v->y) <= radius ? 1 : 0;
            if (n > most)
            {
                most = n;
                centre = u;
            }
        }
        if (centre && most >= kGroupForSpell)
        {
            out.push_back(action("cast", {slot, std::trunc(centre->x), std::trunc(centre->y)}));
            return; // one spell per decision, so two do not land on the same group
        }
    }
}

void GreedyBuilder::decide(const TDMap& map, double elapsed, std::vector<SimAction>& out)
{
    // The epsilon keeps rounding in elapsed from delaying a decision due this frame.
    if (elapsed + 1e-9 < mNext)
        return;
    // Set from now, not from the last deadline, so decisions are at least a quarter second apart.
    mNext = elapsed + kDecisionPeriod;
    if (mRanked != &map)
        rankSpots(map);
    if (!build(map, out))
        upgrade(map, out);
    castSpells(map, out);
}

std::vector<BalanceRow> runBalance(const BalanceOptions& o)
{
    // Read only for its episode set-up; each battle builds its own map in runSim.
    TDMap tables;
    tables.createHeadless();
    std::vector<BalanceRow> rows;
    for (const auto& [episode, setup] : tables.episodeSetup)
    {
        if (o.episode >= 0 && episode != o.episode)
            continue;
        for (int m = 0; m < td::kGameModeCount; ++m)
        {
            const td::GameMode mode = td::gameModeFrom(m);
            if (o.mode >= 0 ? m != o.mode : false)
                continue;
            const int levels = td::isHardcore(mode) ? setup.levelsHardcore : setup.levelsNormal;
            for (int level = 0; level < levels; ++level)
            {
                if (o.level >= 0 && level != o.level)
                    continue;
                BalanceRow row;
                row.episode = episode;
                row.level = level;
                row.mode = mode;
                SimOptions sim;
                sim.episode = episode;
                sim.level = level;
                sim.mode = mode;
                sim.dt = o.dt;
                sim.maxTime = o.maxTime;
                // Every battle draws the random sequence from its start, as in a fresh process, so a
                // level gives the same row whether it is played alone or after others.
                sim.prepareMap = [&o](TDMap& map) {
                    if (o.prepareMap)
                        o.prepareMap(map);
                    // Reset after the caller's hook, so draws the hook makes cannot shift the
                    // battle's sequence.
                    math::setRandomCounter(0);
                };
                row.none = runSim(sim);
                // A fresh builder per level: its ranking and decision time belong to one battle.
                GreedyBuilder greedy;
                sim.player = &greedy;
                row.greedy = runSim(sim);
                rows.push_back(std::move(row));
            }
        }
    }
    // Level by level, each level's modes together.
    std::stable_sort(rows.begin(), rows.end(), [](const BalanceRow& a, const BalanceRow& b) {
        const bool ha = td::isHardcore(a.mode), hb = td::isHardcore(b.mode);
        if (a.episode != b.episode)
            return a.episode < b.episode;
        // Within an episode all non-hardcore rows come first: true only when b alone is hardcore.
        if (ha != hb)
            return hb;
        // E.g. 1-1 easy, 1-1 normal, 1-1 hard, 1-2 easy, ..., then the hardcore levels.
        return a.level != b.level ? a.level < b.level : td::modeIndex(a.mode) < td::modeIndex(b.mode);
    });
    return rows;
}

std::string balanceTable(const std::vector<BalanceRow>& rows)
{
    std::string out = "| level | mode | greedy | lives | money | waves cleared | first life lost in wave | no towers | "
                      "lives | first life lost in wave |\n"
                      "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const BalanceRow& r : rows)
    {
        char buf[256];
        // Episode and level print 1-based; greedy columns come before the no-tower ones.
        std::snprintf(buf, sizeof buf, "| %d-%d | %s | %s | %s | %d | %d/%d | %s | %s | %s | %s |\n", r.episode + 1,
                      r.level + 1, modeName(r.mode), r.greedy.outcome.c_str(), livesText(r.greedy).c_str(),
                      r.greedy.money, r.greedy.wavesCleared, r.greedy.waveCount, lossText(r.greedy).c_str(),
                      r.none.outcome.c_str(), livesText(r.none).c_str(), lossText(r.none).c_str());
        out += buf;
    }
    return out;
}
