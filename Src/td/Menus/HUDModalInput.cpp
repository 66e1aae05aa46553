#include "td/Menus/HUDModalInput.h"

#include "Core/Input/KeyMap.h"
#include "Core/Render/Font/Font.h"
#include "Core/Render/Graphics.h"
#include "td/Data/LocalStrings.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/HUD.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

HUDModalInput::HUDModalInput(GameShell& shell) : mShell(shell)
{
    drawPass = 1;
    buildMenu(L"td/data/mm");
    LocalStrings& strings = LocalStrings::instance();
    if (mShell.state() == ScreenState::RenameProfile)
        typed = mShell.profiles().currentName();
    else
        typed = strings.get(L"default_player") + std::to_wstring(mShell.profiles().listNames().size());
    if (typed.size() > ShellProfiles::kMaxNameLength)
        typed.resize(ShellProfiles::kMaxNameLength);
    if (const TDFrameEntry* input = findImage(L"input"))
        inputRect = input->rect;
    setText(L"caption", strings.get(L"profile_edit_caption"));
    // What a name may hold, so that a refused blank or a seventeenth letter is no surprise.
    setText(L"message", strings.get(L"profile_edit_message"));
    wrappedSlots.push_back(L"message");
    // The message box's text area reaches down past where the name field stands: here it ends
    // at the field, so the line sits between the caption and the field.
    auto slot = textSlots.find(L"message");
    if (slot != textSlots.end() && slot->second && inputRect.y > slot->second->rect.y)
        slot->second->rect.height = std::min(slot->second->rect.height, inputRect.y - slot->second->rect.y);
    typedChanged();
}

bool HUDModalInput::nameIsNew() const
{
    if (typed.empty())
        return false;
    const std::vector<std::wstring> names = mShell.profiles().listNames();
    return std::find(names.begin(), names.end(), typed) == names.end();
}

void HUDModalInput::typedChanged()
{
    mShell.typedName = typed;
    // "OK" stands faded while the name cannot be taken (empty, or another profile's).
    if (menuButtons.size() > 1)
        menuButtons[1]->enabled = nameIsNew();
}

void HUDModalInput::charTyped(wchar_t c)
{
    if (typed.size() < ShellProfiles::kMaxNameLength && c >= 32 && !std::iswspace(static_cast<std::wint_t>(c)) &&
        c != 0x7f)
    {
        render::Font* typedFont = ShellResources::font(L"main_32_2");
        if (!typedFont || typedFont->HasGlyph(static_cast<std::uint16_t>(c)))
            typed.push_back(c);
    }
    typedChanged();
}

void HUDModalInput::keyPressed(int key)
{
    if (key == input::KEY_BACKSPACE)
    {
        if (!typed.empty())
            typed.pop_back();
        typedChanged();
    }
    else if ((key == input::KEY_RETURN || key == input::KEY_KP_ENTER) && nameIsNew())
        confirm();
}

void HUDModalInput::draw(render::Graphics& g)
{
    HUDMenuWindow::draw(g);
    render::Font* typedFont = ShellResources::font(L"main_32_2");
    const float cy = inputRect.y + inputRect.height / 2.0f;
    drawTextLeft(g, typedFont, typed, inputRect.x + 10.0f, cy);
    // A blinking caret after the name shows where typing goes.
    if (typedFont && std::fmod(age, 1.0f) < 0.6f)
    {
        const float x = inputRect.x + 10.0f + measureText(typedFont, typed, 0.0f).first + 2.0f;
        const float h = std::min(inputRect.height - 12.0f, 26.0f);
        if (x + 2.0f < inputRect.x + inputRect.width)
        {
            g.SetColor(0.96f, 0.92f, 0.8f, 1.0f);
            g.FillRect({x, cy - h / 2.0f, 2.0f, h});
            g.SetColor(1, 1, 1, 1);
        }
    }
}

void HUDModalInput::confirm()
{
    const ScreenState s = mShell.state();
    if (s == ScreenState::NewProfileName)
        mShell.profiles().createProfile(mShell.typedName);
    else if (s == ScreenState::RenameProfile)
        mShell.profiles().renameCurrent(mShell.typedName);
    HUD& hud = mShell.hud();
    hud.popWindow(); // this window: deleted at the next update, not while its handler runs
    mShell.typedName.clear();
    if (mShell.menuOrigin == L"mmenu")
    {
        hud.popWindow();
        mShell.openEpisodeSelect();
    }
    else if (mShell.menuOrigin == L"shop")
    {
        hud.popWindow(); // the main menu: the shop's way back opens a new one
        mShell.shopReturnTarget = L"mmenu";
        mShell.openShop(0);
    }
    else
        mShell.setState(ScreenState::Profiles);
    hud.refreshTop();
}

std::wstring HUDModalInput::nameAt(float x, float y)
{
    std::wstring name = HUDMenuWindow::nameAt(x, y);
    if (name == L"cancel" && mShell.state() != ScreenState::NewProfileName)
    {
        mShell.typedName.clear();
        mShell.hud().popWindow();
        const bool fromMenu = mShell.menuOrigin == L"mmenu" || mShell.menuOrigin == L"shop";
        mShell.setState(fromMenu ? ScreenState::MainMenu : ScreenState::Profiles);
    }
    else if (name == L"ok")
        confirm();
    return name;
}
