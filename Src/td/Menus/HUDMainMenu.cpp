#include "td/Menus/HUDMainMenu.h"

#include "td/Data/LocalStrings.h"
#include "td/Menus/HUDModalMessage.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/ShellResources.h"
#include "td/Sound/GameMusic.h"

#include <algorithm>

HUDMainMenu::HUDMainMenu(GameShell& shell) : mShell(shell)
{
    ShellResources::playMusic(td::music::kMainMenu);
    buildMenu(L"td/main_menu");
    moveCallsBase = false;
    mShell.menuOrigin = L"mmenu";
    font = ShellResources::font(L"main_42_3");
    refresh();
    for (const wchar_t* language : {L"ru", L"en", L"de"})
        setImageVisible(language, mShell.languageCode == language);
}

void HUDMainMenu::refresh()
{
    LocalStrings& strings = LocalStrings::instance();
    std::wstring name = mShell.profiles().currentName();
    if (name.empty())
        name = strings.get(L"unnamed_player");
    // The table trims trailing blanks: a greeting that ends in a word or a comma gets its space back.
    std::wstring greeting = strings.get(L"greet_1");
    if (!greeting.empty() && greeting.back() != L' ')
        greeting += L' ';
    const std::wstring ending = strings.get(L"greet_2");
    // The name takes what the strip leaves beside the greeting's own words.
    const TDFrameEntry* slot = findTextSlot(L"greet");
    const float room = slot ? static_cast<float>(slot->rect.width) - measureText(font, greeting + ending, 0.0f).first : 0.0f;
    setText(L"greet", greeting + shownName(name, font, std::max(room, 1.0f)) + ending);
}

std::wstring HUDMainMenu::nameAt(float x, float y)
{
    if (y >= 721.0f && y <= 1023.0f)
        return L"profile";
    return HUDMenuWindow::nameAt(x, y);
}

void HUDMainMenu::draw(render::Graphics& g)
{
    HUDMenuWindow::draw(g);
}
