// The ring menu: layout on the arc and at the edges, the one-item ring, the fade and the hit test,
// the diameter of the range preview, and how the items answer the pointer.

#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Controls/TDBattleControls.h"
#include "td/Controls/TDContextMenu.h"
#include "td/Controls/TDContextMenuDraw.h"
#include "td/View/TDViewArt.h"

#include "Core/File/FileManager.h"
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderNullFixture.h"
#include "Core/Render/VertexFormat.h"
#include "Core/Resource/Image.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Checks TDContextMenu: where layout puts the items on the ring at free spots, at screen edges and
// near the speed panel, and whether itemAt finds each item at the centre itemCentre reports. It
// also covers the opening and closing fades, previewDiameter, the looks from itemLook as
// drawContextMenu draws them on the null renderer, and how TDBattleControls keeps a pressed item.
// The item and openMenu helpers build plain or row-backed items and a menu that has already been
// advanced past its opening fade. Angles are in degrees, with 0 at the bottom, 90 right, 180 top
// and 270 left. layout must run before itemCentre, and itemAt answers only while the menu is Open.
TDContextMenuItem item(int id, int rowId = 0, float r = 0.0f)
{
    TDContextMenuItem i;
    i.id = id;
    // With the default rowId of 0 the item has no row at all, which is how plain items are made.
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
    // One update(0.1) gives progress 0.5, so the opening lasts 0.2 s; 0.25 s leaves the menu Open
    // and ready for hit tests.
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
        // The one item's id is 1, so a press at its drawn centre must return that id at every
        // position tested.
        EXPECT_EQ(m.itemAt(cx, cy), 1);
    }
}

TEST(ContextMenu, BottomEdgeSpreadsOverTheArcEndsInReverse)
{
    TDContextMenu m = openMenu(TDContextMenu::TowerMenu, 500, 700, 3);
    m.layout();
    // At the bottom edge the three items spread over right, top and left (90, 180, 270) instead of
    // around the top. The list is reversed in place, which is why id 3 now comes first.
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
    // Rows are pushed from 40000 down to 10000. The expected angles show that each family gets its
    // own place, not the next place in push order.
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
    // Built directly without openMenu, so no update has run and the menu is still opening; itemAt
    // therefore gives -1 even at the item's centre.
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
    // 40 pixels to the side lies outside the item's hit circle.
    EXPECT_EQ(m.itemAt(cx + 40, cy), -1);
    // A hit test alone sets no hovered item.
    EXPECT_EQ(m.hoveredItem(), nullptr);
    // Only the first close reports a change; the second finds the menu already closing, and itemAt
    // then ignores presses.
    EXPECT_TRUE(m.close());
    EXPECT_FALSE(m.close());
    EXPECT_EQ(m.itemAt(cx, cy), -1);
    // 0.21 s outlasts the closing fade (0.2 s, like the opening), after which shown is cleared.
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
    // The expected 220 is the stored 200 plus the tower's bonus of 20, counted once; adding the
    // bonus to the upgraded 220 would give 240.
    EXPECT_FLOAT_EQ(previewDiameter(m), 220.0f);
    // A build menu previews the upgraded row itself.
    m.kind = TDContextMenu::BuildMenu;
    m.tower = nullptr;
    EXPECT_FLOAT_EQ(previewDiameter(m), 220.0f);
    m.hovered = -1;
    // With no hovered item there is nothing to preview, so the diameter is 0.
    EXPECT_FLOAT_EQ(previewDiameter(m), 0.0f);
}

/// One picture quad drawn on the null renderer: its centre, colour and blend mode.
struct Quad
{
    float cx = 0.0f;
    float cy = 0.0f;
    // The red channel of the diffuse colour, scaled to 0..1, compared with the look's shade.
    float r = 0.0f;
    // The alpha channel of the diffuse colour, scaled to 0..1, compared with the look's glow.
    float a = 0.0f;
    std::uint32_t blend = 0;
};

std::vector<Quad> quadsOf(render::RenderNull& renderer, const std::function<void(render::Graphics&)>& draw)
{
    rendertest::recordFrame(renderer, draw);
    std::vector<Quad> out;
    for (const rendertest::DrawnQuad& d : rendertest::drawnQuads(renderer))
        out.push_back({d.cx, d.cy, ((d.diffuse >> 16) & 0xFF) / 255.0f, (d.diffuse >> 24) / 255.0f, d.blend});
    return out;
}

TEST(ContextMenu, ItemsAnswerThePointerLikeEveryButton)
{
    render::RenderNull renderer;
    render::RenderInitParam p;
    p.clientWidth = 1024;
    p.clientHeight = 768;
    // The renderer is set up with a 1024 by 768 client and a data path, so loadImage can find the
    // picture that serves as both the sell art and the upgrade's picture.
    ASSERT_EQ(renderer.InitRender(nullptr, p), CV_OK);
    ASSERT_EQ(file::FileManager::instance().setDataPath((testsupport::testDataDir() / "gamedata").wstring()), CV_OK);
    std::unique_ptr<render::Image> picture;
    ASSERT_EQ(resource::loadImage(&renderer, L"fonts/handmade_0.png", nullptr, picture), CV_OK);
    TDViewArt art;
    art.sell = picture.get();

    // A tower's ring: the sale (index 0) and an upgrade for 100 (index 1).
    TDContextMenu m = openMenu(TDContextMenu::TowerMenu, 500, 400, 0);
    TDContextMenuItem sale = item(0);
    TDContextMenuItem upgrade = item(1, 1, 100.0f);
    upgrade.price = 100.0f;
    upgrade.picture = picture.get();
    m.items.push_back(std::move(sale));
    m.items.push_back(std::move(upgrade));
    m.layout();
    float cx = 0, cy = 0;
    m.itemCentre(m.items[1], true, cx, cy);

    // ButtonLook::of takes the hovered and pressed flags, as the sale's check below shows; the
    // default look is the resting one.
    const ButtonLook rest;
    const ButtonLook lit = ButtonLook::of(true, false);
    const ButtonLook held = ButtonLook::of(true, true);
    struct Case
    {
        const char* state;
        int hovered, pressed, money;
        ButtonLook look; // of the upgrade
    } cases[] = {
        {"resting", -1, -1, 500, rest},
        {"under the pointer", 1, -1, 500, lit},
        {"held on it", 1, 1, 500, held},
        {"held, dragged off", -1, 1, 500, rest},
        {"held, on the sale", 0, 1, 500, rest},
        {"unaffordable, under the pointer", 1, -1, 50, rest},
        {"unaffordable, held on it", 1, 1, 50, rest},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        m.hovered = c.hovered;
        m.pressed = c.pressed;
        TDMenuDrawContext context;
        context.art = &art;
        context.money = c.money;
        EXPECT_EQ(itemLook(m, 1, context), c.look);
        EXPECT_EQ(itemLook(m, 0, context), ButtonLook::of(c.hovered == 0, c.pressed == 0)); // the sale is free
        std::vector<Quad> drawn;
        // Only quads within 1 pixel across and 10 pixels down of the upgrade's centre are kept,
        // which leaves room for the press drop.
        for (const Quad& q : quadsOf(renderer, [&](render::Graphics& g) { drawContextMenu(g, m, context); }))
            if (std::fabs(q.cx - cx) < 1.0f && std::fabs(q.cy - cy) < 10.0f)
                drawn.push_back(q);
        // The item is one alpha-blended picture, plus one additive glow quad laid over it when the
        // look has any glow.
        ASSERT_EQ(drawn.size(), c.look.glow > 0.0f ? 2u : 1u);
        EXPECT_EQ(drawn[0].blend, static_cast<std::uint32_t>(BlendAlpha));
        EXPECT_NEAR(drawn[0].r, c.look.shade, 0.01f);
        EXPECT_NEAR(drawn[0].cy - cy, c.look.drop, 0.05f);
        if (drawn.size() == 2)
        {
            EXPECT_EQ(drawn[1].blend, static_cast<std::uint32_t>(BlendAdditive));
            EXPECT_NEAR(drawn[1].a, c.look.glow, 0.01f);
            EXPECT_NEAR(drawn[1].cy, drawn[0].cy, 0.01f); // laid over the picture
        }
    }
    // Releases the image while the renderer it was loaded on still exists.
    picture.reset();
}

TEST(ContextMenu, APressHoldsItsItemThroughTheFadeUntilTheRelease)
{
    TDMap map;
    TDViewArt art;
    TDBattleControls controls(map, art);
    // The handler does nothing, so the presses below make no sound.
    controls.onSound = [](const std::string&) {};
    controls.menu = std::make_unique<TDContextMenu>(openMenu(TDContextMenu::TowerMenu, 500, 400, 2));
    TDContextMenu& m = *controls.menu;
    m.layout();
    float cx = 0, cy = 0;
    m.itemCentre(m.items[1], false, cx, cy);
    controls.hover(cx, cy);
    EXPECT_EQ(m.hovered, 1);
    EXPECT_EQ(m.pressed, -1);
    controls.onBattlePress(cx, cy, 0); // chooses the item, and the menu fades out
    EXPECT_EQ(m.state, TDContextMenu::Closing);
    EXPECT_EQ(m.pressed, 1);
    controls.hover(cx + 40, cy); // dragged off: springs back
    EXPECT_EQ(m.hovered, -1);
    controls.hover(cx, cy);
    EXPECT_EQ(m.hovered, 1);
    // The call returns false and the menu stays in place, but its pressed item is cleared.
    EXPECT_FALSE(controls.openMenuAt(cx, cy)); // the release
    ASSERT_TRUE(controls.menu);
    EXPECT_EQ(controls.menu->pressed, -1);
}

} // namespace

TEST(ContextMenu, RingsNearTheBottomRightCornerKeepOffTheSpeedPanel)
{
    struct Case
    {
        const char* what;
        float x, y;
        TDContextMenu::Kind kind;
        std::vector<int> rows; // tower family rows; empty: plain items
        int plainItems;
    } cases[] = {
        {"build spot at the right edge over the panel", 915, 626, TDContextMenu::BuildMenu,
         {40000, 30000, 20000, 10000}, 0},
        {"tower at the right edge, three items", 950, 640, TDContextMenu::TowerMenu, {}, 3},
        {"free-standing ring over the panel", 800, 620, TDContextMenu::BuildMenu, {40000, 30000, 20000, 10000}, 0},
        {"bottom edge beside the panel", 700, 700, TDContextMenu::TowerMenu, {}, 3},
        {"free-standing tower ring, three items", 860, 600, TDContextMenu::TowerMenu, {}, 3},
    };
    // Every item's whole hit circle of this radius must stay on the 1024 by 768 screen and keep
    // kPanelClearance from the panel rectangle.
    const base::ImageRect& panel = TDContextMenu::kSpeedPanel;
    const float r = TDContextMenu::kHitRadius;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TDContextMenu m(c.kind, c.x, c.y);
        for (int row : c.rows)
            m.items.push_back(item(row, row));
        for (int i = 0; i < c.plainItems; ++i)
            m.items.push_back(item(i + 1));
        // The update opens the menu, so itemAt can answer for each item below.
        m.update(0.25f);
        m.layout();
        std::vector<std::pair<float, float>> centres;
        for (const TDContextMenuItem& i : m.items)
        {
            float cx = 0, cy = 0;
            m.itemCentre(i, false, cx, cy);
            centres.emplace_back(cx, cy);
            // Clear of the panel with the ability icons under the item, and wholly on the screen.
            const float dx = std::max({panel.x - cx, 0.0f, cx - panel.x - panel.width});
            const float dy = std::max({panel.y - cy, 0.0f, cy - panel.y - panel.height});
            EXPECT_GE(std::hypot(dx, dy), TDContextMenu::kPanelClearance) << cx << "," << cy;
            EXPECT_GE(cx, r);
            EXPECT_LE(cx, 1024.0f - r);
            EXPECT_GE(cy, r);
            EXPECT_LE(cy, 768.0f - r);
            // A press finds the item where it is drawn.
            EXPECT_EQ(m.itemAt(cx, cy), i.id);
        }
        // Turned or narrowed, neighbours never overlap.
        for (size_t a = 0; a < centres.size(); ++a)
            for (size_t b = a + 1; b < centres.size(); ++b)
                EXPECT_GE(std::hypot(centres[a].first - centres[b].first, centres[a].second - centres[b].second),
                          2.0f * r - 0.5f);
    }
    // A ring away from the panel keeps its plain places.
    TDContextMenu free(TDContextMenu::BuildMenu, 500, 400);
    // At 500,400 no edge or panel is near, so family 30000 keeps the bottom place it has in a free
    // ring.
    for (int row : {40000, 30000, 20000, 10000})
        free.items.push_back(item(row, row));
    free.layout();
    EXPECT_FLOAT_EQ(free.items[1].angle, 0.0f); // the bottom place
}
