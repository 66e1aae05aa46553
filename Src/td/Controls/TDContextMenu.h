#pragma once
// The ring menu of a build spot or a tower: circular items around the spot (towers to build, the
// price of opening a closed spot, or a tower's upgrades and its sale). It opens and closes with a
// 0.2 s fade; its items are laid out on an arc every time it is drawn, and a press finds the item
// under the pointer from the angles of the last layout. The battle controls create and act on it;
// the menu itself only keeps its state and geometry.

#include "Core/File/ImageInfo.h"
#include "td/Data/TDProto.h"

#include <memory>
#include <string>
#include <vector>

namespace render {
class Image;
}
class TDTower;

struct TDContextMenuItem
{
    int id = 0;    // row or tier id; 0 the sale; 1 the purchase and the improvement step
    int index = 0; // from 1 (the sale is 0)
    const render::Image* picture = nullptr;
    std::string label;
    float angle = 0.0f; // degrees, set by the layout
    float price = 0.0f;
    std::unique_ptr<TDProto> row;        // the row with the player's upgrades, or none
    const TDProto* storedRow = nullptr;  // the row as the tables hold it
};

class TDContextMenu
{
public:
    enum Kind : int
    {
        TowerMenu = 0,
        BuildMenu = 1,
        SpotMenu = 2,
        StepMenu = 3,
    };
    enum State : int
    {
        Opening = 0,
        Open = 2,
        Closing = 3,
    };

    static constexpr float kFadeTime = 0.2f;
    static constexpr float kRadius = 80.0f;
    static constexpr float kHitRadius = 32.0f;

    /// The in-level panel's corner of speed and options buttons ("hud_speed" of the "td/ui"
    /// layout, logical units): the ring keeps its items off it.
    static constexpr base::ImageRect kSpeedPanel{752.0f, 684.0f, 272.0f, 84.0f};
    /// How far an item's centre keeps from that corner: its hit circle and the small ability icons
    /// drawn under it.
    static constexpr float kPanelClearance = 48.0f;
    static constexpr float kScreenWidth = 1024.0f;
    static constexpr float kScreenHeight = 768.0f;

    TDContextMenu(Kind kind, float x, float y);

    /// Starts the closing fade; false when it was already closing (no second sound).
    bool close();
    /// Frame time: opening becomes open after the fade, closing hides the menu after it.
    void update(float dt);
    /// 0..1 while opening, 1..0 while closing, 1 when open.
    float progress() const;
    bool atEdge() const;
    /// Lays the items out on the arc (angles); reverses the order once at the first edge layout.
    /// A ring that would put an item on the speed panel is turned, and if turning is not enough
    /// laid on a narrower arc (items never closer than their hit circles) and turned again, until
    /// every item is off the panel and on the screen; when nothing fits the plain layout stays.
    void layout();
    /// Whether the item at its full-radius centre comes closer to the speed panel than
    /// kPanelClearance.
    bool itemOnPanel(const TDContextMenuItem& item) const;
    /// Centre of an item: with drawing on, the radius follows the fade.
    void itemCentre(const TDContextMenuItem& item, bool forDrawing, float& cx, float& cy) const;
    /// The id of the item whose centre is closer than 32 units (it becomes hovered); -1 when none,
    /// when there are no items or the menu is not fully open.
    int itemAt(float px, float py);
    /// Index of the item whose centre (not following the fade) is closer than 32 units; -1. Only
    /// looks, whatever the menu's state.
    int itemIndexAt(float px, float py) const;
    const TDContextMenuItem* hoveredItem() const;

    std::vector<TDContextMenuItem> items;
    int state = Opening;
    float timer = 0.0f;
    Kind kind;
    int hovered = -1; // index into items
    int pressed = -1; // index of the item a press went down on, until the release
    TDTower* tower = nullptr;
    int spotIndex = -1;
    float arcStart = 0.0f;
    float arcEnd = 360.0f;
    float radius = kRadius;
    float x = 0.0f;
    float y = 0.0f;
    bool shown = true;
    bool edgeReversed = false;

private:
    /// The ring's radius: wider at the screen's edges.
    float ringRadius() const;
    /// Every item off the speed panel, its hit circle inside the screen.
    bool placementClear() const;
    /// Turns, then narrows, a ring with an item on the speed panel (see layout).
    void keepOffSpeedPanel();
};
