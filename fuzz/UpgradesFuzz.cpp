// td/upgrades.xml: any bytes must read into a list (possibly empty) whose rules apply to a row
// and to the game without faults.

#include "td/Battle/Upgrades.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UpgradeRules rules;
    rules.defs = parseUpgrades(std::string(reinterpret_cast<const char*>(data), size), L"fuzz");
    for (const UpgradeDef& d : rules.defs)
        rules.bought[d.id] = static_cast<int>(d.steps.size()) - 1;
    TDProto row;
    row.id = rules.defs.empty() || rules.defs[0].targets.empty() ? 10 : rules.defs[0].targets[0];
    row.r = 200.0f;
    row.strength = 10.0f;
    row.cost = 100.0f;
    row.cooldown = 1.0f;
    row.goldIncome = 5;
    row.speed = 300.0f;
    (void)rules.upgraded(row, [](int) { return true; });
    (void)rules.global();
    return 0;
}
