/*
 * Turns pointer events on the battle map and the panel into calls on the map. onBattlePress
 * handles hints, unit focus and choosing from an open ring menu; openMenuAt handles the release
 * that opens, closes or swaps the menu; speedButtonRelease handles the panel. The owned menu is
 * built by createMenu from the map's build, spot or upgrade lists, faded by update and deleted by
 * pruneMenu once its fade ends. A press sets mPressChoseItem, which the following release reads to
 * decide whether a closing menu is dropped at once. Sounds go through onSound when it is set,
 * otherwise to the map.
 */
#include "td/Controls/TDBattleControls.h"

#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "Core/Resource/Image.h"
#include "td/Data/TDFrameEntry.h"
#include "td/View/TDBattleView.h"
#include "td/View/TDViewArt.h"

#include <cmath>

namespace {

// Spots count within 25 units of their centre, edge included; towers count only strictly closer
// than 50.
constexpr float kSpotReach = 25.0f;
constexpr float kTowerReach = 50.0f;

// Appends the item of a build or upgrade entry, shown with the bought upgrades applied to its
// row; an entry whose row the store lacks is left out and takes no place on the ring.
void addRowItem(TDMap& map, TDContextMenu& m, const MenuItem& entry, int id, int& index)
{
    // An item gets the next index only when its row exists, so the indices stay consecutive when
    // rows are skipped.
    const TDProto* row = map.protoStore.find(entry.rowId);
    if (!row)
        return;
    TDContextMenuItem item;
    item.id = id;
    item.index = index++;
    // The item owns an upgraded copy for display, while storedRow points at the store's own entry.
    item.row = std::make_unique<TDProto>(map.upgradedRow(*row));
    item.storedRow = row;
    item.price = entry.price;
    m.items.push_back(std::move(item));
}

} // namespace

TDBattleControls::TDBattleControls(TDMap& map, const TDViewArt& art) : mMap(map), mArt(art) {}

void TDBattleControls::playSound(const std::string& tag)
{
    if (onSound)
        onSound(tag);
    else
        mMap.playSound(tag);
}

bool TDBattleControls::speedButtonRelease(const std::wstring& name, int uiLock)
{
    // An empty name plays no sound and is not handled.
    if (name.empty())
        return false;
    const bool known = name == L"pause_btn" || name == L"play_btn" || name == L"speed_btn" || name == L"options_btn" ||
                       name == L"ok" || name == L"pause_btn_ac" || name == L"play_btn_ac" ||
                       name == L"speed_btn_ac" || name == L"options_btn_ac";
    // The click sound plays for every non-empty name, known or not, before any lock is checked.
    playSound("simple");
    if (!known)
        return false;
    // Pause is not checked against the lock; play and speed go through panelButtonFree. The _ac
    // names match no branch below but still count as handled.
    if (name == L"pause_btn")
    {
        mMap.gameSpeed = 0.0f;
        if (onSpeedChanged)
            onSpeedChanged();
    }
    else if (name == L"play_btn" && panelButtonFree(name, uiLock))
    {
        mMap.gameSpeed = 1.0f;
        if (onSpeedChanged)
            onSpeedChanged();
        mMap.sendTutorialEvent("game_play");
    }
    else if (name == L"speed_btn" && panelButtonFree(name, uiLock))
    {
        mMap.gameSpeed = 2.0f;
        if (onSpeedChanged)
            onSpeedChanged();
    }
    else if (name == L"options_btn" && onOpenIngameMenu)
        onOpenIngameMenu();
    else if (name == L"ok" && onPopWindow)
        onPopWindow();
    // Every known name answers true, even when the lock refused it or no callback was set, so the
    // click ends here.
    return true;
}

bool TDBattleControls::panelButtonFree(const std::wstring& name, int uiLock)
{
    // A lock of 2 or more refuses play and any non-zero lock refuses speed; every other name is
    // free.
    if (name == L"play_btn")
        return uiLock < 2;
    if (name == L"speed_btn")
        return uiLock == 0;
    return true;
}

bool TDBattleControls::hintAt(float px, float py) const
{
    if (!mArt.waveHint)
        return false;
    // Without a placement from the view, a default-built TDWaveHints places the icons.
    static const TDWaveHints kBeside;
    const TDWaveHints& hints = waveHints ? *waveHints : kBeside;
    // The hint picture's width and height set the size of the icon's hit box.
    return hints.iconAt(mMap.waveManager.hints, static_cast<float>(mArt.waveHint->width()),
                        static_cast<float>(mArt.waveHint->height()), px, py);
}

int TDBattleControls::spotAt(float x, float y) const
{
    for (size_t i = 0; i < mMap.spots.size(); ++i)
    {
        const BuildSpot& spot = mMap.spots[i];
        // A spot holding a tower is skipped, so a press there is left to towerAt.
        if (mMap.towerAt(static_cast<int>(i)))
            continue;
        if (std::hypot(spot.x - x, spot.y - y) <= kSpotReach)
            return static_cast<int>(i);
    }
    return -1;
}

TDTower* TDBattleControls::towerAt(float x, float y) const
{
    // Towers are tested in the map's order, and the first one in reach wins even when a later one
    // is closer.
    for (const auto& tower : mMap.towers)
        if (std::hypot(tower->x - x, tower->y - y) < kTowerReach)
            return tower.get();
    return nullptr;
}

TDUnit* TDBattleControls::unitAt(float x, float y) const
{
    for (const auto& unit : mMap.units)
    {
        if (unit->isDying())
            continue;
        float ox = 0.0f;
        float oy = 0.0f;
        const TDFrameEntry* frame = unitFrame(*unit, ox, oy);
        if (!frame)
            continue;
        // The frame's x offset is negated for a unit facing left before the point is tested
        // against the frame's half width and half height around that centre.
        const float cx = unit->x + (unit->facingLeft ? -ox : ox);
        const float cy = unit->y + oy;
        if (std::fabs(x - cx) <= frame->rect.width / 2.0f && std::fabs(y - cy) <= frame->rect.height / 2.0f)
            return unit.get();
    }
    return nullptr;
}

void TDBattleControls::onBattlePress(float fx, float fy, int uiLock)
{
    // Lookups use the point truncated to whole units.
    const float x = std::trunc(fx);
    const float y = std::trunc(fy);
    // Cleared before this press decides it again; openMenuAt reads it on the release.
    mPressChoseItem = false;
    if (menu)
        menu->pressed = -1;
    if (hintAt(x, y))
    {
        // Only locks 0 and 3 let a hint call the wave; any other lock ends the whole press here,
        // so unit focus and the menu are skipped as well.
        if (uiLock != 0 && uiLock != 3)
            return;
        mMap.sendTutorialEvent("wave_forced");
        playSound("simple");
        mMap.callWave();
    }
    // A unit under the press becomes the focus even when the same press also chooses a menu item.
    if (TDUnit* unit = unitAt(x, y))
        mMap.focusUnit(unit);
    if (menu && menu->shown)
        pressMenu(x, y);
}

void TDBattleControls::pressMenu(float x, float y)
{
    TDContextMenu& m = *menu;
    const int id = m.itemAt(x, y);
    // A press on no item closes the menu, and so does any press while the menu is not fully open,
    // since itemAt answers -1 then.
    if (id < 0)
    {
        closeMenu();
        return;
    }
    mPressChoseItem = true;
    m.pressed = m.hovered; // shown held until the release, also through the closing fade
    switch (m.kind)
    {
    case TDContextMenu::BuildMenu:
        // Id 0 builds nothing; when the build is not done, the menu stays open so another item can
        // be chosen.
        if (id >= 1 && mMap.buildTower(id, m.spotIndex) == ActionResult::Done)
        {
            mMap.sendTutorialEvent("tower_built");
            closeMenu();
        }
        break;
    case TDContextMenu::SpotMenu:
        // The spot menu closes whatever openSpot reports.
        if (id >= 1)
            (void)mMap.openSpot(m.spotIndex);
        closeMenu();
        break;
    case TDContextMenu::TowerMenu:
    case TDContextMenu::StepMenu:
        // Id 0 is the sale item that fillTowerMenu puts first; any positive id is an upgrade
        // level.
        if (id > 0)
            (void)mMap.upgradeTower(m.spotIndex, id);
        else
            (void)mMap.sellTower(m.spotIndex);
        closeMenu();
        break;
    }
}

bool TDBattleControls::openMenuAt(float x, float y)
{
    releasePress();
    // A menu fading out that the press did not choose from is done with: the release on another
    // spot or tower opens that one's menu at once instead of waiting for a second click. (After a
    // build, upgrade or sale the release only ends that click.)
    if (menu && menu->state == TDContextMenu::Closing && !mPressChoseItem)
    {
        // A closing menu for the same spot or tower is kept, so the branches below treat this
        // release as another click on it.
        const bool sameTarget = spotAt(x, y) == menu->spotIndex || (menu->tower && towerAt(x, y) == menu->tower);
        if (!sameTarget)
            menu.reset();
    }
    const int spotIndex = spotAt(x, y);
    if (spotIndex < 0)
    {
        TDTower* tower = towerAt(x, y);
        if (!tower)
            return false;
        // With a menu present, a release on its own tower closes it with a fade; on another tower
        // the old menu is dropped at once and no new one opens on this release.
        if (menu)
        {
            if (menu->tower == tower)
                closeMenu();
            else
                menu.reset();
            return true;
        }
        createMenu(TDContextMenu::TowerMenu, tower->x, tower->y, tower->spotIndex, tower);
        if (tower->spot && tower->spot->x == 896.0f && tower->spot->y == 563.0f)
            mMap.sendTutorialEvent("tower_select_3");
        return true;
    }
    if (menu)
    {
        if (menu->spotIndex == spotIndex && !menu->tower)
            closeMenu();
        else
            menu.reset();
        return true;
    }
    // While the map restricts the player to one spot, every other spot opens nothing but still
    // counts as handled.
    if (mMap.spotRestriction != -1 && mMap.spotRestriction != spotIndex)
        return true;
    const BuildSpot& spot = mMap.spots[static_cast<size_t>(spotIndex)];
    // An open spot gets the build ring, and a closed one gets the one-item ring that opens it.
    createMenu(spot.open ? TDContextMenu::BuildMenu : TDContextMenu::SpotMenu, spot.x, spot.y, spotIndex, nullptr);
    return true;
}

void TDBattleControls::createMenu(TDContextMenu::Kind kind, float x, float y, int spotIndex, TDTower* tower)
{
    // Replaces any previous menu outright, without its closing fade.
    menu = std::make_unique<TDContextMenu>(kind, x, y);
    menu->spotIndex = spotIndex;
    menu->tower = tower;
    if (kind == TDContextMenu::BuildMenu)
        fillBuildMenu(*menu);
    else if (kind == TDContextMenu::SpotMenu)
        fillSpotMenu(*menu);
    else
        fillTowerMenu(*menu);
    playSound("context_in");
    mMap.sendTutorialEvent("tower_select");
}

void TDBattleControls::fillBuildMenu(TDContextMenu& m)
{
    // The build ring spans 90 to 270 degrees, and its items are numbered from 1.
    m.arcStart = 90.0f;
    m.arcEnd = 270.0f;
    int index = 1;
    for (const MenuItem& entry : mMap.buildMenu())
        addRowItem(mMap, m, entry, entry.rowId, index);
}

void TDBattleControls::fillSpotMenu(TDContextMenu& m)
{
    const BuildSpot& spot = mMap.spots[static_cast<size_t>(m.spotIndex)];
    TDContextMenuItem item;
    item.id = 1;
    item.index = 1;
    // Gold comes first, then gems, each only when non-zero: 50 gold and 2 gems give "$50; #2", and
    // 0 gold with 2 gems gives "#2".
    if (spot.costGold != 0)
        item.label = "$" + std::to_string(spot.costGold);
    if (spot.costGems != 0)
        item.label += (item.label.empty() ? "" : "; ") + std::string("#") + std::to_string(spot.costGems);
    m.items.push_back(std::move(item));
}

void TDBattleControls::fillTowerMenu(TDContextMenu& m)
{
    // The sale item always comes first, with id and index 0, which pressMenu maps to selling.
    TDContextMenuItem sale;
    sale.id = 0;
    sale.index = 0;
    m.items.push_back(std::move(sale));
    int index = 1;
    // Upgrade items take the level id as their item id.
    for (const MenuItem& entry : mMap.upgradeMenu(*m.tower))
        addRowItem(mMap, m, entry, entry.levelId, index);
}

void TDBattleControls::hover(float x, float y)
{
    // While the menu is fully open, itemAt updates hovered as a side effect.
    if (menu && menu->state == TDContextMenu::Open)
        (void)menu->itemAt(x, y);
    // An item chosen by a press held down stays held while the pointer is on it as the menu fades
    // out, and springs back when it leaves (the preview is gone by then).
    else if (menu && menu->state == TDContextMenu::Closing && menu->pressed >= 0)
        menu->hovered = menu->itemIndexAt(x, y);
}

void TDBattleControls::closeMenu()
{
    if (menu && menu->close())
        playSound("context_out");
}

void TDBattleControls::update(float dt)
{
    if (!menu)
        return;
    // Leaving the Battle state drops the menu without a fade.
    if (mMap.screenState != ScreenState::Battle)
    {
        menu.reset();
        return;
    }
    menu->update(dt);
}

bool TDBattleControls::pruneMenu()
{
    // A closing menu stays until its update clears shown at the end of the fade.
    if (menu && !menu->shown)
        menu.reset();
    return menu != nullptr;
}
