#pragma once
// The profile list: up to five names; a press on a name makes that profile current. Its buttons
// create, rename and delete (after a confirmation) profiles, and go back or on to the main menu.

#include "td/Shell/HUDMenuWindow.h"

class GameShell;

class HUDProfiles : public HUDMenuWindow
{
public:
    explicit HUDProfiles(GameShell& shell);

    /// Names into the rows, the current profile's marker, "confirm" only with a profile.
    void refresh() override;
    /// The buttons, then a press inside a row selects that row's profile.
    void mouseDown(float x, float y) override;
    /// The buttons' hover, and the row of another profile under the pointer.
    void mouseMove(float x, float y) override;
    /// The row (from 0) of the profile whose name slot holds the point, else -1.
    int rowAt(float x, float y) const;
    /// The row lit as a choice (another profile's, under the pointer), else -1.
    int hoveredRow() const { return mHoveredRow; }
    /// The buttons' answer; "delete" also opens the deletion confirmation.
    std::wstring nameAt(float x, float y) override;
    /// The list, with a light over the button under the pointer.
    void draw(render::Graphics& g) override;

private:
    GameShell& mShell;
    int mHoveredRow = -1;
};
