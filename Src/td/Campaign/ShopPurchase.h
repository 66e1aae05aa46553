#pragma once
// Buying the next step of an upgrade with crystals: the step after the profile's bought level,
// paid from the battle purse (which mirrors its gems into the profile). The new level and the new
// gem count are written to the profile together, in one save.

#include "td/Battle/Upgrades.h"

class ProfileProgress;
class Purse;

enum class ShopBuy
{
    Bought,
    Complete,    // every step is bought already (or there are none)
    TooExpensive // the purse holds fewer crystals than the step costs
};

/// The index of the step the player would buy next for an upgrade at bought level k.
inline int nextStepIndex(int boughtLevel) { return boughtLevel < 0 ? 0 : boughtLevel + 1; }

/// Buys the next step of def; on success the bought level in progress and in rules (what the
/// battle reads) is one higher, the purse holds the step's price less, and the profile is saved
/// once.
ShopBuy buyUpgradeStep(const UpgradeDef& def, ProfileProgress& progress, Purse& purse, UpgradeRules& rules);
