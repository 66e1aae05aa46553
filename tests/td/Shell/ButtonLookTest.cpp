// The pointer states of every kind of screen button, drawn on the null renderer with the generated
// pictures: the in-level menu's buttons, the result window's, the panel's speed buttons, the tabs
// of the shop and the level select, and the spell buttons. Each state shows from the first frame:
// no update runs between the pointer event and the draw.

#include "ShellFixture.h"

#include "Core/Input/KeyMap.h"
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderNullFixture.h"
#include "Core/Render/VertexFormat.h"
#include "Core/Resource/Image.h"
#include "td/Battle/TDMap.h"
#include "td/Campaign/HUDLevelSelect.h"
#include "td/Campaign/HUDShopWindow.h"
#include "td/Campaign/HUDTabs.h"
#include "td/Hud/HUDLevelWindows.h"
#include "td/Hud/TDBattleScreen.h"
#include "td/Shell/ButtonLook.h"
#include "td/Shell/ShellResources.h"

#include <cmath>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace
{

/// One drawn picture quad: its centre and size, colour and blend mode.
struct Quad
{
    float cx = 0.0f;
    float cy = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    Color4 color;
    std::uint32_t blend = 0;
};

Color4 unpack(std::uint32_t c)
{
    return Color4(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                  (c >> 24) / 255.0f);
}

class ButtonLookTest : public DrawnShellFixture
{
public:
    void SetUp() override
    {
        DrawnShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        toFirstLevel();
        ASSERT_EQ(state(), ScreenState::Battle);
        screen = dynamic_cast<TDBattleScreen*>(&shell->battle());
        ASSERT_NE(screen, nullptr);
    }

    /// The quads of one frame drawn by draw() that are pictures (not glyphs) of the button whose
    /// resting rectangle is r: as wide as half of it at least, centred within a few units of it.
    std::vector<Quad> picturesDrawn(const std::function<void(render::Graphics&)>& draw,
                                    const base::ImageRect& r)
    {
        rendertest::recordFrame(renderer, draw);
        std::vector<Quad> out;
        glyphs.clear();
        const float rcx = r.x + r.width / 2.0f;
        const float rcy = r.y + r.height / 2.0f;
        for (const rendertest::DrawnQuad& d : rendertest::drawnQuads(renderer))
        {
            const Quad quad{d.cx, d.cy, d.w, d.h, unpack(d.diffuse), d.blend};
            if (quad.w >= r.width / 2.0f && std::fabs(quad.cx - rcx) < 4.0f && std::fabs(quad.cy - rcy) < 6.0f)
                out.push_back(quad);
            else if (quad.w < r.width / 2.0f && quad.cx > r.x && quad.cx < r.x + r.width && quad.cy > r.y &&
                     quad.cy < r.y + r.height)
                glyphs.push_back(quad);
        }
        return out;
    }

    /// Also as picturesDrawn found them: the small quads within r (the caption's glyphs).
    std::vector<Quad> glyphs;
    TDBattleScreen* screen = nullptr;
};

/// The mean centre height of quads (0 for none).
float meanY(const std::vector<Quad>& quads)
{
    float sum = 0.0f;
    for (const Quad& q : quads)
        sum += q.cy;
    return quads.empty() ? 0.0f : sum / static_cast<float>(quads.size());
}

/// What a state must show: how many picture quads (the picture, plus its light when lit), the
/// picture's colour factor, how far it sank, and the light's strength.
struct Expect
{
    const char* state;
    int quads;
    float shade;
    float drop;
    float glow;
};

/// The states every button goes through, in order, and what each must show.
const Expect kStates[] = {
    {"normal", 1, 1.0f, 0.0f, 0.0f},
    {"over", 2, 1.0f, 0.0f, ButtonLook::kHoverGlow},
    {"pressed", 1, ButtonLook::kPressShade, ButtonLook::kPressDrop, 0.0f},
    {"held, dragged off", 1, 1.0f, 0.0f, 0.0f},
    {"held, back on", 1, ButtonLook::kPressShade, ButtonLook::kPressDrop, 0.0f},
    {"released over it", 2, 1.0f, 0.0f, ButtonLook::kHoverGlow},
    {"disabled, over", 1, 1.0f, 0.0f, 0.0f},
};

/// A kind of button: how to reach one, drive it, and draw its window.
struct Subject
{
    std::string name;
    base::ImageRect rect;                                 // where it rests
    std::function<void(const char*, float, float)> input; // the pointer event of a state
    std::function<void(bool)> setEnabled;
    std::function<void(render::Graphics&)> draw;
    bool caption = false; // its label is drawn over it and must follow its look
    float ink = 1.0f;     // the label's colour at rest
};

/// The pointer events of the states of kStates, in that order, against a button centred at (x, y).
void drive(const char* state, float x, float y, const std::function<void(float, float)>& move,
           const std::function<void(float, float)>& down, const std::function<void(float, float)>& up)
{
    const std::string s = state;
    if (s == "normal")
        move(-50.0f, -50.0f);
    else if (s == "over" || s == "disabled, over")
        move(x, y);
    else if (s == "pressed")
        down(x, y);
    else if (s == "held, dragged off")
        move(-50.0f, -50.0f);
    else if (s == "held, back on")
        move(x, y);
    else if (s == "released over it")
        up(x, y);
}

void checkStates(Subject& subject, ButtonLookTest& test)
{
    SCOPED_TRACE(subject.name);
    const float cx = subject.rect.x + subject.rect.width / 2.0f;
    const float cy = subject.rect.y + subject.rect.height / 2.0f;
    float captionY = 0.0f; // the caption's mean glyph height at rest
    for (const Expect& e : kStates)
    {
        SCOPED_TRACE(e.state);
        if (std::string(e.state) == "disabled, over")
            subject.setEnabled(false);
        subject.input(e.state, cx, cy);
        const std::vector<Quad> quads = test.picturesDrawn(subject.draw, subject.rect);
        ASSERT_EQ(static_cast<int>(quads.size()), e.quads);
        const Quad& picture = quads[0];
        EXPECT_EQ(picture.blend, static_cast<std::uint32_t>(BlendAlpha));
        EXPECT_NEAR(picture.color.r, e.shade, 0.01f);
        EXPECT_NEAR(picture.color.g, e.shade, 0.01f);
        EXPECT_NEAR(picture.cy - cy, e.drop, 0.05f);
        EXPECT_NEAR(picture.cx, cx, 0.05f);
        if (subject.caption)
        {
            ASSERT_FALSE(test.glyphs.empty());
            if (std::string(e.state) == "normal")
                captionY = meanY(test.glyphs);
            EXPECT_NEAR(meanY(test.glyphs) - captionY, e.drop, 0.05f); // the caption sinks with it
            for (const Quad& glyph : test.glyphs)
                EXPECT_NEAR(glyph.color.r, e.shade * subject.ink, 0.01f); // and darkens with it
        }
        if (e.quads == 2)
        {
            const Quad& light = quads[1];
            EXPECT_EQ(light.blend, static_cast<std::uint32_t>(BlendAdditive));
            EXPECT_NEAR(light.color.a, e.glow, 0.01f);
            EXPECT_NEAR(light.cx, picture.cx, 0.01f); // laid exactly over the picture
            EXPECT_NEAR(light.cy, picture.cy, 0.01f);
            EXPECT_NEAR(light.w, picture.w, 0.01f);
        }
    }
    subject.setEnabled(true);
}

TEST_F(ButtonLookTest, EveryKindOfScreenButtonShowsOverAndPressedAtOnce)
{
    std::vector<Subject> subjects;

    // The in-level menu's "Resume", through the shell as the player reaches it.
    shell->keyPressed(input::KEY_ESCAPE);
    frame();
    auto* menu = topAs<HUDIngameMenu>();
    ASSERT_NE(menu, nullptr);
    HUDButtonOver* resume = menu->findMenuButton(L"resume");
    ASSERT_NE(resume, nullptr);
    ASSERT_NE(resume->current().image, nullptr);
    {
        Subject s;
        s.name = "in-level menu";
        s.rect = resume->current().rect;
        s.rect.x += resume->xOffset;
        s.input = [&](const char* state, float x, float y)
        {
            drive(
                state, x, y, [&](float px, float py) { shell->pointerMove(px, py); },
                [&](float px, float py) { shell->pointerDown(px, py, 1); },
                [&](float px, float py) { menu->mouseUp(px, py); }); // a release here would resume
        };
        s.setEnabled = [resume](bool on) { resume->enabled = on; };
        s.draw = [menu](render::Graphics& g) { menu->draw(g); };
        s.caption = true;
        subjects.push_back(std::move(s));
    }
    for (Subject& s : subjects)
        checkStates(s, *this);
    subjects.clear();
    clickButton(L"resume");
    frame();
    ASSERT_EQ(state(), ScreenState::Battle);

    // The panel's double-speed button, through the shell: the battle forwards press and release.
    HUDBattlePanel& panel = screen->panel();
    TDButtonFrame* speed = panel.findButton(L"speed_btn");
    ASSERT_NE(speed, nullptr);
    ASSERT_TRUE(speed->visible);
    ASSERT_NE(speed->image, nullptr);
    {
        Subject s;
        s.name = "speed button";
        s.rect = speed->rect;
        s.input = [&](const char* state, float x, float y)
        {
            drive(
                state, x, y, [&](float px, float py) { shell->pointerMove(px, py); },
                [&](float px, float py) { shell->pointerDown(px, py, 1); },
                [&](float px, float py) { panel.mouseUp(px, py); }); // a release would change the speed
        };
        s.setEnabled = [speed](bool on) { speed->enabled = on ? 1 : 0; };
        s.draw = [&panel](render::Graphics& g) { panel.draw(g); };
        subjects.push_back(std::move(s));
    }

    // The result window, grown to its full size.
    HUDLevelResultWindow result(shell->map(), true, 0);
    for (int i = 0; i < 10; ++i)
        result.update(0.1f);
    ASSERT_EQ(result.scale, 1.0f);
    TDButtonFrame* first = nullptr;
    for (auto& b : result.buttons)
        if (b->visible && b->image && !first)
            first = b.get();
    ASSERT_NE(first, nullptr);
    {
        Subject s;
        s.name = "result window";
        s.rect = first->rect;
        s.input = [&](const char* state, float x, float y)
        {
            drive(
                state, x, y, [&](float px, float py) { result.mouseMove(px, py); },
                [&](float px, float py) { result.mouseDown(px, py); },
                [&](float px, float py) { result.mouseUp(px, py); });
        };
        s.setEnabled = [first](bool on) { first->enabled = on ? 1 : 0; };
        s.draw = [&result](render::Graphics& g) { result.draw(g); };
        subjects.push_back(std::move(s));
    }
    for (Subject& s : subjects)
        checkStates(s, *this);
    subjects.clear();

    // A tab of the shop and of the level select that is not the chosen one. The release of the
    // states goes to the tabs alone: the window's would choose the tab.
    const auto tabSubject = [&](const char* name, HUDWindow& window, HUDTabs& tabs) {
        tabs.selected = 0;
        tabs.tabs.at(1).enabled = true;
        HUDTabs::Tab& tab = tabs.tabs.at(1);
        Subject s;
        s.name = name;
        s.rect = tab.rect;
        s.input = [&](const char* state, float x, float y)
        {
            drive(
                state, x, y, [&](float px, float py) { shell->pointerMove(px, py); },
                [&](float px, float py) { shell->pointerDown(px, py, 1); },
                [&](float px, float py) { EXPECT_EQ(tabs.mouseUp(px, py), 1); });
        };
        s.setEnabled = [&tab](bool on) { tab.enabled = on; };
        s.draw = [&window](render::Graphics& g) { window.draw(g); };
        s.caption = true;
        s.ink = 0.85f;
        return s;
    };
    shell->openShop(0);
    frame();
    auto* shop = topAs<HUDShopWindow>();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->tabs, nullptr);
    subjects.push_back(tabSubject("shop tab", *shop, *shop->tabs));
    for (Subject& s : subjects)
        checkStates(s, *this);
    subjects.clear();

    shell->map().mode = td::GameMode::Normal;
    shell->openLevelSelect();
    frame();
    auto* select = topAs<HUDLevelSelect>();
    ASSERT_NE(select, nullptr);
    ASSERT_NE(select->tabs, nullptr);
    subjects.push_back(tabSubject("level select tab", *select, *select->tabs));
    for (Subject& s : subjects)
        checkStates(s, *this);
}

TEST_F(ButtonLookTest, TheChosenTabShowsNoPointerStatesAndAReleaseElsewhereChoosesNothing)
{
    shell->openShop(0);
    frame();
    auto* shop = topAs<HUDShopWindow>();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->tabs, nullptr);
    HUDTabs& tabs = *shop->tabs;
    tabs.tabs.at(1).enabled = true;
    const auto centre = [&](std::size_t i, float& x, float& y) {
        const base::ImageRect& r = tabs.tabs.at(i).rect;
        x = r.x + r.width / 2.0f;
        y = r.y + r.height / 2.0f;
    };
    float x = 0.0f;
    float y = 0.0f;
    centre(shop->currentTab, x, y);
    shell->pointerMove(x, y);
    shell->pointerDown(x, y, 1);
    EXPECT_EQ(tabs.look(static_cast<std::size_t>(shop->currentTab)), ButtonLook{});
    shell->pointerUp(x, y, 1);

    // Pressed on one tab, released on another: neither is chosen.
    ASSERT_EQ(shop->currentTab, 0);
    float x2 = 0.0f;
    float y2 = 0.0f;
    centre(2, x2, y2);
    tabs.tabs.at(2).enabled = true;
    centre(1, x, y);
    shell->pointerMove(x, y);
    shell->pointerDown(x, y, 1);
    shell->pointerDrag(x2, y2);
    EXPECT_EQ(tabs.look(1), ButtonLook{}); // dragged off, it springs back
    shell->pointerUp(x2, y2, 1);
    frame();
    EXPECT_EQ(shop->currentTab, 0);
    EXPECT_EQ(tabs.held, -1);

    // Released on the tab it went down on: chosen.
    shell->pointerMove(x, y);
    shell->pointerDown(x, y, 1);
    EXPECT_EQ(shop->currentTab, 0); // not on the press
    shell->pointerUp(x, y, 1);
    frame();
    EXPECT_EQ(shop->currentTab, 1);
    EXPECT_EQ(tabs.selected, 1);
}

TEST_F(ButtonLookTest, ButtonsTheTutorialsLockRefusesStandFadedWithoutPointerStatesAndDoNothing)
{
    HUDBattlePanel& panel = screen->panel();
    ASSERT_FALSE(panel.spellButtons.empty());
    HUDSpellButton& spell = *panel.spellButtons.front();
    struct Case
    {
        int lock;
        bool playFree;
        bool doubleFree;
        bool spellsFree;
    };
    const Case cases[] = {
        {0, true, true, true},
        {1, true, false, false},
        {2, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("lock " + std::to_string(c.lock));
        shell->map().gameSpeed = 0.0f; // paused: both the play and the double speed buttons show
        panel.uiLock = c.lock;
        frame();
        const std::pair<const wchar_t*, bool> speeds[] = {{L"play_btn", c.playFree}, {L"speed_btn", c.doubleFree}};
        for (const auto& [name, free] : speeds)
        {
            SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
            TDButtonFrame* b = panel.findButton(name);
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(b->visible);
            const float x = b->rect.x + b->rect.width / 2.0f;
            const float y = b->rect.y + b->rect.height / 2.0f;
            shell->pointerMove(x, y);
            EXPECT_EQ(b->look().glow > 0.0f, free);
            const std::vector<Quad> quads = picturesDrawn([&panel](render::Graphics& g) { panel.draw(g); }, b->rect);
            ASSERT_FALSE(quads.empty());
            EXPECT_NEAR(quads[0].color.a, free ? 1.0f : ButtonLook::kDisabledAlpha, 0.01f);
            shell->pointerDown(x, y, 1);
            EXPECT_EQ(b->look().shade < 1.0f, free);
            shell->pointerUp(x, y, 1);
            frame();
            EXPECT_EQ(shell->map().gameSpeed != 0.0f, free);
            shell->map().gameSpeed = 0.0f;
            frame();
        }
        // The lit button of the chosen speed changes nothing: it shows no pointer states either.
        TDButtonFrame* lit = panel.findButton(L"pause_btn_ac");
        ASSERT_NE(lit, nullptr);
        ASSERT_TRUE(lit->visible);
        shell->pointerMove(lit->rect.x + lit->rect.width / 2.0f, lit->rect.y + lit->rect.height / 2.0f);
        EXPECT_EQ(lit->look(), ButtonLook{});

        shell->pointerMove(spell.centreX, spell.centreY);
        EXPECT_EQ(spell.look().glow > 0.0f, c.spellsFree);
        const base::ImageRect r{spell.centreX - 35.0f, spell.centreY - 35.0f, 70.0f, 70.0f};
        const std::vector<Quad> quads = picturesDrawn([&panel](render::Graphics& g) { panel.draw(g); }, r);
        ASSERT_FALSE(quads.empty());
        EXPECT_NEAR(quads[0].color.a, c.spellsFree ? 1.0f : ButtonLook::kDisabledAlpha, 0.01f);
        shell->pointerDown(spell.centreX, spell.centreY, 1);
        shell->pointerUp(spell.centreX, spell.centreY, 1);
        EXPECT_EQ(shell->map().armedSpell == spell.key, c.spellsFree);
        shell->map().armedSpell = -1;
    }
}

TEST_F(ButtonLookTest, ASpellButtonIsLitAndPressedOnlyWhileReady)
{
    HUDBattlePanel& panel = screen->panel();
    ASSERT_FALSE(panel.spellButtons.empty());
    HUDSpellButton& spell = *panel.spellButtons.front();
    const float x = spell.centreX;
    const float y = spell.centreY;
    base::ImageRect r{x - 35.0f, y - 35.0f, 70.0f, 70.0f};
    const auto draw = [&panel](render::Graphics& g) { panel.draw(g); };

    shell->pointerMove(x, y);
    std::vector<Quad> quads = picturesDrawn(draw, r);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].blend, static_cast<std::uint32_t>(BlendAdditive));
    EXPECT_NEAR(quads[1].color.a, ButtonLook::kHoverGlow, 0.01f);

    shell->pointerDown(x, y, 1);
    quads = picturesDrawn(draw, r);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].color.r, ButtonLook::kPressShade, 0.01f);
    EXPECT_NEAR(quads[0].cy - y, ButtonLook::kPressDrop, 0.05f);

    // The release arms the spell; cast it, and the recharging button shows no pointer states.
    shell->pointerUp(x, y, 1);
    EXPECT_EQ(shell->map().armedSpell, spell.key);
    click(400.0f, 330.0f); // on the path
    frame();
    ASSERT_TRUE(spell.recharging());
    shell->pointerMove(x, y);
    shell->pointerDown(x, y, 1);
    quads = picturesDrawn(draw, r);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].blend, static_cast<std::uint32_t>(BlendAlpha));
    EXPECT_NEAR(quads[0].color.r, 1.0f, 0.01f);
    EXPECT_NEAR(quads[0].cy, y, 0.05f);
    for (const Quad& q : quads)
        EXPECT_NE(q.blend, static_cast<std::uint32_t>(BlendAdditive));
    shell->pointerUp(x, y, 1);
}

} // namespace
