#include "td/Menus/HUDModalMessage.h"

#include "Core/Input/KeyMap.h"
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
    if (menuButtons.size() > 1)
        menuButtons[1]->xOffset = 120.0f;
}

void HUDModalMessage::onRemoved()
{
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

HUDConfirmProfileDeletionDialog::HUDConfirmProfileDeletionDialog(GameShell& shell)
    : HUDModalDialog(shell, LocalStrings::instance().get(L"profile_delete_caption"),
                     LocalStrings::instance().get(L"profile_delete_message"))
{
}

void HUDConfirmProfileDeletionDialog::onSecondButton()
{
    if (!alive)
        return; // answered already
    alive = false;
    mShell.profiles().deleteChosen();
    mShell.hud().refreshTop();
}
