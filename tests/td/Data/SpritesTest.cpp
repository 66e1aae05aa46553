/*
 * Tests the sprite registry TDResources and the objects built on it. Layered image folders
 * described by layers.xml become named sprite sets with a frame list per animation. TDSpriteClip
 * plays one animation of a set with a pivot and a frame clock, TDAnimatedSprite and TDSpriteList
 * manage sprite lifetime, and TDButtonFrame scales on hover. The fixture points the file manager
 * at a scratch folder and writes layers.xml files into it. Sets are looked up by path through the
 * shared res member, so clips and sprites built in one test share its sets.
 */
#include "td/Data/TDAnimatedSprite.h"
#include "td/Data/TDFrameEntry.h"
#include "td/Data/TDResources.h"
#include "td/Data/TDSpriteClip.h"

#include "Core/File/FileManager.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A data folder with layered image folders described by layers.xml only (no pixels: the registry
// runs without a renderer here, so frames carry rectangles and names but no images).
class SpritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDir = testsupport::makeTempDir("gamedata_sprites");
        ASSERT_EQ(file::FileManager::instance().setDataPath(mDir.wstring()), CV_OK);
    }

    // Writes one Layer element per string, taking the string as the element's attributes verbatim,
    // each with opacity 255.
    void layered(const std::string& folder, const std::vector<std::string>& layers)
    {
        std::filesystem::create_directories(mDir / folder);
        std::ofstream out(mDir / folder / "layers.xml", std::ios::binary);
        out << "<Layers>\n";
        for (const std::string& l : layers)
            out << "  <Layer " << l << " opacity=\"255\"/>\n";
        out << "</Layers>\n";
    }

    std::filesystem::path mDir;
    TDResources res;
};

// Layer names read as group/animation/frame: each group becomes a set named td/ plus the group,
// and a bare group/name goes into the unnamed animation. Names nested deeper, or with an unknown
// animation, add no frames.
TEST_F(SpritesTest, FolderGroupsBecomeSetsWithAnimationsInLayerOrder)
{
    layered("td/units/t1units", {
                                    R"(name="orc/walk/2" x="0" y="0" width="10" height="10")",
                                    R"(name="orc/walk/10" x="1" y="0" width="10" height="10")",
                                    R"(name="orc/death/1" x="2" y="0" width="10" height="10")",
                                    R"(name="orc/walk/deeper/x" x="3" y="0" width="10" height="10")",
                                    R"(name="orc/unknown/1" x="4" y="0" width="10" height="10")",
                                    R"(name="orc/body" x="5" y="0" width="10" height="10")",
                                    R"(name="ui/x" x="6" y="7" width="8" height="9")",
                                });
    res.loadFolder(L"td/units/t1units");
    // The one folder yields two sets, orc and ui.
    ASSERT_EQ(res.sets().size(), 2u);
    TDSpriteSet* orc = res.findSet(L"td/orc");
    ASSERT_NE(orc, nullptr);
    EXPECT_EQ(orc->imagePath, L"td/orc");
    EXPECT_EQ(orc->source, nullptr); // folder sets keep only their frames
    const TDFrameList& walk = orc->frames("walk");
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_EQ(walk[0]->name, L"orc/walk/2"); // the file's order, not the names' order
    EXPECT_EQ(walk[1]->name, L"orc/walk/10");
    EXPECT_EQ(orc->frames("death").size(), 1u);
    ASSERT_EQ(orc->frames("").size(), 1u);
    EXPECT_EQ(orc->frames("")[0]->name, L"orc/body");
    EXPECT_EQ(orc->animations.count("unknown"), 0u);

    // Frames are found by set path, full layer name and animation; ui/x sits in the unnamed
    // animation.
    TDFrameEntry* x = res.findFrame(L"td/ui", L"ui/x", L"");
    ASSERT_NE(x, nullptr);
    EXPECT_FLOAT_EQ(x->rect.x, 6.0f);
    EXPECT_FLOAT_EQ(x->rect.height, 9.0f);
    EXPECT_EQ(res.findFrame(L"td/ui", L"x", L""), nullptr); // short names find nothing
    EXPECT_EQ(res.findFrame(L"td/none", L"ui/x", L""), nullptr);
    EXPECT_EQ(res.findFrame(L"td/ui", L"ui/x", L"walk"), nullptr);

    res.loadFolder(L"td/units/missing"); // no sets, no crash
    EXPECT_EQ(res.sets().size(), 2u);
    res.clear();
    EXPECT_TRUE(res.sets().empty());
}

// setForRow uses the folder set named by psd, otherwise the one named by img. Failing both, it
// loads a set from td/ plus psd once and reuses it, and a row with neither gives null.
TEST_F(SpritesTest, RowsReuseSetsByFolderOrPictureAndMakeTheirOwn)
{
    layered("td/units/t1units", {R"(name="orc/walk/1" x="0" y="0" width="4" height="4")"});
    layered("td/goblin", {R"(name="walk/1" x="0" y="0" width="4" height="4")"});
    res.loadFolder(L"td/units/t1units");
    tinyxml2::XMLDocument doc;
    auto row = [&](const char* id, const char* psd, const char* img) {
        tinyxml2::XMLElement* e = doc.NewElement("unit");
        e->SetAttribute("id", id);
        e->SetAttribute("psd", psd);
        e->SetAttribute("img", img);
        return e;
    };
    TDSpriteSet* folderSet = res.findSet(L"td/orc");
    EXPECT_EQ(res.setForRow(*row("1", "orc", "whatever")), folderSet);
    EXPECT_EQ(res.setForRow(*row("2", "", "orc")), folderSet); // the picture path names the folder set
    EXPECT_EQ(res.setForRow(*row("3", "", "")), nullptr);

    TDSpriteSet* goblin = res.setForRow(*row("4", "goblin", ""));
    ASSERT_NE(goblin, nullptr);
    EXPECT_EQ(goblin->name, L"td/goblin");
    EXPECT_EQ(goblin->id, 4);
    EXPECT_EQ(goblin->animated, 1);
    // In a set's own folder a layer name has no group part, so walk/1 lands in the walk animation.
    EXPECT_EQ(goblin->frames("walk").size(), 1u);
    EXPECT_NE(goblin->source, nullptr);
    // Row 5 gets the set made for row 4 rather than a new one.
    EXPECT_EQ(res.setForRow(*row("5", "goblin", "")), goblin); // found again on the next load

    // A row without a picture must not take the art of an earlier row without one.
    TDSpriteSet* troll = res.setForRow(*row("6", "troll", ""));
    ASSERT_NE(troll, nullptr);
    EXPECT_NE(troll, goblin);
    EXPECT_EQ(troll->frames("walk").size(), 0u); // no such image: a set without frames
}

// Ten 20 by 10 frames at x 100 to 109 and y 200; the second folder adds an s_point layer, which
// the clip takes as its pivot.
TEST_F(SpritesTest, ClipPivotTimingAndPlacement)
{
    std::vector<std::string> layers;
    for (int i = 0; i < 10; ++i)
        layers.push_back("name=\"f" + std::to_string(i) + "\" x=\"" + std::to_string(100 + i) +
                         "\" y=\"200\" width=\"20\" height=\"10\"");
    layered("td/fx", layers);
    layers.push_back(R"(name="s_point/p" x="110" y="205" width="1" height="1")");
    layered("td/fx_pivot", layers);

    TDSpriteClip plain(res, L"td/fx", L"");
    EXPECT_EQ(plain.frameCount(), 10);
    EXPECT_FLOAT_EQ(plain.pivotX, 50.0f);
    EXPECT_FLOAT_EQ(plain.pivotY, 30.0f);
    // At 30 frames per second, 0.33 s gives 9.9, which shows frame 9.
    plain.advance(0.33f);
    EXPECT_EQ(plain.frameIndex(), 9);
    plain.advance(0.0034f); // reaches 10 / 30 s: back to the first frame
    EXPECT_EQ(plain.frameIndex(), 0);
    EXPECT_FLOAT_EQ(plain.time, 0.0f);

    TDSpriteClip pivoted(res, L"td/fx_pivot", L"");
    EXPECT_FLOAT_EQ(pivoted.pivotX, 110.0f);
    EXPECT_FLOAT_EQ(pivoted.pivotY, 205.0f);
    // 0.05 s at 30 frames per second gives 1.5, which shows frame 1.
    pivoted.time = 0.05f; // frame 1
    TDFrameEntry* f = pivoted.currentFrame(300.0f, 400.0f, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name, L"f1");
    // The centred image's top-left corner lands at (x + rect.x - pivot.x, y + rect.y - pivot.y).
    float cx = -10.0f, cy = -5.0f;
    f->transform.apply(cx, cy);
    EXPECT_FLOAT_EQ(cx, 300.0f + 101.0f - 110.0f);
    EXPECT_FLOAT_EQ(cy, 400.0f + 200.0f - 205.0f);

    Transform2D twice;
    twice.Scale(2.0f, 2.0f);
    // The extra transform acts on the point first: (1, 1) scaled by 2 becomes (2, 2), then rect.x
    // - pivotX and the half size (10, 5) are added.
    f = pivoted.currentFrame(0.0f, 0.0f, &twice);
    float px = 1.0f, py = 1.0f;
    f->transform.apply(px, py);
    EXPECT_FLOAT_EQ(px, 2.0f + 101.0f + 10.0f - 110.0f); // extra first, then the placement
    EXPECT_FLOAT_EQ(py, 2.0f + 200.0f + 5.0f - 205.0f);

    // At time 0.05, fps 1000 gives 50, past the last index; the clip clamps to frame 9 instead of
    // wrapping.
    pivoted.fps = 1000.0f; // a clock past the end still shows the last frame
    EXPECT_EQ(pivoted.frameIndex(), 9);
    // The fx set has no walk animation, so this clip has no frames and currentFrame returns null.
    TDSpriteClip empty(res, L"td/fx", L"walk");
    EXPECT_EQ(empty.currentFrame(0, 0, nullptr), nullptr);
    EXPECT_EQ(res.findSet(L"td/fx"), plain.set); // one set per path
}

// A target at a fixed position for the follow checks.
struct Follow final : TDSpriteTarget
{
    float spriteTargetX() const override { return 1.0f; }
    float spriteTargetY() const override { return 2.0f; }
};

TEST_F(SpritesTest, AnimatedSpriteLivesFadesAndWaits)
{
    std::vector<std::string> layers;
    for (int i = 0; i < 10; ++i)
        layers.push_back("name=\"f" + std::to_string(i) + "\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"");
    layered("td/boom", layers);

    // The expected default is 20 fps, so ten frames last 0.5 s.
    TDAnimatedSprite once(res, L"td/boom");
    EXPECT_FLOAT_EQ(once.clip->fps, 20.0f);
    EXPECT_FLOAT_EQ(once.length(), 0.5f);
    float t = 0.0f;
    while (once.isAlive() && t < 2.0f)
    {
        once.update(0.01f);
        t += 0.01f;
    }
    EXPECT_NEAR(t, 0.46f, 0.011f); // dies once frameCount - 1 < elapsed * fps, i.e. after 0.45 s

    // With a 0.25 s delay the clip still shows frame 0 after 0.20 s; after 0.30 s, 0.05 s of
    // animation at 20 fps gives frame 1.
    TDAnimatedSprite delayed(res, L"td/boom");
    delayed.delay = 0.25f;
    for (int i = 0; i < 20; ++i)
        delayed.update(0.01f);
    EXPECT_EQ(delayed.clip->frameIndex(), 0); // still waiting
    for (int i = 0; i < 10; ++i)
        delayed.update(0.01f);
    EXPECT_EQ(delayed.clip->frameIndex(), 1); // 0.05 s of animation after the delay
    EXPECT_TRUE(delayed.isAlive());

    TDAnimatedSprite looping(res, L"td/boom");
    // Looping keeps the sprite alive through 2 s of updates and keeps elapsed below the length.
    looping.loop = 1;
    for (int i = 0; i < 200; ++i)
        looping.update(0.01f);
    EXPECT_TRUE(looping.isAlive());
    EXPECT_LT(looping.elapsed, looping.length());

    Follow target;
    looping.follow(&target);
    // follow(nullptr) leaves the earlier target in place.
    looping.follow(nullptr);
    EXPECT_EQ(looping.target, &target);

    std::vector<TDFrameEntry*> frames;
    // Queuing a live sprite adds one frame to the list.
    looping.queue(frames);
    EXPECT_EQ(frames.size(), 1u);
}

// add ignores null. The two-frame sprite ends within 0.2 s at 20 fps and is removed, while the
// looping one moves to the front and the plain TDSprite stays.
TEST_F(SpritesTest, SpriteListDropsEndedSpritesKeepingOrder)
{
    layered("td/boom", {R"(name="a" x="0" y="0" width="4" height="4")", R"(name="b" x="0" y="0" width="4" height="4")"});
    TDSpriteList list;
    list.add(nullptr);
    auto longer = std::make_unique<TDAnimatedSprite>(res, L"td/boom");
    longer->loop = 1;
    TDSprite* keep = longer.get();
    list.add(std::make_unique<TDAnimatedSprite>(res, L"td/boom"));
    list.add(std::move(longer));
    list.add(std::make_unique<TDSprite>());
    ASSERT_EQ(list.sprites().size(), 3u);
    list.update(0.2f);
    ASSERT_EQ(list.sprites().size(), 2u);
    EXPECT_EQ(list.sprites()[0].get(), keep);
}

// A point counts as hovered only strictly inside the rectangle; points on any edge count as
// outside. Hovering shrinks the scale to 0.9 within about 0.2 s, leaving recovers to 1 within
// about 0.1 s, neither overshoots, and other hovered values leave the scale alone.
TEST(TDButtonFrame, HoverShrinksAndRecovers)
{
    TDButtonFrame b;
    b.rect = {10.0f, 20.0f, 100.0f, 50.0f};
    const struct
    {
        float x, y;
        int hovered;
    } points[] = {{50, 40, 1}, {10, 40, 0}, {110, 40, 0}, {50, 20, 0}, {50, 69.9f, 1}, {50, 70, 0}};
    for (const auto& p : points)
    {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        b.hoverTest(p.x, p.y);
        EXPECT_EQ(b.hovered, p.hovered);
    }
    b.hoverTest(50, 40);
    for (int i = 0; i < 20; ++i)
        b.update(0.01f);
    EXPECT_NEAR(b.scale, 0.9f, 1e-5f);
    b.update(1.0f);
    EXPECT_FLOAT_EQ(b.scale, 0.9f);
    b.hoverTest(0, 0);
    for (int i = 0; i < 10; ++i)
        b.update(0.01f);
    EXPECT_NEAR(b.scale, 1.0f, 1e-5f);
    b.hovered = 2; // neither state: the scale stays
    b.scale = 0.95f;
    b.update(0.1f);
    EXPECT_FLOAT_EQ(b.scale, 0.95f);

    // placePoint scales the point by the button scale, moves it to the rect centre (60, 45), then
    // scales by the first argument about the shared scaling centre.
    TDButtonFrame::setScalingCentre(512.0f, 384.0f);
    float x = -50.0f, y = -25.0f; // top-left corner of the centred image
    TDButtonFrame::placePoint(2.0f, 0.9f, b.rect, x, y);
    EXPECT_FLOAT_EQ(x, 512.0f + 2.0f * (0.9f * -50.0f + 60.0f - 512.0f));
    EXPECT_FLOAT_EQ(y, 384.0f + 2.0f * (0.9f * -25.0f + 45.0f - 384.0f));
    // The scaling centre is static state, so it is put back for other tests.
    TDButtonFrame::setScalingCentre(0.0f, 0.0f);
}

} // namespace
