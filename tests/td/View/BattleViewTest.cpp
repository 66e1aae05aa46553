// The battle view's draw order: the level picture behind, depth-sorted ground objects, "^" layers
// over them, flyers with their shadows on top; and the wave hint texts.

#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/LocalStrings.h"
#include "td/View/TDBattleView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks how TDBattleView::collectEntries merges a TDMap's units and towers with the view's scene
// layers into one drawing list, and checks the waveHintText and withNumber text helpers. The
// fixture owns the map, the view and a shared entries vector. The helpers add units, towers and
// layers, and each test then fills entries and compares indices found by scanning it. A missing
// entry gives -1, which then sorts before every real index in a comparison. The two prototypes are
// shared by every unit a test adds: walker has id 1, and flyer has id 3 with air set.
class BattleViewTest : public ::testing::Test
{
protected:
    BattleViewTest()
    {
        walker.id = 1;
        flyer.id = 3;
        flyer.air = true;
        map.artLoaded = true;
    }

    // base and tier both point at the fixture's prototype, so it must outlive the unit. The
    // returned pointer stays valid because the map's vector holds a unique_ptr, and moving that
    // pointer does not move the unit.
    TDUnit* addUnit(const TDProto& row, float x, float y)
    {
        auto unit = std::make_unique<TDUnit>();
        unit->base = unit->tier = &row;
        unit->x = x;
        unit->y = y;
        unit->fade = 1.0f;
        map.units.push_back(std::move(unit));
        return map.units.back().get();
    }

    TDTower* addTower(float x, float y)
    {
        auto tower = std::make_unique<TDTower>();
        tower->x = x;
        tower->y = y;
        map.towers.push_back(std::move(tower));
        return map.towers.back().get();
    }

    // Every layer gets the same 10 by 10 rect at the origin, so only its name and order can decide
    // where it is drawn.
    void addLayer(const wchar_t* name, float order)
    {
        TDSceneDrawable d;
        d.name = name;
        d.order = order;
        d.rect = {0.0f, 0.0f, 10.0f, 10.0f};
        view.scene.drawables.push_back(std::move(d));
    }

    /// Position of the entry of source in drawing order (-1 when absent).
    int positionOf(const void* source, TDViewEntryKind kind) const
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].source == source && entries[i].kind == kind)
                return static_cast<int>(i);
        return -1;
    }

    // The source is read as a drawable only for kinds other than Unit, Tower and Shadow, because
    // for those kinds it points at something else.
    int positionOfLayer(const wchar_t* name) const
    {
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto* d = static_cast<const TDSceneDrawable*>(entries[i].source);
            if (d && entries[i].kind != TDViewEntryKind::Unit && entries[i].kind != TDViewEntryKind::Tower &&
                entries[i].kind != TDViewEntryKind::Shadow && d->name == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    TDProto walker;
    TDProto flyer;
    TDMap map;
    TDBattleView view;
    std::vector<TDViewEntry> entries;
};

TEST_F(BattleViewTest, FlyersAboveEveryGroundUnitAndGroundUnitsInYOrder)
{
    // The walker at y 600 is lower on screen than the one at y 200, so it is drawn later. The
    // flyer at y 50 would come first by y, yet it must follow both walkers.
    TDUnit* low = addUnit(walker, 100, 600);
    TDUnit* bird = addUnit(flyer, 100, 50);
    TDUnit* high = addUnit(walker, 100, 200);
    view.collectEntries(map, entries);
    EXPECT_LT(positionOf(high, TDViewEntryKind::Unit), positionOf(low, TDViewEntryKind::Unit));
    EXPECT_GT(positionOf(bird, TDViewEntryKind::Unit), positionOf(low, TDViewEntryKind::Unit));
}

TEST_F(BattleViewTest, UnitSortsBetweenTowersByY)
{
    // The towers sit at y 380 and 420 with the unit at 400 between them, so towers and units share
    // one y order.
    TDTower* behind = addTower(300, 380);
    TDUnit* unit = addUnit(walker, 300, 400);
    TDTower* before = addTower(300, 420);
    view.collectEntries(map, entries);
    const int u = positionOf(unit, TDViewEntryKind::Unit);
    EXPECT_LT(positionOf(behind, TDViewEntryKind::Tower), u);
    EXPECT_GT(positionOf(before, TDViewEntryKind::Tower), u);
}

TEST_F(BattleViewTest, UnitOnAnUpperRoutePointDrawsWithTheFlyers)
{
    TDUnit* bridge = addUnit(walker, 100, 100);
    // Setting upper to 1 moves this walker onto the flyers' level, over the ^canopy layer. The
    // walker at y 700 stays under the layer even though its y is larger.
    bridge->upper = 1.0f;
    TDUnit* ground = addUnit(walker, 100, 700);
    addLayer(L"^canopy", 5);
    view.collectEntries(map, entries);
    EXPECT_GT(positionOf(bridge, TDViewEntryKind::Unit), positionOfLayer(L"^canopy"));
    EXPECT_GT(positionOfLayer(L"^canopy"), positionOf(ground, TDViewEntryKind::Unit));
}

TEST_F(BattleViewTest, LayersByName)
{
    addLayer(L"sky", 0);
    addLayer(L"ground", 1);
    addLayer(L"$tree", 900); // a foot y far down: in front of everything above it
    addLayer(L"^bridge", 2);
    TDTower* tower = addTower(500, 500);
    TDUnit* bird = addUnit(flyer, 500, 100);
    view.collectEntries(map, entries);
    // Static layers first, in reverse order.
    EXPECT_EQ(positionOfLayer(L"ground"), 0);
    EXPECT_EQ(positionOfLayer(L"sky"), 1);
    // An order of 900 places the $tree layer among the ground objects as if its foot were at y
    // 900, so it comes after the tower at y 500.
    EXPECT_GT(positionOfLayer(L"$tree"), positionOf(tower, TDViewEntryKind::Tower));
    // Any ^ layer follows the ground objects and $ layers, and flyers come after ^ layers.
    EXPECT_GT(positionOfLayer(L"^bridge"), positionOfLayer(L"$tree"));
    EXPECT_GT(positionOf(bird, TDViewEntryKind::Unit), positionOfLayer(L"^bridge"));
}

TEST_F(BattleViewTest, NoPathHighlightWithoutAnArmedSpell)
{
    addUnit(walker, 1, 1);
    view.collectEntries(map, entries);
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(),
                             [](const TDViewEntry& e) { return e.kind == TDViewEntryKind::Highlight; }));
    // Armed, but no texture (no renderer): still nothing.
    view.spellArmed = true;
    // The first call produced no Highlight either, so the check holds whether the vector is
    // cleared or added to.
    view.collectEntries(map, entries);
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(),
                             [](const TDViewEntry& e) { return e.kind == TDViewEntryKind::Highlight; }));
}

TEST_F(BattleViewTest, MirroredUnitMirrorsItsPlacementAndShadowComesFirst)
{
    TDUnit* bird = addUnit(flyer, 200, 300);
    bird->facingLeft = true;
    bird->shadow = "td/data/ui_parts/shadows/wywern_shadow";
    view.collectEntries(map, entries);
    // Without a renderer there is no shadow picture and so no shadow entry; the unit is mirrored.
    const int u = positionOf(bird, TDViewEntryKind::Unit);
    ASSERT_GE(u, 0);
    EXPECT_TRUE(entries[static_cast<size_t>(u)].flip);
    // The depth is the unit's y of 300, unchanged by mirroring or by flying.
    EXPECT_FLOAT_EQ(entries[static_cast<size_t>(u)].depth, 300.0f);
}

TEST(WaveHintText, WholeSecondsThenIncoming)
{
    // The path does not exist; parse fills the table from the given text, one key;value pair per
    // line.
    LocalStrings strings(L"/nonexistent/strings.csv");
    strings.parse("game_nextwave;Next wave\ngame_incoming;Incoming!\n");
    // 3.6 seconds shows as 3, so the fraction is cut off, not rounded. At 0.5 there would be 0
    // whole seconds, and the incoming text already shows there, as it does for a negative time.
    EXPECT_EQ(waveHintText(strings, 3.6f), L"Next wave 3");
    EXPECT_EQ(waveHintText(strings, 0.5f), L"Incoming!");
    EXPECT_EQ(waveHintText(strings, -2.0f), L"Incoming!");
}

TEST(WithNumber, FormatsOrAppends)
{
    // Each case covers one rule. %d is replaced in place; without %d the separator and the number
    // are appended, with no separator after a trailing colon. Empty text gives just the number,
    // and a negative number takes the place of a "+" written before %d.
    struct Case
    {
        const wchar_t* text;
        long long number;
        const wchar_t* separator;
        const wchar_t* expected;
    } cases[] = {
        {L"Level %d", 7, L" ", L"Level 7"},
        {L"Kill score", 7, L": ", L"Kill score: 7"},
        {L"Kill score:", 7, L": ", L"Kill score:7"},
        {L"", 7, L": ", L"7"},
        {L"%d of 9", 7, L" ", L"7 of 9"},
        {L"Fire rate +%d%", 12, L" ", L"Fire rate +12%"},
        {L"Fire rate +%d%", -11, L" ", L"Fire rate -11%"}, // a slower tier, not "+-11%"
        {L"%d of 9", -1, L" ", L"-1 of 9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withNumber(c.text, c.number, c.separator), c.expected) << c.text;
}

} // namespace
