#pragma once
// The window that announces what a level brings: one tower or spell at a time, its icon and its
// line of text, and a button that shows the next one and closes the window after the last. Ids
// without an icon in the window's folder are left out; a window left with none is not shown.

#include "td/Shell/HUDWindow.h"

#include <memory>
#include <vector>

class HUDUnlockMessage final : public HUDWindow
{
public:
    explicit HUDUnlockMessage(const std::vector<int>& ids);

    /// The ids kept (those with an icon), in the order given.
    const std::vector<int>& kept() const { return mIds; }
    int position() const { return mPosition; }
    /// The scale the shown line is written at: 1 when it fits its box wrapped, less when shrunk to fit.
    float messageScale() const;

    /// "ok" after the last id; before it, "ok" shows the next id and answers "".
    std::wstring nameAt(float x, float y) override;
    int indexAt(float, float) const override { return -1; }
    void draw(render::Graphics& g) override;

private:
    void show(int index);
    /// The announcement's line, on a dark band filling the width of its box.
    static float messageFit(float height, const base::ImageRect& box);
    void drawMessage(render::Graphics& g, const std::wstring& value, const base::ImageRect& box);

    std::vector<int> mIds;
    std::vector<std::unique_ptr<TDFrameEntry>> mIcons; // one per kept id
    int mPosition = 0;
};
