#include "td/Campaign/ShopPurchase.h"

#include "Core/App/Log.h"
#include "td/Battle/Purse.h"
#include "td/Profile/ProfileProgress.h"

ShopBuy buyUpgradeStep(const UpgradeDef& def, ProfileProgress& progress, Purse& purse, UpgradeRules& rules)
{
    const int next = nextStepIndex(progress.upgradeLevel(def.id));
    if (next < 0 || next >= static_cast<int>(def.steps.size()))
        return ShopBuy::Complete;
    const int price = def.steps[static_cast<std::size_t>(next)].costR;
    if (purse.gems < price)
        return ShopBuy::TooExpensive;
    // The level and the gems are one change of the profile: both are written, then saved once.
    const bool autoSave = progress.autoSave;
    progress.autoSave = false;
    progress.setUpgradeLevel(def.id, next);
    (void)purse.spendGems(price); // mirrors the new count into the profile
    progress.autoSave = autoSave;
    progress.commit();
    rules.bought[def.id] = next;
    CV_LOG(L"Upgrade %d bought to step %d for %d crystals\n", def.id, next + 1, price);
    return ShopBuy::Bought;
}
