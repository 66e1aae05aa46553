#include "td/Battle/TDTower.h"

#include "td/Battle/TDLevel.h"
#include "td/Battle/TDModifier.h"
#include "td/Data/TDProto.h"

TDTower::TDTower() = default;
TDTower::~TDTower() = default;

float TDTower::reach() const
{
    float r = tier ? tier->r : 0.0f;
    float mult = spot ? spot->multiplier("radius_mult") : 1.0f;
    return (bonus.r + r) * mult * 0.5f;
}
