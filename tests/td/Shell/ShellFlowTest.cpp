// The screen flow of the game shell: splash, main menu, name input, profiles, messages, the level
// start and the in-level menu, driven by clicks and keys as a player gives them.

#include "ShellFixture.h"

#include "Core/File/UserDataFileContainer.h"
#include "Core/Input/KeyMap.h"
#include "Core/Render/RenderNullFixture.h"
#include "Support/TestPaths.h"
#include "td/Battle/TDMap.h"
#include "td/Menus/HUDMainMenu.h"
#include "td/Menus/HUDModalInput.h"
#include "td/Menus/HUDModalMessage.h"
#include "td/Menus/HUDProfiles.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/TDSplashScreens.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Routes used by several tests. toBattle expects the first level to be running, and toNameInput
// expects "play" on a fresh shell to open the name input, because no profile has a name yet.
class ShellFlowTest : public ShellFixture
{
public:
    void toBattle()
    {
        toFirstLevel();
        ASSERT_EQ(state(), ScreenState::Battle);
    }
    void toNameInput()
    {
        toMainMenu();
        clickButton(L"play");
        // The frame lets the shell put the newly opened window on the stack before topAs looks for
        // it.
        frame();
        ASSERT_NE(topAs<HUDModalInput>(), nullptr);
    }
};

TEST_F(ShellFlowTest, SplashPressesSkipLogosAndTheLastOpensTheMainMenu)
{
    shell->openSplash();
    frame();
    auto* splash = topAs<TDSplashScreens>();
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->logos.size(), 2u); // the generated data has two logos
    // A press and release anywhere end the current logo. The state stays Splash, and logo 1 starts
    // over at its fade-in.
    shell->pointerDown(10.0f, 10.0f, 1);
    shell->pointerUp(10.0f, 10.0f, 1);
    EXPECT_EQ(state(), ScreenState::Splash);
    EXPECT_EQ(splash->current, 1);
    EXPECT_EQ(splash->logos[1].phase, 0); // the next logo starts at its fade-in
    // On the last logo the press alone opens the main menu; the release that follows must not act
    // on that menu.
    shell->pointerDown(10.0f, 10.0f, 1);
    EXPECT_EQ(state(), ScreenState::MainMenu);
    shell->pointerUp(10.0f, 10.0f, 1);
    frame();
    EXPECT_NE(topAs<HUDMainMenu>(), nullptr);
    EXPECT_EQ(shell->hud().stack().size(), 1u);
}

TEST_F(ShellFlowTest, SplashEndsByTimeAndPressesBeyondTheLastLogoCannotStrandIt)
{
    // Zero, two and three logos (the second line adds a third). Three presses run the index to or
    // past the end, and the next update must still end the splash rather than leave it alive with
    // nothing to show.
    for (const char* ini : {"", "logos;a,b", "logos; a , b \r\nmore;c"})
    {
        SCOPED_TRACE(ini);
        TDSplashScreens splash{std::string(ini)};
        // Three presses before the first update: the index runs past the logo count.
        for (int i = 0; i < 3; ++i)
            (void)splash.nameAt(0.0f, 0.0f);
        splash.update(0.016f);
        EXPECT_FALSE(splash.alive);
    }
    // One logo is left to run on its timing in 0.05 s steps, and the 10 s cap stops the loop if
    // the splash never ends.
    TDSplashScreens timed{std::string("logos;a")};
    float t = 0.0f;
    while (timed.alive && t < 10.0f)
    {
        timed.update(0.05f);
        t += 0.05f;
    }
    EXPECT_FALSE(timed.alive);
    EXPECT_NEAR(t, 2.6f, 0.11f); // 0.5 s in, 1.5 s hold, 0.5 s out, one step per phase change
}

TEST_F(ShellFlowTest, SplashFadesTheBackdropWithTheFirstAndLastLogoOnlyAndTheLogosInBetween)
{
    // Each case gives the logo index, the logo count, the phase (0 fade-in, 1 hold, 2 fade-out),
    // the time into that phase, and the expected logo and black-cover opacities. The first logo's
    // fade-in and the last logo's fade-out keep the logo at 1 and move only the cover: 0.25 s into
    // the first fade-in gives black 1 - 0.25 / 0.5 = 0.5. Other fades move the logo instead: 0.1 s
    // into the second logo's fade-in gives 0.1 / 0.5 = 0.2.
    const struct
    {
        const char* what;
        int index, count, phase;
        float time;
        float logo, black;
    } cases[] = {
        {"first logo, start of its fade-in: all black", 0, 2, 0, 0.0f, 1.0f, 1.0f},
        {"first logo, half way in: backdrop and logo come up together", 0, 2, 0, 0.25f, 1.0f, 0.5f},
        {"first logo held", 0, 2, 1, 1.0f, 1.0f, 0.0f},
        {"first of two fading out: only the logo goes, the backdrop stays", 0, 2, 2, 0.25f, 0.5f, 0.0f},
        {"last of two fading in over the backdrop", 1, 2, 0, 0.1f, 0.2f, 0.0f},
        {"last logo at the end of its fade-out: all black", 1, 2, 2, 0.5f, 1.0f, 1.0f},
        {"a single logo fades everything in", 0, 1, 0, 0.4f, 1.0f, 0.2f},
        {"a single logo fades everything out", 0, 1, 2, 0.4f, 1.0f, 0.8f},
        {"a middle logo at the end of its fade-out is gone", 1, 3, 2, 0.5f, 0.0f, 0.0f},
        {"a long frame past the phase clamps", 1, 3, 0, 2.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TDSplashScreens::Fade fade = TDSplashScreens::fadeOf(c.index, c.count, c.phase, c.time);
        EXPECT_NEAR(fade.logo, c.logo, 1e-5f);
        EXPECT_NEAR(fade.black, c.black, 1e-5f);
    }
}

TEST_F(ShellFlowTest, LogoListsIgnoreSpacesAndKeepEmptyEntries)
{
    // Each line reads "name;entries". Everything up to the first ';' is dropped, entries are split
    // on ',' and trimmed, and blank lines add nothing. An empty entry between two commas is kept,
    // and a line with no ';' gives no names.
    const struct
    {
        const char* text;
        std::vector<std::wstring> names;
    } cases[] = {
        {"logos;studio,engine", {L"studio", L"engine"}},
        {"  logos ; studio , engine \r\n", {L"studio", L"engine"}},
        {"a;x\n\n\nb;y,z", {L"x", L"y", L"z"}},
        {"a;x,,y", {L"x", L"", L"y"}},
        {"no separator here", {}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TDSplashScreens::parseLogoList(c.text), c.names);
    }
}

TEST_F(ShellFlowTest, PlayWithoutANameAsksForOneAndCancelGoesBack)
{
    toNameInput();
    EXPECT_EQ(state(), ScreenState::NewProfileName);
    // The shell records the main menu as the place the input came from. Cancel must return there,
    // with the menu as the only window.
    EXPECT_EQ(shell->menuOrigin, L"mmenu");
    clickButton(L"cancel");
    frame();
    EXPECT_EQ(state(), ScreenState::MainMenu);
    EXPECT_NE(topAs<HUDMainMenu>(), nullptr);
    EXPECT_EQ(shell->hud().stack().size(), 1u);
}

TEST_F(ShellFlowTest, NameInputAcceptsWhatAPlayerExpects)
{
    addProfile(L"Taken");
    // Each case types into the input that "create" opens and checks what the input keeps and
    // whether "ok" is enabled. An empty name, or one a profile already has, leaves "ok" disabled.
    const struct
    {
        std::wstring typed;   // after clearing the default name
        std::wstring expected;
        bool okShown;
    } cases[] = {
        {L"", L"", false},                                        // empty
        {L"    ", L"", false},                                    // blanks only
        {L"Ann Lee", L"AnnLee", true},                            // blanks never accepted
        {L"abcdefghijklmnop", L"abcdefghijklmnop", true},         // sixteen characters
        {L"abcdefghijklmnopq", L"abcdefghijklmnop", true},        // the seventeenth is ignored
        {L"Taken", L"Taken", false},                              // an existing profile's name
        {std::wstring(L"Zo\u00eb"), std::wstring(L"Zo\u00eb"), true}, // any character (no font here)
        {std::wstring(L"a\tb\x7f"), L"ab", true},                 // control characters are not text
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // A new shell and profile store per case, so each one starts with only "Taken" and the
        // same default name.
        shell = std::make_unique<GameShell>(std::make_unique<ShellProfiles>());
        addProfile(L"Taken");
        shell->openProfiles();
        frame();
        clickButton(L"create");
        frame();
        auto* input = topAs<HUDModalInput>();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->typed, L"Player1"); // default name and the profile count
        // Twenty backspaces are more than the default name holds, so extra presses on an empty
        // input must do nothing.
        for (int i = 0; i < 20; ++i)
            shell->keyPressed(input::KEY_BACKSPACE);
        EXPECT_EQ(input->typed, L"");
        for (wchar_t ch : c.typed)
            shell->charTyped(ch);
        EXPECT_EQ(input->typed, c.expected);
        EXPECT_EQ(shell->typedName, c.expected);
        EXPECT_TRUE(input->menuButtons[1]->visible); // in its place, faded while it would refuse
        EXPECT_EQ(input->menuButtons[1]->enabled, c.okShown);
        // Enter does what the enabled "ok" does, and nothing while it is disabled.
        shell->keyPressed(input::KEY_RETURN);
        EXPECT_EQ(state(), c.okShown ? ScreenState::Profiles : ScreenState::NewProfileName);
        // A refused name adds no profile; an accepted one becomes the second beside "Taken".
        EXPECT_EQ(shell->profiles().listNames().size(), c.okShown ? 2u : 1u);
    }
}

TEST_F(ShellFlowTest, ConfirmedNameCreatesTheProfileAndOpensTheEpisodeSelect)
{
    toNameInput();
    for (int i = 0; i < 20; ++i)
        shell->keyPressed(input::KEY_BACKSPACE);
    for (wchar_t ch : std::wstring(L"Mira"))
        shell->charTyped(ch);
    clickButton(L"ok");
    // "ok" acts during the click's release, so the profile and the new state exist before any
    // frame runs. The frame after that lets the input window leave.
    EXPECT_EQ(shell->profiles().currentName(), L"Mira");
    EXPECT_EQ(state(), ScreenState::EpisodeSelect);
    frame();
    EXPECT_EQ(shell->hud().stack().size(), 1u);
}

TEST_F(ShellFlowTest, ANameAskedForByTheShopLeavesOneMainMenuBehindIt)
{
    // The shop, like "play", first asks for a name when none is set. Neither the input nor a
    // second main menu may stay behind the shop, so escape lands on one main menu.
    toMainMenu();
    clickButton(L"shop");
    frame();
    ASSERT_EQ(state(), ScreenState::NewProfileName);
    clickButton(L"ok"); // the default name
    frame();
    EXPECT_EQ(state(), ScreenState::Shop);
    EXPECT_EQ(shell->hud().stack().size(), 1u);
    shell->keyPressed(input::KEY_ESCAPE); // the shop's way back
    frame();
    EXPECT_EQ(state(), ScreenState::MainMenu);
    ASSERT_EQ(shell->hud().stack().size(), 1u);
    EXPECT_NE(topAs<HUDMainMenu>(), nullptr);
}

TEST_F(ShellFlowTest, AFreshProfilePlaysNormalAndASwitchTakesTheOtherProfilesModeAndGems)
{
    (void)file::UserDataFileContainer::instance().setPath(testsupport::makeTempDir("shellprofiles").wstring());
    shell = std::make_unique<GameShell>(std::make_unique<FileShellProfiles>());
    TDMap& map = shell->map();
    EXPECT_EQ(map.mode, td::GameMode::Normal);
    ShellProfiles& profiles = shell->profiles();
    profiles.createProfile(L"Ann"); // the first name goes to the default profile
    // Ann is saved with Hard mode and seven gems. Creating Bo must switch to Normal mode and an
    // empty purse, and each later switch must restore that profile's own mode and gems.
    profiles.setSavedMode(td::modeIndex(td::GameMode::Hard));
    map.purse.addGems(7);
    profiles.createProfile(L"Bo");
    EXPECT_EQ(map.mode, td::GameMode::Normal);
    EXPECT_EQ(map.purse.gems, 0);
    map.purse.addGems(2); // Bo's gems, not Ann's seven and two
    profiles.switchTo(L"Ann");
    EXPECT_EQ(map.mode, td::GameMode::Hard);
    EXPECT_EQ(map.purse.gems, 7);
    profiles.switchTo(L"Bo");
    EXPECT_EQ(map.purse.gems, 2);
}

/// Records the releases it is given.
class ReleaseProbe final : public HUDWindow
{
public:
    // Counts the releases that reach this window.
    void mouseUp(float, float) override { ++releases; }
    int releases = 0;
};

// The probe lies under a message box. The release of the "ok" click closes the message, and that
// same release must not fall through to the window that has just become the top.
TEST_F(ShellFlowTest, APoppedWindowsReleaseNeverReachesTheWindowBelow)
{
    shell->setState(ScreenState::Profiles);
    auto probe = std::make_unique<ReleaseProbe>();
    ReleaseProbe* below = probe.get();
    shell->hud().pushWindow(std::move(probe));
    frame();
    shell->showMessage(L"text", L"caption", ScreenState::Profiles);
    frame();
    clickButton(L"ok"); // pops the message during the release
    EXPECT_EQ(state(), ScreenState::Profiles);
    EXPECT_EQ(shell->hud().top(), below);
    EXPECT_EQ(below->releases, 0);
    click(5.0f, 5.0f); // a click of its own does reach it
    EXPECT_EQ(below->releases, 1);
}

TEST_F(ShellFlowTest, ClicksDuringScreenChangesAreHarmless)
{
    toMainMenu();
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_TRUE(buttonCentre(L"play", x, y));
    // Clicks while the name input is opening must not stack a second input, and a release without
    // a press does nothing. The stack ends as the main menu plus one input.
    click(x, y);
    click(x, y); // the name input is still on its way in
    shell->pointerUp(x, y, 1); // a release without a press
    frame();
    EXPECT_EQ(shell->hud().stack().size(), 2u);
    EXPECT_NE(topAs<HUDModalInput>(), nullptr);

    // A press in one state and the release in another: the release acts on what is shown.
    clickButton(L"cancel");
    // The press lands on where "play" was. The release comes after the screen changed to the
    // profiles, so it must leave that screen as it is.
    shell->pointerDown(x, y, 1);
    shell->openProfiles(); // the screen changes under the held button
    shell->pointerUp(x, y, 1);
    frame();
    EXPECT_EQ(state(), ScreenState::Profiles);
}

TEST_F(ShellFlowTest, RightReleaseActsOnMenuButtonsButARightPressDoesNothing)
{
    toMainMenu();
    // Button 3 is taken as the right button: the press changes nothing, and only the release at
    // that spot acts as a click.
    shell->pointerDown(512.0f, 740.0f, 3);
    EXPECT_EQ(state(), ScreenState::MainMenu);
    shell->pointerUp(512.0f, 740.0f, 3); // the greeting strip opens the profiles
    EXPECT_EQ(state(), ScreenState::Profiles);
}

TEST_F(ShellFlowTest, EscapeTakesTheWayBackInEveryState)
{
    // Each case reaches one state on a fresh shell, presses escape, and runs two frames so windows
    // on their way in or out settle. Escape from the main menu stays there, from a battle it opens
    // the in-level menu, from that menu it returns to the battle, and from victory it keeps the
    // victory screen.
    const struct
    {
        const char* name;
        std::function<void(ShellFlowTest&)> setup;
        ScreenState after;
    } cases[] = {
        {"splash", [](ShellFlowTest& t) { t.shell->openSplash(); }, ScreenState::MainMenu},
        {"main menu", [](ShellFlowTest& t) { t.toMainMenu(); }, ScreenState::MainMenu},
        {"name input", [](ShellFlowTest& t) { t.toNameInput(); }, ScreenState::MainMenu},
        {"profiles", [](ShellFlowTest& t) { t.shell->openProfiles(); }, ScreenState::MainMenu},
        {"message",
         [](ShellFlowTest& t) { t.shell->showMessage(L"m", L"c", ScreenState::Profiles); },
         ScreenState::Profiles},
        {"battle", [](ShellFlowTest& t) { t.toBattle(); }, ScreenState::IngameMenu},
        {"in-level menu",
         [](ShellFlowTest& t) {
             t.toBattle();
             t.shell->openIngameMenu();
         },
         ScreenState::Battle},
        {"victory",
         [](ShellFlowTest& t) {
             t.toBattle();
             t.shell->map().winLevel();
         },
         ScreenState::Victory},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        shell = std::make_unique<GameShell>(std::make_unique<ShellProfiles>());
        c.setup(*this);
        frame();
        shell->keyPressed(input::KEY_ESCAPE);
        frame();
        frame();
        EXPECT_EQ(state(), c.after);
        // The screen the state names is the one shown.
        if (c.after == ScreenState::MainMenu)
        {
            EXPECT_NE(topAs<HUDMainMenu>(), nullptr);
        }
        if (c.after == ScreenState::Battle)
        {
            // Back in the battle, no menu window may remain on the HUD stack.
            EXPECT_TRUE(shell->hud().stack().empty());
        }
    }
    // Escape twice in the same frame over the name input closes it once.
    shell = std::make_unique<GameShell>(std::make_unique<ShellProfiles>());
    toNameInput();
    // The second escape comes before any frame, while the input is already closing, so it must not
    // also close the main menu under it.
    shell->keyPressed(input::KEY_ESCAPE);
    shell->keyPressed(input::KEY_ESCAPE);
    frame();
    EXPECT_EQ(state(), ScreenState::MainMenu);
    EXPECT_NE(topAs<HUDMainMenu>(), nullptr);
}

TEST_F(ShellFlowTest, AMenuButtonThatOpensTheOptionsSpringsBack)
{
    int opened = 0;
    // Counts how often an options button is acted on; exactly once per menu is expected.
    shell->onOptions = [&] { ++opened; };
    const std::pair<const char*, std::function<void()>> menus[] = {
        {"main menu", [&] { toMainMenu(); }},
        {"in-level menu", [&] { toBattle(); shell->keyPressed(input::KEY_ESCAPE); frame(); }},
    };
    for (const auto& [name, open] : menus)
    {
        SCOPED_TRACE(name);
        open();
        auto* menu = dynamic_cast<HUDMenuWindow*>(top());
        ASSERT_NE(menu, nullptr);
        HUDButtonOver* options = menu->findMenuButton(L"options");
        ASSERT_NE(options, nullptr);
        opened = 0;
        clickButton(L"options");
        frame();
        EXPECT_EQ(opened, 1);
        // Opening the options must leave the menu as the top window.
        EXPECT_EQ(top(), menu);
        EXPECT_FALSE(options->pressed); // not left showing its pressed picture under the dialog
    }
}

// Noting windows record the order in which drawSlots draws the banner and dialog slots. The
// question must be drawn after the banner, so it ends up on top.
TEST_F(ShellFlowTest, AQuestionIsDrawnOverTheLevelsName)
{
    /// A window that notes when it is drawn.
    struct Noting : HUDWindow
    {
        Noting(std::vector<std::string>& order, std::string name) : order(order), name(std::move(name)) {}
        void draw(render::Graphics&) override { order.push_back(name); }
        std::vector<std::string>& order;
        std::string name;
    };
    std::vector<std::string> order;
    toBattle();
    shell->setBanner(std::make_unique<Noting>(order, "banner"));
    shell->setDialog(std::make_unique<Noting>(order, "question"));
    render::RenderNull renderer;
    render::RenderInitParam p;
    p.clientWidth = 1024;
    p.clientHeight = 768;
    ASSERT_EQ(renderer.InitRender(nullptr, p), CV_OK);
    rendertest::recordFrame(renderer, [&](render::Graphics& g) { shell->drawSlots(g); });
    EXPECT_EQ(order, (std::vector<std::string>{"banner", "question"}));
}

TEST_F(ShellFlowTest, LosingTheFocusPausesARunningBattleOnly)
{
    toMainMenu();
    // Losing focus outside a battle changes nothing. In a running battle it opens the in-level
    // menu and sets the game speed to 0.
    shell->focusLost();
    EXPECT_EQ(state(), ScreenState::MainMenu);
    shell->focusGained();

    toBattle();
    EXPECT_GT(shell->map().gameSpeed, 0.0f);
    shell->focusLost();
    EXPECT_EQ(state(), ScreenState::IngameMenu);
    EXPECT_EQ(shell->map().gameSpeed, 0.0f);
    shell->focusLost(); // a second loss (minimised after the focus went) opens no second menu
    frame();
    EXPECT_EQ(shell->hud().stack().size(), 1u);
    clickButton(L"resume");
    frame();
    EXPECT_EQ(state(), ScreenState::Battle);
    EXPECT_EQ(shell->map().gameSpeed, 0.0f); // paused until a speed button is pressed
}

// One frame may advance game time by at most kMaxStep, however long dt is, and a negative dt must
// not run time backwards.
TEST_F(ShellFlowTest, ALongFrameIsNotOneGiantBattleStep)
{
    toBattle();
    const float before = shell->map().gameTime;
    frame(5.0f);
    EXPECT_LE(shell->map().gameTime - before, GameShell::kMaxStep + 1e-6f);
    frame(-1.0f);
    EXPECT_GE(shell->map().gameTime, before);
}

TEST_F(ShellFlowTest, ASixthProfileIsRefusedWithAMessage)
{
    // Five profiles fill the store, so "create" shows a plain message instead of the name input,
    // and the count stays at five.
    for (const wchar_t* name : {L"a", L"b", L"c", L"d", L"e"})
        addProfile(name);
    shell->openProfiles();
    frame();
    clickButton(L"create");
    EXPECT_EQ(state(), ScreenState::ModalMessage);
    frame();
    ASSERT_NE(topAs<HUDModalMessage>(), nullptr);
    EXPECT_FALSE(topAs<HUDModalMessage>()->menuButtons[0]->visible); // a plain message: one button
    clickButton(L"ok");
    frame();
    EXPECT_EQ(state(), ScreenState::Profiles);
    EXPECT_NE(topAs<HUDProfiles>(), nullptr);
    EXPECT_EQ(shell->profiles().listNames().size(), 5u);
}

TEST_F(ShellFlowTest, ProfileDeletionAsksFirst)
{
    addProfile(L"keep");
    addProfile(L"gone");
    shell->openProfiles();
    frame();
    // The first round answers with button 0 and both profiles remain. The second answers with
    // button 1 and only "keep" is left, as the current profile shown in the first slot.
    for (bool confirm : {false, true})
    {
        SCOPED_TRACE(confirm);
        clickButton(L"delete");
        // The question is held in the shell's dialog slot and is reached through dialog(), not
        // through the HUD stack.
        auto* dialog = dynamic_cast<HUDModalDialog*>(shell->dialog());
        ASSERT_NE(dialog, nullptr);
        const HUDButtonOver& answer = *dialog->menuButtons[confirm ? 1 : 0];
        const float x = answer.current().rect.x + answer.current().rect.width / 2.0f + answer.xOffset;
        const float y = answer.current().rect.y + answer.current().rect.height / 2.0f;
        click(x, y);
        frame();
        EXPECT_EQ(shell->dialog(), nullptr);
        EXPECT_EQ(shell->profiles().listNames().size(), confirm ? 1u : 2u);
    }
    EXPECT_EQ(shell->profiles().currentName(), L"keep");
    EXPECT_EQ(*topAs<HUDProfiles>()->text(L"profile1"), L"keep");
}

// A window may pop itself inside its own handler and then keep writing to its members. popWindow
// therefore takes it off the stack at once but deletes it only at the next update, as the
// destructor's flag shows.
TEST_F(ShellFlowTest, AWindowThatPopsItselfIsDeletedOnlyAtTheNextUpdate)
{
    class SelfPopper final : public HUDWindow
    {
    public:
        explicit SelfPopper(GameShell& s, bool& deleted) : mShell(s), mDeleted(deleted) {}
        ~SelfPopper() override { mDeleted = true; }
        void keyPressed(int) override
        {
            mShell.hud().popWindow();
            phase = 7; // still this window's memory
        }

    private:
        GameShell& mShell;
        bool& mDeleted;
    };
    bool deleted = false;
    shell->hud().pushWindow(std::make_unique<SelfPopper>(*shell, deleted));
    frame();
    shell->hud().keyPressed('x');
    EXPECT_FALSE(deleted);
    // Right after the pop there is no top window, yet the object stays alive until the next frame.
    EXPECT_EQ(shell->hud().top(), nullptr);
    frame();
    EXPECT_TRUE(deleted);
}

} // namespace
