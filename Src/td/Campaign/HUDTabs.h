#pragma once
// The tab strip of the level select (difficulty) and the shop (upgrade groups): one picture for
// the selected tab, one for the others, a label on each. A tab answers the pointer as every screen
// button does (ButtonLook): lit under it, darkened and sunk with its label while a press on it is
// held, chosen by a release on the tab the press went down on. A disabled tab is drawn faded and
// ignores the pointer; the selected one shows no pointer states (choosing it changes nothing).

#include "td/Data/TDFrameEntry.h"
#include "td/Shell/ButtonLook.h"

#include <memory>
#include <string>
#include <vector>

namespace render {
class Graphics;
}

class HUDTabs
{
public:
    struct Tab
    {
        std::wstring label;
        base::ImageRect rect;
        bool enabled = true;
        bool hovered = false;
    };

    /// Tabs laid out from the selected picture's place, one every step to the right.
    HUDTabs(std::unique_ptr<TDFrameEntry> selectedPicture, std::unique_ptr<TDFrameEntry> otherPicture,
            const std::vector<std::wstring>& labels, float step);

    /// The enabled tab containing the point (edges included), else -1.
    int hit(float x, float y) const;
    void mouseMove(float x, float y);
    /// Holds the tab under the press (none elsewhere).
    void mouseDown(float x, float y);
    /// Lets the held tab go; the tab to choose when the release lies on the held one and it is
    /// not the selected one, else -1.
    int mouseUp(float x, float y);
    /// How tab i looks now.
    ButtonLook look(std::size_t i) const;
    void draw(render::Graphics& g) const;

    std::vector<Tab> tabs;
    int selected = 0;
    int held = -1; // the tab a press went down on, until the release

private:
    std::unique_ptr<TDFrameEntry> mSelectedPicture;
    std::unique_ptr<TDFrameEntry> mOtherPicture;
};
