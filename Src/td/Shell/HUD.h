#pragma once
// HUD: the host of the stack of screen windows. Pushed windows wait in a pending list and join
// the top of the stack at the end of the next update; popped windows leave the stack at once but
// are deleted at the next update, so a window may pop itself from inside its own handler. A window
// that clears `alive` gets onClosed and is removed at the next update. Pointer, wheel, character
// and key events go to the windows; the in-level panel (counters, speed and spell buttons) is the
// battle screen's (BattleScreen).

#include "td/Shell/HUDWindow.h"

#include <functional>
#include <memory>
#include <vector>

class HUD : public HUDWindow
{
public:
    HUD();
    ~HUD() override;

    /// Queues a window; it joins the top of the stack at the end of the next update.
    void pushWindow(std::unique_ptr<HUDWindow> window);
    /// Removes the top window (onRemoved runs; onClosed does not); it is deleted at the next update.
    void popWindow();
    /// Removes every window, pending ones too, without onClosed (a level load).
    void clearStack();
    /// refresh of the top window, if any.
    void refreshTop();
    /// The top window of the stack (pending windows are not on it yet), or null.
    HUDWindow* top() const;
    /// The top pending window if any, else the top of the stack: the screen the player sees next.
    HUDWindow* newest() const;
    const std::vector<std::unique_ptr<HUDWindow>>& stack() const { return mStack; }
    std::size_t pendingCount() const { return mPending.size(); }

    /// Every window: update; closed windows go (onClosed, onRemoved); pending ones join; popped
    /// windows of earlier handlers are deleted.
    void update(float dt) override;
    /// The stacked windows of one draw pass (0 ordinary, 1 modal), bottom to top.
    void drawWindows(render::Graphics& g, int pass);
    void draw(render::Graphics&) override {}

    /// The top window's answer.
    std::wstring nameAt(float x, float y) override;
    int indexAt(float x, float y) const override;
    /// To the top window only.
    void mouseDown(float x, float y) override;
    void mouseUp(float x, float y) override;
    void mouseMove(float x, float y) override;
    /// To every window of the stack.
    void wheel(int delta) override;
    void charTyped(wchar_t c) override;
    void keyPressed(int key) override;

private:
    void retire(std::unique_ptr<HUDWindow> window);

    std::vector<std::unique_ptr<HUDWindow>> mStack;
    std::vector<std::unique_ptr<HUDWindow>> mPending;
    std::vector<std::unique_ptr<HUDWindow>> mRetired;
};
