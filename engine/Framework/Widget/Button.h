#pragma once
// Buttons. A Button is a widget that captures the pointer when pressed and clicks when the press
// ends over it. Its look is driven by a ButtonMediator, which is the button's listener and its root
// layer's hit listener and keeps the visual state: 0 normal, 1 hover, 2 pressed (a disabled button
// is always normal). LayerStateMediator shows one layer per state.
//
//   auto* button = new widget::Button(control, false);          // root: a gui::GameControl
//   auto* look = new widget::LayerStateMediator();
//   look->SetStateLayer(0, normalLayer);
//   look->SetStateLayer(1, overLayer);
//   look->Attach(button, true);                                 // the button deletes it
//   button->SetClickDelegate(base::makeDelegate(this, &MyScreen::onPlay));
//   frame->AttachChild(button);

#include "Core/App/Delegate.h"
#include "Framework/Widget/Widget.h"

#include <array>

namespace widget {

class Button;

/// Receives a button's clicks.
class ButtonListener
{
public:
    virtual ~ButtonListener() = default;
    virtual CVResultEnum OnButtonClick(Button* button) = 0;
};

using ClickDelegate = base::DelegateHandle1<Button*, CVResultEnum>;

/// An empty base of objects that drive a widget's look.
class WidgetMediator
{
public:
    virtual ~WidgetMediator() = default;
};

class ButtonMediator;

enum ButtonState
{
    ButtonNormal = 0,
    ButtonHover = 1,
    ButtonPressed = 2,
};

class Button : public Widget
{
public:
    /// A button on an empty owned group layer.
    Button();
    Button(layer::Layer* root, bool ownsRoot);
    ~Button() override;

    /// The click: the click delegate with the button, then the click listener.
    virtual CVResultEnum Click();

    void SetClickListener(ButtonListener* listener) { mClickListener = listener; }
    void SetClickDelegate(const ClickDelegate& click) { mClickDelegate = click; }
    ButtonListener* clickListener() const { return mClickListener; }
    const ClickDelegate& clickDelegate() const { return mClickDelegate; }
    /// 0 normal, 1 hover, 2 pressed.
    int visualState() const { return mState; }
    ButtonMediator* mediator() const { return mMediator; }

private:
    friend class ButtonMediator;

    ButtonMediator* mMediator = nullptr;
    bool mOwnsMediator = false;
    ButtonListener* mClickListener = nullptr;
    ClickDelegate mClickDelegate;
    int mState = ButtonNormal;
};

/// Drives a button's visual state; concrete mediators show the states in ApplyState.
class ButtonMediator : public WidgetListener, public WidgetHitTestListener, public WidgetMediator
{
public:
    ButtonMediator() = default;
    ~ButtonMediator() override;

    /// Becomes the button's listener and its root layer's hit listener; owns: the button deletes
    /// the mediator with itself.
    virtual void Attach(Button* button, bool owns);
    /// Shows a state; the state is kept only when this returns CV_OK.
    virtual CVResultEnum ApplyState(int state) = 0;

    Button* button() const { return mButton; }

    CVResultEnum OnHoverChanged(bool hovered) override;
    CVResultEnum OnDisabledChanged(bool disabled) override;
    CVResultEnum OnPress(const layer::Point3& point, int button) override;
    /// Releases the capture; a release over the button shows hover and clicks, elsewhere normal.
    CVResultEnum OnCapturedUp(const CaptureRecord& capture, const layer::Point3& point, int button) override;

protected:
    /// Applies and stores a state when it differs from the button's.
    CVResultEnum changeState(int state);

private:
    friend class Button;

    Button* mButton = nullptr;
};

/// A mediator that shows one layer per state (a missing state shows the normal layer).
class LayerStateMediator final : public ButtonMediator
{
public:
    void SetStateLayer(int state, layer::Layer* layer);
    CVResultEnum ApplyState(int state) override;

private:
    std::array<layer::Layer*, 3> mLayers{};
};

} // namespace widget
