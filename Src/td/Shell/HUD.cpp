/*
 * Hosts the stack of screen windows in three lists: pending windows queued by pushWindow, the live
 * stack that is updated, drawn and receives input, and retired windows kept alive until the next
 * update. HUD::update is the only place where the lists change hands: retired windows are freed,
 * live windows are updated, closed ones are moved to retired, and pending ones are appended on
 * top. Pointer events go to the top window only, while wheel, character and key events go to every
 * stacked window, bottom to top.
 */
#include "td/Shell/HUD.h"

#include <algorithm>

HUD::HUD() = default;

HUD::~HUD()
{
    // Windows may reach the HUD while they go: empty the lists before they are destroyed.
    auto stack = std::move(mStack);
    auto pending = std::move(mPending);
    auto retired = std::move(mRetired);
}

void HUD::pushWindow(std::unique_ptr<HUDWindow> window)
{
    if (window)
        mPending.push_back(std::move(window));
}

void HUD::retire(std::unique_ptr<HUDWindow> window)
{
    // onRemoved runs before the window is parked; it is freed only when the next update clears
    // mRetired.
    window->onRemoved();
    mRetired.push_back(std::move(window));
}

void HUD::popWindow()
{
    if (mStack.empty())
        return;
    std::unique_ptr<HUDWindow> window = std::move(mStack.back());
    mStack.pop_back();
    retire(std::move(window));
}

void HUD::clearStack()
{
    // Popping from the top, each window gets onRemoved but never onClosed; pending windows follow
    // in the order they were queued.
    while (!mStack.empty())
        popWindow();
    for (auto& window : mPending)
        retire(std::move(window));
    mPending.clear();
}

void HUD::refreshTop()
{
    if (HUDWindow* t = top())
        t->refresh();
}

HUDWindow* HUD::top() const { return mStack.empty() ? nullptr : mStack.back().get(); }

HUDWindow* HUD::newest() const { return mPending.empty() ? top() : mPending.back().get(); }

void HUD::update(float dt)
{
    HUDWindow::update(dt);
    mRetired.clear(); // the safe point: no handler of a retired window is running
    // Indexing and re-reading the size each step lets a window pop the stack or push new windows
    // during its own update without breaking the loop.
    for (std::size_t i = 0; i < mStack.size(); ++i)
        mStack[i]->update(dt);
    // The index is not advanced after an erase, because the next window has moved into slot i.
    for (std::size_t i = 0; i < mStack.size();)
    {
        if (mStack[i]->alive)
        {
            ++i;
            continue;
        }
        std::unique_ptr<HUDWindow> window = std::move(mStack[i]);
        mStack.erase(mStack.begin() + static_cast<std::ptrdiff_t>(i));
        window->onClosed();
        retire(std::move(window));
    }
    // Pending windows join in the order they were pushed, so the last one pushed ends on top.
    for (auto& window : mPending)
        mStack.push_back(std::move(window));
    mPending.clear();
}

void HUD::drawWindows(render::Graphics& g, int pass)
{
    for (auto& window : mStack)
        if (window->drawPass == pass)
            window->draw(g);
}

std::wstring HUD::nameAt(float x, float y)
{
    HUDWindow* t = top();
    return t ? t->nameAt(x, y) : std::wstring();
}

int HUD::indexAt(float x, float y) const
{
    HUDWindow* t = top();
    return t ? t->indexAt(x, y) : -1;
}

void HUD::mouseDown(float x, float y)
{
    if (HUDWindow* t = top())
        t->mouseDown(x, y);
}

void HUD::mouseUp(float x, float y)
{
    if (HUDWindow* t = top())
        t->mouseUp(x, y);
}

void HUD::mouseMove(float x, float y)
{
    // The base call stores the pointer position and hovers this HUD's own layout buttons before
    // the top window hears the move.
    HUDWindow::mouseMove(x, y);
    if (HUDWindow* t = top())
        t->mouseMove(x, y);
}

void HUD::wheel(int delta)
{
    // Every stacked window hears the wheel, not just the top one, so a window below a dialog also
    // receives it.
    for (std::size_t i = 0; i < mStack.size(); ++i)
        mStack[i]->wheel(delta);
}

void HUD::charTyped(wchar_t c)
{
    for (std::size_t i = 0; i < mStack.size(); ++i)
        mStack[i]->charTyped(c);
}

void HUD::keyPressed(int key)
{
    for (std::size_t i = 0; i < mStack.size(); ++i)
        mStack[i]->keyPressed(key);
}
