/*
 * Drives one enemy unit per frame. update runs the invisibility, haste, health bar and fade
 * timers, turns zero health into a call to die, advances the animation, drops inactive modifiers,
 * and moves the unit unless it is casting. move walks the route leg by leg along a lane polyline
 * fetched from the map and reports the goal when the last leg ends; straight flyers head directly
 * for the map's goal point instead. die pays for the kill, lets carriers release their children
 * and hurts nearby units when the tier explodes. Once the death animation and fade end,
 * finishDeath lets a nearby raiser turn the corpse into a skeleton.
 */
#include "td/Battle/TDUnit.h"

#include "Core/App/Random.h"
#include "td/Battle/LevelLoader.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDModifier.h"
#include "td/Battle/TDPaths.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDWaves.h"
#include "td/Data/TDProto.h"

#include <cmath>
#include <string>

float distanceBetween(float ax, float ay, float bx, float by)
{
    float dx = bx - ax;
    float dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

namespace {

float animLength(const TDMap& map, const TDProto& tier, const char* animation)
{
    return map.animationLength(tier, animation);
}

} // namespace

TDUnit::TDUnit() = default;
TDUnit::~TDUnit() = default;

RoutePosition TDUnit::routePosition() const
{
    RoutePosition p;
    p.route = route;
    p.routeIndex = routeIndex;
    p.progress = progress;
    p.timeOnLink = timeOnLink;
    p.linkLength = linkLengthNow;
    p.spawnPointId = spawnPointId;
    p.x = x;
    p.y = y;
    return p;
}

float TDUnit::maxHealth(td::GameMode mode) const
{
    // modeFactor is added to a base of 1: a factor of 0.5 with tier health 200 gives 300.
    return (1.0f + td::modeFactor(mode)) * (tier ? tier->health : 0.0f);
}

bool TDUnit::isHeld() const
{
    // This is true only when the whole tier speed is taken away, for example speed 40 with
    // reduction 40; a partial slow of 30 is not a hold.
    return tier && speedReduction == tier->speed;
}

int TDUnit::lane() const
{
    // The lane comes from the wave entry's y, and a unit without an entry walks lane 0.
    return entry ? laneOffset(entry->y) : 0;
}

bool TDUnit::canAttach(const TDModifier& modifier) const
{
    // Innate modifiers from the same owner do not block a new one, but any non-innate one does, so
    // one owner's hit effect cannot stack on a unit.
    for (const auto& m : modifiers)
        if (m->owner == modifier.owner && !m->innate)
            return false;
    return true;
}

void TDUnit::attach(std::unique_ptr<TDModifier> modifier)
{
    modifiers.push_back(std::move(modifier));
}

void TDUnit::updateModifiers(TDMap& map, float dt)
{
    // A modifier may attach others to this unit (not during its own tick in practice), so index.
    for (size_t i = 0; i < modifiers.size(); ++i)
        modifiers[i]->update(map, this, dt);
}

void TDUnit::takeDamage(TDMap& map, float amount)
{
    if (isDying())
        return;
    // Any call, even 0 damage or a heal, shows the health bar for 2.5 seconds; only real damage
    // (above 0) breaks invisibility.
    healthBarTimer = 2.5f;
    health -= amount;
    if (amount > 0.0f)
    {
        invisibleTimer = 0.0f;
        targetAlpha = 1.0f;
    }
    // The sound is named by the base row id, so base id 3 plays "enemy3hit".
    if (base)
        map.playSound("enemy" + std::to_string(base->id) + "hit");
}

void TDUnit::update(TDMap& map, float dt)
{
    if (!tier)
        return;
    // invisibleTimer keeps falling below zero; only its sign decides between the alpha targets 0.4
    // and 1.
    invisibleTimer -= dt;
    targetAlpha = invisibleTimer > 0.0f ? 0.4f : 1.0f;
    approach(alpha, dt, targetAlpha);

    hasteTimer -= dt;
    // When haste runs out, the speed factor target goes back to 1.
    if (hasteTimer <= 0.0f)
    {
        targetSpeedFactor = 1.0f;
        hasteTimer = 0.0f;
    }
    approach(speedFactor, dt, targetSpeedFactor);

    healthBarTimer -= dt;
    if (healthBarTimer < 0.0f)
        healthBarTimer = 0.0f;

    // The fade runs up to 1 after spawning and down to 0 after the death animation, where
    // fadeSpeed is set to -1.5. It stops at either end.
    if (fadeSpeed != 0.0f)
    {
        fade += dt * fadeSpeed;
        if (fade >= 1.0f)
        {
            fade = 1.0f;
            fadeSpeed = 0.0f;
        }
        else if (fade < 0.0f)
        {
            fade = 0.0f;
            fadeSpeed = 0.0f;
        }
    }

    // Death is checked before animation, so a unit does not move in the frame it dies. In later
    // frames the Dying/Dead check below skips movement.
    if (health <= 0.0f && state != Dying && state != Dead)
    {
        die(map);
        return;
    }

    animate(map, dt);
    if (state == Dying || state == Dead)
        return;

    // Inactive modifiers are erased here, after updateModifiers has run them. The index advances
    // only when nothing was erased.
    for (size_t i = 0; i < modifiers.size();)
    {
        if (!modifiers[i]->active)
            modifiers.erase(modifiers.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    if (state == Special)
        return; // no movement while casting
    move(map, dt);
}

void TDUnit::die(TDMap& map)
{
    // die relies on a tier, which update guarantees by returning early without one.
    const TDProto& t = *tier;
    if (t.carrier)
        map.spawnChildren(*this, 3);
    state = Dying;
    map.playSound("enemy" + std::to_string(t.id) + "die");

    // payForKill runs once per death, because update calls die only while the state is neither
    // Dying nor Dead.
    map.payForKill(*this);

    animTime = 0.0f;
    // An exploding tier damages every alive unit within explodeRadius that is not in the Dying
    // state. The unit itself is excluded because its state was set to Dying above.
    if (t.explodeStrength > 0.0f)
    {
        map.playEffect("mg_00", x, y);
        for (size_t i = 0; i < map.units.size(); ++i)
        {
            TDUnit& other = *map.units[i];
            if (other.alive && other.state != Dying &&
                distanceBetween(x, y, other.x, other.y) <= t.explodeRadius)
                other.takeDamage(map, t.explodeStrength);
        }
    }
}

void TDUnit::animate(TDMap& map, float dt)
{
    const TDProto& t = *tier;
    // Animation time stands still while the unit has no speed left, except while dying or dead.
    if ((t.speed - speedReduction) > 0.0f || state == Dying || state == Dead)
        animTime += dt;
    switch (state)
    {
    case Dying:
    {
        if (t.air)
        {
            fallX += 50.0f * dt;
            fallY += 80.0f * dt;
        }
        int frames = map.framesOf(t, "death");
        // A tier with no death frames goes straight to removal.
        if (frames <= 0)
        {
            alive = false;
            finishDeath(map);
        }
        else if (animTime >= animLength(map, t, "death"))
        {
            state = Dead;
            // animTime is pinned at the last frame, so 8 frames at fps 10 give 0.7 s, and the
            // fade-out starts.
            animTime = t.fps > 0.0f ? static_cast<float>(frames - 1) / t.fps : 0.0f;
            fadeSpeed = -1.5f;
        }
        break;
    }
    case Dead:
        // Removal waits until the fade reaches 0. Checking alive makes finishDeath run only once.
        if (fade <= 0.0f && alive)
        {
            alive = false;
            finishDeath(map);
            animTime = 0.0f;
        }
        break;
    case Special:
        // A finished special animation returns the unit to Walking, whatever state it had before
        // casting.
        if (animTime >= animLength(map, t, "special"))
        {
            state = Walking;
            animTime = 0.0f;
        }
        break;
    default:
        if (animTime >= animLength(map, t, "walk"))
            animTime = 0.0f;
        break;
    }
}

void TDUnit::move(TDMap& map, float dt)
{
    // timeOnLink grows even in frames where the unit cannot move.
    timeOnLink += dt;
    if (tier->straight)
    {
        moveStraight(map, dt);
        return;
    }
    if (route.size() < 2)
    {
        // A spawn point that is the goal: the unit has arrived. An unreachable goal: it stays.
        if (route.size() == 1 && alive)
        {
            map.reachGoal(*this);
        }
        return;
    }
    // An index outside the route's legs stops movement without reporting the goal.
    if (routeIndex < 0 || static_cast<size_t>(routeIndex) + 1 >= route.size())
        return;
    // The cache only grows during a battle, so the curve found for this leg of the route stays valid.
    if (polylineRouteIndex != routeIndex || !polyline)
    {
        // The polyline is fetched again only when the leg changes. A failed lookup leaves
        // polylineRouteIndex unchanged, so it is retried next frame.
        int linkIndex = -1;
        const Polyline* line = map.lanePolyline(route[static_cast<size_t>(routeIndex)],
                                                route[static_cast<size_t>(routeIndex) + 1], lane(), &linkIndex);
        if (line)
        {
            polyline = line;
            polylineLink = linkIndex;
            polylineRouteIndex = routeIndex;
        }
    }
    if (!polyline)
        return;

    // The distance this frame is dt x (tier speed - reduction) x speedFactor, for example 0.02 x
    // (50 - 10) x 1.5 = 1.2 units.
    float distance = dt * (tier->speed - speedReduction) * speedFactor;
    progress = advance(*polyline, progress, distance);
    // A finished leg, a negative progress or NaN all move the unit on to the next leg at progress
    // 0, and its position is not updated this frame.
    if (progress >= 1.0f || progress < 0.0f || std::isnan(progress))
    {
        ++routeIndex;
        progress = 0.0f;
        timeOnLink = 0.0f;
        // While another leg remains, the new point's "upper" attribute and the new link length are
        // read.
        if (static_cast<size_t>(routeIndex) + 1 < route.size())
        {
            if (const TDPoint* p = map.findPoint(route[static_cast<size_t>(routeIndex)]))
                upper = p->attr("upper");
            linkLengthNow =
                map.linkLengthBetween(route[static_cast<size_t>(routeIndex)], route[static_cast<size_t>(routeIndex) + 1]);
        }
        else if (alive)
        {
            // After the last leg the goal is reported once, and alive is cleared so the unit is
            // removed.
            map.reachGoal(*this);
            alive = false;
        }
        return;
    }
    int si = sampleIndexAt(*polyline, progress);
    // Facing follows the current sample's ny, so samples with ny between -0.05 and 0 still face
    // right.
    facingLeft = (*polyline)[static_cast<size_t>(si)].ny <= -0.05f;
    if (!isDying())
    {
        previousX = x;
        previousY = y;
    }
    Vec2f p = positionAt(*polyline, progress);
    x = p.x;
    y = p.y;
    // The direction is the unit vector of the last step; a zero-length step keeps the old
    // direction.
    float len = distanceBetween(previousX, previousY, x, y);
    if (len > 0.0f)
    {
        dirX = (x - previousX) / len;
        dirY = (y - previousY) / len;
    }
}

void TDUnit::moveStraight(TDMap& map, float dt)
{
    const TDPoint* goal = map.goalPoint();
    if (!goal)
        return;
    float d = distanceBetween(x, y, goal->x, goal->y);
    // Within 50 units of the goal the map is told the unit arrived; unlike move, this method does
    // not clear alive.
    if (d < 50.0f && alive)
        map.reachGoal(*this);
    if (d > 0.0f)
    {
        float ux = (goal->x - x) / d;
        float uy = (goal->y - y) / d;
        facingLeft = (goal->x - x) < 0.0f;
        previousX = x;
        previousY = y;
        // Stun, hold and haste do not reach straight flyers.
        x += ux * tier->speed * dt;
        y += uy * tier->speed * dt;
        dirX = ux;
        dirY = uy;
    }
}

void TDUnit::finishDeath(TDMap& map)
{
    // Units without a wave entry, and skeletons, are never raised, so a skeleton cannot be raised
    // twice.
    if (!entry || entry->typeId == td::kSkeletonUnitId)
        return;
    TDUnit* raiser = nullptr;
    for (const auto& u : map.units)
    {
        TDUnit& o = *u;
        // A raiser must be another unit, not in the Dying state, with a raiseDead tier and some
        // speed left. The first one found within its own r wins.
        if (&o == this || o.state == Dying || !o.tier || !o.tier->raiseDead)
            continue;
        if (o.speedReduction == o.tier->speed)
            continue;
        if (distanceBetween(o.x, o.y, x, y) < o.tier->r)
        {
            raiser = &o;
            break;
        }
    }
    // Raising also needs the entry's wave and a route to continue on.
    if (!raiser || !entry->wave || route.empty())
        return;
    // The skeleton gets its own battle entry (x -1) on the dead unit's lane, so isDone counts it
    // and reset later removes it.
    WaveEntry* e = entry->wave->addBattleEntry(td::kSkeletonUnitId, 1, entry->y);
    // It starts where the dead unit stood on its route, in the Special state, so it plays its
    // special animation before walking.
    TDUnit* skeleton = map.spawnUnitAt(e, routePosition());
    if (skeleton)
    {
        skeleton->state = Special;
        skeleton->animTime = 0.0f;
    }
    // The raiser restarts its special animation only if it is not already casting.
    if (raiser->state != Special)
    {
        raiser->state = Special;
        raiser->animTime = 0.0f;
    }
}
