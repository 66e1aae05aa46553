// The ring menu: layout on the arc and at the edges, the one-item ring, the fade and the hit test,
// and the diameter of the range preview.

#include "td/Battle/TDTower.h"
#include "td/Controls/TDContextMenu.h"
#include "td/Controls/TDContextMenuDraw.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TDContextMenuItem item(int id, int rowId = 0, float r = 0.0f)
{
    TDContextMenuItem i;
    i.id = id;
    if (rowId)
    {
        i.row = std::make_unique<TDProto>();
        i.row->id = rowId;
        i.row->r = r;
    }
    return i;
}

TDContextMenu openMenu(TDContextMenu::Kind kind, float x, float y, int count)
{
    TDContextMenu m(kind, x, y);
    for (int i = 0; i < count; ++i)
        m.items.push_back(item(i + 1));
    m.update(0.25f);
    return m;
}

TEST(ContextMenu, OneItemSitsAtTheTopEvenAtAnEdge)
{
    struct Case
    {
        float x, y;
        float angle;
    } cases[] = {
        {500, 400, 180.0f}, // free-standing
        {500, 700, 180.0f}, // bottom edge: n - 1 = 0 used to give NaN
        {100, 400, 180.0f}, // left edge
        {500, 100, 360.0f}, // top edge: the top is off the screen, so into the screen
    };
    for (const Case& c : cases)
    {
        TDContextMenu m = openMenu(TDContextMenu::SpotMenu, c.x, c.y, 1);
        m.layout();
        EXPECT_TRUE(std::isfinite(m.items[0].angle)) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(m.items[0].angle, c.angle) << c.x << "," << c.y;
        float cx = 0, cy = 0;
        m.itemCentre(m.items[0], false, cx, cy);
        EXPECT_EQ(m.itemAt(cx, cy), 1);
    }
}

TEST(ContextMenu, BottomEdgeSpreadsOverTheArcEndsInReverse)
{
    TDContextMenu m = openMenu(TDContextMenu::TowerMenu, 500, 700, 3);
    m.layout();
    EXPECT_TRUE(m.edgeReversed);
    EXPECT_EQ(m.items[0].id, 3);
    EXPECT_EQ(m.items[2].id, 1);
    EXPECT_FLOAT_EQ(m.items[0].angle, 90.0f);
    EXPECT_FLOAT_EQ(m.items[1].angle, 180.0f);
    EXPECT_FLOAT_EQ(m.items[2].angle, 270.0f);
    m.layout(); // reversed once only
    EXPECT_EQ(m.items[0].id, 3);
}

TEST(ContextMenu, TowerFamiliesKeepTheirPlacesInTheMiddle)
{
    TDContextMenu m(TDContextMenu::BuildMenu, 500, 400);
    for (int rowId : {40000, 30000, 20000, 10000})
        m.items.push_back(item(rowId, rowId));
    m.layout();
    EXPECT_FLOAT_EQ(m.items[0].angle, 90.0f);  // right
    EXPECT_FLOAT_EQ(m.items[1].angle, 0.0f);   // bottom
    EXPECT_FLOAT_EQ(m.items[2].angle, 180.0f); // top
    EXPECT_FLOAT_EQ(m.items[3].angle, 270.0f); // left
}

TEST(ContextMenu, PressesDuringTheFadesFindNothingAndClosingHides)
{
    TDContextMenu m(TDContextMenu::BuildMenu, 500, 400);
    m.items.push_back(item(7));
    m.layout();
    float cx = 0, cy = 0;
    m.itemCentre(m.items[0], false, cx, cy);
    EXPECT_EQ(m.itemAt(cx, cy), -1); // opening
    m.update(0.1f);
    EXPECT_FLOAT_EQ(m.progress(), 0.5f);
    m.update(0.15f);
    EXPECT_EQ(m.state, TDContextMenu::Open);
    EXPECT_EQ(m.itemAt(cx, cy), 7);
    EXPECT_EQ(m.itemAt(cx + 40, cy), -1);
    EXPECT_EQ(m.hoveredItem(), nullptr);
    EXPECT_TRUE(m.close());
    EXPECT_FALSE(m.close());
    EXPECT_EQ(m.itemAt(cx, cy), -1);
    m.update(0.21f);
    EXPECT_FALSE(m.shown);
}

TEST(ContextMenu, RangePreviewCountsTheReachUpgradeOnce)
{
    TDProto stored;
    stored.id = 10001;
    stored.r = 200.0f;
    TDTower tower;
    tower.bonus.r = 20.0f; // the reach upgrade, as the battle adds it
    TDContextMenu m(TDContextMenu::TowerMenu, 500, 400);
    m.tower = &tower;
    TDContextMenuItem upgraded = item(1, 10001, 220.0f); // the row with upgrades: 200 + 10 %
    upgraded.storedRow = &stored;
    m.items.push_back(std::move(upgraded));
    m.hovered = 0;
    EXPECT_FLOAT_EQ(previewDiameter(m), 220.0f);
    // A build menu previews the upgraded row itself.
    m.kind = TDContextMenu::BuildMenu;
    m.tower = nullptr;
    EXPECT_FLOAT_EQ(previewDiameter(m), 220.0f);
    m.hovered = -1;
    EXPECT_FLOAT_EQ(previewDiameter(m), 0.0f);
}

} // namespace
