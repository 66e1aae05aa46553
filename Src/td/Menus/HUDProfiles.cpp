/*
 * The profile list window. refresh writes names into the row slots profile1 to profileN, places
 * the current profile's marker button, and enables the buttons that need profiles. Presses and
 * hovers are mapped to rows by rowAt, which only counts rows that hold a name. A press switches
 * the current profile and refreshes; "delete" hands a confirmation dialog to the shell, which
 * refreshes the list after deleting.
 */
#include "td/Menus/HUDProfiles.h"

#include "td/Data/LocalStrings.h"
#include "td/Menus/HUDModalMessage.h"
#include "td/Menus/MenuLooks.h"
#include "td/Shell/ButtonLook.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/HUD.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/ShellResources.h"

#include <string>

namespace {

const wchar_t* const kRowFont = L"main_32_2";
const wchar_t* const kMarkerFont = L"main_42_3";
// Shortening uses 90% of a row's slot width, leaving room around the name.
constexpr float kRowTextShare = 0.9f; // of a row's width a name may take

} // namespace

HUDProfiles::HUDProfiles(GameShell& shell) : mShell(shell)
{
    LocalStrings& strings = LocalStrings::instance();
    buildMenu(L"td/data/profiles");
    moveCallsBase = false;
    setText(L"caption", strings.get(L"profiles_caption"));
    // refresh fetches its fonts by name, so it does not depend on font being set yet.
    refresh();
    font = ShellResources::font(kRowFont);
    setText(L"select", strings.get(L"profiles_select"));
}

void HUDProfiles::refresh()
{
    LocalStrings& strings = LocalStrings::instance();
    const std::vector<std::wstring> names = mShell.profiles().listNames();
    const std::wstring current = mShell.profiles().currentName();
    for (std::size_t k = 1; k <= ShellProfiles::kMaxProfiles; ++k)
    {
        const bool named = k <= names.size();
        // Rows past the last profile show the "empty" text, which is never shortened.
        const std::wstring value = named ? names[k - 1] : strings.get(L"empty_profile");
        // A name from the file may be longer than a row, or hold what the font cannot draw.
        const TDFrameEntry* slot = findTextSlot(L"profile" + std::to_wstring(k));
        const float width = slot ? static_cast<float>(slot->rect.width) * kRowTextShare : 0.0f;
        setText(L"profile" + std::to_wstring(k),
                named ? shownName(value, ShellResources::font(kRowFont), width) : value);
        if (HUDButtonOver* marker = findMenuButton(L"p" + std::to_wstring(k)))
        {
            marker->font = ShellResources::font(kMarkerFont);
            marker->label = named ? shownName(value, marker->font, width) : value;
            // Only the marker of the current profile's row is visible; the others stay built but
            // hidden.
            marker->visible = named && value == current;
        }
    }
    if (HUDButtonOver* confirm = findMenuButton(L"confirm"))
        confirm->visible = !names.empty();
    // Without a profile there is nothing to rename or delete.
    for (const wchar_t* name : {L"rename", L"delete"})
        if (HUDButtonOver* b = findMenuButton(name))
            b->enabled = !current.empty();
}

int HUDProfiles::rowAt(float x, float y) const
{
    const std::size_t count = mShell.profiles().listNames().size();
    // Rows without a name never answer, so a press on an empty row selects nothing.
    for (std::size_t k = 1; k <= count && k <= ShellProfiles::kMaxProfiles; ++k)
    {
        const TDFrameEntry* slot = findTextSlot(L"profile" + std::to_wstring(k));
        if (!slot)
            continue;
        const base::ImageRect& r = slot->rect;
        // Strict comparisons: a point exactly on a slot's edge belongs to no row.
        if (x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height)
            return static_cast<int>(k) - 1;
    }
    return -1;
}

void HUDProfiles::mouseMove(float x, float y)
{
    HUDMenuWindow::mouseMove(x, y);
    const int row = rowAt(x, y);
    const std::vector<std::wstring> names = mShell.profiles().listNames();
    // The current profile's row is marked already; another one lights as a choice.
    mHoveredRow = row >= 0 && names[static_cast<std::size_t>(row)] != mShell.profiles().currentName() ? row : -1;
}

void HUDProfiles::mouseDown(float x, float y)
{
    HUDMenuWindow::mouseDown(x, y);
    const int row = rowAt(x, y);
    if (row < 0)
        return;
    ShellResources::playSound("simple");
    mShell.profiles().switchTo(mShell.profiles().listNames()[static_cast<std::size_t>(row)]);
    // The chosen row is now the current one, which is never lit as a choice.
    mHoveredRow = -1;
    refresh();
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
    if (mHoveredRow >= 0)
        if (const TDFrameEntry* row = findImage(L"row" + std::to_wstring(mHoveredRow + 1)))
            menus::drawGlow(g, *row, ButtonLook::kHoverGlow);
}
