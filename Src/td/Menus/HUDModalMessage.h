#pragma once
// Message boxes on the "td/data/mm" layout, drawn above everything else: a plain message (one
// button, "ok"), a question (two buttons, "cancel" and "ok"), and the two confirmations that live
// in the root frame's dialog slot (skipping the tutorial, deleting a profile).

#include "td/Battle/ScreenState.h"
#include "td/Shell/HUDMenuWindow.h"

#include <string>

class GameShell;

class HUDModalMessage : public HUDMenuWindow
{
public:
    /// A plain message; returnTo is the screen state restored when the box goes (None: none).
    HUDModalMessage(GameShell& shell, const std::wstring& caption, const std::wstring& message,
                    ScreenState returnTo);
    /// Restores the screen state it was given.
    void onRemoved() override;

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
