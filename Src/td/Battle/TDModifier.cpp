/*
 * Runs the battle's lasting effects. Each modifier is driven by the shared update, which adds dt
 * to timer and elapsed, calls the kind's tick once timer passes period, and switches the modifier
 * off once elapsed passes duration. Unit abilities act on their target or on the units near it.
 * Ground effects act on units around (x, y), treating radius as a diameter. Tower abilities act
 * through the owner tower. HoldAndTeleport replaces update so it can reactivate itself for a
 * second phase.
 */
#include "td/Battle/TDModifier.h"

#include "Core/App/Random.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Battle/TDWaves.h"
#include "td/Data/TDProto.h"

#include <algorithm>

namespace {

/// Units within radius / 2 of (x, y): ground effects give their size as a diameter.
template <class F> void forUnitsWithin(TDMap& map, float x, float y, float diameter, F&& f)
{
    // The diameter is halved, so a ground effect of size 100 reaches units within 50.
    map.forUnitsWithin(x, y, diameter * 0.5f, std::forward<F>(f));
}

/// Other units strictly closer than r to the source unit.
template <class F> void forOthersCloserThan(TDMap& map, const TDUnit& source, float r, F&& f)
{
    for (size_t i = 0; i < map.units.size(); ++i)
    {
        TDUnit& u = *map.units[i];
        // The source is skipped by address, and the comparison is strict: a unit exactly r away is
        // not affected.
        if (&u != &source && distanceBetween(source.x, source.y, u.x, u.y) < r)
            f(u);
    }
}

float baseSpeed(const TDUnit& u)
{
    // A unit with no base gives 0, so stun and hold leave its speedReduction at 0.
    return u.base ? u.base->speed : 0.0f;
}

} // namespace

TDModifier::TDModifier(float amountIn, float durationIn, float periodIn)
    : amount(amountIn), duration(durationIn), period(periodIn)
{
}

void TDModifier::update(TDMap& map, TDUnit* target, float dt)
{
    if (!active)
        return;
    timer += dt;
    elapsed += dt;
    // With period -1, timer (at least 0) is always above it, so the modifier ticks on every
    // update. With period 1 and dt 0.4 it ticks on the third update (timer 1.2). Resetting timer
    // to 0 then drops the extra 0.2.
    if (period < timer)
    {
        timer = 0.0f;
        tick(map, target, dt);
    }
    // The tick runs before this check, so the update that passes duration still ticks. A duration
    // of 0 ends on the first update with positive dt.
    if (duration != -1.0f && duration < elapsed)
        active = false;
}

// ---- Innate abilities ----

RegenModifier::RegenModifier(float p) : TDModifier(0.0f, -1.0f, p)
{
    innate = true;
}

void RegenModifier::tick(TDMap& map, TDUnit* u, float)
{
    // A slowed or stopped unit does not regenerate.
    if (!u || u->speedReduction != 0.0f || u->isDying())
        return;
    float maxH = u->maxHealth(map.mode);
    if (u->health < maxH)
    {
        // The unit heals through negative damage, a tenth of max health per tick. With max 200 and
        // health 190, health reaches 210 and the next line clamps it to 200.
        u->takeDamage(map, -maxH / 10.0f);
        u->health = std::min(u->health, maxH);
    }
}

InvisibleModifier::InvisibleModifier(float p) : TDModifier(0.0f, -1.0f, p)
{
    innate = true;
    // 100 is above any period below 100, so the very first update ticks.
    timer = 100.0f; // the first tick comes on the first update
}

void InvisibleModifier::tick(TDMap&, TDUnit* u, float)
{
    if (!u || u->isDying())
        return;
    // Both values are set again on each tick.
    u->invisibleTimer = 2.0f;
    u->targetAlpha = 0.4f;
}

InvisibleAreaModifier::InvisibleAreaModifier(float p) : TDModifier(0.0f, -1.0f, p)
{
    innate = true;
}

void InvisibleAreaModifier::tick(TDMap& map, TDUnit* u, float)
{
    if (!u || u->isDying())
        return;
    // The tier's r is used here as a full distance, not halved as the towers' reach is.
    forOthersCloserThan(map, *u, u->tier->r, [](TDUnit& o) {
        o.invisibleTimer = 2.0f;
        o.targetAlpha = 0.4f;
    });
}

HasteAreaModifier::HasteAreaModifier(float p) : TDModifier(0.0f, -1.0f, p)
{
    innate = true;
}

void HasteAreaModifier::tick(TDMap& map, TDUnit* u, float)
{
    if (!u || u->isDying())
        return;
    // The hasting unit speeds up only the others, not itself.
    forOthersCloserThan(map, *u, u->tier->r, [](TDUnit& o) {
        o.targetSpeedFactor = 2.0f;
        o.hasteTimer = 5.0f;
    });
}

HealerModifier::HealerModifier(float p) : TDModifier(0.0f, -1.0f, p)
{
    innate = true;
}

void HealerModifier::tick(TDMap& map, TDUnit* u, float)
{
    // A healer that is itself slowed or stopped does not heal.
    if (!u || u->speedReduction != 0.0f || u->isDying())
        return;
    bool healed = false;
    forOthersCloserThan(map, *u, u->tier->r, [&](TDUnit& o) {
        float maxH = o.maxHealth(map.mode);
        // Dying units and units already at full health are skipped.
        if (o.isDying() || !(o.health < maxH))
            return;
        o.takeDamage(map, -maxH / 10.0f);
        map.playEffect("td/mob_heal", o.x, o.y);
        o.health = std::min(o.health, maxH);
        healed = true;
    });
    // The heal animation plays only when at least one unit was healed.
    if (healed)
    {
        u->state = TDUnit::Special;
        u->animTime = 0.0f;
    }
}

ShamanModifier::ShamanModifier(float p) : TDModifier(0.0f, -1.0f, p)
{
    innate = true;
}

void ShamanModifier::tick(TDMap& map, TDUnit* u, float)
{
    if (!u || u->speedReduction != 0.0f)
        return;
    // The cast animation starts even when the portal prototype cannot be found.
    u->state = TDUnit::Special;
    u->animTime = 0.0f;
    // The tier's ammoId names the portal prototype. Its cooldown becomes the gate's duration and
    // its speed the gate's period.
    const TDProto* portal = map.protoStore.find(u->tier->ammoId);
    if (!portal)
        return;
    auto gate = std::make_unique<ShamanPortal>(*u, portal->cooldown, portal->speed);
    map.playEffect(portal->onFire, u->x, u->y);
    // The map's ground-effect list takes ownership of the gate.
    map.groundEffects.push_back(std::move(gate));
}

// A summoner without an entry leaves mWave null, and the gate then never spawns anything.
ShamanPortal::ShamanPortal(const TDUnit& s, float durationIn, float periodIn)
    : TDModifier(0.0f, durationIn, periodIn), mAt(s.routePosition()), mWave(s.entry ? s.entry->wave : nullptr),
      mLane(s.entry ? s.entry->y : 0.0f)
{
    x = s.x;
    y = s.y;
}

void ShamanPortal::update(TDMap& map, TDUnit* target, float dt)
{
    TDModifier::update(map, target, dt);
}

void ShamanPortal::tick(TDMap& map, TDUnit*, float)
{
    if (!mWave || mAt.route.empty())
        return;
    // Units come out of the gate, where the summoner stood when it opened it.
    RoutePosition at = mAt;
    at.x = x;
    at.y = y;
    // Each spawned unit is added to the captured wave as one portal-unit entry on the summoner's
    // lane, and its tierSelector is reset to 0.
    if (TDUnit* u = map.spawnUnitAt(mWave->addBattleEntry(td::kPortalUnitId, 1, mLane), at))
        u->tierSelector = 0;
}

// ---- Hit effects ----

void DotModifier::tick(TDMap& map, TDUnit* u, float)
{
    if (!u)
        return;
    // amount is dealt on each tick, so a positive amount hurts.
    u->takeDamage(map, amount);
    map.playEffect("td/mob_dot", u->x, u->y);
}

void StunModifier::tick(TDMap&, TDUnit* u, float)
{
    if (u)
        u->speedReduction = baseSpeed(*u) * 0.5f;
}

void HoldModifier::tick(TDMap&, TDUnit* u, float)
{
    if (u)
        u->speedReduction = baseSpeed(*u);
}

// With period -1 the hold ticks on every update, for 3 seconds.
HoldAndTeleport::HoldAndTeleport(TDTower* ownerTower) : TDModifier(0.0f, 3.0f, -1.0f)
{
    owner = ownerTower;
}

void HoldAndTeleport::update(TDMap& map, TDUnit* target, float dt)
{
    bool wasActive = active;
    TDModifier::update(map, target, dt);
    // When the 3-second hold runs out in phase 0, the modifier turns itself back on in phase 1.
    // The next update then ticks the teleport.
    if (wasActive && !active && phase == 0)
    {
        active = true;
        phase = 1;
    }
}

void HoldAndTeleport::tick(TDMap& map, TDUnit* u, float)
{
    if (!u)
        return;
    if (phase == 0)
    {
        // left counts down from 3. The portal at the unit opens once left is under 2 (elapsed past
        // 1), and the one at the route start opens once left is under 1. The flags make each open
        // only once.
        float left = duration - elapsed;
        if (left < 1.0f && !mPortalAtStart && !u->route.empty())
        {
            mPortalAtStart = true;
            if (const TDPoint* p = map.findPoint(u->route[0]))
                map.playEffect("portal_1", p->x, p->y);
        }
        if (left < 2.0f && !mPortalAtUnit)
        {
            mPortalAtUnit = true;
            map.playEffect("portal_1", u->x, u->y - 15.0f);
        }
        // The unit is stopped again on every update for the whole hold.
        u->speedReduction = baseSpeed(*u);
        return;
    }
    if (phase != 1)
        return;
    // Route progress is reset, so the unit walks its route again from the first point.
    u->routeIndex = 0;
    u->progress = 0.0f;
    u->timeOnLink = 0.0f;
    map.playSound("teleportEnemy");
    if (owner)
        owner->dropTarget();
    if (!u->route.empty())
        u->spawnPointId = u->route[0];
    map.playEffect("blow_bub", u->x, u->y);
    // For units whose tier is not straight, the link length is read again and the polyline
    // cleared, and the unit is set walking.
    if (!u->tier->straight)
    {
        if (u->route.size() >= 2)
            u->linkLengthNow = map.linkLengthBetween(u->route[0], u->route[1]);
        u->polyline = nullptr;
        u->state = TDUnit::Walking;
    }
    // Phase 2 restarts the clock with 0.5 seconds. Its ticks do nothing, and the modifier then
    // ends for good.
    phase = 2;
    elapsed = 0.0f;
    duration = 0.5f;
}

void HoldAndTeleport::towerRemoved(TDTower* tower)
{
    if (tower == owner)
        owner = nullptr;
}

// ---- Ground effects ----

FireSplashModifier::FireSplashModifier(float amountIn, float durationIn, float radiusIn, float px, float py)
    : TDModifier(amountIn, durationIn, 1.0f)
{
    // The period is fixed at 1, so the fire hurts about once per second or a little less often,
    // since the leftover time is dropped.
    radius = radiusIn;
    x = px;
    y = py;
}

void FireSplashModifier::tick(TDMap& map, TDUnit*, float)
{
    forUnitsWithin(map, x, y, radius, [&](TDUnit& u) { u.takeDamage(map, amount); });
}

AreaDamageModifier::AreaDamageModifier(float px, float py) : TDModifier(0.0f, 1.5f, -1.0f)
{
    radius = 100.0f;
    kind = 101;
    x = px;
    y = py;
}

// The damage is dealt here, once. A duration of 0 ends the blast on its first update with positive
// dt.
BlastModifier::BlastModifier(TDMap& map, float px, float py, float splashDiameter, float damage)
    : TDModifier(0.0f, 0.0f, -1.0f)
{
    x = px;
    y = py;
    radius = splashDiameter;
    forUnitsWithin(map, x, y, radius, [&](TDUnit& u) { u.takeDamage(map, damage); });
}

MapImpassableArea::MapImpassableArea(float durationIn, float radiusIn, float px, float py)
    : TDModifier(0.0f, durationIn, -1.0f)
{
    radius = radiusIn;
    x = px;
    y = py;
}

void MapImpassableArea::tick(TDMap& map, TDUnit*, float)
{
    // With period -1 the units in the area are stopped again on every update.
    forUnitsWithin(map, x, y, radius, [](TDUnit& u) { u.speedReduction = baseSpeed(u); });
}

DotModifierArea::DotModifierArea(float amountIn, float durationIn, float radiusIn, float px, float py)
    : TDModifier(amountIn, durationIn, -1.0f)
{
    radius = radiusIn;
    x = px;
    y = py;
}

void DotModifierArea::tick(TDMap& map, TDUnit*, float)
{
    forUnitsWithin(map, x, y, radius, [&](TDUnit& u) {
        // Each update offers every unit in the area a new DotModifier with the area's full
        // duration, not the time left. canAttach decides whether the unit takes it.
        auto dot = std::make_unique<DotModifier>(amount, duration, 1.0f);
        if (u.canAttach(*dot))
            u.attach(std::move(dot));
    });
}

TowersBoost::TowersBoost(float amountIn, float durationIn) : TDModifier(amountIn, durationIn, -1.0f) {}

TowersBoost::~TowersBoost()
{
    // mMap is set only by tick, so a boost that never ticked leaves the towers' flags alone.
    if (!mMap)
        return;
    for (auto& t : mMap->towers)
    {
        t->spellBoosted = false;
        t->hammerShown = false;
    }
}

void TowersBoost::tick(TDMap& map, TDUnit*, float)
{
    // The map is kept so the destructor can clear the flags on its towers.
    mMap = &map;
    for (auto& t : map.towers)
    {
        if (!t->tier)
            continue;
        // Each tick adds a share of the tier's base values. With amount 0.5 and strength 40,
        // strength bonus grows by 20.
        t->bonus.strength += t->tier->strength * amount;
        t->bonus.r += t->tier->r * amount;
        // The hammer effect shows once per tower for as long as the flag stays set.
        if (!t->spellBoosted)
        {
            t->spellBoosted = true;
            t->hammerShown = true;
            map.playEffect("hammer", t->x, t->y - 50.0f);
        }
    }
}

// ---- Tower abilities ----

MagicTowerBoost::MagicTowerBoost(TDTower* tower) : TDModifier(0.0f, -1.0f, -1.0f)
{
    owner = tower;
}

void MagicTowerBoost::tick(TDMap& map, TDUnit*, float)
{
    if (!owner || !owner->tier)
        return;
    float mult = owner->spot ? owner->spot->multiplier("radius_mult") : 1.0f;
    // The reach is half the tier's r, scaled by the spot. With r 200 and radius_mult 1.5 it is
    // 150, and a tower at exactly 150 still counts.
    float reach = owner->tier->r * 0.5f * mult;
    // The boost tower's speed is read as a percentage: a speed of 25 adds 25% of each neighbour's
    // strength and r.
    float boost = owner->tier->speed / 100.0f;
    for (auto& t : map.towers)
    {
        // The owner, towers without a tier and other boost towers are left out.
        if (t.get() == owner || !t->tier || t->tier->boostTower)
            continue;
        if (distanceBetween(owner->x, owner->y, t->x, t->y) <= reach)
        {
            t->bonus.strength += t->tier->strength * boost;
            t->bonus.r += t->tier->r * boost;
            t->boosted = true;
        }
    }
}

GoldIncomerModifier::GoldIncomerModifier(TDTower* tower, float periodIn) : TDModifier(0.0f, -1.0f, periodIn)
{
    owner = tower;
}

void GoldIncomerModifier::tick(TDMap& map, TDUnit*, float)
{
    // Towers whose tier earns less than 1 gold pay nothing and play no sound.
    if (!owner || !owner->tier || owner->tier->goldIncome < 1)
        return;
    map.playSound("tower" + std::to_string(owner->tier->id) + "shot");
    // An absent "income_mult" pays nothing.
    const float mult = owner->spot ? owner->spot->attributes.peek("income_mult") : 0.0f;
    // The upgraded income times the spot multiplier is truncated: 15 × 1.5 = 22.5 pays 22.
    const int income = static_cast<int>(static_cast<float>(map.upgradedRow(*owner->tier).goldIncome) * mult);
    FloatingText& text = map.addFloatingText(owner->x, owner->y, FloatingText::Money);
    text.text = L"+" + std::to_wstring(income);
    map.purse.addMoney(income);
    owner->state = TDTower::Firing;
    owner->animTime = 0.0f;
}

ShowInvisible::ShowInvisible(TDTower* tower) : TDModifier(0.0f, -1.0f, -1.0f)
{
    owner = tower;
}

void ShowInvisible::tick(TDMap& map, TDUnit*, float)
{
    if (!owner || !owner->tier)
        return;
    float mult = owner->spot ? owner->spot->multiplier("radius_mult") : 1.0f;
    // The reach is the same as MagicTowerBoost's: half of r times the spot's radius_mult, counting
    // units at exactly that distance.
    float reach = owner->tier->r * 0.5f * mult;
    for (size_t i = 0; i < map.units.size(); ++i)
    {
        TDUnit& u = *map.units[i];
        if (distanceBetween(owner->x, owner->y, u.x, u.y) <= reach)
        {
            u.invisibleTimer = 0.0f;
            u.targetAlpha = 1.0f;
        }
    }
}
