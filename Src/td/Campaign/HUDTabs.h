#pragma once
// The tab strip of the level select (difficulty) and the shop (upgrade groups): one picture for
// the selected tab, one for the others, a label on each, hover by the pointer. A disabled tab is
// drawn faded and ignores the pointer.

#include "td/Data/TDFrameEntry.h"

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
    void draw(render::Graphics& g) const;

    std::vector<Tab> tabs;
    int selected = 0;

private:
    std::unique_ptr<TDFrameEntry> mSelectedPicture;
    std::unique_ptr<TDFrameEntry> mOtherPicture;
};
