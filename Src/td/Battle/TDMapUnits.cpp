// TDMap: spawning units, units at the goal, carriers, removal, and the end of a level.

#include "td/Battle/TDMap.h"

#include "Core/App/Log.h"
#include "Core/App/Random.h"
#include "td/Battle/TDBullet.h"
#include "td/Battle/TDModifier.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"

#include <algorithm>
#include <cmath>

namespace {

// A selector of 0, or a row with no tiers, gives the row itself. Otherwise the tier with the
// matching levelId is used, and the last tier is the fallback. With tiers at levelIds 1 and 2, a
// selector of 5 gives the second tier.
const TDProto* tierOf(const TDProto* row, int tierSelector)
{
    if (!row || tierSelector == 0 || row->tiers.empty())
        return row; // a row without tiers serves every tier selector
    for (const TDProto& t : row->tiers)
        if (t.levelId == tierSelector)
            return &t;
    return &row->tiers.back();
}

const char* shadowOf(const TDProto& tier)
{
    // Only the listed tier ids get a shadow. Any other air unit gets nullptr.
    switch (tier.id)
    {
    case 3:
    case 30:
    case 31:
    case 38:
        return "td/data/ui_parts/shadows/wywern_shadow";
    case 10:
    case 32:
    case 33:
        return "td/data/ui_parts/shadows/dragon_shadow";
    default:
        return nullptr;
    }
}

} // namespace

TDUnit* TDMap::spawnUnit(WaveEntry* entry, const TDPoint* point)
{
    if (!entry || !point)
        return nullptr;
    const TDProto* base = protoStore.find(entry->typeId);
    if (!base)
    {
        CV_LOG_ERROR(L"level '%s': no unit row with id %d; the wave entry is dropped\n", levelFile, entry->typeId);
        // For an unknown row, the entry is marked spawned and Killed and no unit is created.
        entry->spawned = true;
        entry->state = WaveEntry::Killed;
        return nullptr;
    }
    auto owned = std::make_unique<TDUnit>();
    TDUnit* u = owned.get();
    u->entry = entry;
    u->base = base;
    // An entry with upgrade 1 gives selector 0, which is the base row.
    u->tierSelector = entry->upgrade - 1;
    u->tier = tierOf(base, u->tierSelector);
    entry->spawned = true;
    u->spawnPointId = point->id;
    u->x = point->x;
    u->y = point->y;
    u->previousX = u->x;
    u->previousY = u->y;
    units.push_back(std::move(owned));
    ++stats.spawned;
    // The serial is the spawn count after this unit, so the first unit gets 1.
    u->serial = stats.spawned;

    const TDProto& tier = *u->tier;
    // Units of one wave must not step in unison.
    u->animTime = random01(0) * animationLength(tier, "walk");
    u->health = u->maxHealth(mode);
    if (tier.air)
        u->shadow = shadowOf(tier);

    float cd = tier.cooldown;
    if (tier.hasteBuff)
        u->attach(std::make_unique<HasteAreaModifier>(cd));
    if (tier.invisibleArea)
        u->attach(std::make_unique<InvisibleAreaModifier>(cd));
    if (tier.invisible)
        u->attach(std::make_unique<InvisibleModifier>(cd));
    if (tier.regen)
        u->attach(std::make_unique<RegenModifier>(cd));
    if (tier.healer)
        u->attach(std::make_unique<HealerModifier>(cd));
    if (tier.summon)
        u->attach(std::make_unique<ShamanModifier>(cd * (1.0f + random01(0))));

    const TDPoint* goal = goalPoint();
    // A straight unit's route is just its start point and the goal. It skips route finding, the
    // first link length and the upper attribute.
    if (tier.straight)
    {
        u->route = {point->id};
        if (goal)
            u->route.push_back(goal->id);
        return u;
    }
    if (goal)
        u->route = findRoute(*point, *goal);
    // A unit with no route is still kept on the map.
    if (u->route.empty())
        CV_LOG_ERROR(L"level '%s': the goal cannot be reached from point %d; the unit stays there\n", levelFile,
                     point->id);
    // A link length exists only when the route has at least two points.
    if (u->route.size() >= 2)
        u->linkLengthNow = linkLengthBetween(u->route[0], u->route[1]);
    u->upper = point->attr("upper");
    return u;
}

TDUnit* TDMap::spawnUnitAt(WaveEntry* entry, const RoutePosition& at)
{
    if (at.route.empty())
        return nullptr;
    // The index is clamped only to pick the start point. For example, routeIndex 7 on a 5-point
    // route starts at point 4, while u->routeIndex keeps 7.
    size_t leg = static_cast<size_t>(std::clamp(at.routeIndex, 0, static_cast<int>(at.route.size()) - 1));
    TDUnit* u = spawnUnit(entry, findPoint(at.route[leg]));
    if (!u)
        return nullptr;
    // The saved route and position replace what spawnUnit set from the point.
    u->route = at.route;
    u->routeIndex = at.routeIndex;
    u->progress = at.progress;
    u->timeOnLink = at.timeOnLink;
    u->linkLengthNow = at.linkLength;
    u->spawnPointId = at.spawnPointId;
    u->x = at.x;
    u->y = at.y;
    return u;
}

void TDMap::reachGoal(TDUnit& unit)
{
    unit.alive = false;
    unit.reachedGoal = true;
    if (unit.entry)
        unit.entry->state = WaveEntry::Escaped;
    playEffect("damage_h", unit.x, unit.y);
    // The damage is the base row's strength, not the tier's.
    float strength = unit.base ? unit.base->strength : 0.0f;
    purse.damageTaken += static_cast<int>(strength);
    purse.leakedUnits += 1;
    // When lives is 0, leaks are counted in the purse but do not cost lives. A drop to 0 or below
    // is clamped to 0 and loses the level.
    if (lives != 0.0f)
    {
        lives -= strength;
        if (lives <= 0.0f)
        {
            lives = 0.0f;
            loseLevel();
        }
    }
}

void TDMap::spawnChildren(TDUnit& unit, int count)
{
    if (!unit.entry || !unit.entry->wave || unit.route.empty())
        return;
    // For example, progress 0.5 with count 3 places children at 0.4, 0.5 and 0.6. Progress 0.05
    // starts at 0.
    float start = std::min(std::max(unit.progress - 0.1f, 0.0f), 0.85f);
    // Copy what the children inherit: spawning may move the unit list.
    RoutePosition at = unit.routePosition();
    int tierSelector = unit.tierSelector;
    float lane = unit.entry->y;
    TDWaveProto* wave = unit.entry->wave;
    for (int i = 0; i < count; ++i)
    {
        at.progress = start + 0.1f * static_cast<float>(i);
        // Passing tierSelector + 1 makes spawnUnit compute the same selector the parent had.
        spawnUnitAt(wave->addBattleEntry(td::kCarriedUnitId, tierSelector + 1, lane), at);
    }
}

void TDMap::removeUnit(size_t index)
{
    TDUnit* u = units[index].get();
    // All references to the unit are cleared before the erase so nothing holds a pointer to the
    // deleted unit.
    if (selectedUnit == u)
        selectedUnit = nullptr;
    effects.unitRemoved(u);
    for (auto& t : towers)
    {
        if (t->target == u)
            t->target = nullptr;
        if (t->beam.target == u)
            t->beam = TDTower::Beam();
    }
    for (auto& b : bullets)
    {
        if (b->target == u)
            b->target = nullptr;
        b->affected.erase(std::remove(b->affected.begin(), b->affected.end(), u), b->affected.end());
    }
    if (u->entry && u->entry->wave)
        u->entry->wave->onUnitRemoved(u->entry->typeId, 0, u);
    units.erase(units.begin() + static_cast<std::ptrdiff_t>(index));
}

void TDMap::dropGem(float ux, float uy)
{
    // Unless the override is exactly 1, the gem flies a random 50 to 100 units in a random
    // direction. Otherwise it goes to (200, 200) with the last flag set.
    if (dropChanceOverride != 1.0f)
    {
        float angle = random01(0) * 360.0f;
        float dist = 50.0f + random01(0) * (100.0f - 50.0f);
        float rad = angle * 3.14159265f / 180.0f;
        gemPickups.push_back(
            std::make_unique<TDCrystallSpecial>(ux, uy, ux + std::cos(rad) * dist, uy + std::sin(rad) * dist, false));
    }
    else
        gemPickups.push_back(std::make_unique<TDCrystallSpecial>(ux, uy, 200.0f, 200.0f, true));
    sendTutorialEvent("gem_dropped");
}

namespace {

void endLevel(TDMap& map, bool won)
{
    map.gameSpeed = 0.0f;
    // levelOutcome is 2 for a win and 1 for a loss.
    map.levelOutcome = won ? 2 : 1;
    int lying = 0;
    // Gems not yet collected (state other than 2) are credited before the list is cleared.
    for (auto& g : map.gemPickups)
        if (g->state != 2)
            ++lying;
    map.purse.addGems(lying);
    map.gemPickups.clear();
    map.screenState = won ? ScreenState::Victory : ScreenState::Defeat;
    map.playSound(won ? "winSound" : "loseSound");
}

} // namespace

void TDMap::winLevel()
{
    endLevel(*this, true);
}

void TDMap::loseLevel()
{
    endLevel(*this, false);
}

int TDMap::stars() const
{
    if (screenState != ScreenState::Victory || maxLives <= 0.0f)
        return 0;
    // For example, 10 of 20 lives gives 2 stars, 9 of 20 gives 1, and only full lives gives 3.
    float ratio = lives / maxLives;
    if (ratio == 1.0f)
        return 3;
    if (ratio >= 0.5f)
        return 2;
    if (ratio > 0.0f)
        return 1;
    return 0;
}
