#pragma once
// The upgrade definitions of "td/upgrades.xml" and the three rules by which bought steps change a
// battle: per-tower bonuses (applyTowerUpgrades, every frame), upgraded copies of rows (build
// prices, menus, spells, gold income) and the game-wide values (extra lives, kill reward, start
// money). Bought levels come from the player's profile: per upgrade id the index of the last bought
// step, -1 when none.

#include "td/Data/TDProto.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class AttributeList;
class TDTower;

struct UpgradeStep
{
    int costG = 0;
    int costR = 0; // price in gems
    std::map<std::string, float> attributes;

    float value(const char* name) const;
    /// The row percentages of this step.
    TDUpgradeStep rowStep() const;
};

struct UpgradeDef
{
    int id = 0;
    int section = 0; // shop tab 0..2
    std::wstring icon;
    int unlockEpisode = 0;
    int unlockLevel = 0;
    std::vector<int> targets; // row ids; -1: the whole game
    std::vector<UpgradeStep> steps;
};

/// Reads the definitions from the file's text. Malformed parts are logged and skipped (an upgrade
/// without "targets", a section outside 0..2 is clamped, negative prices read 0, attribute values
/// that are not finite read 0). Returns an empty list for text that does not parse.
std::vector<UpgradeDef> parseUpgrades(const std::string& xmlText, const std::wstring& nameForLog);
/// Reads "td/upgrades.xml" through the file manager; empty when missing.
std::vector<UpgradeDef> loadUpgrades();

/// Which ids may be used in the level being played (the unlock table).
using IdAvailable = std::function<bool(int id)>;
/// Bought level per upgrade id (-1: none).
using BoughtLevels = std::map<int, int>;

class UpgradeRules
{
public:
    std::vector<UpgradeDef> defs;
    BoughtLevels bought;

    int boughtLevel(int upgradeId) const;
    /// The selected steps for a row id, in file order.
    std::vector<const UpgradeStep*> stepsFor(int rowId, const IdAvailable& available) const;
    /// A copy of row with every selected step applied in order (steps compound).
    TDProto upgraded(const TDProto& row, const IdAvailable& available) const;
    /// Adds the selected steps of the tower's current tier to its bonus record.
    void applyTowerUpgrades(TDTower& tower, const IdAvailable& available) const;

    struct Global
    {
        float extraLives = 0.0f;
        float enemyCostFraction = 0.0f;
        float startBudgetFraction = 0.0f;
    };
    /// Game-wide values: a later step assigns over an earlier one.
    Global global() const;
};
