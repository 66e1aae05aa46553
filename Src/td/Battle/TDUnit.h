#pragma once
// An enemy unit: spawned by a wave entry, walks its route link by link on its own lane, is slowed,
// held, hidden, healed or hurt, and ends killed (reward, explosion, released or raised units) or at
// the goal. Owned by TDMap's unit list; removed by the wave manager once its alive flag is clear.

#include "td/Battle/TDLevel.h"
#include "td/Data/GameConstants.h"

#include <memory>
#include <vector>

struct TDProto;
struct WaveEntry;
class TDMap;
class TDModifier;

/// Where a unit stands on its route: the route's point ids, the leg it walks and how far along,
/// with its position. Units made during a battle (released, raised, summoned) start from one.
struct RoutePosition
{
    std::vector<int> route;
    int routeIndex = 0;
    float progress = 0.0f;
    float timeOnLink = 0.0f;
    float linkLength = 0.0f;
    int spawnPointId = 0;
    float x = 0.0f, y = 0.0f;
};

class TDUnit
{
public:
    enum State : int
    {
        Walking = 1,
        Dying = 2,
        Special = 4,
        Held = 5,
        Dead = 6,
    };

    TDUnit();
    ~TDUnit();
    TDUnit(const TDUnit&) = delete;
    TDUnit& operator=(const TDUnit&) = delete;

    /// Per-frame step with dt in battle seconds: timers, death, animation, movement.
    void update(TDMap& map, float dt);
    /// Runs the unit's modifiers (before any unit moves).
    void updateModifiers(TDMap& map, float dt);
    /// Damage; a negative amount heals. Ignored while dying or dead.
    void takeDamage(TDMap& map, float amount);
    float maxHealth(td::GameMode mode) const;
    /// The raise-dead check when a dead unit is about to be removed.
    void finishDeath(TDMap& map);

    /// A hit effect may be attached only if no non-innate modifier of the same owner is present.
    bool canAttach(const TDModifier& modifier) const;
    void attach(std::unique_ptr<TDModifier> modifier);

    bool isDying() const { return state == Dying || state == Dead; }
    RoutePosition routePosition() const;
    /// Fully held: nothing left of its speed.
    bool isHeld() const;
    int lane() const;

    int serial = 0; // 1 for the first unit spawned in the level, and so on
    WaveEntry* entry = nullptr;
    const TDProto* base = nullptr; // the unit row of the entry's typeId
    const TDProto* tier = nullptr; // the tier row in use (base when it has no tiers)
    int tierSelector = 0;
    int spawnPointId = 0;
    std::vector<int> route;
    int routeIndex = 0;
    const Polyline* polyline = nullptr; // the current link's lane curve, owned by the path cache
    int polylineLink = -1;
    int polylineRouteIndex = -1; // the leg of the route the polyline belongs to
    float progress = 0.0f;
    float timeOnLink = 0.0f;
    float linkLengthNow = 0.0f;
    float x = 0.0f, y = 0.0f;
    float previousX = 0.0f, previousY = 0.0f;
    float dirX = 0.0f, dirY = 0.0f;
    bool facingLeft = false;
    int state = Walking;
    bool alive = true;
    bool reachedGoal = false;
    float upper = 0.0f;
    float health = 0.0f;
    float healthBarTimer = 0.0f;
    float animTime = 0.0f;
    float fade = 0.0f, fadeSpeed = 1.5f;
    float alpha = 1.0f, targetAlpha = 1.0f;
    float invisibleTimer = 0.0f;
    float speedReduction = 0.0f;
    float hasteTimer = 0.0f;
    float speedFactor = 1.0f, targetSpeedFactor = 1.0f;
    float fallX = 0.0f, fallY = 0.0f;
    const char* shadow = nullptr; // shadow texture of a flyer, or null
    std::vector<std::unique_ptr<TDModifier>> modifiers;

private:
    void die(TDMap& map);
    void animate(TDMap& map, float dt);
    void move(TDMap& map, float dt);
    void moveStraight(TDMap& map, float dt);
};

float distanceBetween(float ax, float ay, float bx, float by);
