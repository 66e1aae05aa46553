// Turning turrets in the battle view: their shots leave from the muzzle the art marks for the
// turret's direction (read from the tower's layered image like every other frame; art without
// markers fires from the tower centre), and their frames, which hold only the weapon, are drawn
// over the tower's still picture.

#include "td/Battle/TDBullet.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/TDProto.h"
#include "td/Data/TDResources.h"
#include "td/View/TDBattleView.h"

#include "Core/File/FileManager.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr float kTowerX = 300.0f;
constexpr float kTowerY = 400.0f;

class TurretArtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDir = testsupport::makeTempDir("gamedata_muzzle");
        ASSERT_EQ(file::FileManager::instance().setDataPath(mDir.wstring()), CV_OK);
        attachBattleArt(map, res);
        attachMuzzles(map);
        target.x = kTowerX + 200.0f;
        target.y = kTowerY;
        tower.x = kTowerX;
        tower.y = kTowerY;
        tower.tier = tower.baseRow = &tier;
        tier.rotating = true;
    }

    /// A tower folder with the group "bow": the still picture (when `still`), 128 weapon frames,
    /// frame i at (i, 30) sized 20 x 10, the pivot "base" at (40, 100) and the first `markers`
    /// muzzle markers, marker m at (50 + m, 60 - 2 m): offset (10 + m, -40 - 2 m).
    TDSpriteSet* bowArt(int markers, bool still = false)
    {
        std::filesystem::create_directories(mDir / "td/towers/dart");
        std::ofstream out(mDir / "td/towers/dart/layers.xml", std::ios::binary);
        out << "<Layers>\n";
        if (still)
            out << R"(  <Layer name="bow/idle/00" x="10" y="20" width="60" height="90" opacity="255"/>)"
                << "\n";
        for (int i = 0; i < 128; ++i)
            out << "  <Layer name=\"bow/rotate/" << i << "\" x=\"" << i
                << R"(" y="30" width="20" height="10" opacity="255"/>)" << "\n";
        out << R"(  <Layer name="bow/s_point/base" x="40" y="100" width="1" height="1" opacity="255"/>)"
            << "\n";
        for (int m = 0; m < markers; ++m)
            out << "  <Layer name=\"bow/s_point/" << (m < 10 ? "0" : "") << m << "\" x=\"" << 50 + m
                << "\" y=\"" << 60 - 2 * m << "\" width=\"1\" height=\"1\" opacity=\"255\"/>\n";
        out << "</Layers>\n";
        out.close();
        res.loadFolder(L"td/towers/dart");
        return res.findSet(L"td/bow");
    }

    void fire(int directionIndex)
    {
        tower.directionIndex = directionIndex;
        TDBullet shot(map, &tower, &target);
        x = shot.x;
        y = shot.y;
    }

    std::filesystem::path mDir;
    TDResources res;
    TDMap map;
    TDProto tier;
    TDTower tower;
    TDUnit target;
    float x = 0.0f;
    float y = 0.0f;
};

TEST_F(TurretArtTest, ShotLeavesFromTheMarkerOfTheTurretsDirection)
{
    tier.art = bowArt(kTurretDirections);
    ASSERT_NE(tier.art, nullptr);
    struct Case
    {
        int direction;
        int marker;
    };
    // marker m serves direction (32 - m) mod 32
    const Case cases[] = {{0, 0}, {31, 1}, {1, 31}, {16, 16}, {24, 8}, {8, 24}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.direction);
        fire(c.direction);
        EXPECT_FLOAT_EQ(x, kTowerX + 10.0f + static_cast<float>(c.marker));
        EXPECT_FLOAT_EQ(y, kTowerY - 40.0f - 2.0f * static_cast<float>(c.marker));
    }
}

TEST_F(TurretArtTest, TurretsWithoutFullMarkersOrNotTurningFireFromTheCentre)
{
    struct Case
    {
        const char* name;
        int markers; // -1: no art at all
        bool rotating;
        int direction;
    };
    const Case cases[] = {
        {"no art", -1, true, 3},
        {"art with only its pivot", 0, true, 3},
        {"some markers missing", 12, true, 3},
        {"a tower that does not turn", kTurretDirections, false, 3},
        {"a direction out of range", kTurretDirections, true, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        res.clear();
        tier.art = c.markers < 0 ? nullptr : bowArt(c.markers);
        tier.rotating = c.rotating;
        fire(c.direction);
        EXPECT_FLOAT_EQ(x, kTowerX);
        EXPECT_FLOAT_EQ(y, kTowerY);
    }
}

TEST_F(TurretArtTest, WeaponFrameIsDrawnOverTheStillTower)
{
    map.towers.push_back(std::make_unique<TDTower>());
    TDTower& t = *map.towers.back();
    t.x = kTowerX;
    t.y = kTowerY;
    t.tier = &tier;
    t.directionIndex = 5;
    t.opacity = 0.5f;
    TDBattleView view;
    std::vector<TDViewEntry> entries;
    auto drawn = [&] {
        view.collectEntries(map, entries);
        std::vector<TDViewEntry> found;
        for (const TDViewEntry& e : entries)
            if (e.source == &t && e.kind == TDViewEntryKind::Tower)
                found.push_back(e);
        return found;
    };

    tier.art = bowArt(kTurretDirections, true);
    std::vector<TDViewEntry> layered = drawn();
    ASSERT_EQ(layered.size(), 2u);
    // pictures are centred on x, y; the pivot (40, 100) lands on the tower centre
    EXPECT_FLOAT_EQ(layered[0].x, kTowerX + 10 + 30 - 40); // the still tower first
    EXPECT_FLOAT_EQ(layered[0].y, kTowerY + 20 + 45 - 100);
    EXPECT_FLOAT_EQ(layered[1].x, kTowerX + 20 + 10 - 40); // then frame 5 x 4 = 20
    EXPECT_FLOAT_EQ(layered[1].y, kTowerY + 30 + 5 - 100);
    EXPECT_FLOAT_EQ(layered[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(layered[1].color.a, 0.5f);

    res.clear();
    tier.art = bowArt(kTurretDirections, false); // whole frames: nothing under them
    std::vector<TDViewEntry> whole = drawn();
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_FLOAT_EQ(whole[0].x, kTowerX + 20 + 10 - 40);
}

TEST_F(TurretArtTest, ArtWithoutMuzzlesFiresFromTheCentre)
{
    tier.art = bowArt(kTurretDirections);
    TDMap bare; // the art's timing only: muzzles are attached on their own
    attachBattleArt(bare, res);
    tower.directionIndex = 31;
    TDBullet shot(bare, &tower, &target);
    EXPECT_FLOAT_EQ(shot.x, kTowerX);
    EXPECT_FLOAT_EQ(shot.y, kTowerY);
}

} // namespace
