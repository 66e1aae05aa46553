// The menus and message boxes measured in the game's own fonts (loaded on the null renderer): the
// question before a profile is deleted names that profile, whatever the name holds, and still fits
// its box; every menu button shows the pointer over it and a press on it from the first frame; a
// button that would not act stands faded and silent.

#include "ShellFixture.h"

#include "Core/Input/KeyMap.h"
#include "Core/Render/Font/Font.h"
#include "Core/Render/RenderNullFixture.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Render/Render.h"
#include "td/Data/LocalStrings.h"
#include "td/Menus/HUDMainMenu.h"
#include "td/Menus/HUDModalInput.h"
#include "td/Menus/HUDModalMessage.h"
#include "td/Menus/HUDProfiles.h"
#include "td/Menus/MenuLooks.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/ShellResources.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class MenusTest : public DrawnShellFixture
{
public:
    void SetUp() override
    {
        DrawnShellFixture::SetUp();
        if (HasFatalFailure())
            return;
    }
    /// The deletion question as the profile list asks it, with name as the current profile.
    HUDModalDialog* askToDelete(const std::wstring& name)
    {
        addProfile(name);
        shell->openProfiles();
        frame();
        clickButton(L"delete");
        return dynamic_cast<HUDConfirmProfileDeletionDialog*>(shell->dialog());
    }

};

std::string narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

TEST_F(MenusTest, TheDeletionQuestionNamesTheProfileAndFitsItsBox)
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* shown; // what stands between the quotes; empty: cut short, ending in "..."
    };
    const Case cases[] = {
        {L"Anna", L"Anna"},
        {L"100%s%d%n", L"100%s%d%n"},              // read as a name, never as a format
        {L"Tab\tBell\a", L"Tab?Bell?"},            // control characters cannot be drawn
        {L"\u4e2d\u6587", L"??"},                  // nor characters the font lacks
        {L"Player01234567890123456789", L""},      // the default name is longer than a typed one
        {L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(narrow(c.name));
        ShellFixture::SetUp(); // a fresh shell: the case's profile is the only one
        HUDModalDialog* dialog = askToDelete(c.name);
        ASSERT_NE(dialog, nullptr);
        const std::wstring* message = dialog->text(L"message");
        ASSERT_NE(message, nullptr);
        const std::size_t open = message->find(L'"');
        const std::size_t close = message->rfind(L'"');
        ASSERT_NE(open, std::wstring::npos);
        ASSERT_LT(open, close);
        const std::wstring shown = message->substr(open + 1, close - open - 1);
        if (*c.shown)
            EXPECT_EQ(shown, c.shown);
        else
        {
            ASSERT_GE(shown.size(), 4u);
            EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
            EXPECT_EQ(std::wstring(c.name).compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
        }
        // The whole question fits its box at full size: no word wider than the box, no shrinking.
        const TDFrameEntry* slot = dialog->findTextSlot(L"message");
        ASSERT_NE(slot, nullptr);
        const auto [w, h] = HUDWindow::measureText(dialog->font, *message, static_cast<float>(slot->rect.width));
        EXPECT_LE(w, slot->rect.width);
        EXPECT_LE(h, slot->rect.height);
    }
}

TEST_F(MenusTest, DeletingAnswersForTheNamedProfileOnly)
{
    addProfile(L"keep");
    HUDModalDialog* dialog = askToDelete(L"gone");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->text(L"message")->find(L"\"gone\""), std::wstring::npos);
    dialog->onSecondButton();
    frame();
    EXPECT_EQ(shell->profiles().listNames(), std::vector<std::wstring>{L"keep"});
}

TEST_F(MenusTest, EveryMenuButtonLightsUnderThePointerAndShowsItsPressAtOnce)
{
    addProfile(L"Anna");
    struct Screen
    {
        const char* name;
        std::function<HUDMenuWindow*()> open;
    };
    const Screen screens[] = {
        {"main menu", [this] { toMainMenu(); return dynamic_cast<HUDMenuWindow*>(top()); }},
        {"profiles", [this] { shell->openProfiles(); frame(); return dynamic_cast<HUDMenuWindow*>(top()); }},
        {"deletion question", [this] {
             shell->openProfiles();
             frame();
             clickButton(L"delete");
             return dynamic_cast<HUDMenuWindow*>(shell->dialog());
         }},
    };
    for (const Screen& screen : screens)
    {
        SCOPED_TRACE(screen.name);
        HUDMenuWindow* window = screen.open();
        ASSERT_NE(window, nullptr);
        int tried = 0;
        for (const auto& b : window->menuButtons)
        {
            if (!b->visible)
                continue;
            SCOPED_TRACE(narrow(b->name));
            ++tried;
            const base::ImageRect& r = b->current().rect;
            const float x = r.x + r.width / 2.0f + b->xOffset;
            const float y = r.y + r.height / 2.0f;
            EXPECT_EQ(menus::hoverGlow(*b), 0.0f);
            shell->pointerMove(x, y);
            EXPECT_GT(menus::hoverGlow(*b), 0.0f);
            shell->pointerDown(x, y, 1);
            EXPECT_EQ(&b->current(), &b->overEntry); // the pressed picture instead of the light
            EXPECT_EQ(menus::hoverGlow(*b), 0.0f);
            shell->pointerDrag(x, 1000.0f); // off every button (even the main menu's strip ends at 1023)
            shell->pointerMove(-50.0f, -50.0f);
            EXPECT_EQ(menus::hoverGlow(*b), 0.0f); // no release: it would act on the menu
        }
        EXPECT_GT(tried, 0);
    }
}

TEST_F(MenusTest, TheNameInputSaysWhatANameMayHoldClearOfItsField)
{
    toMainMenu();
    clickButton(L"play"); // no profile yet: a name first
    frame();
    auto* input = topAs<HUDModalInput>();
    ASSERT_NE(input, nullptr);
    const std::wstring* message = input->text(L"message");
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->find(std::to_wstring(ShellProfiles::kMaxNameLength)), std::wstring::npos);
    const TDFrameEntry* slot = input->findTextSlot(L"message");
    ASSERT_NE(slot, nullptr);
    const auto [w, h] = HUDWindow::measureText(input->font, *message, static_cast<float>(slot->rect.width));
    EXPECT_LE(w, slot->rect.width);
    const float centre = slot->rect.y + slot->rect.height / 2.0f;
    EXPECT_LT(centre + h / 2.0f, input->inputRect.y); // above the field the name is typed in
    EXPECT_GT(centre - h / 2.0f, slot->rect.y);
}

TEST_F(MenusTest, AnotherProfilesRowLightsUnderThePointerAsAChoice)
{
    addProfile(L"Anna");
    addProfile(L"Bob"); // the current one
    shell->openProfiles();
    frame();
    auto* list = topAs<HUDProfiles>();
    ASSERT_NE(list, nullptr);
    const auto centreOf = [&](int k) {
        const TDFrameEntry* slot = list->findTextSlot(L"profile" + std::to_wstring(k));
        EXPECT_NE(slot, nullptr);
        return std::pair<float, float>{slot->rect.x + slot->rect.width / 2.0f, slot->rect.y + slot->rect.height / 2.0f};
    };
    ASSERT_NE(list->findImage(L"row1"), nullptr); // the picture that lights
    const auto [ax, ay] = centreOf(1);
    shell->pointerMove(ax, ay);
    EXPECT_EQ(list->hoveredRow(), 0);
    const auto [bx, by] = centreOf(2);
    shell->pointerMove(bx, by);
    EXPECT_EQ(list->hoveredRow(), -1); // marked as current already
    const auto [ex, ey] = centreOf(3);
    shell->pointerMove(ex, ey);
    EXPECT_EQ(list->hoveredRow(), -1); // an empty row chooses nothing
    shell->pointerMove(ax, ay);
    shell->pointerDown(ax, ay, 1);
    EXPECT_EQ(shell->profiles().currentName(), L"Anna");
    EXPECT_EQ(list->hoveredRow(), -1);
}

TEST_F(MenusTest, AProfileNameTooLongForItsRowIsCutToFit)
{
    const std::wstring huge(100000, L'W'); // a damaged or hand-edited file
    addProfile(L"Anna");
    addProfile(huge);
    shell->openProfiles();
    frame();
    auto* list = topAs<HUDProfiles>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list->text(L"profile1"), L"Anna");
    const std::wstring& shown = *list->text(L"profile2");
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
    const TDFrameEntry* slot = list->findTextSlot(L"profile2");
    ASSERT_NE(slot, nullptr);
    EXPECT_LE(HUDWindow::measureText(list->font, shown, 0.0f).first, slot->rect.width);
    // The current profile's marker carries the cut name too, and still marks it.
    HUDButtonOver* marker = list->findMenuButton(L"p2");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->visible);
    EXPECT_LE(HUDWindow::measureText(marker->font, marker->label, 0.0f).first, slot->rect.width);
    // So does the main menu's greeting.
    toMainMenu();
    auto* menu = topAs<HUDMainMenu>();
    ASSERT_NE(menu, nullptr);
    const TDFrameEntry* strip = menu->findTextSlot(L"greet");
    ASSERT_NE(strip, nullptr);
    EXPECT_NE(menu->text(L"greet")->find(L"..."), std::wstring::npos);
    EXPECT_LE(HUDWindow::measureText(menu->font, *menu->text(L"greet"), 0.0f).first, strip->rect.width);
}

/// The alpha of the picture drawn for a menu button (-1 when none is drawn where it stands).
float drawnAlpha(render::RenderNull& renderer, HUDMenuWindow& window, const HUDButtonOver& b)
{
    // Read from a second frame: the first frame of the name input reads back as empty quads from
    // the null renderer.
    rendertest::recordFrame(renderer, [&](render::Graphics& g) { window.draw(g); });
    rendertest::recordFrame(renderer, [&](render::Graphics& g) { window.draw(g); });
    const base::ImageRect& r = b.current().rect;
    const float cx = r.x + r.width / 2.0f + b.xOffset;
    const float cy = r.y + r.height / 2.0f;
    for (const rendertest::DrawnQuad& q : rendertest::drawnQuads(renderer))
        if (q.w >= r.width / 2.0f && std::fabs(q.cx - cx) < 4.0f && std::fabs(q.cy - cy) < 6.0f)
            return static_cast<float>(q.diffuse >> 24) / 255.0f;
    return -1.0f;
}

TEST_F(MenusTest, AButtonThatWouldNotActStandsFadedAndClicksNothing)
{
    std::vector<std::string> sounds;
    ShellResources::setSoundPlayer([&](const std::string& tag) { sounds.push_back(tag); });
    struct Case
    {
        const char* name;
        std::function<HUDMenuWindow*()> open;
        const wchar_t* button;
        bool enabled;
    };
    const auto profiles = [this] {
        shell->openProfiles();
        frame();
        return dynamic_cast<HUDMenuWindow*>(top());
    };
    const auto nameInput = [this](const std::wstring& typed) {
        shell->openProfiles();
        frame();
        clickButton(L"create");
        frame();
        auto* input = topAs<HUDModalInput>();
        EXPECT_NE(input, nullptr);
        for (int i = 0; input && i < 20; ++i)
            shell->keyPressed(input::KEY_BACKSPACE);
        for (wchar_t ch : typed)
            shell->charTyped(ch);
        return static_cast<HUDMenuWindow*>(input);
    };
    const Case cases[] = {
        {"no profile: rename", profiles, L"rename", false},
        {"no profile: delete", profiles, L"delete", false},
        {"a profile: rename", [&] { addProfile(L"Anna"); return profiles(); }, L"rename", true},
        {"a profile: delete", [&] { addProfile(L"Anna"); return profiles(); }, L"delete", true},
        {"name input: empty", [&] { return nameInput(L""); }, L"ok", false},
        {"name input: taken", [&] { addProfile(L"Anna"); return nameInput(L"Anna"); }, L"ok", false},
        {"name input: new", [&] { return nameInput(L"Bob"); }, L"ok", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        shell = std::make_unique<GameShell>(std::make_unique<ShellProfiles>());
        HUDMenuWindow* window = c.open();
        ASSERT_NE(window, nullptr);
        HUDButtonOver* b = window->findMenuButton(c.button);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->visible);
        EXPECT_EQ(b->enabled, c.enabled);
        EXPECT_NEAR(drawnAlpha(renderer, *window, *b), c.enabled ? 1.0f : ButtonLook::kDisabledAlpha, 0.01f);
        const ScreenState before = state();
        const std::size_t profileCount = shell->profiles().listNames().size();
        sounds.clear();
        float x = 0.0f;
        float y = 0.0f;
        ASSERT_TRUE(buttonCentre(c.button, x, y));
        shell->pointerMove(x, y);
        EXPECT_EQ(menus::hoverGlow(*b) > 0.0f, c.enabled);
        if (c.enabled)
            continue; // acting is the flow tests' part
        shell->pointerDown(x, y, 1);
        shell->pointerUp(x, y, 1);
        frame();
        EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(state(), before);
        EXPECT_EQ(shell->dialog(), nullptr);
        EXPECT_EQ(shell->profiles().listNames().size(), profileCount);
    }
    // Deleting the last profile leaves nothing to rename or delete.
    shell = std::make_unique<GameShell>(std::make_unique<ShellProfiles>());
    HUDModalDialog* question = askToDelete(L"Solo");
    ASSERT_NE(question, nullptr);
    question->onSecondButton();
    frame();
    ASSERT_TRUE(shell->profiles().listNames().empty());
    auto* list = topAs<HUDProfiles>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->findMenuButton(L"delete")->enabled);
    EXPECT_FALSE(list->findMenuButton(L"rename")->enabled);
    ShellResources::setSoundPlayer(nullptr);
}

TEST_F(MenusTest, AWindowThatDimsThePictureDimsTheBarsOfAWideWindowWhileItIsShown)
{
    toMainMenu();
    EXPECT_TRUE(shell->shownShades().empty());
    clickButton(L"play"); // no profile yet: the name input over the menu
    frame();
    auto* input = topAs<HUDModalInput>();
    ASSERT_NE(input, nullptr);
    const TDFrameEntry* shade = input->pictureShade();
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shell->shownShades(), std::vector<const TDFrameEntry*>{shade});
    // Moved or scaled (on its way in or out) it shades only where it stands.
    input->scale = 0.5f;
    EXPECT_TRUE(shell->shownShades().empty());
    input->scale = 1.0f;
    shell->keyPressed(input::KEY_ESCAPE);
    frame();
    EXPECT_TRUE(shell->shownShades().empty());
}

} // namespace
