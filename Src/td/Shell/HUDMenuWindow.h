#pragma once
// A window whose buttons are HUDButtonOver groups: the menus, the message boxes, the name input
// and the in-level menu. It forwards the pointer to its buttons and answers the name of the first
// button hit. buildMenu does the menu layout build of a folder: pictures and text slots as
// loadLayout, no layout buttons, one HUDButtonOver per group.

#include "td/Shell/HUDButton.h"
#include "td/Shell/HUDWindow.h"

#include <memory>
#include <vector>

class HUDMenuWindow : public HUDWindow
{
public:
    HUDMenuWindow() = default;

    void draw(render::Graphics& g) override;
    void update(float dt) override;
    void mouseMove(float x, float y) override;
    void mouseDown(float x, float y) override;
    void mouseUp(float x, float y) override;
    /// The first button whose hit test passes, after the click sound; else "".
    std::wstring nameAt(float x, float y) override;

    HUDButtonOver* findMenuButton(const std::wstring& name);

    std::vector<std::unique_ptr<HUDButtonOver>> menuButtons;

protected:
    /// The menu layout build of folder path; labels in labelFont, except the group named
    /// bigGroup, whose label takes bigFont (empty: none).
    void buildMenu(const std::wstring& path, const std::wstring& labelFont = L"main_42_3",
                   const std::wstring& bigGroup = L"b2_play", const std::wstring& bigFont = L"main_80");
    /// Whether mouseMove also runs the base (stores the pointer, hovers layout buttons).
    bool moveCallsBase = true;
};
