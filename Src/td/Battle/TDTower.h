#pragma once
// The part of a tower that units and modifiers see: where it stands, its tier, its per-frame bonus
// record and its target. Building, firing and upgrading towers extend this class.

#include <memory>
#include <vector>

struct TDProto;
struct BuildSpot;
class TDModifier;
class TDUnit;

class TDTower
{
public:
    TDTower();
    ~TDTower();

    /// Reach radius in map units: (bonus r + tier r) x the spot's radius multiplier x 0.5.
    float reach() const;

    const TDProto* baseRow = nullptr;
    const TDProto* tier = nullptr; // the current tier row (the base row at tier level 0)
    int tierLevel = 0;
    const BuildSpot* spot = nullptr;
    float x = 0.0f; // centre in map units
    float y = 0.0f;

    struct Bonus
    {
        float strength = 0.0f;
        float r = 0.0f;
    };
    Bonus bonus;            // zeroed every battle frame, then rebuilt by upgrades and boosts
    bool boosted = false;   // boosted by a neighbour this frame
    bool spellBoosted = false;
    bool hammerShown = false;
    TDUnit* target = nullptr;
    std::vector<std::unique_ptr<TDModifier>> modifiers;
};
