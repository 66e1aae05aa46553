// Layers and controls built from a layered folder: positions relative to the parent, the
// placement modes, missing layers, alpha-mask hits, state controls as buttons, and drawing the
// tree through the null renderer.

#include "Core/App/MainLog.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Buffer.h"
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/VertexFormat.h"
#include "Core/Render/Null/RenderNull.h"
#include "Framework/Gui/GameControl.h"
#include "Framework/Layer/ImageLayer.h"
#include "Framework/Layer/LayerHitTest.h"
#include "Framework/Layer/ParticlesLayer.h"
#include "Framework/Widget/Button.h"
#include "Framework/Widget/FrameManager.h"
#include "Framework/Widget/TrapHitTestListener.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Keeps every log line written in this process.
std::vector<std::wstring>& logLines()
{
    // The list lives behind a function-local static, so the capture output is registered with the
    // main log only once, on the first call; every later call and every test returns the same
    // list.
    static std::vector<std::wstring>* lines = [] {
        auto* kept = new std::vector<std::wstring>();
        // A local log output that appends each text it is given to the list it was built with, one
        // entry per write call.
        class Capture final : public base::LogOutput
        {
        public:
            explicit Capture(std::vector<std::wstring>* to) : mTo(to) {}
            void write(const std::wstring& text) override { mTo->push_back(text); }

        private:
            std::vector<std::wstring>* mTo;
        };
        // Registering inside the static initializer keeps it to one capture output, however many
        // tests call logLines.
        base::MainLog::instance().addTextOutput(new Capture(kept));
        return kept;
    }();
    return *lines;
}

/// An uncompressed 32-bit TGA, top row first; the columns from opaqueWidth on are transparent.
void writeTga(const fs::path& path, int w, int h, int opaqueWidth, std::uint8_t shade)
{
    // The parent folders are made first so nested names such as button/ok_normal.tga can be
    // written.
    fs::create_directories(path.parent_path());
    // The 18-byte header starts zeroed; image type 2 is uncompressed true colour, and width and
    // height are stored low byte first, so w = 200 gives bytes 200 and 0.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(w & 0xFF);
    bytes[13] = static_cast<char>(w >> 8);
    bytes[14] = static_cast<char>(h & 0xFF);
    bytes[15] = static_cast<char>(h >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28; // top-left origin, 8 alpha bits
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // Pixels are written as four bytes with the three colour bytes all equal to shade, so
            // only alpha differs; for ok_normal (w = 40, opaqueWidth = 20) columns 0 to 19 are
            // opaque and 20 to 39 have alpha 0.
            const char a = x < opaqueWidth ? static_cast<char>(255) : 0;
            bytes += {static_cast<char>(shade), static_cast<char>(shade), static_cast<char>(shade), a};
        }
    }
    // Binary mode keeps the stream from translating bytes that happen to equal a newline.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each test gets a fresh temporary data folder holding ui/menu, with four layers described and
// three pictures, and a null renderer set up for a 1024 x 768 client.
class GameControlHelperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mDir = testsupport::makeTempDir("control-helper");
        const fs::path folder = mDir / "ui" / "menu";
        fs::create_directories(folder);
        // The ind order is the order the layers are created in by CreateFolderLayers; text/title
        // gets no picture file, so it stays a bare rectangle.
        std::ofstream(folder / "layers.xml") << R"(<Layers>
  <Layer name="back" x="0" y="0" width="200" height="100" opacity="255" ind="0"/>
  <Layer name="button/ok_normal" x="60" y="40" width="40" height="20" opacity="255" ind="1"/>
  <Layer name="button/ok_over" x="60" y="40" width="40" height="20" opacity="255" ind="2"/>
  <Layer name="text/title" x="10" y="5" width="100" height="20" opacity="255" ind="3"/>
</Layers>
)";
        writeTga(folder / "back.tga", 200, 100, 200, 40);
        writeTga(folder / "button/ok_normal.tga", 40, 20, 20, 120); // right half transparent
        writeTga(folder / "button/ok_over.tga", 40, 20, 40, 200);
        // The folder names the tests pass, such as L"ui/menu", are looked up under this data path.
        ASSERT_EQ(file::FileManager::instance().setDataPath(mDir.wstring()), CV_OK);
        render::RenderInitParam p;
        p.clientWidth = 1024;
        p.clientHeight = 768;
        ASSERT_EQ(mRender.InitRender(nullptr, p), CV_OK);
        // Called here so the capture is in place before any test logs, which lets a test take a
        // size baseline and count only the lines it causes.
        logLines();
    }

    fs::path mDir;
    render::RenderNull mRender;
};

TEST_F(GameControlHelperTest, LayersArePlacedRelativeToTheirParentAndMissingOnesAreLogged)
{
    widget::Frame owner;
    owner.setRect({0, 0, 1024, 768});
    gui::GameControlHelper ui;
    ui.setRender(&mRender);
    // With an owner frame given, the created layers are put under the owner's root layer.
    ASSERT_EQ(ui.OpenFolder(L"ui/menu", &owner, nullptr), CV_OK);

    layer::ImageLayer* ok = nullptr;
    layer::ImageLayer* back = nullptr;
    // CreateImageLayerOnTop appends, while CreateImageLayer puts the new layer first among the
    // children, so back ends up drawn behind ok; ModeNoHit turns hit testing off for it.
    ASSERT_EQ(ui.CreateImageLayerOnTop(L"button/ok_normal", gui::ModeAsLoaded, nullptr, ok), CV_OK);
    ASSERT_EQ(ui.CreateImageLayer(L"back", gui::ModeNoHit, nullptr, back), CV_OK);
    EXPECT_EQ(owner.rootLayer()->children(), (std::vector<layer::Layer*>{back, ok})); // back inserted behind
    EXPECT_FALSE(back->hitTestable());

    layer::ImageLayer* over = nullptr;
    // Positions in layers.xml are absolute, so a layer given a parent is placed by subtracting the
    // parent's position, and ModeTrap hands the layer the helper's trap listener.
    ASSERT_EQ(ui.CreateImageLayerOnTop(L"button/ok_over", gui::ModeTrap, ok, over), CV_OK);
    EXPECT_EQ(over->parent(), ok);
    EXPECT_FLOAT_EQ(over->position().x, 0.0f); // (60, 40) minus its parent's (60, 40)
    EXPECT_EQ(over->listener(), ui.trapListener());

    const std::size_t before = logLines().size();
    // The out pointer starts non-null so the test can show that a failed lookup resets it to
    // nullptr.
    layer::ImageLayer* none = ok;
    EXPECT_EQ(ui.CreateImageLayerOnTop(L"button/cancel_normal", gui::ModeAsLoaded, nullptr, none), CV_FAIL);
    EXPECT_EQ(none, nullptr);
    // A missing layer writes exactly one log line, and that line names both the folder and the
    // layer.
    ASSERT_EQ(logLines().size(), before + 1);
    EXPECT_NE(logLines().back().find(L"ui/menu"), std::wstring::npos);
    EXPECT_NE(logLines().back().find(L"button/cancel_normal"), std::wstring::npos);

    // A folder with no layers.xml makes OpenFolder fail.
    gui::GameControlHelper nowhere;
    EXPECT_EQ(nowhere.OpenFolder(L"ui/nothing", &owner, nullptr), CV_FAIL);
}

TEST_F(GameControlHelperTest, TransparentPixelsLetTheClickThroughAndTheTreeDraws)
{
    widget::BaseBoard screen;
    screen.setRect({0, 0, 1024, 768});
    gui::GameControlHelper ui;
    ui.setRender(&mRender);
    ASSERT_EQ(ui.OpenFolder(L"ui/menu", &screen, nullptr), CV_OK);
    std::vector<gui::FolderLayer> made;
    // With a null parent, one layer is made per entry in file order: back, ok_normal, ok_over,
    // text/title.
    ASSERT_EQ(ui.CreateFolderLayers(nullptr, gui::ModeAsLoaded, made), CV_OK);
    ASSERT_EQ(made.size(), 4u);
    EXPECT_FALSE(made[3].hasImage); // text/title has no picture: a hit rectangle

    // FindTopmostLayer is used here because no listener is set on any of these layers.
    const auto topmost = [&](float x, float y) {
        return layer::FindTopmostLayer(screen.rootLayer(), {x, y, 0.0f});
    };
    // (65, 45) lies in the button rectangle, x 60 to 100 and y 40 to 60.
    EXPECT_EQ(topmost(65, 45), made[2].layer); // "over" lies above "normal"
    made[2].layer->SetVisible(false);
    EXPECT_EQ(topmost(65, 45), made[1].layer);
    // x = 90 is column 30 of ok_normal, past its 20 opaque columns, so the hit falls through to
    // back.
    EXPECT_EQ(topmost(90, 45), made[0].layer); // transparent half of "normal": the back
    // (15, 10) lies in the title rectangle, x 10 to 110 and y 5 to 25, and the title is above
    // back.
    EXPECT_EQ(topmost(15, 10), made[3].layer);
    // x = 300 is outside the 200-wide back, so the search ends at the board's own root layer.
    EXPECT_EQ(topmost(300, 10), screen.rootLayer());

    // Two pictures visible ("over" is hidden, the title has none): two textured draws.
    mRender.clearLog();
    // A full frame is recorded and then played back; the opcodes are read only after Playback.
    ASSERT_TRUE(mRender.BeginFrame());
    ASSERT_EQ(mRender.RecordBeginScene(), CV_OK);
    {
        // The Graphics context is scoped so it is gone before the scene is ended.
        render::Graphics g(mRender);
        ASSERT_EQ(screen.rootLayer()->Render(&g), CV_OK);
        EXPECT_EQ(g.transform(), nullptr); // the layers put the context back
    }
    ASSERT_EQ(mRender.RecordEndScene(), CV_OK);
    ASSERT_EQ(mRender.RecordPresent(), CV_OK);
    ASSERT_EQ(mRender.Playback(), CV_OK);
    const std::vector<std::uint32_t> ops = mRender.opcodes();
    // Indexed and plain draws are counted together: one for back and one for ok_normal.
    const long draws = std::count(ops.begin(), ops.end(), render::OpDrawIndexed) +
                       std::count(ops.begin(), ops.end(), render::OpDraw);
    EXPECT_EQ(draws, 2);
}

TEST_F(GameControlHelperTest, ARotatedAndScaledPictureIsHitWhereItIsDrawn)
{
    layer::Layer root;
    gui::GameControlHelper ui;
    ui.setRender(&mRender);
    // No owner frame is given here; the fourth argument makes root the parent of the created
    // layers.
    ASSERT_EQ(ui.OpenFolder(L"ui/menu", nullptr, nullptr, &root), CV_OK);
    layer::ImageLayer* bar = nullptr; // 40 x 20, opaque
    ASSERT_EQ(ui.CreateImageLayerOnTop(L"button/ok_over", gui::ModeAsLoaded, nullptr, bar), CV_OK);
    // The 40 x 20 bar is moved, turned by 0.6 radians and scaled to 80 x 30, so its drawn quad is
    // neither axis-aligned nor the size of the picture.
    bar->SetPosition(300, 300);
    bar->SetRotationZ(0.6f);
    bar->SetScale(2.0f, 1.5f);

    mRender.clearLog();
    ASSERT_TRUE(mRender.BeginFrame());
    ASSERT_EQ(mRender.RecordBeginScene(), CV_OK);
    {
        render::Graphics g(mRender);
        ASSERT_EQ(root.Render(&g), CV_OK);
    }
    ASSERT_EQ(mRender.RecordEndScene(), CV_OK);
    ASSERT_EQ(mRender.RecordPresent(), CV_OK);
    ASSERT_EQ(mRender.Playback(), CV_OK);
    const render::NullCommand* draw = nullptr;
    // The last indexed draw in the log is the bar's quad.
    for (const render::NullCommand& c : mRender.log())
    {
        if (c.op == render::OpDrawIndexed)
            draw = &c;
    }
    const render::VertexBufferImpl* vb = mRender.emittedState().vertexBuffer;
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(vb, nullptr);
    // The draw's u[4] is used as the index of its first vertex in the bound vertex buffer, and
    // u[5] must be 4 vertices.
    const auto* v = reinterpret_cast<const render::SVertex2D*>(vb->data()) + draw->u[4];
    ASSERT_EQ(draw->u[5], 4u);
    float cx = 0.0f;
    float cy = 0.0f;
    // The centre of the quad is the mean of its four corners.
    for (int i = 0; i < 4; ++i)
    {
        cx += v[i].x / 4.0f;
        cy += v[i].y / 4.0f;
    }
    // The middle of the drawn quad is hit; a point near each drawn corner (pulled a little toward
    // the middle) too; the middle of the unturned picture is not.
    EXPECT_EQ(layer::FindTopmostLayer(&root, {cx, cy, 0.0f}), bar);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        // A point 10% of the way from a corner toward the centre must hit; the point 10% beyond
        // the corner must miss. Together these show that the hit shape follows the turned and
        // scaled outline.
        const float x = v[i].x + (cx - v[i].x) * 0.1f;
        const float y = v[i].y + (cy - v[i].y) * 0.1f;
        EXPECT_EQ(layer::FindTopmostLayer(&root, {x, y, 0.0f}), bar);
        const float outX = v[i].x - (cx - v[i].x) * 0.1f;
        const float outY = v[i].y - (cy - v[i].y) * 0.1f;
        // Below a plain Layer root, a miss gives nullptr, not the root.
        EXPECT_EQ(layer::FindTopmostLayer(&root, {outX, outY, 0.0f}), nullptr);
    }
}

TEST_F(GameControlHelperTest, ParticleLayersDrawTheirSourceWithTheLayerStateAndPutItBack)
{
    class Source final : public layer::ParticleSource
    {
    public:
        // The source records the colour alpha, the transform and the blend mode that the Graphics
        // context holds while the particles are drawn.
        CVResultEnum DrawParticles(render::Graphics& g) override
        {
            alpha = g.color().a;
            hadTransform = g.transform() != nullptr;
            blend = g.blendMode();
            return CV_OK;
        }
        float alpha = -1.0f;
        bool hadTransform = false;
        BlendMode blend = BlendOpaque;
    };
    auto* source = new Source();
    layer::Layer root;
    // With both opacities at 0.5 the source sees 0.5 x 0.5 = 0.25 as its alpha; the 0.4 alpha
    // already set on the context does not enter the product.
    root.SetOpacity(0.5f);
    layer::ParticlesLayer sparks(source, true);
    sparks.SetOpacity(0.5f);
    sparks.SetAdditive(true); // particles choose their blend per list: the layer sets mode 1
    root.AddChild(&sparks);
    ASSERT_TRUE(mRender.BeginFrame());
    ASSERT_EQ(mRender.RecordBeginScene(), CV_OK);
    {
        render::Graphics g(mRender);
        g.SetColor(0.1f, 0.2f, 0.3f, 0.4f);
        ASSERT_EQ(root.Render(&g), CV_OK);
        // After drawing, the layers restore the caller's colour and leave no transform set.
        EXPECT_EQ(g.color(), Color4(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(g.transform(), nullptr);
    }
    ASSERT_EQ(mRender.RecordEndScene(), CV_OK);
    ASSERT_EQ(mRender.RecordPresent(), CV_OK);
    ASSERT_EQ(mRender.Playback(), CV_OK);
    EXPECT_FLOAT_EQ(source->alpha, 0.25f);
    EXPECT_TRUE(source->hadTransform);
    EXPECT_EQ(source->blend, BlendAlpha);
}

TEST_F(GameControlHelperTest, GameControlCentresItsStatesAndDrivesAButton)
{
    widget::FrameManager manager;
    auto* screen = new widget::BaseBoard();
    screen->setRect({0, 0, 1024, 768});
    ASSERT_EQ(manager.AddFrame(screen, false, true, false), CV_OK);

    auto* control = new gui::GameControl();
    control->setRender(&mRender);
    ASSERT_EQ(control->OpenFolder(L"ui/menu", screen, nullptr), CV_OK);
    layer::ImageLayer* normal = nullptr;
    layer::ImageLayer* over = nullptr;
    // State 0 and state 1 take the normal and hover pictures.
    ASSERT_EQ(control->AddStateImage(0, L"button/ok_normal", normal), CV_OK);
    ASSERT_EQ(control->AddStateImage(1, L"button/ok_over", over), CV_OK);
    // Centre moves the control to the middle of its state pictures, at (60 + 40 / 2, 40 + 20 / 2)
    // = (80, 50), and shifts the pictures to match, so normal's x becomes 60 - 80 = -20.
    control->Centre();
    EXPECT_FLOAT_EQ(control->position().x, 80.0f);
    EXPECT_FLOAT_EQ(control->position().y, 50.0f);
    EXPECT_FLOAT_EQ(normal->position().x, -20.0f);

    auto* button = new widget::Button(control, true);
    // The mediator shows one state layer per button state; attaching it shows the normal layer at
    // once.
    auto* look = new widget::LayerStateMediator();
    look->SetStateLayer(widget::ButtonNormal, normal);
    look->SetStateLayer(widget::ButtonHover, over);
    look->Attach(button, true);
    screen->AttachChild(button);
    EXPECT_TRUE(normal->visible());
    EXPECT_FALSE(over->visible());

    int clicks = 0;
    struct Counter
    {
        int* clicks;
        CVResultEnum onClick(widget::Button*)
        {
            ++*clicks;
            return CV_OK;
        }
    } counter{&clicks};
    button->SetClickDelegate(base::makeDelegate(&counter, &Counter::onClick));
    // (65, 45) is in an opaque column of the picture, so the move hovers the button and the
    // mediator swaps the pictures.
    ASSERT_EQ(manager.PointerMove({65, 45}), CV_OK);
    EXPECT_TRUE(over->visible());
    EXPECT_FALSE(normal->visible());
    // A press and a release at the same point count as exactly one click.
    ASSERT_EQ(manager.PointerDown({65, 45}, 1), CV_OK);
    ASSERT_EQ(manager.PointerUp({65, 45}, 1), CV_OK);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(manager.PointerMove({500, 500}), CV_OK);
    EXPECT_TRUE(normal->visible());

    // The button is detached before it is deleted so the screen keeps no pointer to it.
    screen->DetachChild(button);
    delete button; // deletes the control and, with it, its state layers
}

TEST_F(GameControlHelperTest, APressedControlSinksItsStatesAndItsCaptionTogether)
{
    gui::GameControl control;
    control.setRender(&mRender);
    ASSERT_EQ(control.OpenFolder(L"ui/menu", nullptr, nullptr), CV_OK);
    layer::ImageLayer* normal = nullptr;
    ASSERT_EQ(control.AddStateImage(0, L"button/ok_normal", normal), CV_OK);
    // After centring, normal's y is 40 - 50 = -10.
    control.Centre();
    auto* caption = new layer::Layer();
    // The caption is handed to adopt and added as a child; the test never deletes it.
    control.adopt(caption);
    control.AddChild(caption);
    caption->SetPosition(3.0f, -4.0f);
    control.AddPressFollower(caption);

    // Pressing, releasing and pressing again shows that the drop is applied once per press and not
    // summed, and that x never moves.
    for (bool pressed : {true, false, true})
    {
        SCOPED_TRACE(pressed ? "pressed" : "released");
        control.SetPressedLook(pressed);
        const float drop = pressed ? gui::GameControl::kPressDrop : 0.0f;
        EXPECT_FLOAT_EQ(normal->position().y, -10.0f + drop);
        EXPECT_FLOAT_EQ(caption->position().y, -4.0f + drop);
        EXPECT_FLOAT_EQ(caption->position().x, 3.0f);
    }
    // A caption added while the button is held starts down with it and comes back up with it.
    auto* late = new layer::Layer();
    control.adopt(late);
    control.AddChild(late);
    control.AddPressFollower(late);
    // A follower added while the control is pressed takes the drop at once: 0 + kPressDrop.
    EXPECT_FLOAT_EQ(late->position().y, gui::GameControl::kPressDrop);
    control.SetPressedLook(false);
    EXPECT_FLOAT_EQ(late->position().y, 0.0f);
}

} // namespace
