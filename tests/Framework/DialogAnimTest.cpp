// Dialog effects: envelope evaluation against its formulas, the animation and mesh library
// readers on damaged input, a layer driven by a channel, and the show/hide state machine of a
// dialog, including dialogs whose effects cannot be made.

#include "Core/App/MainLog.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Null/RenderNull.h"
#include "Framework/Anim/AnimFile.h"
#include "Framework/Anim/DialogAnimEffects.h"
#include "Framework/Anim/DialogEffectsManager.h"
#include "Framework/Anim/Envelope.h"
#include "Framework/Anim/LayerAnim.h"
#include "Framework/Anim/MeshLibraryFile.h"
#include "Framework/Layer/Layer.h"
#include "Framework/Widget/Dialog.h"
#include "Framework/Widget/FrameManager.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using animation::Envelope;
using animation::Key;

// Builds a key, linear by default. p0 to p3 are shape parameters whose use depends on the shape,
// as the cases below set them.
Key key(float time, float value, int shape = animation::ShapeLinear, float p0 = 0, float p1 = 0, float p2 = 0,
        float p3 = 0)
{
    Key k;
    k.time = time;
    k.value = value;
    k.shape = shape;
    k.p0 = p0;
    k.p1 = p1;
    k.p2 = p2;
    k.p3 = p3;
    return k;
}

// pre and post choose the behaviour before the first key and after the last; both default to
// constant.
Envelope envelope(std::vector<Key> keys, int pre = animation::BehaviourConstant, int post = animation::BehaviourConstant)
{
    Envelope e;
    e.pre = pre;
    e.post = post;
    e.keys = std::move(keys);
    return e;
}

struct EnvelopeCase
{
    const char* name;
    Envelope envelope;
    float t;
    float expected;
};

TEST(EnvelopeTest, EvaluatesTheKeyedCurvesAndBehaviours)
{
    using namespace animation;
    // Keys (1, 0) and (3, 10): a 2-unit span rising 5 per unit.
    const auto line = [](int pre, int post) { return envelope({key(1, 0), key(3, 10)}, pre, post); };
    // Worked through line(): the middle at 2.5 gives 0 + 5 * 1.5 = 7.5. Repeat at 4 wraps to 2 and
    // gives 5, and offset adds one span's rise, 5 + 10 = 15. Oscillate at 3.5 mirrors to 2.5
    // (7.5), while at 5.5 it is two spans on and stays at 1.5 (2.5). TCB with full tension at 0.25
    // gives 10 * (3u² - 2u³) = 1.5625. Hermite at 0.5 gives 5 + 0.125 * 20 = 7.5.
    const std::vector<EnvelopeCase> cases = {
        {"no keys", envelope({}), 0.5f, 0.0f},
        {"one key before", envelope({key(2, 7)}), -5.0f, 7.0f},
        {"one key after", envelope({key(2, 7)}), 100.0f, 7.0f},
        {"first key exactly", line(BehaviourReset, BehaviourReset), 1.0f, 0.0f},
        {"last key exactly", line(BehaviourReset, BehaviourReset), 3.0f, 10.0f},
        {"linear middle", line(BehaviourConstant, BehaviourConstant), 2.5f, 7.5f},
        {"reset before", line(BehaviourReset, BehaviourReset), 0.0f, 0.0f},
        {"reset after", envelope({key(1, 4), key(3, 10)}, BehaviourReset, BehaviourReset), 9.0f, 0.0f},
        {"constant before", envelope({key(1, 4), key(3, 10)}), 0.0f, 4.0f},
        {"constant after", envelope({key(1, 4), key(3, 10)}), 9.0f, 10.0f},
        {"linear before", line(BehaviourLinear, BehaviourLinear), 0.0f, -5.0f},
        {"linear after", line(BehaviourLinear, BehaviourLinear), 4.0f, 15.0f},
        {"repeat after, first key at 1", line(BehaviourRepeat, BehaviourRepeat), 4.0f, 5.0f},
        {"repeat before", line(BehaviourRepeat, BehaviourRepeat), 0.5f, 7.5f},
        {"offset after", line(BehaviourOffset, BehaviourOffset), 4.0f, 15.0f},
        {"offset before", line(BehaviourOffset, BehaviourOffset), 0.0f, -5.0f},
        {"oscillate mirrors an odd cycle, first key at 1", line(BehaviourOscillate, BehaviourOscillate), 3.5f, 7.5f},
        {"oscillate keeps an even cycle", line(BehaviourOscillate, BehaviourOscillate), 5.5f, 2.5f},
        {"oscillate before", line(BehaviourOscillate, BehaviourOscillate), 0.5f, 2.5f},
        {"repeat over an empty span", envelope({key(2, 3), key(2, 9)}, BehaviourRepeat, BehaviourRepeat), 5.0f, 3.0f},
        {"stepped holds the first value", envelope({key(0, 0), key(1, 10, ShapeStepped)}), 0.5f, 0.0f},
        {"TCB, two keys", envelope({key(0, 0, ShapeTcb), key(1, 10, ShapeTcb)}), 0.5f, 5.0f},
        {"TCB, full tension eases", envelope({key(0, 0, ShapeTcb, 1), key(1, 10, ShapeTcb, 1)}), 0.25f, 1.5625f},
        {"Hermite, explicit tangents", envelope({key(0, 0, ShapeHermite, 0, 20), key(1, 10, ShapeHermite)}), 0.5f,
         7.5f},
        {"2D Bezier, symmetric handles",
         envelope({key(0, 0, ShapeBezier2, 0, 0, 1.0f / 3.0f, 0), key(1, 10, ShapeBezier2, -1.0f / 3.0f, 0)}), 0.5f,
         5.0f},
        {"unknown shape", envelope({key(0, 0), key(1, 10, 9)}), 0.5f, 0.0f},
        {"not a number", line(BehaviourLinear, BehaviourLinear), std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const EnvelopeCase& c : cases)
        EXPECT_NEAR(evaluate(c.envelope, c.t), c.expected, 0.01f) << c.name;
}

TEST(EnvelopeTest, TcbThroughThreeKeysUsesTheNeighbours)
{
    // out(k1) = q * ((v1 - v0) + (v2 - v1)) with q = 1 / 2; in(k2) at the end: d.
    const Envelope e = envelope({key(0, 0, animation::ShapeTcb), key(1, 10, animation::ShapeTcb),
                                 key(2, 10, animation::ShapeTcb)});
    // The middle key's out tangent is 0.5 * ((10 - 0) + (10 - 10)) = 5. At t = 1.5, u = 0.5, so h1
    // = h2 = 0.5 and h3 = 0.125, and the expected value is 5 + 5 + 0.625 = 10.625.
    const float out = 0.5f * (10.0f + 0.0f);
    const float u = 0.5f;
    const float h1 = 2 * u * u * u - 3 * u * u + 1;
    const float h2 = 3 * u * u - 2 * u * u * u;
    const float h3 = u * u * u - 2 * u * u + u;
    EXPECT_NEAR(animation::evaluate(e, 1.5f), h1 * 10 + h2 * 10 + h3 * out, 1e-4f);
}

// ---- Readers ----

animation::AnimFileData sampleAnim(bool camera)
{
    // Scene "drop" runs from 0 to 1. The panel entry holds every channel at 1, moves y from -100
    // to 0 over that time, and dissolves from 1 to 0 by 0.5.
    animation::AnimFileData a;
    a.scene = "drop";
    a.start = 0.0f;
    a.end = 1.0f;
    animation::AnimEntry e;
    e.name = "panel";
    e.object = "dialog";
    e.layer = "panel";
    for (auto& c : e.channels)
        c = envelope({key(0, 1)});
    e.channels[animation::ChannelPositionY] = envelope({key(0, -100, animation::ShapeTcb), key(1, 0)});
    e.channels[animation::ChannelDissolve] = envelope({key(0, 1), key(0.5f, 0)});
    // The camera entry on the "screen_res" object comes first; the reader marks it skipped.
    if (camera)
    {
        animation::AnimEntry cam;
        cam.object = "screen_res";
        cam.layer = "null";
        a.entries.push_back(cam);
    }
    a.entries.push_back(e);
    return a;
}

lightwave::MeshLibraryFileData sampleMeshes()
{
    // A 40 by 20 quad of four vertices drawn as the triangles 0-1-2 and 0-2-3, with one mesh
    // "panel" covering all 4 vertices and 6 indices.
    lightwave::MeshLibraryFileData lib;
    lib.vertices = {{0, 0, 0, 0, 1}, {40, 0, 0, 1, 1}, {40, 20, 0, 1, 0}, {0, 20, 0, 0, 0}};
    lib.indices = {0, 1, 2, 0, 2, 3};
    lightwave::MeshRecord m;
    m.name = "panel";
    m.texture = "panel.tga";
    m.vertexCount = 4;
    m.indexCount = 6;
    lib.meshes.push_back(m);
    return lib;
}

TEST(AnimFileTest, ReadsWhatWasWrittenAndRefusesEveryCutOrDamage)
{
    const std::vector<std::uint8_t> bytes = animation::writeAnimFile(sampleAnim(true));
    animation::AnimFileData read;
    std::string why;
    ASSERT_TRUE(animation::readAnimFile(bytes, read, why)) << why;
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_TRUE(read.entries[0].skipped());
    EXPECT_EQ(read.entries[1].channels[animation::ChannelPositionY].keys.size(), 2u);
    // Every strict prefix of a valid file, from empty to one byte short, must be refused.
    for (std::size_t n = 0; n < bytes.size(); ++n)
    {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(animation::readAnimFile(cut, read, why)) << "cut at " << n;
    }

    struct Damage
    {
        const char* name;
        std::function<void(animation::AnimFileData&)> apply;
    };
    // Each damage is written out by writeAnimFile and must be refused by the reader.
    const std::vector<Damage> damages = {
        {"NaN value", [](auto& a) { a.entries[1].channels[0].keys[0].value = std::nanf(""); }},
        {"keys out of order", [](auto& a) { a.entries[1].channels[animation::ChannelPositionY].keys[0].time = 2.0f; }},
        {"unknown shape", [](auto& a) { a.entries[1].channels[3].keys[0].shape = 6; }},
        {"unknown behaviour", [](auto& a) { a.entries[1].channels[3].post = 7; }},
        {"end before start", [](auto& a) { a.end = -1.0f; }},
        {"parent past the entries", [](auto& a) {
             a.entries[1].hasParent = true;
             // Index 5 lies past the file's two entries.
             a.entries[1].parent = 5;
         }},
    };
    for (const Damage& d : damages)
    {
        animation::AnimFileData a = sampleAnim(true);
        d.apply(a);
        EXPECT_FALSE(animation::readAnimFile(animation::writeAnimFile(a), read, why)) << d.name;
    }
    // A count the file cannot hold is refused before anything is allocated.
    std::vector<std::uint8_t> huge = bytes;
    const std::size_t countAt = 4 + 4 + 4 + 4; // scene "drop", start, end
    // Changing one byte of the entry count makes it far larger than the remaining bytes could
    // describe.
    huge[countAt + 3] = 0x7F;
    EXPECT_FALSE(animation::readAnimFile(huge, read, why));
}

TEST(MeshLibraryFileTest, ChecksCountsRangesAndTheEndMarker)
{
    const std::vector<std::uint8_t> bytes = lightwave::writeMeshLibraryFile(sampleMeshes());
    lightwave::MeshLibraryFileData read;
    std::string why;
    ASSERT_TRUE(lightwave::readMeshLibraryFile(bytes, read, why)) << why;
    EXPECT_EQ(read.meshes[0].name, "panel");
    for (std::size_t n = 0; n < bytes.size(); ++n)
    {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        // Every strict prefix of the mesh library must be refused as well.
        EXPECT_FALSE(lightwave::readMeshLibraryFile(cut, read, why)) << "cut at " << n;
    }
    struct Damage
    {
        const char* name;
        std::function<void(lightwave::MeshLibraryFileData&)> apply;
    };
    // Index 4 lies outside the mesh's four vertices (0 to 3). vertexCount 5 runs past the 4-vertex
    // array, and firstIndex 1 makes six indices end past the 6-index array.
    const std::vector<Damage> damages = {
        {"end marker 2013", [](auto& l) { l.endMarker = 2013; }},
        {"index outside its mesh", [](auto& l) { l.indices[2] = 4; }},
        {"vertices past the array", [](auto& l) { l.meshes[0].vertexCount = 5; }},
        {"indices past the array", [](auto& l) { l.meshes[0].firstIndex = 1; }},
        {"vertex not finite", [](auto& l) { l.vertices[1].x = std::numeric_limits<float>::infinity(); }},
    };
    for (const Damage& d : damages)
    {
        lightwave::MeshLibraryFileData l = sampleMeshes();
        d.apply(l);
        EXPECT_FALSE(lightwave::readMeshLibraryFile(lightwave::writeMeshLibraryFile(l), read, why)) << d.name;
    }
    lightwave::MeshLibraryFileData old = sampleMeshes();
    old.endMarker = 2011;
    // An end marker of 2011 is accepted.
    EXPECT_TRUE(lightwave::readMeshLibraryFile(lightwave::writeMeshLibraryFile(old), read, why));
}

TEST(LayerAnimTest, ChannelsDriveTheLayerAndDissolveIsClamped)
{
    animation::AnimEntry e;
    layer::Layer target;
    // LayerAnim reads e as it is at each Apply, since channels changed after construction take
    // effect. e must therefore outlive anim.
    animation::LayerAnim anim(&target, e);
    ASSERT_EQ(anim.Apply(0.0f), CV_OK);
    // Channels without keys give 0: the layer collapses, which is why show animations must key scale.
    EXPECT_FLOAT_EQ(target.scale().x, 0.0f);
    EXPECT_FLOAT_EQ(target.opacity(), 1.0f);

    e.channels[animation::ChannelPositionX] = envelope({key(0, 0), key(1, 100)});
    e.channels[3] = envelope({key(0, 0.25f)}); // the file's first rotation channel
    e.channels[4] = envelope({key(0, 0.5f)});  // and its second
    e.channels[animation::ChannelScaleX] = envelope({key(0, 2)});
    // Dissolve is clamped to 0..1 and opacity is 1 minus it: 1.2 gives 0, -0.5 gives 1, 0.25 gives
    // 0.75.
    for (auto [dissolve, opacity] : {std::pair{1.2f, 0.0f}, {-0.5f, 1.0f}, {0.25f, 0.75f}})
    {
        e.channels[animation::ChannelDissolve] = envelope({key(0, dissolve)});
        ASSERT_EQ(anim.Apply(0.5f), CV_OK);
        EXPECT_FLOAT_EQ(target.opacity(), opacity) << dissolve;
    }
    // x is keyed from 0 to 100 over 0..1, so at 0.5 it is 50.
    EXPECT_FLOAT_EQ(target.position().x, 50.0f);
    // The file's first rotation channel is y, its second x.
    EXPECT_FLOAT_EQ(target.rotation().x, 0.5f);
    EXPECT_FLOAT_EQ(target.rotation().y, 0.25f);
    EXPECT_FLOAT_EQ(target.scale().x, 2.0f);
}

// ---- Effects on a dialog ----

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

void writeTga(const fs::path& path, int w, int h)
{
    fs::create_directories(path.parent_path());
    // Writes an 18-byte header and w * h * 4 filler bytes of 0x7f. w and h each go into a single
    // header byte, so both must stay below 256.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(w);
    bytes[14] = static_cast<char>(h);
    bytes[16] = 32;
    bytes[17] = 0x28;
    bytes += std::string(static_cast<std::size_t>(w * h * 4), '\x7f');
    std::ofstream(path, std::ios::binary) << bytes;
}

// Records "shown" when showing completes and "deleted" when the object is destroyed, into a
// caller's vector that must outlive it. Tests read the log to see when the show finished and when
// the dialog was freed.
class RecordingDialog final : public widget::Dialog
{
public:
    RecordingDialog(const char* name, std::vector<std::string>* log) : Dialog(name), mLog(log)
    {
        setRect({0, 0, 1024, 768});
    }
    ~RecordingDialog() override { mLog->push_back("deleted"); }
    CVResultEnum OnShown() override
    {
        mLog->push_back("shown");
        return CV_OK;
    }

private:
    std::vector<std::string>* mLog;
};

class DialogEffectsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mDir = testsupport::makeTempDir("dialog-effects");
        ASSERT_EQ(file::FileManager::instance().setDataPath(mDir.wstring()), CV_OK);
        render::RenderInitParam p;
        p.clientWidth = 1024;
        p.clientHeight = 768;
        ASSERT_EQ(mRender.InitRender(nullptr, p), CV_OK);
        // fx holds the mesh library, its panel texture, a show animation with the camera entry, a
        // hide animation ending at 0.5, one with the panel entry twice, and one with its last 7
        // bytes cut.
        writeBytes(mDir / "fx/dialog.lib", lightwave::writeMeshLibraryFile(sampleMeshes()));
        writeTga(mDir / "fx/images/panel.tga", 4, 4);
        writeBytes(mDir / "fx/show.anim", animation::writeAnimFile(sampleAnim(true)));
        animation::AnimFileData hide = sampleAnim(false);
        hide.end = 0.5f;
        writeBytes(mDir / "fx/hide.anim", animation::writeAnimFile(hide));
        animation::AnimFileData two = sampleAnim(false);
        two.entries.push_back(two.entries[0]);
        writeBytes(mDir / "fx/two.anim", animation::writeAnimFile(two));
        std::vector<std::uint8_t> cut = animation::writeAnimFile(sampleAnim(false));
        cut.resize(cut.size() - 7);
        writeBytes(mDir / "fx/cut.anim", cut);

        // The effects manager is a single instance, so SetUp clears it, gives it this render, and
        // makes it the factory every Dialog asks for effects. TearDown undoes all three so other
        // tests start clean.
        auto& m = widget::DialogEffectsManager::instance();
        m.clear();
        m.setRender(&mRender);
        widget::Dialog::setEffectsFactory(&widget::DialogEffectsManager::effectsFor);
        mScreen = new widget::BaseBoard();
        mScreen->setRect({0, 0, 1024, 768});
        ASSERT_EQ(mManager.AddFrame(mScreen, false, true, false), CV_OK);
    }
    void TearDown() override
    {
        widget::DialogEffectsManager::instance().setPreloadDeferred(false);
        widget::DialogEffectsManager::instance().clear();
        widget::Dialog::setEffectsFactory(nullptr);
    }

    CVResultEnum configure(const std::string& xml)
    {
        tinyxml2::XMLDocument doc;
        EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        return widget::DialogEffectsManager::instance().Configure(*doc.FirstChildElement("DialogEffects"));
    }
    /// Effects "e" from the two files, bound to the dialog "D".
    CVResultEnum bind(const char* show, const char* hide, bool preload)
    {
        // For ("show.anim", "hide.anim", true) this builds an Anim "e" with both fx/ paths,
        // preload="", and a binding of dialog D to "e". Preloading is asked for only by the
        // attribute being present.
        return configure(std::string("<DialogEffects><Data><Anim name=\"e\" show_anim_data=\"fx/") + show +
                         "\" hide_anim_data=\"fx/" + hide + "\"" + (preload ? " preload=\"\"" : "") +
                         "/></Data><Dialogs><D effects=\"e\"/></Dialogs></DialogEffects>");
    }

    fs::path mDir;
    render::RenderNull mRender;
    widget::FrameManager mManager;
    widget::BaseBoard* mScreen = nullptr;
};

TEST_F(DialogEffectsTest, ShowRunsToItsEndThenAHideRequestedDuringItClosesTheDialog)
{
    ASSERT_EQ(bind("show.anim", "hide.anim", true), CV_OK);
    std::vector<std::string> log;
    // Created with new and never deleted by the test; the "deleted" entry shows the dialog was
    // destroyed after closing.
    auto* dialog = new RecordingDialog("D", &log);
    ASSERT_EQ(dialog->Show(&mManager), CV_OK);
    auto* effects = dynamic_cast<widget::DialogAnimEffects*>(dialog->effects());
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->state(), widget::DialogAnimEffects::Showing);
    // Show applies the show animation at time 0: y at -100 and opacity 0 while dissolve is 1.
    // OnShown has not run yet.
    EXPECT_FLOAT_EQ(dialog->rootLayer()->position().y, -100.0f);
    EXPECT_FLOAT_EQ(dialog->rootLayer()->opacity(), 0.0f);
    EXPECT_TRUE(log.empty());

    ASSERT_EQ(mManager.update(0.25f), CV_OK);
    // Closing during the show does not interrupt it; the state stays Showing.
    ASSERT_EQ(dialog->Close(true), CV_OK); // during the show: waits for it
    EXPECT_EQ(effects->state(), widget::DialogAnimEffects::Showing);
    // A 5-second step passes the show's end at 1.0. The last keys are applied, OnShown runs, and
    // the requested hide begins.
    ASSERT_EQ(mManager.update(5.0f), CV_OK); // passes the end: applied at exactly the end time
    EXPECT_EQ(log, (std::vector<std::string>{"shown"}));
    EXPECT_EQ(effects->state(), widget::DialogAnimEffects::Hiding);
    // Up to ten steps of 0.1 s, enough for the 0.5-second hide.
    for (int i = 0; i < 10 && log.size() < 2; ++i)
        ASSERT_EQ(mManager.update(0.1f), CV_OK);
    ASSERT_EQ(mManager.update(0.0f), CV_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "deleted"}));
}

TEST_F(DialogEffectsTest, ShowEndsAtTheLastKeys)
{
    ASSERT_EQ(bind("show.anim", "hide.anim", false), CV_OK);
    std::vector<std::string> log;
    auto* dialog = new RecordingDialog("D", &log);
    ASSERT_EQ(dialog->Show(&mManager), CV_OK);
    ASSERT_EQ(mManager.update(0.0f), CV_OK); // the dialog and its effects join the manager
    ASSERT_EQ(mManager.update(0.4f), CV_OK);
    EXPECT_FLOAT_EQ(dialog->rootLayer()->position().y, -60.0f);
    // 0.4 + 0.7 = 1.1 s, past the end at 1.0, so y sits at its last key 0 and opacity at 1, since
    // dissolve reached 0 by 0.5.
    ASSERT_EQ(mManager.update(0.7f), CV_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"shown"}));
    EXPECT_FLOAT_EQ(dialog->rootLayer()->position().y, 0.0f);
    EXPECT_FLOAT_EQ(dialog->rootLayer()->opacity(), 1.0f);
    ASSERT_EQ(dialog->Close(true), CV_OK);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(mManager.update(0.1f), CV_OK);
    EXPECT_EQ(log.back(), "deleted");
}

TEST_F(DialogEffectsTest, DialogsWhoseEffectsCannotBeMadeShowAndCloseAtOnce)
{
    struct Case
    {
        const char* name;
        const char* show;
        const char* hide;
        bool preload;
    };
    // In each case the effects cannot be built. The dialog is shown at once, during Show, and is
    // destroyed on the first update after Close.
    for (const Case& c : {Case{"damaged file", "cut.anim", "hide.anim", false},
                          Case{"missing file", "nothing.anim", "hide.anim", false},
                          Case{"two driving entries", "show.anim", "two.anim", false},
                          Case{"damaged and preloaded", "show.anim", "cut.anim", true}})
    {
        widget::DialogEffectsManager::instance().clear();
        (void)bind(c.show, c.hide, c.preload);
        std::vector<std::string> log;
        auto* dialog = new RecordingDialog("D", &log);
        ASSERT_EQ(dialog->Show(&mManager), CV_OK) << c.name;
        EXPECT_EQ(log, (std::vector<std::string>{"shown"})) << c.name;
        ASSERT_EQ(mManager.update(0.0f), CV_OK);
        ASSERT_EQ(dialog->Close(true), CV_OK);
        ASSERT_EQ(mManager.update(0.0f), CV_OK);
        EXPECT_EQ(log, (std::vector<std::string>{"shown", "deleted"})) << c.name;
    }
}

// With preloading deferred, bind reads no file. The first Show loads show.anim. A missing or
// damaged hide file leaves the dialog without effects, so it is shown and closed at once.
TEST_F(DialogEffectsTest, DeferredPreloadingLoadsAtTheFirstShowAndAMissingFileOnlyCostsTheAnimation)
{
    auto& m = widget::DialogEffectsManager::instance();
    m.setPreloadDeferred(true);
    struct Case
    {
        const char* name;
        const char* hide;
        bool animates;
    };
    for (const Case& c : {Case{"both files", "hide.anim", true}, Case{"hide file missing", "nothing.anim", false},
                          Case{"hide file damaged", "cut.anim", false}})
    {
        SCOPED_TRACE(c.name);
        m.clear();
        ASSERT_EQ(bind("show.anim", c.hide, true), CV_OK); // nothing is read yet
        const auto* data = dynamic_cast<const widget::DialogAnimEffectsData*>(m.data("e"));
        ASSERT_NE(data, nullptr);
        EXPECT_FALSE(data->showAnim());
        // The second dialog uses the data the first one loaded.
        for (int shown = 0; shown < 2; ++shown) // the second dialog shares what the first loaded
        {
            std::vector<std::string> log;
            auto* dialog = new RecordingDialog("D", &log);
            ASSERT_EQ(dialog->Show(&mManager), CV_OK);
            EXPECT_EQ(dialog->effects() != nullptr, c.animates);
            EXPECT_EQ(log.empty(), c.animates); // without its animation the dialog is shown at once
            EXPECT_TRUE(data->showAnim());
            EXPECT_EQ(static_cast<bool>(data->hideAnim()), c.animates);
            ASSERT_EQ(mManager.update(0.0f), CV_OK);
            ASSERT_EQ(dialog->Close(true), CV_OK);
            // Up to 40 steps of 0.1 s, stopping as soon as the dialog is destroyed.
            for (int i = 0; i < 40 && (log.empty() || log.back() != "deleted"); ++i)
                ASSERT_EQ(mManager.update(0.1f), CV_OK);
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.back(), "deleted");
        }
    }
}

TEST_F(DialogEffectsTest, ConfigurationProblemsStopReadingAndKeepWhatCameBefore)
{
    auto& m = widget::DialogEffectsManager::instance();
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"unknown kind", "<DialogEffects><Data><Spin name=\"x\"/></Data></DialogEffects>"},
        {"no name", "<DialogEffects><Data><Anim show_anim_data=\"a\" hide_anim_data=\"b\"/></Data></DialogEffects>"},
        {"no hide", "<DialogEffects><Data><Anim name=\"x\" show_anim_data=\"a\"/></Data></DialogEffects>"},
        {"no effects",
         "<DialogEffects><Dialogs><A effects=\"e\"/><B/></Dialogs></DialogEffects>"},
        {"bound twice", "<DialogEffects><Dialogs><Z effects=\"e\"/><Z effects=\"e\"/></Dialogs></DialogEffects>"},
    };
    // Each configuration must be refused. Bindings read before the error stay, so after the last
    // case, "bound twice", one Z binding remains.
    for (const auto& [name, xml] : bad)
    {
        m.clear();
        EXPECT_NE(configure(xml), CV_OK) << name;
    }
    EXPECT_EQ(m.bindings().count("Z"), 1u); // read before the duplicate
    m.clear();
    // A binding to an effects name that was never defined is accepted when configuring.
    ASSERT_EQ(configure("<DialogEffects><Dialogs><D effects=\"ghost\"/></Dialogs></DialogEffects>"), CV_OK);
    std::vector<std::string> log;
    auto* unbound = new RecordingDialog("Other", &log);
    widget::DialogEffects* out = nullptr;
    // A dialog with no binding gets no effects and no error; D, bound to the undefined "ghost",
    // makes CreateEffects fail.
    EXPECT_EQ(m.CreateEffects(*unbound, out), CV_OK);
    EXPECT_EQ(out, nullptr);
    auto* ghost = new RecordingDialog("D", &log);
    EXPECT_NE(m.CreateEffects(*ghost, out), CV_OK);
    // These dialogs were never shown, so the test deletes them itself.
    delete unbound;
    delete ghost;
}

} // namespace
