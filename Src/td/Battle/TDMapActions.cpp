// TDMap: what the player does in a battle (build, upgrade, sell, open spots, spells, waves, gems,
// focus) and the menus and prices those actions use.

#include "td/Battle/TDMap.h"

#include "Core/App/Log.h"
#include "td/Battle/TDBullet.h"
#include "td/Battle/TDModifier.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/DataFiles.h"

#include <algorithm>
#include <cmath>

namespace {

int gemsFor(float price)
{
    // The price is rounded up to whole gems, so any fraction of kGemMoney costs a full gem. If
    // kGemMoney were 10, a price of 25 gives ceil(2.5) = 3 gems, which buys 30 money.
    return static_cast<int>(std::ceil(price / static_cast<float>(td::kGemMoney)));
}

/// An integer percentage of a change (new / old - 1), or false when the divisor is 0.
bool percentChange(float numerator, float divisor, int& out)
{
    if (divisor == 0.0f)
        return false;
    // For example, 150 over 100 gives 50 and 80 over 100 gives -20.
    float v = (numerator / divisor - 1.0f) * 100.0f;
    // This catches an infinite or NaN result from infinite or NaN inputs, which the zero check
    // above does not cover.
    if (!std::isfinite(v))
        return false;
    // The cast truncates toward zero, so 12.9 becomes 12 and -12.9 becomes -12.
    out = static_cast<int>(v);
    return true;
}

/// Appends one line of an upgrade text ("towerUpgradeInfo..." with its percentage).
void appendInfo(const std::function<std::wstring(const char*, int)>& localText, std::wstring& info, const char* key,
                int percent)
{
    // The newline goes only between lines, so the text never starts with an empty line.
    if (!info.empty())
        info += L"\n";
    // With no localText callback, the raw key and the number are shown instead, e.g.
    // "towerUpgradeInfoRange 20".
    info += localText ? localText(key, percent) : td::widen(std::string(key) + " " + std::to_string(percent));
}

} // namespace

// Each listed result maps to a short English reason. Any other value falls through to "?".
const char* actionResultText(ActionResult r)
{
    switch (r)
    {
    case ActionResult::Done: return "done";
    case ActionResult::GemOffer: return "not enough money; gems offered for money";
    case ActionResult::NoMoney: return "not enough money";
    case ActionResult::NoGems: return "not enough gems";
    case ActionResult::BadSpot: return "no such spot";
    case ActionResult::SpotClosed: return "the spot must be bought first";
    case ActionResult::SpotTaken: return "a tower stands on the spot";
    case ActionResult::SpotOpen: return "the spot is open already";
    case ActionResult::NoTower: return "no tower on the spot";
    case ActionResult::UnknownId: return "unknown id";
    case ActionResult::NotAvailable: return "not unlocked in this level";
    case ActionResult::NotReady: return "not ready";
    case ActionResult::NotInBattle: return "the battle is not running";
    case ActionResult::NoImprovement: return "no improvement step left on this tier";
    }
    return "?";
}

bool TDMap::idAvailable(int id) const
{
    // Whether an id is unlocked depends on the episode, level and mode the map currently holds.
    return unlocks.idAvailable(id, episode, level, mode);
}

TDProto TDMap::upgradedRow(const TDProto& row) const
{
    // An upgrade is applied only if its own id passes idAvailable. The result is a new row
    // returned by value, and menu prices and charges read its cost.
    return upgrades.upgraded(row, [this](int id) { return idAvailable(id); });
}

TDTower* TDMap::towerAt(int spotIndex) const
{
    // This returns the first tower on the spot, or nullptr. buildTower refuses a spot that already
    // has a tower, so a spot holds at most one tower built that way.
    for (const auto& t : towers)
        if (t->spotIndex == spotIndex)
            return t.get();
    return nullptr;
}

int TDMap::spotIndexAt(float px, float py, float radius) const
{
    // The first spot in list order within the radius wins, not the nearest one. The edge counts as
    // inside. The result is -1 when no spot is close enough.
    for (size_t i = 0; i < spots.size(); ++i)
        if (distanceBetween(px, py, spots[i].x, spots[i].y) <= radius)
            return static_cast<int>(i);
    return -1;
}

std::vector<MenuItem> TDMap::buildMenu() const
{
    std::vector<MenuItem> items;
    for (const TDProto& row : protoStore.records())
    {
        // Only type 1 rows that are unlocked are listed. The shown price is the upgraded cost, the
        // same figure buildTower compares with the purse.
        if (row.type != 1 || !idAvailable(row.id))
            continue;
        items.push_back(MenuItem{row.id, 0, upgradedRow(row).cost});
    }
    return items;
}

std::vector<MenuItem> TDMap::upgradeMenu(const TDTower& tower) const
{
    std::vector<MenuItem> items;
    if (!tower.baseRow)
        return items;
    for (const TDProto& t : tower.baseRow->tiers)
    {
        // Tiers requiring a level below the tower's current one are dropped. Tiers requiring
        // exactly that level are direct steps, and higher requirements are jumps.
        if (t.require < tower.tierLevel || !idAvailable(t.id))
            continue;
        float price = upgradedRow(t).cost;
        if (t.require != tower.tierLevel)
        {
            // Jumping tiers pays for the tier it requires too.
            auto it = std::find_if(items.begin(), items.end(), [&](const MenuItem& m) { return m.levelId == t.require; });
            // Only items already pushed are searched, so a jump is offered only if its required
            // tier comes earlier in the tiers list.
            if (it == items.end())
                continue; // the required tier is not offered, so neither is this one
            // For example, tier A (require 0, cost 100) and tier B (require A's level, cost 150)
            // on a fresh tower show A at 100 and B at 250.
            price += it->price;
        }
        // upgradeTower finds the entry the player picks by its levelId.
        items.push_back(MenuItem{t.id, t.levelId, price});
    }
    return items;
}

bool TDMap::canImprove(const TDTower& tower) const
{
    // All of these are needed: both rows, a step count still below tierUpdates, and a positive
    // tierCost. upgradeTower resets stepCount, so each tier gets its own tierUpdates steps.
    return tower.baseRow && tower.tier && tower.baseRow->tierUpdates > tower.stepCount && tower.tier->tierCost > 0.0f;
}

float TDMap::improvePrice(const TDTower& tower) const
{
    // The price is floored, so 49.7 costs 49. improveTower charges exactly this amount.
    return tower.tier ? std::floor(tower.tier->tierCost) : 0.0f;
}

int TDMap::sellValue(const TDTower& tower) const
{
    // This is the same tierRow(-1) row that upgradeTower treats as the tower's current tier.
    const TDProto* t = tower.tierRow(-1);
    if (!t)
        return 0;
    float cost = t->cost + static_cast<float>(tower.improveSpent);
    // Only the direct parent's cost is added, one level up.
    if (t->parent != -1)
        if (const TDProto* parent = protoStore.find(t->parent))
            cost += parent->cost;
    // For example, tier cost 150, parent cost 100, improveSpent 40 and sellRatio 0.5 give
    // floor(0.5 * 290) = 145.
    return static_cast<int>(std::floor(sellRatio * cost));
}

bool TDMap::offerGemConversion(float price, const GemOffer& action)
{
    int n = gemsFor(price);
    // No offer is made unless the gems cover the whole price.
    if (purse.gems < n)
        return false;
    gemOffer = action;
    gemOffer.pending = true;
    gemOffer.gems = n;
    gemOffer.price = price;
    // The game pauses and the conversion screen takes over. Every action checks for the Battle
    // screen, so none can run until answerGemOffer.
    gameSpeed = 0.0f;
    screenState = ScreenState::ConvertCrystals;
    return true;
}

void TDMap::answerGemOffer(bool ok)
{
    if (!gemOffer.pending)
        return;
    // The offer is copied and cleared, and the Battle screen restored, before the action is
    // replayed. This lets the replay pass its screen check and store a fresh offer if needed.
    GemOffer offer = gemOffer;
    gemOffer = GemOffer();
    screenState = ScreenState::Battle;
    if (!ok)
        return;
    // The count is recomputed from the stored price, so it matches the number that was offered.
    int n = gemsFor(offer.price);
    // The money comes only for gems actually taken.
    if (!purse.spendGems(n))
        return;
    // Rounding up makes n * kGemMoney at least the price.
    purse.addMoney(n * td::kGemMoney);
    // The flags are tested in this order. A plain offer with neither flag set replays a build.
    if (offer.isImprove)
        improveTower(offer.spotIndex);
    else if (offer.isUpgrade)
        upgradeTower(offer.spotIndex, offer.levelId);
    else
        buildTower(offer.rowId, offer.spotIndex);
}

ActionResult TDMap::buildTower(int rowId, int spotIndex)
{
    // The checks run in order and return at the first failure, so the result names the earliest
    // problem.
    if (screenState != ScreenState::Battle)
        return ActionResult::NotInBattle;
    if (spotIndex < 0 || spotIndex >= static_cast<int>(spots.size()))
        return ActionResult::BadSpot;
    BuildSpot& spot = spots[static_cast<size_t>(spotIndex)];
    if (!spot.open)
        return ActionResult::SpotClosed;
    if (towerAt(spotIndex))
        return ActionResult::SpotTaken;
    const TDProto* row = protoStore.find(rowId);
    // Only a root row (parent -1) of type 1 can be built from scratch.
    if (!row || row->parent != -1 || row->type != 1)
        return ActionResult::UnknownId;
    if (!idAvailable(rowId))
        return ActionResult::NotAvailable;
    const float price = upgradedRow(*row).cost;
    // When money falls short, nothing is spent. The result is GemOffer if gems can cover the
    // price, and NoMoney otherwise.
    if (price > static_cast<float>(purse.money))
    {
        GemOffer action;
        action.rowId = rowId;
        action.spotIndex = spotIndex;
        return offerGemConversion(price, action) ? ActionResult::GemOffer : ActionResult::NoMoney;
    }
    // The cast drops any fractional part of the price.
    purse.spendMoney(static_cast<int>(price));
    auto tower = std::make_unique<TDTower>();
    TDTower* t = tower.get();
    t->baseRow = row;
    t->tier = row;
    // This is a pointer into the spots vector, so it stays valid only while that vector is not
    // resized.
    t->spot = &spot;
    t->spotIndex = spotIndex;
    t->x = spot.x;
    t->y = spot.y;
    towers.push_back(std::move(tower));
    // t still points at the tower after the move, since moving the unique_ptr keeps the same
    // object.
    t->refreshAbilities(*this);
    ++stats.built;
    playSound("buildTower");
    playEffect("build", spot.x, spot.y);
    return ActionResult::Done;
}

ActionResult TDMap::upgradeTower(int spotIndex, int levelId)
{
    if (screenState != ScreenState::Battle)
        return ActionResult::NotInBattle;
    TDTower* tower = towerAt(spotIndex);
    if (!tower)
        return ActionResult::NoTower;
    // Only levelIds present in the menu can be bought, so the price includes any jumped tiers.
    std::vector<MenuItem> menu = upgradeMenu(*tower);
    auto item = std::find_if(menu.begin(), menu.end(), [&](const MenuItem& m) { return m.levelId == levelId; });
    if (item == menu.end())
    {
        const TDProto* wanted = tower->tierRow(levelId);
        // A missing row or levelId 0 counts as unknown. A known but locked tier reports
        // NotAvailable, and any other tier left off the menu is UnknownId.
        if (!wanted || levelId == 0)
            return ActionResult::UnknownId;
        return idAvailable(wanted->id) ? ActionResult::UnknownId : ActionResult::NotAvailable;
    }
    const float price = item->price;
    if (price > static_cast<float>(purse.money))
    {
        GemOffer action;
        action.isUpgrade = true;
        action.spotIndex = spotIndex;
        action.levelId = levelId;
        return offerGemConversion(price, action) ? ActionResult::GemOffer : ActionResult::NoMoney;
    }
    // The price is floored before charging, the same rounding improvePrice uses.
    purse.spendMoney(static_cast<int>(std::floor(price)));

    // What the upgrade changes, from the rows as loaded.
    const TDProto* old = tower->tierRow(-1);
    const TDProto* next = tower->tierRow(levelId);
    std::wstring info;
    auto append = [&](const char* key, int percent) { appendInfo(localText, info, key, percent); };
    int p = 0;
    // For example, a range going from 100 to 120 shows +20.
    if (next->r != old->r && percentChange(next->r, old->r, p))
        append("towerUpgradeInfoRange", p);
    // A damage line needs a positive old strength, so a tower that dealt no damage gets none.
    if (next->strength != old->strength && old->strength > 0.0f && percentChange(next->strength, old->strength, p))
        append("towerUpgradeInfoDamage", p);
    // The ratio is old over new: a cooldown dropping from 1.0 to 0.8 shows +25, so a faster rate
    // of fire reads as positive.
    if (next->cooldown != old->cooldown && percentChange(old->cooldown, next->cooldown, p))
        append("towerUpgradeInfoRof", p);
    if (next->goldIncome != old->goldIncome &&
        percentChange(static_cast<float>(next->goldIncome), static_cast<float>(old->goldIncome), p))
        append("towerUpgradeInfoIncome", p);
    if (!info.empty())
    {
        // The text floats 30 units above the tower and lasts 2.5.
        FloatingText& text = addFloatingText(tower->x, tower->y - 30.0f, FloatingText::TextOnly);
        text.text = info;
        text.lifetime = 2.5f;
    }

    tower->animTime = 0.0f;
    tower->stepCount = 0; // the new tier starts its own improvement steps
    // With the new tierLevel, the next upgradeMenu offers the tiers that require this level.
    tower->tierLevel = levelId;
    tower->tier = next;
    tower->state = TDTower::Idle;
    // The old target is dropped so the new tier starts idle and picks its own target.
    tower->target = nullptr;
    tower->refreshAbilities(*this);
    playEffect("upgrade", tower->x, tower->y + 15.0f);
    playSound("upgradeTower");
    sendTutorialEvent("tower_upgraded");
    return ActionResult::Done;
}

ActionResult TDMap::improveTower(int spotIndex)
{
    if (screenState != ScreenState::Battle)
        return ActionResult::NotInBattle;
    TDTower* tower = towerAt(spotIndex);
    if (!tower)
        return ActionResult::NoTower;
    if (!canImprove(*tower))
        return ActionResult::NoImprovement;
    const float price = improvePrice(*tower);
    if (price > static_cast<float>(purse.money))
    {
        GemOffer action;
        action.isImprove = true;
        action.spotIndex = spotIndex;
        return offerGemConversion(price, action) ? ActionResult::GemOffer : ActionResult::NoMoney;
    }
    const int paid = static_cast<int>(price);
    purse.spendMoney(paid);
    // improveSpent adds up, and sellValue refunds part of it.
    tower->improveSpent += paid;
    ++tower->stepCount;
    // The step's gain as the upgrade texts show it: the percentage of the tier's r and strength.
    const int percent = static_cast<int>(std::lround(tower->baseRow->tierK * 100.0f));
    if (percent > 0)
    {
        std::wstring info;
        appendInfo(localText, info, "towerUpgradeInfoRange", percent);
        // The damage line appears only for towers with strength, as in upgradeTower.
        if (tower->tier->strength > 0.0f)
            appendInfo(localText, info, "towerUpgradeInfoDamage", percent);
        FloatingText& text = addFloatingText(tower->x, tower->y - 30.0f, FloatingText::TextOnly);
        text.text = info;
        text.lifetime = 2.5f;
    }
    playEffect("upgrade", tower->x, tower->y + 15.0f);
    playSound("upgradeTower");
    return ActionResult::Done;
}

ActionResult TDMap::sellTower(int spotIndex)
{
    if (screenState != ScreenState::Battle)
        return ActionResult::NotInBattle;
    // The iterator is kept for the erase at the end. Every step before it still uses the tower
    // pointer.
    auto it = std::find_if(towers.begin(), towers.end(), [&](const auto& t) { return t->spotIndex == spotIndex; });
    if (it == towers.end())
        return ActionResult::NoTower;
    TDTower* tower = it->get();
    purse.addMoney(sellValue(*tower));

    // Its shots do no harm any more.
    for (auto& b : bullets)
        if (b->tower == tower)
            b->alive = false;
    // The same tower test as the loop above removes this tower's bullets from the list.
    bullets.erase(std::remove_if(bullets.begin(), bullets.end(), [&](const auto& b) { return b->tower == tower; }),
                  bullets.end());
    // A sale ends the beam first, so nothing points at a unit that is deleted later; the unit the
    // tower held for teleporting is released and walks on.
    tower->beam = TDTower::Beam();
    if (TDUnit* held = tower->target; held && held->state == TDUnit::Held)
    {
        held->modifiers.erase(std::remove_if(held->modifiers.begin(), held->modifiers.end(),
                                             [&](const auto& m) { return m->owner == tower; }),
                              held->modifiers.end());
        held->state = TDUnit::Walking;
    }
    // Modifiers on units and ground effects are told about the removal so they can drop their
    // references before the tower is deleted.
    for (auto& u : units)
        for (auto& m : u->modifiers)
            m->towerRemoved(tower);
    for (auto& g : groundEffects)
        g->towerRemoved(tower);
    playEffect("build", tower->x, tower->y);
    playSound("sellTower");
    // The erase comes last because the effect and sound above still read the tower's position.
    towers.erase(it);
    ++stats.sold;
    return ActionResult::Done;
}

ActionResult TDMap::openSpot(int spotIndex)
{
    if (screenState != ScreenState::Battle)
        return ActionResult::NotInBattle;
    if (spotIndex < 0 || spotIndex >= static_cast<int>(spots.size()))
        return ActionResult::BadSpot;
    BuildSpot& spot = spots[static_cast<size_t>(spotIndex)];
    if (spot.open)
        return ActionResult::SpotOpen;
    // Both currencies are checked before either is spent, so a failed check changes nothing.
    if (purse.money < spot.costGold)
        return ActionResult::NoMoney;
    if (purse.gems < spot.costGems)
        return ActionResult::NoGems;
    sendTutorialEvent("buildspot_bought");
    purse.spendMoney(spot.costGold);
    purse.spendGems(spot.costGems);
    spot.open = true;
    spot.picture = "spots/s";
    // For example, spot 3 is recorded as "#3" in ownedSpots and passed to onSpotBought.
    const std::string name = "#" + std::to_string(spotIndex);
    ownedSpots.insert(name);
    if (onSpotBought)
        onSpotBought(name);
    playSound("buySpot");
    return ActionResult::Done;
}

const SpellButton* TDMap::spellButton(int key) const
{
    for (const SpellButton& b : spellButtons)
        if (b.key == key)
            return &b;
    return nullptr;
}

void TDMap::resetSpellButtons()
{
    spellButtons.clear();
    // Rebuilding the buttons also disarms any spell that was armed.
    armedSpell = -1;
    // Slot keys 0 to 4 are tried in order. A key with no slot, no proto row or a locked id gets no
    // button.
    for (int key = 0; key < 5; ++key)
    {
        const SpellSlot* slot = findSpellSlot(spellSlots, key);
        if (slot && protoStore.find(slot->protoId) && idAvailable(slot->protoId))
            spellButtons.push_back(SpellButton{key, slot->protoId, 0.0f, 0.0f});
    }
}

ActionResult TDMap::armSpell(int key, float px, float py)
{
    const SpellButton* b = spellButton(key);
    if (!b)
        return ActionResult::UnknownId;
    // Pressing an armed key again disarms it, whether or not it is ready.
    if (armedSpell == key)
    {
        armedSpell = -1;
        return ActionResult::Done;
    }
    if (!b->ready())
        return ActionResult::NotReady;
    armedSpell = key;
    playSound("simple");
    // The fifth spell needs no point on the map.
    if (key == 4)
        return castSpell(key, px, py);
    return ActionResult::Done;
}

ActionResult TDMap::castSpell(int key, float px, float py)
{
    if (screenState != ScreenState::Battle)
        return ActionResult::NotInBattle;
    SpellButton* button = nullptr;
    // The last button with a matching key wins. resetSpellButtons adds each key once.
    for (SpellButton& b : spellButtons)
        if (b.key == key)
            button = &b;
    if (!button)
    {
        const SpellSlot* slot = findSpellSlot(spellSlots, key);
        // This tells a locked spell apart from a key with no slot or no row.
        return slot && protoStore.find(slot->protoId) ? ActionResult::NotAvailable : ActionResult::UnknownId;
    }
    if (!button->ready())
        return ActionResult::NotReady;
    const TDProto* row = protoStore.find(button->protoId);
    if (!row)
        return ActionResult::UnknownId;
    playSound("spell" + std::to_string(key));
    auto spell = std::make_unique<TDSpell>(row, px, py);
    TDSpell* s = spell.get();
    // The spell lives in the bullets list and is updated with the shots.
    bullets.push_back(std::move(spell));
    const TDProto copy = upgradedRow(*row);
    // The effects and the cooldown both come from the upgraded copy, not from the stored row.
    s->castEffects(*this, copy);
    // A negative cooldown is clamped to 0. rechargeTotal keeps the starting value of the
    // countdown.
    button->recharge = std::max(0.0f, copy.cooldown);
    button->rechargeTotal = button->recharge;
    armedSpell = -1;
    ++stats.spellsCast;
    return ActionResult::Done;
}

ActionResult TDMap::callWave()
{
    if (screenState != ScreenState::Battle)
        return ActionResult::NotInBattle;
    // With no wave hint there is nothing to call early.
    if (waveManager.hints.empty())
        return ActionResult::NotReady;
    // The hint is copied so the text position holds whatever callWaveEarly does to the list.
    const WaveManager::Hint at = waveManager.hints.front();
    int bonus = waveManager.callWaveEarly(*this);
    FloatingText& text = addFloatingText(at.x, at.y, FloatingText::Money);
    text.text = L"+ " + std::to_wstring(bonus);
    return ActionResult::Done;
}

void TDMap::focusUnit(TDUnit* unit)
{
    // A dying unit, or nullptr, clears the focus instead.
    selectedUnit = (unit && !unit->isDying()) ? unit : nullptr;
}

bool TDMap::pickupGemAt(float px, float py)
{
    // The touch point is truncated to whole units before measuring.
    const float ix = std::trunc(px), iy = std::trunc(py);
    for (auto& g : gemPickups)
    {
        // Only gems in state 1 can be taken. A gem moves to state 2 once collected.
        if (g->state != 1)
            continue;
        float gx = 0.0f, gy = 0.0f;
        g->position(gx, gy);
        float dx = gx - ix, dy = gy - iy;
        // A squared distance under 1200 means within about 34.6 units. At most one gem is taken
        // per call.
        if (dx * dx + dy * dy < 1200.0f)
        {
            purse.addGems(1);
            ++stats.gemsPicked;
            g->setState(2);
            sendTutorialEvent("gem_collected");
            return true;
        }
    }
    return false;
}

int TDMap::pickupAllGems()
{
    int n = 0;
    // Each gem taken sends its own tutorial event. The return value is how many were taken.
    for (auto& g : gemPickups)
    {
        if (g->state != 1)
            continue;
        purse.addGems(1);
        ++stats.gemsPicked;
        g->setState(2);
        sendTutorialEvent("gem_collected");
        ++n;
    }
    return n;
}
