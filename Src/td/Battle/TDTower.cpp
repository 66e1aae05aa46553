/*
 * Runs one tower's battle frame. update reads the current tier row, fades the tower in, checks
 * unit auras that disable or slow it, and counts down the pause and reload timers. chooseAndAim
 * then picks a target and turns the turret, and stepState advances the state machine, which calls
 * fire when the firing animation ends. Targets come from candidates, which filters the map's units
 * by reach, and from chooseTarget, which prefers the selected unit in reach, then the current
 * target, then the weakest unit (flyers first) or the nearest one. Abilities are modifiers rebuilt
 * by refreshAbilities and updated after each state step.
 */
#include "td/Battle/TDTower.h"

#include "Core/App/Random.h"
#include "td/Battle/TDBullet.h"
#include "td/Battle/TDLevel.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDModifier.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/TDProto.h"

#include <algorithm>
#include <cmath>

namespace {

// Each sector is 360 / 32 degrees wide, so sector k covers the angles that round to k x 11.25.
constexpr float kSector = 11.25f; // 32 turret directions
// This is how long the teleport beam stays active after a beam shot, in battle seconds; stepState
// clears it only while the tower is in HoldingTeleport.
constexpr float kBeamSeconds = 0.2f;

int sectorOf(float degrees)
{
    // Rounds to the nearest sector and wraps the top one to 0, and expects an angle in [0, 360).
    // For 355 degrees: 31.56 + 0.5 = 32.06, truncated to 32, and 32 mod 32 is 0. For 5 degrees:
    // 0.44 + 0.5 = 0.94, which truncates to 0.
    return static_cast<int>(degrees / kSector + 0.5f) % 32;
}

bool contains(const std::vector<TDUnit*>& list, const TDUnit* u)
{
    // A null unit never counts as present, so a null current target or a null selected unit always
    // fails this test.
    return u && std::find(list.begin(), list.end(), u) != list.end();
}

/// A unit blocking or slowing towers near it, whose aura is not switched off by a stun or hold.
bool auraWorks(const TDUnit& u)
{
    // A unit whose speedReduction equals its tier speed has no speed left and so no aura. Dying or
    // dead units, and units without a tier row, have none either.
    return u.tier && !u.isDying() && u.speedReduction != u.tier->speed;
}

} // namespace

float normaliseAngle(float degrees)
{
    // fmod keeps the sign of the dividend, so -30 stays -30 here and becomes 330 after adding 360.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f)
        a += 360.0f;
    if (a >= 360.0f) // fmod of a tiny negative number plus 360 rounds to 360
        a = 0.0f;
    return a;
}

float towerAngleTo(float fromX, float fromY, float toX, float toY)
{
    // atan2 takes the x difference first, so 0 degrees points along +y. A target straight towards
    // +x gives 90 degrees, and one towards -y gives 180.
    const float a = std::atan2(toX - fromX, toY - fromY) * 180.0f / 3.14159265f;
    return normaliseAngle(a);
}

TDTower::TDTower() = default;
TDTower::~TDTower() = default;

float TDTower::reach() const
{
    float r = tier ? tier->r : 0.0f;
    float mult = spot ? spot->multiplier("radius_mult") : 1.0f;
    // Example: tier r 200, bonus r 20 and a spot multiplier of 1.5 give (20 + 200) x 1.5 x 0.5 =
    // 165. Without a spot the multiplier is 1, and without a tier only the bonus counts.
    return (bonus.r + r) * mult * 0.5f;
}

const TDProto* TDTower::tierRow(int levelId) const
{
    if (!baseRow)
        return nullptr;
    // Passing -1 resolves tierLevel and never returns null once baseRow is set. An unmatched level
    // falls back to the last tier row, or to the base row when there are no tiers.
    if (levelId == -1)
    {
        if (tierLevel == 0)
            return baseRow;
        for (const TDProto& t : baseRow->tiers)
            if (t.levelId == tierLevel)
                return &t;
        return baseRow->tiers.empty() ? baseRow : &baseRow->tiers.back();
    }
    // An explicit lookup returns null for an unmatched id, unlike the -1 case.
    if (levelId == 0)
        return baseRow;
    for (const TDProto& t : baseRow->tiers)
        if (t.levelId == levelId)
            return &t;
    return nullptr;
}

float TDTower::hitDamage() const
{
    // The spot value is added like a flat bonus, not multiplied: bonus 5, tier strength 40 and a
    // spot value of 10 give 55.
    float spotBonus = spot ? spot->attributes.peek("damage_mult") : 0.0f;
    return bonus.strength + (tier ? tier->strength : 0.0f) + spotBonus;
}

float TDTower::reloadTime() const
{
    float k = debuffed ? 1.5f : 1.0f;
    // The bonus can shorten the cooldown to zero but not below it. Cooldown 2 with bonus 0.5 gives
    // 1.5, or 2.25 while debuffed; a bonus of 3 gives 0.
    return k * std::max(0.0f, (tier ? tier->cooldown : 0.0f) - bonus.cooldown);
}

void TDTower::addStepBonus()
{
    if (!baseRow || !tier || stepCount <= 0)
        return;
    // Example: 2 steps with tierK 0.1 give k = 0.2. A tier with r 200 and strength 40 then adds 40
    // to bonus r and 8 to bonus strength.
    const float k = static_cast<float>(stepCount) * baseRow->tierK;
    bonus.r += k * tier->r;
    // This check keeps a strength of -1 from lowering bonus strength.
    if (tier->strength > 0.0f)
        bonus.strength += k * tier->strength;
}

float TDTower::animationLength(const TDMap& map, const char* animation) const
{
    // Without a tier the length is 0, so any animTime above zero counts as finished.
    return tier ? map.animationLength(*tier, animation) : 0.0f;
}

std::vector<TDUnit*> TDTower::candidates(TDMap& map, float extra) const
{
    std::vector<TDUnit*> out;
    // extra widens the circle. chooseAndAim passes 0 for targets in reach and 100 for the wider
    // search that pre-aims at approaching units.
    const float r = reach() + extra;
    const bool hitsAir = tier && tier->air;
    for (auto& owned : map.units)
    {
        TDUnit& u = *owned;
        // Skips hidden units (invisibleTimer above 0), dying or dead units, and units whose alive
        // flag is already cleared for removal.
        if (u.invisibleTimer > 0.0f || u.state == TDUnit::Dying || u.state == TDUnit::Dead || !u.alive)
            continue;
        // Ground-only tiers skip units whose base row flies. chooseTarget's flyer preference reads
        // each unit's tier row instead.
        if (!hitsAir && u.base && u.base->air)
            continue;
        // The test is strict, so a unit exactly at the reach distance is not a candidate.
        if (distanceBetween(x, y, u.x, u.y) < r)
            out.push_back(&u);
    }
    return out;
}

TDUnit* TDTower::chooseTarget(TDMap& map, const std::vector<TDUnit*>& list, TDUnit* current, bool inReach) const
{
    // A current target that has left the list (out of reach, hidden or dying) is forgotten before
    // the rules run.
    if (!contains(list, current))
        current = nullptr;
    // Rule order: the selected unit wins when it is in reach, then the existing target is kept,
    // then a new target is picked.
    if (inReach && contains(list, map.selectedUnit))
        return map.selectedUnit;
    if (current)
        return current;
    if (list.empty())
        return nullptr;
    // When units are only in the wider circle, the nearest one is taken; on a tie the first in
    // list order is kept.
    if (!inReach)
    {
        TDUnit* best = nullptr;
        float bestD = 0.0f;
        for (TDUnit* u : list)
        {
            float d = distanceBetween(x, y, u->x, u->y);
            if (!best || d < bestD)
            {
                best = u;
                bestD = d;
            }
        }
        return best;
    }
    // In reach, flying units (judged by their tier row) are preferred. If there are none, every
    // candidate counts.
    std::vector<TDUnit*> s;
    for (TDUnit* u : list)
        if (u->tier && u->tier->air)
            s.push_back(u);
    if (s.empty())
        s = list;
    // stable_sort keeps list order among equal health. Example: healths 30, 10, 10 sort to 10, 10,
    // 30; the two units at 10 are then compared by distance and the nearer one wins, or the first
    // one on a tie.
    std::stable_sort(s.begin(), s.end(), [](const TDUnit* a, const TDUnit* b) { return a->health < b->health; });
    const float lowest = s.front()->health;
    TDUnit* best = nullptr;
    float bestD = 0.0f;
    for (TDUnit* u : s)
    {
        // The list is sorted ascending, so the first unit above the lowest health ends the scan.
        if (u->health != lowest)
            break;
        float d = distanceBetween(x, y, u->x, u->y);
        if (!best || d < bestD)
        {
            best = u;
            bestD = d;
        }
    }
    return best;
}

void TDTower::dropTarget()
{
    // Going back to Idle and clearing the beam also ends a hold or a lob wait.
    target = nullptr;
    state = Idle;
    beam = Beam();
}

void TDTower::refreshAbilities(TDMap& map)
{
    // Clearing first makes a rebuild replace the abilities instead of adding to them; the tower
    // owns and destroys the old ones here.
    modifiers.clear();
    if (const TDProto* t = tierRow(-1))
    {
        if (t->goldIncome > 0)
            modifiers.push_back(std::make_unique<GoldIncomerModifier>(this, t->cooldown));
        if (t->boostTower)
            modifiers.push_back(std::make_unique<MagicTowerBoost>(this));
        if (t->showInvisible)
            modifiers.push_back(std::make_unique<ShowInvisible>(this));
    }
    // sortTowers runs on every rebuild, even when no ability was added.
    map.sortTowers();
}

void TDTower::fire(TDMap& map)
{
    // Nothing happens without a target or a tier. shots counts every call that gets past this
    // check, including a beam shot refused just below.
    if (!target || !tier)
        return;
    ++shots;
    map.playSound("tower" + std::to_string(tier->id) + "shot");
    // Only a tier with speed -1 that also teleports uses the beam. Every other tier creates a
    // bullet that the map takes over.
    if (tier->speed != -1.0f || !tier->teleportEnemy)
    {
        map.addBullet(std::make_unique<TDBullet>(map, this, target));
        return;
    }
    // The instant teleport beam.
    if (beam.active || target->state == TDUnit::Held)
        return;
    // Only one beam runs at a time, and a unit already Held is not beamed again. The hit is
    // applied at once through a TDBullet on the stack, passed to applyHit as a direct hit.
    beam.active = true;
    beam.time = 0.0f;
    beam.target = target;
    map.playEffect("t_line", x, y);
    target->state = TDUnit::Held;
    target->animTime = 0.0f;
    TDBullet hit(map, this, target);
    applyHit(map, *target, hit, HitKind::Direct);
}

void TDTower::update(TDMap& map, float dt, float realDt)
{
    // The tier is re-read every frame from tierLevel, so changing tierLevel takes effect here.
    if (baseRow)
        tier = tierRow(-1);
    if (!tier)
        return;
    // The fade uses realDt, the frame time. Once opacity passes 0 or 1 it is clamped and the fade
    // stops.
    if (fadeSpeed != 0.0f)
    {
        opacity += fadeSpeed * realDt;
        if (opacity >= 1.0f || opacity <= 0.0f)
        {
            opacity = std::clamp(opacity, 0.0f, 1.0f);
            fadeSpeed = 0.0f;
        }
    }

    // Both flags are rebuilt from scratch every frame, and a spell-boosted tower ignores both
    // auras.
    disabled = false;
    debuffed = false;
    if (!spellBoosted)
    {
        for (auto& owned : map.units)
        {
            const TDUnit& u = *owned;
            if (!auraWorks(u))
                continue;
            float d = distanceBetween(x, y, u.x, u.y);
            // Blocking reaches half the unit's r and debuffing the full r: a unit with r 100
            // disables towers within 50 and debuffs those within 100.
            if (u.tier->blockTower && d <= u.tier->r * 0.5f)
                disabled = true;
            if (u.tier->debuffTower && d <= u.tier->r)
                debuffed = true;
        }
    }
    if (disabled)
        return; // the reload waits until the tower works again

    // These timers fall only while the tower works, and they stop at 0.
    pauseTimer = std::max(0.0f, pauseTimer - dt);
    reload = std::max(0.0f, reload - dt);

    // nearEmpty starts true, so a tier with strength -1, whose search chooseAndAim skips, counts
    // as having nothing in reach.
    bool nearEmpty = true;
    chooseAndAim(map, dt, nearEmpty);
    stepState(map, dt, nearEmpty);

    angle = normaliseAngle(angle);
    // The index runs backwards from 31: angles 0 to just under 11.25 give 31, 90 gives 31 - 8 =
    // 23, and 359 gives 31 - 31 = 0.
    directionIndex = 31 - static_cast<int>(std::floor(angle / kSector));

    // The indexed loop keeps working if the vector grows during an update. Inactive modifiers are
    // removed only after every one has run.
    for (size_t i = 0; i < modifiers.size(); ++i)
        modifiers[i]->update(map, nullptr, dt);
    modifiers.erase(std::remove_if(modifiers.begin(), modifiers.end(), [](const auto& m) { return !m->active; }),
                    modifiers.end());
}

void TDTower::chooseAndAim(TDMap& map, float dt, bool& nearEmpty)
{
    std::vector<TDUnit*> near;
    // A tier with strength -1 never gets a target, and since nearEmpty stays true, this method
    // never starts it firing.
    if (tier->strength == -1.0f)
        target = nullptr;
    else
    {
        near = candidates(map, 0.0f);
        nearEmpty = near.empty();
        if (!near.empty())
        {
            target = chooseTarget(map, near, target, true);
            // Only an Idle tower moves to Aiming here; a tower that is firing, pausing or looking
            // around keeps its state.
            if (state == Idle)
                state = Aiming;
        }
        else
        {
            // With nothing in reach, the search looks 100 units further out so the turret can turn
            // towards units about to arrive.
            std::vector<TDUnit*> wide = candidates(map, 100.0f);
            if (wide.empty())
            {
                if (target)
                    dropTarget();
                if (state == Idle)
                {
                    state = LookAround;
                    // An idle tower with no units near picks a random whole-degree heading; the
                    // guard below maps a result of 360 to 0.
                    targetAngle = std::floor(random01(0) * 360.0f);
                    if (targetAngle >= 360.0f)
                        targetAngle = 0.0f;
                }
            }
            else
            {
                target = chooseTarget(map, wide, target, false);
                // A tower pre-aiming at the wider circle may switch to Aiming, but the Firing,
                // hold and lob states are left to finish.
                if (state != Firing && state != HoldingTeleport && state != WaitingForLob)
                    state = Aiming;
            }
        }
    }

    if (target && state != HoldingTeleport && state != WaitingForLob)
    {
        // targetAngle follows the target only when it crosses a sector boundary (counted by
        // truncation here, not by sectorOf's rounding), so small moves do not retarget the turret.
        // The floor keeps the angle in whole degrees.
        float a = towerAngleTo(x, y, target->x, target->y);
        if (static_cast<int>(a / kSector) != static_cast<int>(targetAngle / kSector))
            targetAngle = a;
        targetAngle = std::floor(targetAngle);
    }

    int cur = sectorOf(angle);
    int want = sectorOf(targetAngle);
    if (cur != want)
    {
        // This takes the shortest way round: turning from 350 to 10 gives -340, which wraps to
        // +20. An exact half turn keeps the sign of the raw difference.
        float diff = targetAngle - angle;
        if (diff > 180.0f)
            diff -= 360.0f;
        else if (diff < -180.0f)
            diff += 360.0f;
        else if (diff == 180.0f || diff == -180.0f)
            diff = targetAngle >= angle ? 180.0f : -180.0f;
        // The turret turns 360 degrees per battle second, and the last step snaps onto
        // targetAngle. At dt 0.016 a step is 5.76 degrees, so a 20 degree turn takes at most four
        // frames; it stops earlier once the sectors match.
        float stepDeg = 360.0f * dt;
        angle = normaliseAngle(std::fabs(diff) <= stepDeg ? targetAngle : angle + (diff > 0.0f ? stepDeg : -stepDeg));
        cur = sectorOf(angle);
    }
    // Firing starts only with a unit in reach, the turret in the wanted sector and the reload
    // spent. The angle first snaps exactly onto targetAngle.
    if (cur == want && !nearEmpty && state == Aiming)
    {
        angle = targetAngle;
        if (reload <= 0.0f)
        {
            animTime = 0.0f;
            state = Firing;
        }
    }
}

void TDTower::stepState(TDMap& map, float dt, bool /*nearEmpty*/)
{
    switch (state)
    {
    case Idle:
        // Rotating tiers keep animTime still while Idle; the others loop their idle animation.
        if (!tier->rotating)
        {
            animTime += dt;
            if (animTime > animationLength(map, "idle"))
                animTime = 0.0f;
        }
        break;
    case LookAround:
        // A look-around ends once the turret reaches the random heading's sector. update also
        // lowers pauseTimer every frame, so with both decrements the 3 seconds pass in about 1.5
        // battle seconds.
        if (sectorOf(angle) == sectorOf(targetAngle))
        {
            state = Pausing;
            pauseTimer = 3.0f;
        }
        break;
    case Firing:
    {
        animTime += dt;
        // Gold income plays the firing animation with no target: animate, never shoot.
        const bool shoots = target != nullptr && tier->strength != -1.0f;
        if (tier->rotating)
        {
            // Rotating tiers fire after four frames at the tier's fps, so fps 8 gives 0.5 seconds.
            // With fps 0 the length is 0, so they fire on the next frame.
            float length = tier->fps > 0.0f ? 4.0f / tier->fps : 0.0f;
            if (animTime > length)
            {
                animTime = 0.0f;
                if (shoots)
                {
                    fire(map);
                    reload = reloadTime();
                }
                state = Idle;
            }
            break;
        }
        float length = animationLength(map, "blast");
        if (animTime > length)
        {
            if (!shoots)
            {
                animTime = 0.0f;
                state = Idle;
                break;
            }
            fire(map);
            reload = reloadTime();
            // A lobbed shot leaves the tower in WaitingForLob with no target and animTime pinned
            // at the end of the blast. chooseAndAim leaves this state untouched.
            if (tier->ammoId == td::kLobbedAmmoId)
            {
                state = WaitingForLob;
                target = nullptr;
                animTime = length;
            }
            else
            {
                animTime = 0.0f;
                // A teleporting tier stays in HoldingTeleport after the shot.
                state = tier->teleportEnemy ? HoldingTeleport : Idle;
            }
        }
        break;
    }
    case HoldingTeleport:
        animTime += dt;
        // The beam expires after kBeamSeconds, but the state stays HoldingTeleport.
        if (beam.active)
        {
            beam.time += dt;
            if (beam.time > kBeamSeconds)
                beam = Beam();
        }
        break;
    case Pausing:
        pauseTimer -= dt;
        if (pauseTimer <= 0.0f)
        {
            pauseTimer = 0.0f;
            state = Idle;
        }
        break;
    default:
        break;
    }
}
