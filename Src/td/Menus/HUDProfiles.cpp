#include "td/Menus/HUDProfiles.h"

#include "td/Data/LocalStrings.h"
#include "td/Menus/HUDModalMessage.h"
#include "td/Menus/MenuLooks.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/HUD.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/ShellResources.h"

#include <string>

HUDProfiles::HUDProfiles(GameShell& shell) : mShell(shell)
{
    LocalStrings& strings = LocalStrings::instance();
    buildMenu(L"td/data/profiles");
    moveCallsBase = false;
    setText(L"caption", strings.get(L"profiles_caption"));
    refresh();
    font = ShellResources::font(L"main_32_2");
    setText(L"select", strings.get(L"profiles_select"));
}

void HUDProfiles::refresh()
{
    LocalStrings& strings = LocalStrings::instance();
    const std::vector<std::wstring> names = mShell.profiles().listNames();
    const std::wstring current = mShell.profiles().currentName();
    for (std::size_t k = 1; k <= ShellProfiles::kMaxProfiles; ++k)
    {
        const std::wstring value = k <= names.size() ? names[k - 1] : strings.get(L"empty_profile");
        setText(L"profile" + std::to_wstring(k), value);
        if (HUDButtonOver* marker = findMenuButton(L"p" + std::to_wstring(k)))
        {
            marker->label = value;
            marker->font = ShellResources::font(L"main_42_3");
            marker->visible = k <= names.size() && value == current;
        }
    }
    if (HUDButtonOver* confirm = findMenuButton(L"confirm"))
        confirm->visible = !names.empty();
}

void HUDProfiles::mouseDown(float x, float y)
{
    HUDMenuWindow::mouseDown(x, y);
    const std::vector<std::wstring> names = mShell.profiles().listNames();
    for (std::size_t k = 1; k <= names.size() && k <= ShellProfiles::kMaxProfiles; ++k)
    {
        const TDFrameEntry* slot = findTextSlot(L"profile" + std::to_wstring(k));
        if (!slot)
            continue;
        const base::ImageRect& r = slot->rect;
        if (x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height)
        {
            mShell.profiles().switchTo(names[k - 1]);
            refresh();
            return;
        }
    }
}

std::wstring HUDProfiles::nameAt(float x, float y)
{
    std::wstring name = HUDMenuWindow::nameAt(x, y);
    if (name == L"delete" && !mShell.profiles().currentName().empty())
        mShell.setDialog(std::make_unique<HUDConfirmProfileDeletionDialog>(mShell));
    return name;
}

void HUDProfiles::draw(render::Graphics& g)
{
    HUDMenuWindow::draw(g);
    menus::drawHoverGlow(g, menuButtons);
}
