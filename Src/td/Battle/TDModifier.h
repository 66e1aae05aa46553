#pragma once
// Lasting effects of a battle: abilities units are born with, effects tower hits and spells leave
// on units, ground effects at a point, and tower abilities. All share one timing core: act every
// period, end after a duration. Holders (a unit, a tower, the map's ground list) own them and
// delete the inactive ones.

#include "td/Battle/TDUnit.h"

#include <string>
#include <vector>

class TDMap;
class TDTower;
class TDUnit;
struct WaveEntry;
class TDWaveProto;

class TDModifier
{
public:
    TDModifier(float amount, float duration, float period);
    virtual ~TDModifier() = default;

    /// The timing core; target is null for ground effects and tower abilities.
    virtual void update(TDMap& map, TDUnit* target, float dt);
    virtual void tick(TDMap& /*map*/, TDUnit* /*target*/, float /*dt*/) {}
    virtual void towerRemoved(TDTower* /*tower*/) {}

    std::string name;
    float amount = 0.0f;
    float duration = -1.0f; // -1: never ends
    float elapsed = 0.0f;
    float timer = 0.0f;
    float period = -1.0f; // -1: acts on every update
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f; // a diameter: units within radius / 2 are affected
    TDTower* owner = nullptr;
    bool innate = false;
    int kind = 0; // 101: splash mark
    bool active = true;
};

// ---- Abilities units are born with ----

class RegenModifier final : public TDModifier
{
public:
    explicit RegenModifier(float period);
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

class InvisibleModifier final : public TDModifier
{
public:
    explicit InvisibleModifier(float period);
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

class InvisibleAreaModifier final : public TDModifier
{
public:
    explicit InvisibleAreaModifier(float period);
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

class HasteAreaModifier final : public TDModifier
{
public:
    explicit HasteAreaModifier(float period);
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

class HealerModifier final : public TDModifier
{
public:
    explicit HealerModifier(float period);
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

class ShamanModifier final : public TDModifier
{
public:
    explicit ShamanModifier(float period);
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

/// A summoning gate on the ground: spawns a unit of type 0 every period, on the summoner's path.
class ShamanPortal final : public TDModifier
{
public:
    ShamanPortal(const TDUnit& summoner, float duration, float period);
    void update(TDMap& map, TDUnit* target, float dt) override;
    void tick(TDMap& map, TDUnit* target, float dt) override;

private:
    RoutePosition mAt;
    TDWaveProto* mWave = nullptr;
    float mLane = 0.0f;
};

// ---- Effects of hits and spells on units ----

class DotModifier final : public TDModifier
{
public:
    using TDModifier::TDModifier;
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

/// Halves the unit's speed (the amount is not read).
class StunModifier final : public TDModifier
{
public:
    using TDModifier::TDModifier;
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

/// Stops the unit.
class HoldModifier final : public TDModifier
{
public:
    using TDModifier::TDModifier;
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

/// Holds the unit for 3 seconds, then sends it back to the start of its route.
class HoldAndTeleport final : public TDModifier
{
public:
    explicit HoldAndTeleport(TDTower* ownerTower);
    void update(TDMap& map, TDUnit* target, float dt) override;
    void tick(TDMap& map, TDUnit* target, float dt) override;
    void towerRemoved(TDTower* tower) override;

    int phase = 0;

private:
    bool mPortalAtStart = false;
    bool mPortalAtUnit = false;
};

// ---- Ground effects ----

/// Burning ground: hurts every unit within radius / 2 each period.
class FireSplashModifier final : public TDModifier
{
public:
    FireSplashModifier(float amount, float duration, float radius, float px, float py);
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

/// The splash mark of an area hit; only drawn.
class AreaDamageModifier final : public TDModifier
{
public:
    AreaDamageModifier(float px, float py);
};

/// A homing shot that lost its target: hurts every unit within splash / 2 once, at creation.
class BlastModifier final : public TDModifier
{
public:
    BlastModifier(TDMap& map, float px, float py, float splashDiameter, float damage);
};

/// Units within radius / 2 cannot move.
class MapImpassableArea final : public TDModifier
{
public:
    MapImpassableArea(float duration, float radius, float px, float py);
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

/// Poisons every unit within radius / 2 that can take the effect.
class DotModifierArea final : public TDModifier
{
public:
    DotModifierArea(float amount, float duration, float radius, float px, float py);
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

/// Spell: boosts the strength and reach of every tower while it lasts.
class TowersBoost final : public TDModifier
{
public:
    TowersBoost(float amount, float duration);
    ~TowersBoost() override;
    void tick(TDMap& map, TDUnit* target, float dt) override;

private:
    TDMap* mMap = nullptr;
};

// ---- Tower abilities (held by a tower; owner is that tower) ----

class MagicTowerBoost final : public TDModifier
{
public:
    explicit MagicTowerBoost(TDTower* tower);
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

/// Pays the tower's gold income every period (the tier's cooldown).
class GoldIncomerModifier final : public TDModifier
{
public:
    GoldIncomerModifier(TDTower* tower, float period);
    void tick(TDMap& map, TDUnit* target, float dt) override;
};

class ShowInvisible final : public TDModifier
{
public:
    explicit ShowInvisible(TDTower* tower);
    void tick(TDMap& map, TDUnit* target, float dt) override;
};
