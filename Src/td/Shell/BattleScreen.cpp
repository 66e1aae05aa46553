/*
 * Gives the base battle screen its level windows. The in-level menu is built from its folder. The
 * result box reuses the message layout with its first two buttons renamed. No level banner is
 * made.
 */
#include "td/Shell/BattleScreen.h"

#include "td/Data/LocalStrings.h"
#include "td/Shell/HUDMenuWindow.h"
#include "td/Shell/ShellResources.h"

namespace {

/// The in-level menu as its folder lays it out.
class PlainIngameMenu final : public HUDMenuWindow
{
public:
    PlainIngameMenu()
    {
        buildMenu(L"td/data/ingame", L"main_42_3", L"", L"");
        font = ShellResources::font(L"main_80");
        setText(L"caption", LocalStrings::instance().get(L"ingame_caption"));
    }
};

/// A result box on the message layout: "restart" and "done".
class PlainResultWindow final : public HUDMenuWindow
{
public:
    explicit PlainResultWindow(bool won)
    {
        // Draw pass 1 puts the result box after the battle overlays.
        drawPass = 1;
        buildMenu(L"td/data/mm");
        // The message layout's "input" picture is hidden, since the result box takes no text.
        setImageVisible(L"input", false);
        LocalStrings& strings = LocalStrings::instance();
        setText(L"caption", strings.get(won ? L"game_win" : L"game_lose"));
        // A layout with fewer than two buttons keeps its own button names and labels.
        if (menuButtons.size() >= 2)
        {
            menuButtons[0]->name = L"restart";
            menuButtons[0]->label = strings.get(L"b1_restart");
            menuButtons[1]->name = L"done";
            menuButtons[1]->label = strings.get(L"b1_ok");
        }
    }
};

} // namespace

BattleScreen::~BattleScreen() = default;

std::unique_ptr<HUDWindow> BattleScreen::makeIngameMenu() { return std::make_unique<PlainIngameMenu>(); }

std::unique_ptr<HUDWindow> BattleScreen::makeResultWindow(bool won)
{
    return std::make_unique<PlainResultWindow>(won);
}

// A null banner means the flow shows nothing when a level begins.
std::unique_ptr<HUDWindow> BattleScreen::makeLevelBanner() { return nullptr; }
