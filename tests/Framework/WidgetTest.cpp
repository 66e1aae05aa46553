// Widgets over a frame stack, driven by synthetic pointer events: the button's visual states and
// clicks, disabling down the widget tree, hover, traps, slider ranges and dialogs.

#include "Framework/Widget/Button.h"
#include "Framework/Widget/Dialog.h"
#include "Framework/Widget/FrameManager.h"
#include "Framework/Widget/Slider.h"
#include "Framework/Widget/TrapHitTestListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

/// Records the states a button shows.
class RecordingMediator final : public widget::ButtonMediator
{
public:
    // Appends every state the button applies, so a test can compare the whole sequence of looks
    // and not just the last one.
    CVResultEnum ApplyState(int state) override
    {
        shown.push_back(state);
        return CV_OK;
    }
    std::vector<int> shown;
};

// Counts OnButtonClick calls. The fixture registers it as the button's click listener.
class CountingListener final : public widget::ButtonListener
{
public:
    CVResultEnum OnButtonClick(widget::Button*) override
    {
        ++clicks;
        return CV_OK;
    }
    int clicks = 0;
};

/// A screen with one 100 x 40 button at (100, 100).
class ButtonScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        // A 1024 x 768 base board that stays the only frame until a test adds more. The fixture
        // keeps its pointer after AddFrame.
        screen = new widget::BaseBoard();
        screen->setRect({0, 0, 1024, 768});
        ASSERT_EQ(manager.AddFrame(screen, false, true, false), CV_OK);
        // The hit layer is 100 x 40 at its own origin. Moving the root layer to (100, 100) makes
        // the button cover x 100..200 and y 100..140, so (150, 120) falls inside it and (500, 500)
        // falls outside.
        button = new widget::Button(new layer::RectHitLayer(0, 0, 100, 40), true);
        button->rootLayer()->SetPosition(100, 100);
        look = new RecordingMediator();
        look->Attach(button, true);
        button->SetClickListener(&clicks);
        screen->AttachChild(button);
        // Clearing after the attach and the placement leaves in shown only the states that the
        // test's own events cause.
        look->shown.clear();
    }
    void TearDown() override
    {
        // The button leaves the screen's children before it is deleted.
        screen->DetachChild(button);
        delete button;
    }

    // Press and release both use pointer button 1, so each pair refers to the same button.
    CVResultEnum press(float x, float y) { return manager.PointerDown({x, y}, 1); }
    CVResultEnum drag(float x, float y) { return manager.PointerDrag({x, y}); }
    CVResultEnum release(float x, float y) { return manager.PointerUp({x, y}, 1); }

    widget::FrameManager manager;
    widget::BaseBoard* screen = nullptr;
    widget::Button* button = nullptr;
    RecordingMediator* look = nullptr;
    // A plain member that lives as long as the fixture, so the pointer the button holds to it
    // stays valid for the whole test.
    CountingListener clicks;
};

TEST_F(ButtonScreen, HoverPressAndReleaseOverTheButtonClicksOnce)
{
    ASSERT_EQ(manager.PointerMove({150, 120}), CV_OK);
    EXPECT_EQ(button->visualState(), widget::ButtonHover);
    ASSERT_EQ(press(150, 120), CV_OK);
    EXPECT_EQ(button->visualState(), widget::ButtonPressed);
    ASSERT_EQ(drag(160, 125), CV_OK);
    ASSERT_EQ(release(160, 125), CV_OK);
    EXPECT_EQ(clicks.clicks, 1);
    EXPECT_EQ(button->visualState(), widget::ButtonHover);
    EXPECT_EQ(manager.capture(), nullptr);
    // Three states are applied, one per visual change: one for hover on the move, another on the
    // press, and the hover value again after the release. The drag inside the button adds none.
    EXPECT_EQ(look->shown, (std::vector<int>{1, 2, 1}));
}

TEST_F(ButtonScreen, DragOffAndReleaseElsewhereDoesNotClick)
{
    ASSERT_EQ(press(150, 120), CV_OK);
    EXPECT_EQ(button->visualState(), widget::ButtonPressed);
    // The captured drag keeps going to the button, outside it: it only loses the hover.
    ASSERT_EQ(drag(500, 500), CV_OK);
    // The capture holds for the whole drag. That is what lets the button show pressed again when
    // the pointer returns to (150, 120), and give no click when it is released at (500, 500),
    // outside it.
    EXPECT_TRUE(button->captured());
    EXPECT_EQ(button->visualState(), widget::ButtonNormal);
    ASSERT_EQ(drag(150, 120), CV_OK); // back over it: pressed again
    EXPECT_EQ(button->visualState(), widget::ButtonPressed);
    ASSERT_EQ(drag(500, 500), CV_OK);
    ASSERT_EQ(release(500, 500), CV_OK);
    EXPECT_EQ(clicks.clicks, 0);
    EXPECT_EQ(button->visualState(), widget::ButtonNormal);
    EXPECT_FALSE(button->captured());
}

TEST_F(ButtonScreen, DisabledButtonIgnoresPressesAndShowsNormal)
{
    ASSERT_EQ(manager.PointerMove({150, 120}), CV_OK);
    // Disabling while hovered drops the shown state to normal at once, with no pointer event.
    button->SetDisabled(true);
    EXPECT_EQ(button->visualState(), widget::ButtonNormal);
    ASSERT_EQ(press(150, 120), CV_OK);
    ASSERT_EQ(release(150, 120), CV_OK);
    EXPECT_EQ(clicks.clicks, 0);
    // A disabled button takes no capture, so nothing is left waiting for the release.
    EXPECT_EQ(manager.capture(), nullptr);
    EXPECT_EQ(button->visualState(), widget::ButtonNormal);

    button->SetDisabled(false); // still under the pointer
    // The state comes back to hover because the last move was to (150, 120), inside the button, so
    // the hover outlived the disabled time.
    EXPECT_EQ(button->visualState(), widget::ButtonHover);
}

TEST_F(ButtonScreen, TrapLayerAboveTheButtonSwallowsClicksAndHover)
{
    auto* cover = new widget::BaseBoard();
    cover->setRect({0, 0, 1024, 768});
    // The trap listener is tied to the cover and set on a veil that spans the whole screen, so
    // every point hit-tests to the veil before the frame below.
    widget::TrapHitTestListener trap(cover);
    layer::RectHitLayer veil(0, 0, 1024, 768);
    veil.SetListener(&trap);
    cover->rootLayer()->AddChild(&veil);
    ASSERT_EQ(manager.AddFrame(cover, true, true, false), CV_OK);

    ASSERT_EQ(manager.PointerMove({150, 120}), CV_OK);
    ASSERT_EQ(press(150, 120), CV_OK);
    ASSERT_EQ(release(150, 120), CV_OK);
    EXPECT_EQ(clicks.clicks, 0);
    // Not even the hover reaches the button: it shows normal, not hover, after the move to (150,
    // 120).
    EXPECT_EQ(button->visualState(), widget::ButtonNormal);
    EXPECT_EQ(manager.activeFrame(), cover);
    // The cover is removed and flushed while the local veil and trap that its layers point to
    // still exist.
    ASSERT_EQ(manager.RemoveFrame(cover, true, false), CV_OK);
    manager.flush();
}

TEST_F(ButtonScreen, HoverMovesAcrossFramesAndLeavesWhenNothingIsUnderThePointer)
{
    auto* side = new widget::BaseBoard();
    // The side frame covers x 600..800 and y 0..200. Its button's hit layer sits directly at (600,
    // 0), so (650, 20) hits it.
    side->setRect({600, 0, 200, 200});
    ASSERT_EQ(manager.AddFrame(side, true, false, false), CV_OK);
    auto* other = new widget::Button(new layer::RectHitLayer(600, 0, 100, 40), true);
    auto* otherLook = new RecordingMediator();
    otherLook->Attach(other, true);
    side->AttachChild(other);

    ASSERT_EQ(manager.PointerMove({150, 120}), CV_OK);
    EXPECT_TRUE(button->hovered());
    EXPECT_EQ(manager.hoverFrame(), screen);
    // A single move from one frame to the other takes the hover from the first button, gives it to
    // the second, and hoverFrame follows.
    ASSERT_EQ(manager.PointerMove({650, 20}), CV_OK);
    EXPECT_FALSE(button->hovered());
    EXPECT_TRUE(other->hovered());
    EXPECT_EQ(manager.hoverFrame(), side);
    EXPECT_EQ(button->visualState(), widget::ButtonNormal);
    ASSERT_EQ(manager.PointerMove({-100, 20}), CV_OK); // in the bars: nothing is under the pointer
    EXPECT_FALSE(other->hovered());
    EXPECT_EQ(manager.hoverFrame(), nullptr);
    // other is deleted only after its frame has been removed and flushed.
    ASSERT_EQ(manager.RemoveFrame(side, true, false), CV_OK);
    manager.flush();
    delete other;
}

TEST(WidgetTreeTest, DisablingAParentDisablesDescendantsAndReenablingRestoresOnlyThoseNotDisabledThemselves)
{
    widget::Widget root;
    widget::Widget a;
    widget::Widget b;
    widget::Widget aChild;
    root.AttachChild(&a);
    root.AttachChild(&b);
    a.AttachChild(&aChild);
    b.SetDisabled(true);

    // b was disabled by its own flag first, so it now has two reasons to be disabled.
    root.SetDisabled(true);
    for (const widget::Widget* w : {&a, &b, &aChild})
        EXPECT_TRUE(w->isDisabled());
    // Re-enabling the root clears only the inherited reason: a and aChild come back, while b keeps
    // its own flag.
    root.SetDisabled(false);
    EXPECT_FALSE(a.isDisabled());
    EXPECT_FALSE(aChild.isDisabled());
    EXPECT_TRUE(b.isDisabled());

    // A child attached under a disabled widget starts disabled; detaching re-enables it.
    widget::Widget late;
    b.AttachChild(&late);
    EXPECT_TRUE(late.disabledByAncestor());
    b.DetachChild(&late);
    EXPECT_FALSE(late.isDisabled());
    // Detaching also takes late's root layer out of b's layer tree.
    EXPECT_EQ(late.rootLayer()->parent(), nullptr);
}

TEST(SliderTest, ValuesAreClampedToTheRangeAndReachTheDelegates)
{
    widget::Slider slider;
    slider.SetRange(10.0f, -10.0f); // put in order
    EXPECT_EQ(slider.minimum(), -10.0f);
    EXPECT_EQ(slider.maximum(), 10.0f);

    std::vector<float> changing;
    std::vector<float> committed;
    // Collects each value the delegates receive, so the test can check both what was reported and
    // how often.
    struct Sink
    {
        std::vector<float>* changing;
        std::vector<float>* committed;
        CVResultEnum onChanging(widget::Slider*, float v)
        {
            changing->push_back(v);
            return CV_OK;
        }
        CVResultEnum onCommitted(widget::Slider*, float v)
        {
            committed->push_back(v);
            return CV_OK;
        }
    } sink{&changing, &committed};
    slider.SetChangingDelegate(base::makeDelegate(&sink, &Sink::onChanging));
    slider.SetCommittedDelegate(base::makeDelegate(&sink, &Sink::onCommitted));

    const struct
    {
        float in;
        float out;
    } cases[] = {{5.0f, 5.0f}, {25.0f, 10.0f}, {-11.0f, -10.0f}, {std::nanf(""), -10.0f}, {-10.0f, -10.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        ASSERT_EQ(slider.SetValueWhileDragging(c.in), CV_OK);
        EXPECT_EQ(slider.value(), c.out);
        // Every call reports, even when the clamped value equals the one before. The size of 5
        // checked below confirms one report per case.
        EXPECT_EQ(changing.back(), c.out);
    }
    ASSERT_EQ(slider.SetValueCommitted(0.0f), CV_OK);
    // Only the committed value reaches this delegate. The dragging values above never did.
    EXPECT_EQ(committed, (std::vector<float>{0.0f}));
    // For 0 in -10..10: (0 - (-10)) / 20 = 0.5.
    EXPECT_FLOAT_EQ(slider.fraction(), 0.5f);
    // Clamps 99 to 10 but reports to neither delegate, which is why changing still holds five
    // values.
    ASSERT_EQ(slider.SetValueSilently(99.0f), CV_OK);
    EXPECT_EQ(slider.value(), 10.0f);
    EXPECT_EQ(changing.size(), 5u);
    // valueAt clamps its fraction too: 2.0 would map to -10 + 2 * 20 = 30, and gives the maximum
    // 10 instead.
    EXPECT_EQ(slider.valueAt(2.0f), 10.0f);
}

/// A horizontal 100-unit track: the value follows the pointer while it is pressed.
class TrackSlider final : public widget::Slider, public widget::WidgetListener, public widget::WidgetHitTestListener
{
public:
    // The slider serves as its own widget listener and as the hit-test listener of its track
    // layer, so the press and the captured drag and release come back to these overrides.
    TrackSlider() : Slider(new layer::RectHitLayer(0, 0, 100, 10), true), WidgetHitTestListener(this)
    {
        SetListener(this);
        rootLayer()->SetListener(static_cast<widget::WidgetHitTestListener*>(this));
    }
    // p.x is taken in the track's own coordinates here, so dividing by the 100-unit width gives
    // the fraction.
    CVResultEnum OnPress(const layer::Point3& p, int) override { return SetValueWhileDragging(valueAt(p.x / 100.0f)); }
    // The captured point is in the coordinates of the track's parent layer.
    CVResultEnum OnCapturedDrag(const widget::CaptureRecord&, const layer::Point3& p) override
    {
        // Subtracting the track's position turns a panel point into a track point. With the panel
        // at (100, 100) scaled by 2, screen x 180 is panel x 40, then track x 30, so the value is
        // 0.3.
        return SetValueWhileDragging(valueAt((p.x - rootLayer()->position().x) / 100.0f));
    }
    CVResultEnum OnCapturedUp(const widget::CaptureRecord& c, const layer::Point3& p, int button) override
    {
        // The value is committed before the base handling runs. A failed commit returns early and
        // skips that handling.
        CV_RETURN_IF_FAILED(SetValueCommitted(value()));
        return WidgetListener::OnCapturedUp(c, p, button);
    }
};

TEST(SliderTest, CapturedDragFollowsThePointerThroughScaledParentsAndClamps)
{
    widget::FrameManager manager;
    auto* screen = new widget::BaseBoard();
    screen->setRect({0, 0, 1024, 768});
    ASSERT_EQ(manager.AddFrame(screen, false, true, false), CV_OK);
    widget::Widget panel;
    panel.rootLayer()->SetPosition(100, 100);
    panel.rootLayer()->SetScale(2.0f);
    screen->AttachChild(&panel);
    TrackSlider track;
    track.rootLayer()->SetPosition(10, 10);
    panel.AttachChild(&track);

    // Screen x 220 is (220 - 100) / 2 = 60 in the panel, and 60 - 10 on the track.
    ASSERT_EQ(manager.PointerDown({220, 130}, 1), CV_OK); // track x = 50
    EXPECT_FLOAT_EQ(track.value(), 0.5f);
    const struct
    {
        float x;
        float value;
    } drags[] = {{180, 0.3f}, {1000, 1.0f}, {0, 0.0f}, {-500, 0.0f}, {240, 0.6f}};
    for (const auto& d : drags)
    {
        SCOPED_TRACE(d.x);
        ASSERT_EQ(manager.PointerDrag({d.x, 700}), CV_OK); // far below the track: still captured
        EXPECT_NEAR(track.value(), d.value, 1e-5f);
    }
    ASSERT_EQ(manager.PointerUp({240, 700}, 1), CV_OK);
    EXPECT_EQ(manager.capture(), nullptr);
    EXPECT_NEAR(track.value(), 0.6f, 1e-5f);
    // Track and panel are locals, so they are detached child first, before they are destroyed at
    // the end of the scope.
    panel.DetachChild(&track);
    screen->DetachChild(&panel);
}

class LoggingDialog final : public widget::Dialog
{
public:
    // A fixed rectangle gives the dialog its size before it is shown.
    explicit LoggingDialog(std::vector<std::string>* log) : Dialog("test"), mLog(log) { setRect({300, 200, 400, 300}); }
    // The destructor logs, so the test can see when the dialog is deleted.
    ~LoggingDialog() override { mLog->push_back("deleted"); }
    CVResultEnum OnShown() override
    {
        mLog->push_back("shown");
        return CV_OK;
    }

private:
    std::vector<std::string>* mLog;
};

TEST(DialogTest, ShowsAsModalAtTheNextUpdateAndCloseDeletesAtTheSafePoint)
{
    std::vector<std::string> log;
    widget::FrameManager manager;
    auto* screen = new widget::BaseBoard();
    screen->setRect({0, 0, 1024, 768});
    ASSERT_EQ(manager.AddFrame(screen, false, true, false), CV_OK);

    auto* dialog = new LoggingDialog(&log);
    ASSERT_EQ(dialog->Show(&manager), CV_OK);
    // OnShown runs inside Show, but the frame joins the manager only at the next update.
    EXPECT_EQ(log, (std::vector<std::string>{"shown"}));
    EXPECT_EQ(manager.frameCount(), 1u);
    ASSERT_EQ(manager.update(0.0f), CV_OK);
    ASSERT_EQ(manager.frameCount(), 2u);
    // The dialog takes index 1, above the screen, as a modal frame, and becomes the active frame.
    EXPECT_EQ(manager.kindAt(1), widget::FrameManager::KindModal);
    EXPECT_EQ(manager.activeFrame(), dialog);

    // Close only queues the removal, so the frame count stays 2 until the next update.
    ASSERT_EQ(dialog->Close(true), CV_OK);
    ASSERT_EQ(dialog->Close(true), CV_OK); // a second close queues nothing more
    EXPECT_EQ(manager.frameCount(), 2u);
    ASSERT_EQ(manager.update(0.0f), CV_OK);
    EXPECT_EQ(manager.frameCount(), 1u);
    // The deletion happens inside update, after which the dialog pointer must not be used.
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "deleted"}));
    ASSERT_EQ(manager.update(0.0f), CV_OK); // the finished effects task goes too
    EXPECT_TRUE(manager.children().empty());
}

} // namespace
