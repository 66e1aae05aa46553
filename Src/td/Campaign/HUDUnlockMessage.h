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

    /// "ok" after the last id; before it, "ok" shows the next id and answers "".
    std::wstring nameAt(float x, float y) override;
    int indexAt(float, float) const override { return -1; }
    void draw(render::Graphics& g) override;

private:
    void show(int index);

    std::vector<int> mIds;
    std::vector<std::unique_ptr<TDFrameEntry>> mIcons; // one per kept id
    int mPosition = 0;
};
