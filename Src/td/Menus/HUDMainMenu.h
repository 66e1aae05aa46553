#pragma once
// The main menu: play, upgrades, options and quit on a board over the landscape, and the greeting
// strip at the bottom that opens the profile list.

#include "td/Shell/HUDMenuWindow.h"

class GameShell;

class HUDMainMenu : public HUDMenuWindow
{
public:
    explicit HUDMainMenu(GameShell& shell);

    /// The greeting with the current profile's name.
    void refresh() override;
    /// "profile" anywhere on the greeting strip (y from 721 down), else the buttons' answer.
    std::wstring nameAt(float x, float y) override;
    /// The menu, with a light over the button under the pointer.
    void draw(render::Graphics& g) override;

private:
    GameShell& mShell;
};
