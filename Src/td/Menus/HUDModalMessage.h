#pragma once
// Message boxes on the "td/data/mm" layout, drawn above everything else: a plain message (one
// button, "ok"), a question (two buttons, "cancel" and "ok"), and the two confirmations that live
// in the root frame's dialog slot (skipping the tutorial, deleting a profile).

#include "td/Battle/ScreenState.h"
#include "td/Shell/HUDMenuWindow.h"

#include <cstddef>
#include <string>

class GameShell;
namespace render {
class Font;
}

/// The longest name shown whole when there is no font to measure it with.
inline constexpr std::size_t kShownNameLength = 16;

/// A profile's name as the menus and messages show it: characters the font cannot draw (and control
/// characters) become "?", and a name wider than maxWidth in font (longer than kShownNameLength
/// without a font) is cut and ends in "...".
std::wstring shownName(const std::wstring& name, render::Font* font, float maxWidth);
/// The question asked before a profile is deleted, naming it (get("profile_delete_named") with the
/// shown name in place of its "%s"); the unnamed question when the name is empty.
std::wstring profileDeletionMessage(const std::wstring& name, render::Font* font, float maxWidth);

class HUDModalMessage : public HUDMenuWindow
{
public:
    /// A plain message; returnTo is the screen state restored when the box goes (None: none).
    HUDModalMessage(GameShell& shell, const std::wstring& caption, const std::wstring& message,
                    ScreenState returnTo);
    /// Restores the screen state it was given.
    void onRemoved() override;
    /// The box, with a light over the button under the pointer.
    void draw(render::Graphics& g) override;

    ScreenState returnTo = ScreenState::None;

protected:
    GameShell& mShell;
};

class HUDModalDialog : public HUDModalMessage
{
public:
    HUDModalDialog(GameShell& shell, const std::wstring& caption, const std::wstring& message);

    /// The second button's answer; closes the box.
    virtual void onSecondButton() { alive = false; }
    /// The first button's answer; closes the box.
    virtual void onFirstButton() { alive = false; }
    void mouseUp(float x, float y) override;
    /// Enter answers with the second button.
    void keyPressed(int key) override;
};

class HUDConfirmTutorialCancelDialog : public HUDModalDialog
{
public:
    explicit HUDConfirmTutorialCancelDialog(GameShell& shell);
    void onSecondButton() override;
    void onFirstButton() override;
};

class HUDConfirmProfileDeletionDialog : public HUDModalDialog
{
public:
    explicit HUDConfirmProfileDeletionDialog(GameShell& shell);
    /// Deletes the current profile and refreshes the list below.
    void onSecondButton() override;
};
