#pragma once
// The name input of a new or renamed profile, on the "td/data/mm" layout. Characters come from the
// window's text input (any the font "main_32_2" can draw, blanks excepted, up to 16); Backspace
// removes the last one. "ok" shows only while the name is not empty and no other profile has it.

#include "td/Shell/HUDMenuWindow.h"

#include <string>

class GameShell;

class HUDModalInput : public HUDMenuWindow
{
public:
    explicit HUDModalInput(GameShell& shell);

    void charTyped(wchar_t c) override;
    /// Backspace removes the last character; Enter answers "ok" when it is shown.
    void keyPressed(int key) override;
    void draw(render::Graphics& g) override;
    /// The buttons' answer; "ok" creates or renames the profile and moves on, "cancel" while
    /// renaming goes back.
    std::wstring nameAt(float x, float y) override;

    /// The text is not empty and differs from every profile name.
    bool nameIsNew() const;
    /// Applies the typed name as "ok" does (the button, or Enter).
    void confirm();

    std::wstring typed;
    base::ImageRect inputRect;

private:
    void typedChanged();

    GameShell& mShell;
};
