// The generated sprite art as a whole: every unit look walks and dies in frames that stay
// visible, the battle view shows every unit row's whole death, the bosses stand out among the
// other units, and each tower tier is bigger than the tier it grows from.

#include "td/Battle/TDMap.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/TDResources.h"
#include "td/Manifest/TDLayerList.h"
#include "td/View/TDBattleView.h"

#include "Core/File/FileManager.h"
#include "Core/File/Stream.h"
#include "Core/Resource/ImageLoader.h"
#include "Core/Resource/Null/TextureNull.h"

#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

fs::path gameDir()
{
    const fs::path fromEnv = testsupport::gameDir();
    return fromEnv.empty() ? fs::path(FENROW_GAME_DIR_DEFAULT) : fromEnv;
}

/// A decoded picture: its size, how many pixels are solid enough to be seen, and the box round
/// every pixel that is not clear.
struct Picture
{
    bool ok = false;
    int width = 0, height = 0;
    int solid = 0; // alpha at least a quarter
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    std::vector<std::uint8_t> bytes; // the file, to tell frames apart
};

Picture load(const fs::path& file)
{
    Picture p;
    std::ifstream in(file, std::ios::binary);
    p.bytes.assign(std::istreambuf_iterator<char>(in), {});
    base::MemoryStream stream(p.bytes);
    CVResultEnum opened = CV_FAIL;
    std::unique_ptr<render::ImageData> image = render::ImageLoader::instance().create(stream, L".png", nullptr, &opened);
    render::TextureNull texture;
    if (!image || opened != CV_OK || texture.CreateFromImage(*image) != CV_OK)
        return p;
    p.ok = true;
    p.width = texture.width();
    p.height = texture.height();
    p.x0 = p.width;
    p.y0 = p.height;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const std::uint32_t a = texture.pixel(x, y) >> 24;
            if (a == 0)
                continue;
            p.solid += a >= 64 ? 1 : 0;
            p.x0 = std::min(p.x0, x);
            p.y0 = std::min(p.y0, y);
            p.x1 = std::max(p.x1, x);
            p.y1 = std::max(p.y1, y);
        }
    return p;
}

td::LayerList layersOf(const std::string& path)
{
    file::FileManager& files = file::FileManager::instance();
    EXPECT_EQ(files.setDataFolder(gameDir().wstring()), CV_OK);
    return td::readLayerList(files, path);
}

/// Frame names of one animation of a group ("orc", "walk" -> "orc/walk/00", ...), in layer order.
std::vector<std::string> framesOf(const td::LayerList& list, const std::string& group, const std::string& animation)
{
    return list.childrenOf(group + "/" + animation);
}

const char* const kUnitFolders[] = {"td/units/t1units", "td/units/t2units", "td/units/t3units"};
const std::set<std::string> kBosses = {"ogre", "dragon", "golem"};

TEST(SpriteArt, EveryUnitLookWalksAndDiesInVisibleFrames)
{
    int looks = 0;
    for (const char* folder : kUnitFolders)
    {
        const td::LayerList list = layersOf(folder);
        ASSERT_TRUE(list.readable) << folder;
        for (const std::string& look : list.topGroups())
        {
            SCOPED_TRACE(std::string(folder) + "/" + look);
            const std::vector<std::string> walk = framesOf(list, look, "walk");
            const std::vector<std::string> death = framesOf(list, look, "death");
            EXPECT_GE(walk.size(), 8u);
            EXPECT_GE(death.size(), 6u);
            if (walk.empty() || death.empty())
                continue;
            ++looks;
            const Picture standing = load(gameDir() / folder / (walk.front() + ".png"));
            ASSERT_TRUE(standing.ok);
            ASSERT_GT(standing.solid, 0);
            // every step of the cycle is its own picture (a repeated one stutters)
            std::set<std::vector<std::uint8_t>> steps;
            for (const std::string& f : walk)
            {
                const Picture p = load(gameDir() / folder / (f + ".png"));
                EXPECT_EQ(p.width, standing.width) << f;
                EXPECT_EQ(p.height, standing.height) << f;
                steps.insert(p.bytes);
            }
            EXPECT_EQ(steps.size(), walk.size());
            // the fall stays in sight: each frame keeps much of the figure, the last one (held
            // while the unit fades) at least a trace, and it is not the standing picture
            for (size_t i = 0; i < death.size(); ++i)
            {
                const Picture p = load(gameDir() / folder / (death[i] + ".png"));
                ASSERT_TRUE(p.ok) << death[i];
                EXPECT_EQ(p.width, standing.width) << death[i];
                const double kept = static_cast<double>(p.solid) / standing.solid;
                EXPECT_GE(kept, i + 1 < death.size() ? 0.2 : 0.08) << death[i];
                if (i + 1 == death.size())
                {
                    EXPECT_NE(p.bytes, standing.bytes) << death[i];
                }
            }
        }
    }
    EXPECT_GE(looks, 20);
}

TEST(SpriteArt, TheBattleViewShowsEveryUnitRowsWholeDeath)
{
    // the game tables with their art from the generated folder (frames without pictures: only
    // their names and rectangles matter here)
    ASSERT_EQ(file::FileManager::instance().setDataPath(gameDir().wstring()), CV_OK);
    TDResources res;
    res.loadStartupFolders();
    TDMap map;
    attachBattleArt(map, res);
    map.loadGameTables();
    std::vector<const TDProto*> rows;
    for (const TDProto& r : map.protoStore.records())
    {
        rows.push_back(&r);
        for (const TDProto& t : r.tiers)
            rows.push_back(&t);
    }
    int units = 0;
    constexpr float kDt = 1.0f / 60.0f;
    for (const TDProto* row : rows)
    {
        if (!row->art || row->art->frames("walk").empty())
            continue; // not a unit
        ++units;
        SCOPED_TRACE("row " + std::to_string(row->id));
        const size_t deathFrames = row->art->frames("death").size();
        ASSERT_GE(deathFrames, 6u);
        ASSERT_GT(row->fps, 0.0f);
        // the row's art and timing on a plain unit (its abilities need a level round it)
        TDProto plain;
        plain.id = row->id;
        plain.art = row->art;
        plain.fps = row->fps;
        plain.speed = row->speed;
        plain.air = row->air;
        TDUnit unit;
        unit.base = unit.tier = &plain;
        unit.x = 300.0f;
        unit.y = 300.0f;
        unit.fade = 1.0f;
        unit.health = 0.0f;
        std::set<std::wstring> shown;
        float seen = 0.0f;
        for (int frame = 0; frame < 600 && unit.alive; ++frame)
        {
            unit.update(map, kDt);
            float ox = 0.0f, oy = 0.0f;
            const TDFrameEntry* f = unitFrame(unit, ox, oy);
            if (!unit.alive || !f || f->name.find(L"/death/") == std::wstring::npos || unit.fade * unit.alpha < 0.3f)
                continue;
            shown.insert(f->name);
            seen += kDt;
        }
        EXPECT_FALSE(unit.alive) << "the dead unit is never removed";
        EXPECT_EQ(shown.size(), deathFrames) << "not every death frame is shown";
        EXPECT_GE(seen, static_cast<float>(deathFrames) / row->fps) << "the death is cut short";
    }
    EXPECT_GE(units, 23);
}

TEST(SpriteArt, BossesAreClearlyBiggerThanEveryOtherUnit)
{
    std::map<std::string, int> solid; // look -> solid pixels of its first walk frame
    for (const char* folder : kUnitFolders)
    {
        const td::LayerList list = layersOf(folder);
        for (const std::string& look : list.topGroups())
        {
            const std::vector<std::string> walk = framesOf(list, look, "walk");
            if (!walk.empty())
                solid[look] = load(gameDir() / folder / (walk.front() + ".png")).solid;
        }
    }
    for (const std::string& boss : kBosses)
    {
        ASSERT_TRUE(solid.count(boss)) << boss;
        for (const auto& [look, area] : solid)
            if (!kBosses.count(look))
            {
                EXPECT_GE(solid[boss], area * 1.4) << boss << " beside " << look;
            }
    }
}

TEST(SpriteArt, EachTowerTierIsBiggerThanTheTierItGrowsFrom)
{
    // (folder, tier group, the group it grows from, whether it continues the family's line);
    // a branch (the last two tiers) has its own shape and need only be as wide as its root
    struct Step
    {
        const char* folder;
        const char* tier;
        const char* from;
        bool line;
    };
    const Step steps[] = {
        {"dart", "archer_2", "archer_1", true},      {"dart", "archer_3", "archer_2", true},
        {"dart", "archer_4", "archer_3", false},     {"dart", "ballista", "archer_3", false},
        {"cannon", "cannon_2", "cannon_1", true},    {"cannon", "cannon_3", "cannon_2", true},
        {"cannon", "cannon_4", "cannon_3", false},   {"cannon", "cannon_5", "cannon_3", false},
        {"artillery", "mage_2", "mage_1", true},     {"artillery", "mage_3", "mage_2", true},
        {"artillery", "mage_4", "mage_3", false},    {"artillery", "mage_5", "mage_3", false},
        {"support", "support_2", "support_1", true}, {"support", "support_3", "support_2", true},
        {"support", "support_4", "support_3", false}, {"support", "support_5", "support_3", false},
    };
    struct Box
    {
        int width = 0, height = 0;
    };
    // the tower at rest: its still picture's box (turning towers keep their weapon apart, so the
    // box is the tower they stand on)
    auto boxOf = [](const td::LayerList& list, const std::string& folder, const std::string& tier) {
        Box b;
        const td::LayerRecord* idle = list.find(tier + "/idle/00");
        if (!idle)
            return b;
        if (!idle->atlas.empty())
            return Box{idle->width, idle->height}; // an atlas cell is cut to its covered box
        const Picture p = load(gameDir() / "td/towers" / folder / (tier + "/idle/00.png"));
        return p.x1 < 0 ? b : Box{p.x1 - p.x0 + 1, p.y1 - p.y0 + 1};
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(std::string(s.folder) + ": " + s.tier + " from " + s.from);
        const td::LayerList list = layersOf(std::string("td/towers/") + s.folder);
        ASSERT_TRUE(list.readable);
        const Box tier = boxOf(list, s.folder, s.tier), from = boxOf(list, s.folder, s.from);
        ASSERT_GT(tier.width, 0);
        ASSERT_GT(from.width, 0);
        EXPECT_GE(tier.width, from.width);
        if (s.line)
        {
            EXPECT_GT(tier.width, from.width);
            EXPECT_GT(tier.height, from.height);
        }
    }
}

} // namespace
