/*
 * Runs tower shots and spells during a battle. A TDBullet takes its tier and ammo rows from the
 * tower when fired, then each frame follows one path: instant hit, lobbed arc, homing chase or
 * straight flight. A lobbed shot runs its arc first and then continues on the straight or homing
 * path from where it lands. Every hit goes through applyHit, which checks immunity, attaches
 * modifiers, adds ground effects and splash, deals damage and counts the kill, while impact plays
 * the sound and effect. TDSpell applies its cast effects once, then damages units entering its
 * area until its time runs out.
 */
#include "td/Battle/TDBullet.h"

#include "Core/App/Random.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDModifier.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/GameConstants.h"
#include "td/Data/TDProto.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kArrivalDistance = 10.0f;

bool isFireAmmo(int ammoId)
{
    return std::find(std::begin(td::kFireAmmoIds), std::end(td::kFireAmmoIds), ammoId) != std::end(td::kFireAmmoIds);
}

/// The hit has no effect at all on this unit (it shows the immunity mark instead).
bool immune(const TDProto& unitBase, const TDProto& tier)
{
    // Any one of these cases blocks the whole hit, damage included, not just the matching effect.
    if ((unitBase.ice || unitBase.stone) && (tier.dot || tier.stun))
        return true;
    if (unitBase.poisonImmune && tier.hold)
        return true;
    return unitBase.fireDamageOnly && !isFireAmmo(tier.ammoId);
}

// The modifier is built first because canAttach inspects the actual object; a refused one is
// destroyed here.
template <class M, class... A> void attachIfFree(TDUnit& unit, A&&... args)
{
    auto m = std::make_unique<M>(std::forward<A>(args)...);
    if (unit.canAttach(*m))
        unit.attach(std::move(m));
}

} // namespace

void randomPointNear(float x, float y, float maxRadius, float minRadius, float& outX, float& outY)
{
    // Uniform angle and uniform distance between the two radii, so with 25 and 50 the point lands
    // in that ring around (x, y).
    const float angle = random01(0) * 360.0f;
    const float distance = minRadius + random01(0) * (maxRadius - minRadius);
    const float rad = angle * 3.14159265f / 180.0f;
    outX = x + std::cos(rad) * distance;
    outY = y + std::sin(rad) * distance;
}

// Both tower and target must be non-null, since both are read here. A null tier row leaves speed
// 0, and the shot dies on its first update.
TDBullet::TDBullet(TDMap& map, TDTower* t, TDUnit* u) : tower(t), target(u)
{
    tierRow = tower->tier;
    ammoRow = tierRow ? map.protoStore.find(tierRow->ammoId) : nullptr;
    x = tower->x;
    y = tower->y;
    speed = tierRow ? tierRow->speed : 0.0f;
    aimX = target->x;
    aimY = target->y;
    // Rotating turrets fire from the muzzle; the marker points come from the art.
    if (tierRow && tierRow->rotating)
    {
        float mx = 0.0f, my = 0.0f;
        if (map.muzzleOffset && map.muzzleOffset(*tierRow, tower->directionIndex, mx, my))
        {
            x += mx;
            y += my;
        }
    }
    // The direction runs from the possibly muzzle-shifted start to the target's position at firing
    // time; a zero length leaves dirX and dirY at their defaults.
    float dx = aimX - x, dy = aimY - y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len > 0.0f)
    {
        dirX = dx / len;
        dirY = dy / len;
    }
    if (tierRow && tierRow->ammoId == td::kLobbedAmmoId)
        y -= 15.0f;
    setRotationFromDirection();
}

void TDBullet::setRotationFromDirection()
{
    // Example: direction (1, 0) gives atan2 of 90 degrees minus 90, so rotation 0; direction (0,
    // 1) gives -90 before normalising.
    rotation = normaliseAngle(std::atan2(dirX, dirY) * 180.0f / 3.14159265f - 90.0f);
}

void TDBullet::update(TDMap& map, float dt)
{
    animTime += dt;
    flightTime += dt;
    if (!tierRow)
    {
        alive = false;
        return;
    }
    if (tierRow->ammoId == td::kLobbedAmmoId && lobPhase != 4)
    {
        updateLobbed(map, dt);
        return;
    }
    // A speed of -1 marks an instant hit: the target is damaged on the first update, with no
    // flight.
    if (speed == -1.0f)
    {
        if (target)
            applyHit(map, *target, *this, HitKind::Direct);
        alive = false;
        return;
    }
    // The shot animation loops once its length has passed.
    if (ammoRow && animTime > map.animationLength(*ammoRow, "shot"))
        animTime = 0.0f;
    if (tierRow->aimed)
        updateHoming(map, dt);
    else
        updateStraight(map, dt);
}

void TDBullet::updateLobbed(TDMap& map, float dt)
{
    // Phase 0 rises straight up at the shot's speed for half a second before the arc starts, and
    // the shot dies if the target is gone.
    if (lobPhase == 0)
    {
        if (!target)
        {
            alive = false;
            return;
        }
        if (flightTime < 0.5f)
        {
            y -= dt * speed;
            return;
        }
        flightTime = 0.0f;
        lobPhase = 1;
        lobStartX = x;
        lobStartY = y;
        lobEndX = target->x;
        lobEndY = target->y;
        lobControlX = lobStartX + (lobEndX - lobStartX) / 2.0f;
        // Example: start (100, 200) and end (200, 300) give control (150, 115). The end is fixed
        // here, so the arc does not follow a moving target.
        lobControlY = lobStartY - (lobEndY - lobStartY) / 2.0f - 35.0f;
        return;
    }
    // flightTime goes from 0 to 1 over one second along the arc, and rotation follows each step's
    // direction.
    if (flightTime <= 1.0f)
    {
        float t = flightTime, u = 1.0f - t;
        float nx = u * u * lobStartX + 2.0f * t * u * lobControlX + t * t * lobEndX;
        float ny = u * u * lobStartY + 2.0f * t * u * lobControlY + t * t * lobEndY;
        float dx = nx - x, dy = ny - y;
        float len = std::sqrt(dx * dx + dy * dy);
        if (len > 0.0f)
        {
            dirX = dx / len;
            dirY = dy / len;
            setRotationFromDirection();
        }
        x = nx;
        y = ny;
        return;
    }
    // Landed: it goes on as a straight or homing shot from here, which ends at once near the aim.
    flightTime = 0.0f;
    lobPhase = 4;
    x = lobEndX;
    y = lobEndY;
    aimX = lobEndX;
    // With the aim on the landing point, the straight path hits at once, and its lobPhase 4 checks
    // skip the reach test.
    aimY = lobEndY;
    (void)map;
}

void TDBullet::updateHoming(TDMap& map, float dt)
{
    const float splash = ammoRow ? ammoRow->r : 0.0f;
    // A lost target, a missing tower or a target out of reach ends the chase by leaving a blast at
    // the current position instead of a hit.
    if (!target || !tower || distanceBetween(tower->x, tower->y, target->x, target->y) > tower->reach())
    {
        map.groundEffects.push_back(
            std::make_unique<BlastModifier>(map, x, y, splash, tower ? tower->hitDamage() : tierRow->strength));
        if (ammoRow && !ammoRow->onHit.empty())
            map.playEffect(ammoRow->onHit, x, y);
        alive = false;
        return;
    }
    float dx = target->x - x, dy = target->y - y;
    float d = std::sqrt(dx * dx + dy * dy);
    // Within 10 units of the target's current position the shot counts as arrived.
    if (d < kArrivalDistance)
    {
        applyHit(map, *target, *this, HitKind::Direct);
        impact(map, *this, x, y);
        alive = false;
        return;
    }
    dirX = dx / d;
    dirY = dy / d;
    // Steers toward the target's current position every frame, so the shot follows moving units.
    x += dirX * speed * dt;
    y += dirY * speed * dt;
    setRotationFromDirection();
}

void TDBullet::updateStraight(TDMap& map, float dt)
{
    x += dirX * speed * dt;
    y += dirY * speed * dt;
    // A straight shot that leaves the tower's reach vanishes with no hit or effect; landed lobbed
    // shots are exempt.
    if (tower && distanceBetween(tower->x, tower->y, x, y) > tower->reach() && lobPhase != 4)
    {
        alive = false;
        return;
    }
    // It hits on reaching the aim point fixed at firing, not the target's current position.
    if (distanceBetween(x, y, aimX, aimY) >= kArrivalDistance && lobPhase != 4)
        return;
    const float r = ammoRow ? ammoRow->r : 0.0f;
    if (r <= 0.0f)
    {
        // No splash diameter: the shot hits its own target only, at full damage.
        if (target)
        {
            impact(map, *this, target->x, target->y);
            applyHit(map, *target, *this, HitKind::Direct);
        }
    }
    else
    {
        // Every unit within r, the target included, takes a Splash hit with falloff, and an impact
        // effect plays at each one.
        map.forUnitsWithin(x, y, r, [&](TDUnit& u) {
            impact(map, *this, u.x, u.y);
            applyHit(map, u, *this, HitKind::Splash);
        });
    }
    // One more impact plays at the shot's own point, even when no unit was in range.
    impact(map, *this, x, y);
    alive = false;
}

void applyHit(TDMap& map, TDUnit& unit, TDBullet& bullet, HitKind kind)
{
    // Dead units and shots without a tier are ignored, so a unit killed earlier in the same splash
    // is not hit again.
    if (unit.health <= 0.0f || !bullet.tierRow)
        return;
    const TDProto& t = *bullet.tierRow;
    float damage = bullet.tower ? bullet.tower->hitDamage() : t.strength;
    const float r = bullet.ammoRow ? bullet.ammoRow->r : 0.0f;
    if (kind == HitKind::Splash && r > 0.0f)
    {
        float d = distanceBetween(unit.x, unit.y, bullet.x, bullet.y);
        // Linear falloff from the shot's position: with r of 60, a unit 15 away takes 75 percent
        // and one 60 or more away takes none.
        damage *= std::max(0.0f, (r - d) / r);
    }
    if (unit.base && immune(*unit.base, t))
    {
        map.addFloatingText(unit.x, unit.y - 20.0f, FloatingText::Immune);
        return;
    }
    // Each modifier records the tower as its owner and is attached only when the unit accepts it.
    TDTower* owner = bullet.tower;
    if (t.teleportEnemy)
        attachIfFree<HoldAndTeleport>(unit, owner);
    if (t.dot)
    {
        auto m = std::make_unique<DotModifier>(0.5f, 2.0f, 0.9f);
        m->owner = owner;
        if (unit.canAttach(*m))
            unit.attach(std::move(m));
    }
    if (t.stun)
    {
        auto m = std::make_unique<StunModifier>(0.5f, 3.0f, -1.0f);
        m->owner = owner;
        if (unit.canAttach(*m))
            unit.attach(std::move(m));
    }
    if (t.hold)
    {
        auto m = std::make_unique<HoldModifier>(0.5f, 3.0f, -1.0f);
        m->owner = owner;
        if (unit.canAttach(*m))
            unit.attach(std::move(m));
    }
    if (t.fireSplash)
        map.groundEffects.push_back(std::make_unique<FireSplashModifier>(1.0f, 10.0f, 64.0f, unit.x, unit.y));
    // Only direct hits spread, and the units they catch get Splash hits, so the recursion stops
    // one level down.
    if (t.splash && kind == HitKind::Direct)
    {
        map.groundEffects.push_back(std::make_unique<AreaDamageModifier>(unit.x, unit.y));
        // Units caught around a direct hit; a zero diameter catches none.
        if (r > 0.0f)
        {
            TDUnit* self = &unit;
            map.forUnitsWithin(unit.x, unit.y, r * 0.5f, [&](TDUnit& other) {
                if (&other != self)
                    applyHit(map, other, bullet, HitKind::Splash);
            });
        }
    }
    // wasAlive makes the kill count exactly once, on the hit that brings health to zero.
    const bool wasAlive = unit.health > 0.0f;
    unit.takeDamage(map, damage);
    if (wasAlive && unit.health <= 0.0f && owner)
        map.countKill(*owner);
}

void impact(TDMap& map, const TDBullet& bullet, float px, float py)
{
    if (!bullet.ammoRow || bullet.ammoRow->onHit.empty())
        return;
    // The sound name is built from the ammo id, so id 12 plays ammo12hit.
    map.playSound("ammo" + std::to_string(bullet.ammoRow->id) + "hit");
    map.playEffect(bullet.ammoRow->onHit, px, py);
}

TDSpell::TDSpell(const TDProto* rowIn, float px, float py) : protoId(rowIn ? rowIn->id : 0), row(rowIn)
{
    x = px;
    y = py;
    speed = 0.0f;
}

// copy holds the values the cast uses (strength, speed, r), which may differ from row; the spell's
// lifetime in update still comes from row's speed.
void TDSpell::castEffects(TDMap& map, const TDProto& copy)
{
    if (copy.fireSplash)
        map.groundEffects.push_back(std::make_unique<FireSplashModifier>(copy.strength, copy.speed, copy.r, x, y));
    if (copy.splash)
    {
        // Units damaged by the cast are recorded in affected so that update skips them afterwards.
        map.forUnitsWithin(x, y, copy.r * 0.5f, [&](TDUnit& u) {
            u.takeDamage(map, copy.strength);
            affected.push_back(&u);
        });
    }
    if (copy.hold)
        map.groundEffects.push_back(std::make_unique<MapImpassableArea>(copy.speed, copy.r, x, y));
    if (copy.dot)
        map.groundEffects.push_back(std::make_unique<DotModifierArea>(copy.strength, copy.speed, copy.r, x, y));
    if (copy.boostTower)
        map.groundEffects.push_back(std::make_unique<TowersBoost>(copy.strength / 100.0f, copy.speed));
    if (!copy.onAmmo.empty())
    {
        BattleEffect e;
        e.name = copy.onAmmo;
        e.x = x;
        e.y = y;
        // An upgrade that lengthens the spell slows its effect to match; a zero length plays at 1.
        e.rate = (copy.speed > 0.0f && row) ? row->speed / copy.speed : 1.0f;
        map.requestEffect(e);
    }
    if (row && !row->psd.empty())
    {
        // The spell's own animation, three times around the point (the drawing side plays them).
        const float delays[] = {0.0f, 0.5f, 0.75f};
        for (float delay : delays)
        {
            BattleEffect e;
            e.name = row->psd;
            e.sprite = true;
            e.delay = delay;
            e.x = x;
            e.y = y;
            // The first copy plays on the point itself; the delayed copies land 25 to 50 units
            // away.
            if (delay > 0.0f)
                randomPointNear(x, y, 50.0f, 25.0f, e.x, e.y);
            map.requestEffect(e);
        }
    }
    map.sendTutorialEvent("spell_casted");
}

void TDSpell::update(TDMap& map, float dt)
{
    elapsed += dt;
    // The spell lasts row->speed seconds; with a null row it ends on its first update.
    alive = row && elapsed < row->speed;
    if (!alive)
        return;
    // Each unit inside half of r takes strength once per cast, subtracted straight from health
    // without takeDamage, plus a stun when the row has one.
    map.forUnitsWithin(x, y, row->r * 0.5f, [&](TDUnit& u) {
        if (std::find(affected.begin(), affected.end(), &u) != affected.end())
            return;
        u.health -= row->strength;
        if (row->stun)
            u.attach(std::make_unique<StunModifier>(0.0f, row->speed, -1.0f));
        affected.push_back(&u);
    });
}
