/*
 * Message boxes built on one shared layout. HUDModalMessage hides the name field and the first
 * button and moves the second 120 to the right, so a single "ok" stands alone. HUDModalDialog
 * shows both buttons again at their own places and passes a click or Enter to onFirstButton or
 * onSecondButton, which the two confirmations override. shownName and profileDeletionMessage
 * prepare a profile's name for these boxes and the profile list.
 */
#include "td/Menus/HUDModalMessage.h"

#include "Core/Input/KeyMap.h"
#include "Core/Render/Font/Font.h"
#include "td/Battle/TDMap.h"
#include "td/Data/LocalStrings.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/HUD.h"
#include "td/Shell/ShellProfiles.h"

HUDModalMessage::HUDModalMessage(GameShell& shell, const std::wstring& caption, const std::wstring& message,
                                 ScreenState returnState)
    : returnTo(returnState), mShell(shell)
{
    drawPass = 1;
    buildMenu(L"td/data/mm");
    setImageVisible(L"input", false);
    setText(L"caption", caption);
    setText(L"message", message);
    wrappedSlots.push_back(L"message");
    if (!menuButtons.empty())
        menuButtons[0]->visible = false;
    // The second button is "ok"; the offset moves it toward the middle while the first button is
    // hidden.
    if (menuButtons.size() > 1)
        menuButtons[1]->xOffset = 120.0f;
}

void HUDModalMessage::draw(render::Graphics& g)
{
    HUDMenuWindow::draw(g);
}

void HUDModalMessage::onRemoved()
{
    // The dialogs pass None and leave the screen state alone when they close.
    if (returnTo != ScreenState::None)
        mShell.setState(returnTo);
}

HUDModalDialog::HUDModalDialog(GameShell& shell, const std::wstring& caption, const std::wstring& message)
    : HUDModalMessage(shell, caption, message, ScreenState::None)
{
    if (!menuButtons.empty())
        menuButtons[0]->visible = true;
    if (menuButtons.size() > 1)
        menuButtons[1]->xOffset = 0.0f;
}

void HUDModalDialog::mouseUp(float x, float y)
{
    // Only the first button that holds the point answers; the base handler still runs afterwards,
    // whether a button answered or not.
    for (std::size_t i = 0; i < menuButtons.size(); ++i)
    {
        if (!menuButtons[i]->hitTest(x, y))
            continue;
        if (i == 0)
            onFirstButton();
        else if (i == 1)
            onSecondButton();
        break;
    }
    HUDMenuWindow::mouseUp(x, y);
}

void HUDModalDialog::keyPressed(int key)
{
    // Other keys do nothing here; the base handler is not called.
    if (key == input::KEY_RETURN || key == input::KEY_KP_ENTER)
        onSecondButton();
}

HUDConfirmTutorialCancelDialog::HUDConfirmTutorialCancelDialog(GameShell& shell)
    : HUDModalDialog(shell, LocalStrings::instance().get(L"tutorial_skip_caption"),
                     LocalStrings::instance().get(L"tutorial_skip_message"))
{
}

void HUDConfirmTutorialCancelDialog::onSecondButton()
{
    alive = false;
    mShell.map().sendTutorialEvent("tutorial_skip");
}

void HUDConfirmTutorialCancelDialog::onFirstButton()
{
    alive = false;
    mShell.map().sendTutorialEvent("tutorial_continue");
}

std::wstring shownName(const std::wstring& name, render::Font* font, float maxWidth)
{
    std::wstring shown;
    for (wchar_t c : name)
    {
        // A character replaced here shows as "?" rather than as nothing or a control effect.
        const bool control = c < 32 || c == 0x7f;
        const bool drawable = !font || font->HasGlyph(static_cast<std::uint16_t>(c));
        // The font's glyph lookup takes a 16-bit code, so characters above 0xffff always become
        // "?".
        shown.push_back(control || !drawable || c > 0xffff ? L'?' : c);
    }
    const std::wstring ellipsis = L"...";
    const auto fits = [&](const std::wstring& s) {
        if (!font || maxWidth <= 0.0f)
            return s.size() <= kShownNameLength;
        // The quotes are measured with the name, as the messages show it inside them.
        return HUDWindow::measureText(font, L"\"" + s + L"\"", 0.0f).first <= maxWidth;
    };
    // No message shows more of a name than this; a huge one is not measured letter by letter.
    constexpr std::size_t kLongestShown = 64;
    const bool cut = shown.size() > kLongestShown;
    // A name over 64 characters is cut first and always ends in "..." even if the shorter text
    // fits.
    if (cut)
        shown.resize(kLongestShown);
    if (!cut && fits(shown))
        return shown;
    // Without a font, a 20-character name loses letters until 13 remain, so 13 plus "..." makes
    // 16.
    while (!shown.empty() && !fits(shown + ellipsis))
        shown.pop_back();
    return shown + ellipsis;
}

std::wstring profileDeletionMessage(const std::wstring& name, render::Font* font, float maxWidth)
{
    LocalStrings& strings = LocalStrings::instance();
    // Without a name, or with a table that lacks the named question, the plain one still asks.
    if (name.empty() || !strings.has(L"profile_delete_named"))
        return strings.get(L"profile_delete_message");
    std::wstring text = strings.get(L"profile_delete_named");
    const std::wstring shown = shownName(name, font, maxWidth);
    // The name is put in as it is, never read as a format: a "%" in it stays a "%".
    const std::size_t at = text.find(L"%s");
    if (at == std::wstring::npos)
        return text + L" " + shown;
    // Only the first "%s" is replaced; without one the name is appended after a blank.
    return text.replace(at, 2, shown);
}

HUDConfirmProfileDeletionDialog::HUDConfirmProfileDeletionDialog(GameShell& shell)
    : HUDModalDialog(shell, LocalStrings::instance().get(L"profile_delete_caption"), std::wstring())
{
    // The name may take most of a line of the message; the rest of the question wraps after it.
    const TDFrameEntry* slot = findTextSlot(L"message");
    // Without a message slot the width is 0, so shownName falls back to the character count.
    const float width = slot ? static_cast<float>(slot->rect.width) * 0.8f : 0.0f;
    setText(L"message", profileDeletionMessage(shell.profiles().currentName(), font, width));
}

void HUDConfirmProfileDeletionDialog::onSecondButton()
{
    // A second answer before the box is removed would delete a second profile.
    if (!alive)
        return; // answered already
    alive = false;
    mShell.profiles().deleteChosen();
    mShell.hud().refreshTop();
}
