/*
 * Builds and runs a menu window whose clickable parts are HUDButtonOver groups instead of layout
 * buttons. buildMenu first loads the ordinary layout, drops its layout buttons, then reopens the
 * folder to build the group buttons and assign their fonts. Drawing, updating and pointer events
 * run the base window first and then each menu button, in list order.
 */
#include "td/Shell/HUDMenuWindow.h"

#include "Core/File/ImageContainer.h"
#include "td/Shell/ShellResources.h"

void HUDMenuWindow::buildMenu(const std::wstring& path, const std::wstring& labelFont, const std::wstring& bigGroup,
                              const std::wstring& bigFont)
{
    loadLayout(path);
    // Layout buttons are dropped so that only the group buttons built next respond and draw. If
    // the folder then fails to open, menuButtons is left as it was.
    buttons.clear();
    if (!openFolder(path))
        return;
    menuButtons = makeMenuButtons(*folder());
    for (auto& b : menuButtons)
    {
        // For a two-field group, style + "_" + name rebuilds the group name, so with the defaults
        // the "b2_play" button takes "main_80" and every other button takes "main_42_3".
        const bool big = !bigGroup.empty() && (b->style + L"_" + b->name) == bigGroup;
        b->font = ShellResources::font(big ? bigFont : labelFont);
    }
    closeFolder();
}

HUDButtonOver* HUDMenuWindow::findMenuButton(const std::wstring& name)
{
    for (auto& b : menuButtons)
        if (b->name == name)
            return b.get();
    return nullptr;
}

void HUDMenuWindow::draw(render::Graphics& g)
{
    HUDWindow::draw(g);
    for (auto& b : menuButtons)
        b->draw(g);
}

void HUDMenuWindow::update(float dt)
{
    HUDWindow::update(dt);
    for (auto& b : menuButtons)
        b->update(dt);
}

void HUDMenuWindow::mouseMove(float x, float y)
{
    // With moveCallsBase cleared, the pointer is still recorded but the base's layout-button
    // hovering is skipped.
    if (moveCallsBase)
        HUDWindow::mouseMove(x, y);
    else
    {
        pointerX = x;
        pointerY = y;
    }
    for (auto& b : menuButtons)
        b->mouseMove(x, y);
}

void HUDMenuWindow::mouseDown(float x, float y)
{
    for (auto& b : menuButtons)
        b->mouseDown(x, y);
}

void HUDMenuWindow::mouseUp(float x, float y)
{
    for (auto& b : menuButtons)
        b->mouseUp(x, y);
}

std::wstring HUDMenuWindow::nameAt(float x, float y)
{
    // The first hit in list order wins; the click sound plays only when some button is hit.
    for (auto& b : menuButtons)
        if (b->hitTest(x, y))
        {
            ShellResources::playSound("simple");
            return b->name;
        }
    return std::wstring();
}
