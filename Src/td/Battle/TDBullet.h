#pragma once
// Shots and spells in flight. A TDBullet flies from its tower straight to where its target stood,
// homes on the target, arcs (the lobbed ammunition) or hits at once; on arrival it hits with the
// rule of applyHit. A TDSpell is a bullet without a tower: the player's cast, whose lingering area
// hits each unit once. Both live in TDMap::bullets. The drawing side reads, per bullet:
//   x, y, rotation       position and drawing angle of the projectile
//   ammoRow, animTime    the ammunition's "shot" animation (spells draw nothing here)
//   lobPhase             lobbed shots: 0 rising, 1 arcing, 4 landed (the "fire" clip follows it)
//   trail                name of the particle effect that follows the bullet (empty: none)

#include <string>
#include <vector>

struct TDProto;
class TDMap;
class TDTower;
class TDUnit;

class TDBullet
{
public:
    /// A shot of tower at target (both non-null); the tower's current tier decides everything.
    TDBullet(TDMap& map, TDTower* tower, TDUnit* target);
    virtual ~TDBullet() = default;

    virtual void update(TDMap& map, float dt);
    bool isSpell() const { return tower == nullptr; }

    TDTower* tower = nullptr;
    const TDProto* tierRow = nullptr;
    const TDProto* ammoRow = nullptr; // null when the tier's ammunition id names no row
    TDUnit* target = nullptr;
    float x = 0.0f, y = 0.0f;
    float dirX = 0.0f, dirY = 1.0f;
    float speed = 0.0f; // map units per second; -1: instant
    float aimX = 0.0f, aimY = 0.0f;
    float flightTime = 0.0f, animTime = 0.0f;
    float rotation = 0.0f;
    bool alive = true;
    int lobPhase = 0;
    float lobStartX = 0, lobStartY = 0, lobControlX = 0, lobControlY = 0, lobEndX = 0, lobEndY = 0;
    std::string trail;
    std::vector<TDUnit*> affected;

protected:
    TDBullet() = default;

private:
    void updateLobbed(TDMap& map, float dt);
    void updateHoming(TDMap& map, float dt);
    void updateStraight(TDMap& map, float dt);
    void setRotationFromDirection();
};

/// The player's spell at a point: one-time effects at the cast (castEffects), then a lingering
/// area of the stored row's r for its speed seconds.
class TDSpell final : public TDBullet
{
public:
    TDSpell(const TDProto* row, float px, float py);
    void update(TDMap& map, float dt) override;
    /// The one-time effects of the cast; copy is the row with the player's upgrades.
    void castEffects(TDMap& map, const TDProto& copy);

    int protoId = 0;
    const TDProto* row = nullptr; // as stored, without upgrades
    float elapsed = 0.0f;
};

enum class HitKind
{
    Direct,
    Splash,
};

/// The hit rule of bullets and beams: damage with splash falloff, immunities, lasting effects.
void applyHit(TDMap& map, TDUnit& unit, TDBullet& bullet, HitKind kind);
/// The hit sound and the ammunition's "onHit" effect at (x, y).
void impact(TDMap& map, const TDBullet& bullet, float px, float py);
/// A random point in the ring between the two radii around (x, y) (two draws of random01).
void randomPointNear(float x, float y, float maxRadius, float minRadius, float& outX, float& outY);
