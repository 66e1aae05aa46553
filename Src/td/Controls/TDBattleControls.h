#pragma once
// The battle's own controls while the screen state is Battle: presses on the map (calling the
// next wave early at a hint, choosing the towers' focus unit, choosing an item of the open ring
// menu), releases on the map (opening the ring menu of a spot or a tower) and the speed buttons.
// The rules themselves (building, upgrading, selling, opening spots, calling waves) are the battle
// map's; the controls decide which of them a press means.

#include "td/Controls/TDContextMenu.h"

#include <functional>
#include <memory>
#include <string>

class TDMap;
class TDTower;
class TDUnit;
class TDViewArt;
class TDWaveHints;

class TDBattleControls
{
public:
    TDBattleControls(TDMap& map, const TDViewArt& art);

    /// The battle's part of a press (map coordinates) under the tutorial's lock of the controls.
    void onBattlePress(float x, float y, int uiLock);
    /// The map's part of a release: opens, closes or swaps the ring menu. False when the point lies
    /// on neither a spot nor a tower.
    bool openMenuAt(float x, float y);
    /// The release of a press: the menu item it went down on springs back, wherever it ends.
    void releasePress()
    {
        if (menu)
            menu->pressed = -1;
    }
    /// The pointer moved over the map: the ring item under it becomes the previewed one.
    void hover(float x, float y);

    /// A release on a panel button by name; true when the name is one of the speed buttons (the
    /// click ends there). Any non-empty name plays the click sound first.
    bool speedButtonRelease(const std::wstring& name, int uiLock);
    /// Whether a release on the panel button of that name acts under the tutorial's lock of the
    /// controls (0: free; 1: double speed refused; 2: normal speed refused too). Pause, the menu
    /// and the lit button of the current speed are never locked.
    static bool panelButtonFree(const std::wstring& name, int uiLock);
    /// Whether a spell button arms its spell under the lock (only a free panel arms spells).
    static bool spellsFree(int uiLock) { return uiLock == 0; }

    /// Spot under the point: the first spot without a tower within 25 units of its centre; -1.
    int spotAt(float x, float y) const;
    /// Tower under the point: the first one closer than 50 units; null.
    TDTower* towerAt(float x, float y) const;
    /// Unit under the point: the first whose current frame rectangle contains it; null.
    TDUnit* unitAt(float x, float y) const;
    /// Whether a wave hint icon covers the point, where waveHints places it (without them: beside
    /// its spawn point, its picture extending inwards).
    bool hintAt(float x, float y) const;

    /// Frame time: the menu's fade; the menu goes when the battle leaves the Battle state.
    void update(float dt);
    /// Deletes a menu whose closing fade has ended; true when a menu is still to be drawn.
    bool pruneMenu();
    void closeMenu();
    /// Drops the menu at once (a level load).
    void dropMenu() { menu.reset(); }

    std::unique_ptr<TDContextMenu> menu;
    std::function<void()> onOpenIngameMenu;
    std::function<void()> onPopWindow;
    std::function<void()> onSpeedChanged;
    std::function<void(const std::string&)> onSound;
    /// The placement of the wave hints the view draws (not owned; may be null).
    const TDWaveHints* waveHints = nullptr;

private:
    void createMenu(TDContextMenu::Kind kind, float x, float y, int spotIndex, TDTower* tower);
    void fillBuildMenu(TDContextMenu& m);
    void fillSpotMenu(TDContextMenu& m);
    void fillTowerMenu(TDContextMenu& m);
    void pressMenu(float x, float y);
    void playSound(const std::string& tag);

    TDMap& mMap;
    const TDViewArt& mArt;
    bool mPressChoseItem = false; // the last press on the map hit an item of the menu
};
