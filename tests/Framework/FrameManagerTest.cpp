// The frame stack driven by synthetic pointer and key events: stacking by kind, draw and input
// order, the active frame, deferred changes at the safe point, captures and stale removals.

#include "Framework/Widget/Button.h"
#include "Framework/Widget/FrameManager.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Board that writes each callback as "name:event" into a shared log, so a test can check the order
// of calls across frames; the log must outlive every frame, since the destructor also writes to
// it.
class NamedFrame : public widget::BaseBoard
{
public:
    NamedFrame(std::string name, Log* log, widget::Rect rect = {0, 0, 1024, 768}) : mName(std::move(name)), mLog(log)
    {
        setRect(rect);
    }
    // The "deleted" entry shows exactly when the manager deletes a frame it owns.
    ~NamedFrame() override { mLog->push_back(mName + ":deleted"); }
    CVResultEnum Draw(render::Graphics*) override { return note("draw"); }
    CVResultEnum Update(float) override { return note("update"); }
    CVResultEnum OnActivate() override { return note("activate"); }
    CVResultEnum OnDeactivate() override { return note("deactivate"); }
    CVResultEnum OnKeyDown(int key) override { return note("key" + std::to_string(key)); }
    // A test can set onPress to replace the logging; otherwise the coordinates are logged
    // truncated to int.
    CVResultEnum OnPointerDown(const input::Point& p, int) override
    {
        if (onPress)
            return onPress(*this);
        return note("press " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }

    std::function<CVResultEnum(NamedFrame&)> onPress;
    CVResultEnum note(const std::string& what)
    {
        mLog->push_back(mName + ":" + what);
        return CV_OK;
    }

private:
    std::string mName;
    Log* mLog;
};

TEST(FrameManagerTest, StackOrderByKindAndInputRouting)
{
    Log log;
    widget::FrameManager manager;
    auto* screen = new NamedFrame("screen", &log);
    auto* onTop = new NamedFrame("onTop", &log);
    auto* modal = new NamedFrame("modal", &log, {100, 100, 200, 200});
    auto* second = new NamedFrame("second", &log);
    auto* later = new NamedFrame("later", &log);
    ASSERT_EQ(manager.AddFrame(screen, false, true, false), CV_OK);
    ASSERT_EQ(manager.AddFrame(onTop, true, false, false), CV_OK);
    ASSERT_EQ(manager.AddModal(modal, false), CV_OK);
    ASSERT_EQ(manager.AddFrame(second, false, false, false), CV_OK); // normal: below the raised ones
    ASSERT_EQ(manager.AddFrame(later, true, false, false), CV_OK);   // on top: still below the modal
    log.clear();

    ASSERT_EQ(manager.Draw(nullptr), CV_OK);
    // Frames are drawn bottom to top: normal frames in the order added, then raised frames in the
    // order added, then the modal. Draw(nullptr) works here because NamedFrame::Draw ignores the
    // graphics.
    EXPECT_EQ(log, (Log{"screen:draw", "second:draw", "onTop:draw", "later:draw", "modal:draw"}));

    log.clear();
    ASSERT_EQ(manager.KeyDown(13), CV_OK);               // keys to the active frame (the modal)
    ASSERT_EQ(manager.PointerDown({150, 160}, 1), CV_OK); // inside the modal
    ASSERT_EQ(manager.PointerDown({10, 10}, 1), CV_OK);   // outside it: nothing below gets it
    EXPECT_EQ(log, (Log{"modal:key13", "modal:press 150,160"}));
    // While a modal frame is up, presses outside it are swallowed and do not move the activation
    // to a frame below.
    EXPECT_EQ(manager.activeFrame(), modal); // a click beside a modal frame keeps it active
}

TEST(FrameManagerTest, CursorFrameFollowsThePointerAndIsDrawnLast)
{
    Log log;
    widget::FrameManager manager;
    auto* screen = new NamedFrame("screen", &log);
    // A zero-size rect: the cursor frame is placed by PointerMove, which sets its root layer's
    // position to the pointer.
    auto* cursor = new NamedFrame("cursor", &log, {0, 0, 0, 0});
    ASSERT_EQ(manager.AddFrame(screen, false, true, false), CV_OK);
    manager.SetCursorFrame(cursor, true);
    ASSERT_EQ(manager.PointerMove({300, 200}), CV_OK);
    EXPECT_FLOAT_EQ(cursor->rootLayer()->position().x, 300.0f);
    EXPECT_FLOAT_EQ(cursor->rootLayer()->position().y, 200.0f);
    log.clear();
    ASSERT_EQ(manager.Draw(nullptr), CV_OK);
    ASSERT_EQ(manager.update(0.0f), CV_OK);
    // The cursor frame comes after the screen in both Draw and update.
    EXPECT_EQ(log, (Log{"screen:draw", "cursor:draw", "screen:update", "cursor:update"}));
}

TEST(FrameManagerTest, TopFrameFirstAndUnhandledPressDeactivates)
{
    Log log;
    widget::FrameManager manager;
    auto* screen = new NamedFrame("screen", &log);
    auto* panel = new NamedFrame("panel", &log, {0, 0, 100, 100});
    ASSERT_EQ(manager.AddFrame(screen, false, false, false), CV_OK);
    ASSERT_EQ(manager.AddFrame(panel, true, true, false), CV_OK);
    log.clear();

    ASSERT_EQ(manager.PointerDown({50, 50}, 1), CV_OK);
    ASSERT_EQ(manager.PointerDown({500, 50}, 1), CV_OK);
    // The panel (0..100) is on top and active, so the press at 50,50 reaches it. At 500,50 the
    // panel misses, the panel is deactivated and the screen activated, and only then does the
    // screen get the press.
    EXPECT_EQ(log, (Log{"panel:press 50,50", "panel:deactivate", "screen:activate", "screen:press 500,50"}));

    // A press in the bars, outside every frame: the active frame loses the focus.
    log.clear();
    ASSERT_EQ(manager.PointerDown({-300, 50}, 1), CV_OK);
    EXPECT_EQ(log, (Log{"screen:deactivate"}));
    EXPECT_EQ(manager.activeFrame(), nullptr);
}

TEST(FrameManagerTest, DeferredChangesApplyAtTheSafePointOfTheUpdate)
{
    Log log;
    widget::FrameManager manager;
    auto* screen = new NamedFrame("screen", &log);
    auto* dialog = new NamedFrame("dialog", &log);
    ASSERT_EQ(manager.AddFrame(screen, false, true, false), CV_OK);
    // The last argument true defers the add: the count stays 1 until update, and the screen
    // updates before the deferred activation change is applied.
    ASSERT_EQ(manager.AddFrame(dialog, true, true, true), CV_OK);
    EXPECT_EQ(manager.frameCount(), 1u);
    log.clear();
    ASSERT_EQ(manager.update(0.0f), CV_OK);
    EXPECT_EQ(log, (Log{"screen:update", "screen:deactivate", "dialog:activate"}));

    log.clear();
    // The removal is deferred, so the dialog still takes this press and this update, and is
    // deleted after the updates. No frame is active afterwards; the screen is not reactivated.
    ASSERT_EQ(manager.RemoveFrame(dialog, true, true), CV_OK);
    ASSERT_EQ(manager.PointerDown({5, 5}, 1), CV_OK); // still there for the rest of this frame
    ASSERT_EQ(manager.update(0.0f), CV_OK);
    EXPECT_EQ(log, (Log{"dialog:press 5,5", "screen:update", "dialog:update", "dialog:deleted"}));
    EXPECT_EQ(manager.activeFrame(), nullptr);
    EXPECT_EQ(manager.frameCount(), 1u);
}

TEST(FrameManagerTest, StaleRemovalIsRefusedButTheUpdateGoesOn)
{
    Log log;
    widget::FrameManager manager;
    auto* screen = new NamedFrame("screen", &log);
    // A stack object never added to the manager: an immediate removal of it returns CV_FAIL.
    NamedFrame stranger("stranger", &log);
    ASSERT_EQ(manager.AddFrame(screen, false, true, false), CV_OK);
    EXPECT_EQ(manager.RemoveFrame(&stranger, false, false), CV_FAIL);

    log.clear();
    // The deferred removal of the same stranger is accepted now and silently dropped at the safe
    // point, so the update and the drawing still run.
    ASSERT_EQ(manager.RemoveFrame(&stranger, false, true), CV_OK);
    EXPECT_EQ(manager.update(0.0f), CV_OK); // not a failed frame: drawing still happens
    ASSERT_EQ(manager.Draw(nullptr), CV_OK);
    EXPECT_EQ(log, (Log{"screen:update", "screen:draw"}));
}

TEST(FrameManagerTest, FrameClosedInItsOwnClickHandlerIsDeletedAtTheSafePoint)
{
    Log log;
    widget::FrameManager manager;
    auto* screen = new NamedFrame("screen", &log);
    auto* dialog = new NamedFrame("dialog", &log, {100, 100, 300, 200});
    ASSERT_EQ(manager.AddFrame(screen, false, true, false), CV_OK);
    ASSERT_EQ(manager.AddModal(dialog, false), CV_OK);

    auto* ok = new widget::Button();
    auto* look = new widget::LayerStateMediator();
    look->Attach(ok, true);
    // The hit area spans 80x30 from the button's origin, and the button sits at 200,250, so the
    // point 210,260 falls inside it.
    auto* okArea = new layer::RectHitLayer(0, 0, 80, 30);
    ok->rootLayer()->AddChild(okArea);
    ok->rootLayer()->SetPosition(200, 250);
    dialog->AttachChild(ok);
    // The unary + turns the capture-less lambda into a plain function pointer for makeDelegate.
    // The delegate removes the button's own frame without deferring, from inside its own click.
    ok->SetClickDelegate(base::makeDelegate(+[](widget::Button* b) {
        // Closing and deleting from inside the click: both wait for the safe point.
        return b->manager()->RemoveFrame(b->frame(), true, false);
    }));

    log.clear();
    ASSERT_EQ(manager.PointerDown({210, 260}, 1), CV_OK);
    ASSERT_EQ(manager.PointerUp({210, 260}, 1), CV_OK);
    // The dialog leaves the stack at once, the capture ends and nothing is logged; the deletion
    // still waits for update.
    EXPECT_EQ(manager.frameCount(), 1u); // out of the stack at once
    EXPECT_EQ(manager.capture(), nullptr);
    EXPECT_TRUE(log.empty());
    // The button still exists (its frame waits in the deletion queue) and lost its hover.
    EXPECT_FALSE(ok->hovered());
    EXPECT_EQ(ok->visualState(), widget::ButtonNormal);

    ASSERT_EQ(manager.update(0.0f), CV_OK);
    EXPECT_EQ(log, (Log{"screen:update", "dialog:deleted"}));
    // The test deletes the button and its hit layer itself after the dialog's deletion.
    delete okArea;
    delete ok;
}

TEST(FrameManagerTest, CaptureIsDroppedWithItsFrameAndOnFocusLoss)
{
    Log log;
    widget::FrameManager manager;
    auto* screen = new NamedFrame("screen", &log);
    ASSERT_EQ(manager.AddFrame(screen, false, true, false), CV_OK);
    // The hit layer spans 10,10 to 50,50, so presses at 20,20 land on the button and capture it.
    auto* button = new widget::Button(new layer::RectHitLayer(10, 10, 50, 50), true);
    auto* look = new widget::LayerStateMediator();
    look->Attach(button, true);
    screen->AttachChild(button);

    ASSERT_EQ(manager.PointerDown({20, 20}, 1), CV_OK);
    ASSERT_NE(manager.capture(), nullptr);
    EXPECT_TRUE(button->captured());
    // Losing the focus drops the capture and returns the button to its normal look.
    manager.OnFocusLost();
    EXPECT_EQ(manager.capture(), nullptr);
    EXPECT_FALSE(button->captured());
    EXPECT_EQ(button->visualState(), widget::ButtonNormal);

    ASSERT_EQ(manager.PointerDown({20, 20}, 1), CV_OK);
    ASSERT_NE(manager.capture(), nullptr);
    // Removing the frame that holds the capture drops the capture at once, before the frame is
    // deleted at the next update.
    ASSERT_EQ(manager.RemoveFrame(screen, true, false), CV_OK);
    EXPECT_EQ(manager.capture(), nullptr);
    log.clear();
    // The next press reaches nothing deleted (ASan would object).
    ASSERT_EQ(manager.update(0.0f), CV_OK);
    ASSERT_EQ(manager.PointerDown({20, 20}, 1), CV_OK);
    EXPECT_EQ(log, (Log{"screen:deleted"}));
    // The button was attached to the deleted screen, and the test deletes it itself.
    delete button;
}

} // namespace
