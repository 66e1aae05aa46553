#pragma once
// A tower on a build spot: its tier, its per-frame bonus record, target choice, turret turning,
// reload and firing, and its abilities (gold income, boosting neighbours, revealing invisible units).
// Towers are created, upgraded and sold through TDMap (buildTower, upgradeTower, sellTower); the
// battle frame calls update. Everything here is plain state: the drawing side reads
//   angle / directionIndex  turret direction (rotating tiers draw frame directionIndex x 4)
//   state / animTime        0 idle, 1 looking around, 3 firing, 4 aiming, 5 holding a teleport
//                           target, 7 waiting for its lobbed shot, 9 pausing
//   tierLevel, tier         the current tier row (its art and size)
//   opacity                 fade-in after building
//   disabled / debuffed     show "td/disabletower" / "td/tower_debuff" while set
//   beam                    the teleport beam between the turret and its target while active

#include <memory>
#include <vector>

struct TDProto;
struct BuildSpot;
class TDMap;
class TDModifier;
class TDUnit;

class TDTower
{
public:
    enum State : int
    {
        Idle = 0,
        LookAround = 1,
        Firing = 3,
        Aiming = 4,
        HoldingTeleport = 5,
        WaitingForLob = 7,
        Pausing = 9,
    };

    TDTower();
    ~TDTower();
    TDTower(const TDTower&) = delete;
    TDTower& operator=(const TDTower&) = delete;

    /// Reach radius in map units: (bonus r + tier r) x the spot's radius multiplier x 0.5.
    float reach() const;
    /// The tier row with the given levelId (none when absent); -1: the current tier.
    const TDProto* tierRow(int levelId) const;
    /// Battle frame step for this tower with battle time dt; realDt is the frame time (fade-in).
    void update(TDMap& map, float dt, float realDt);
    /// Creates the shot at the current target (needs one).
    void fire(TDMap& map);
    void dropTarget();
    /// Rebuilds the abilities from the current tier (gold income, neighbour boost, reveal).
    void refreshAbilities(TDMap& map);
    /// Units in reach (plus extra) that this tower may hit, in list order.
    std::vector<TDUnit*> candidates(TDMap& map, float extra) const;
    /// The target among list (see the rules in the source); current may be null.
    TDUnit* chooseTarget(TDMap& map, const std::vector<TDUnit*>& list, TDUnit* current, bool inReach) const;
    /// Damage of one hit before splash falloff: bonus + tier strength + the spot's "damage_mult".
    float hitDamage() const;
    /// Seconds between shots: (tier cooldown - bonus cooldown), x1.5 while debuffed.
    float reloadTime() const;
    /// Adds the improvement steps taken on the current tier to the bonus record: each step gives
    /// the base row's "tierK" of the tier's r and strength (a tier that never shoots gains reach only).
    void addStepBonus();

    const TDProto* baseRow = nullptr;
    const TDProto* tier = nullptr; // the current tier row (the base row at tier level 0)
    int tierLevel = 0;
    const BuildSpot* spot = nullptr;
    int spotIndex = -1;
    float x = 0.0f; // centre in map units
    float y = 0.0f;

    /// Additive bonuses, zeroed at the start of every battle frame and rebuilt by upgrades and boosts.
    struct Bonus
    {
        float strength = 0.0f;
        float r = 0.0f;
        float cooldown = 0.0f; // subtracted from the tier cooldown at reload time
    };
    Bonus bonus;
    bool boosted = false; // boosted by a neighbour this frame
    bool spellBoosted = false;
    bool hammerShown = false;
    bool disabled = false;
    bool debuffed = false;
    TDUnit* target = nullptr;
    int state = Pausing;
    float targetAngle = 0.0f; // degrees in [0, 360), from straight down towards +x
    float angle = 0.0f;
    int directionIndex = 31;
    float animTime = 0.0f;
    float opacity = 0.0f;
    float fadeSpeed = 1.5f;
    float reload = 0.0f;
    float pauseTimer = 0.0f;
    int stepCount = 0;       // improvement steps taken on the current tier (an upgrade resets it)
    int improveSpent = 0;    // money paid for improvement steps (a sale returns its share)

    /// The teleport beam: active for 0.2 s after a beam shot, from the turret to beamTarget.
    struct Beam
    {
        bool active = false;
        float time = 0.0f;
        TDUnit* target = nullptr;
    };
    Beam beam;

    // Counters for tools and the result window.
    int kills = 0;
    int shots = 0;

    /// Abilities (owner: this tower).
    std::vector<std::unique_ptr<TDModifier>> modifiers;

private:
    void chooseAndAim(TDMap& map, float dt, bool& nearEmpty);
    void stepState(TDMap& map, float dt, bool nearEmpty);
    float animationLength(const TDMap& map, const char* animation) const;
};

/// The turret direction from (fromX, fromY) to (toX, toY) in degrees in [0, 360), measured from
/// straight down (+y) turning towards +x.
float towerAngleTo(float fromX, float fromY, float toX, float toY);
/// An angle brought into [0, 360).
float normaliseAngle(float degrees);
