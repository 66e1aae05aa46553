/*
 * Button and ButtonMediator point at each other with raw pointers. Each destructor clears the
 * other's back pointer and removes itself as the button's listener and the root layer's hit
 * listener where it is still set. Attach wires a mediator in, deletes an owned predecessor, and
 * applies the button's current state. Hover, disabled, press and captured-release callbacks map to
 * states through changeState, which stores a state only after ApplyState succeeds. A release over
 * an enabled button also clicks. LayerStateMediator shows one layer per state.
 */
#include "Framework/Widget/Button.h"

#include "Framework/Widget/FrameManager.h"

namespace widget {

Button::Button() { setCaptureOnPress(true); }

Button::Button(layer::Layer* root, bool ownsRoot) : Widget(root, ownsRoot) { setCaptureOnPress(true); }

Button::~Button()
{
    ButtonMediator* mediator = mMediator;
    // The mediator pointer is cleared before anything else so that the mediator's own teardown
    // sees no button.
    mMediator = nullptr;
    if (mediator)
    {
        mediator->mButton = nullptr;
        // The listener is unhooked only when it is still this mediator; a listener set later is
        // left as it is.
        if (rootLayer() && rootLayer()->listener() == static_cast<layer::HitTestListener*>(mediator))
            rootLayer()->SetListener(nullptr);
        if (listener() == mediator)
            SetListener(nullptr);
        if (mOwnsMediator)
            delete mediator;
    }
}

CVResultEnum Button::Click()
{
    // The click may close the frame; deletions wait for the safe point, so this stays valid.
    if (mClickDelegate)
        CV_RETURN_IF_FAILED(mClickDelegate(this));
    if (mClickListener)
        return mClickListener->OnButtonClick(this);
    return CV_OK;
}

ButtonMediator::~ButtonMediator()
{
    // Unhooks only when the button still points at this mediator; a replaced or detached mediator
    // leaves the button alone.
    if (mButton && mButton->mMediator == this)
    {
        Button* button = mButton;
        button->mMediator = nullptr;
        if (button->rootLayer() && button->rootLayer()->listener() == static_cast<layer::HitTestListener*>(this))
            button->rootLayer()->SetListener(nullptr);
        if (button->listener() == this)
            button->SetListener(nullptr);
    }
}

void ButtonMediator::Attach(Button* button, bool owns)
{
    mButton = button;
    setHitWidget(button);
    if (!button)
        return;
    // A previous owned mediator is deleted, while a non-owned one is only replaced. Its back
    // pointer is cleared first, so its destructor does not unhook the listeners about to be set.
    if (button->mMediator && button->mMediator != this && button->mOwnsMediator)
    {
        ButtonMediator* old = button->mMediator;
        button->mMediator = nullptr;
        old->mButton = nullptr;
        delete old;
    }
    button->mMediator = this;
    button->mOwnsMediator = owns;
    button->SetListener(this);
    if (button->rootLayer())
        button->rootLayer()->SetListener(static_cast<WidgetHitTestListener*>(this));
    (void)ApplyState(button->mState);
}

CVResultEnum ButtonMediator::changeState(int state)
{
    // With no button or an unchanged state, nothing is applied.
    if (!mButton || mButton->mState == state)
        return CV_OK;
    CV_RETURN_IF_FAILED(ApplyState(state));
    mButton->mState = state;
    return CV_OK;
}

CVResultEnum ButtonMediator::OnHoverChanged(bool hovered)
{
    if (!mButton)
        return CV_OK;
    // A disabled button always shows normal.
    if (!hovered || mButton->isDisabled())
        return changeState(ButtonNormal);
    // Re-entering while the button holds the capture shows pressed again rather than hover.
    return changeState(mButton->captured() ? ButtonPressed : ButtonHover);
}

CVResultEnum ButtonMediator::OnDisabledChanged(bool disabled)
{
    if (!mButton)
        return CV_OK;
    if (disabled)
        return changeState(ButtonNormal);
    return changeState(mButton->hovered() ? ButtonHover : ButtonNormal);
}

CVResultEnum ButtonMediator::OnPress(const layer::Point3&, int) { return changeState(ButtonPressed); }

CVResultEnum ButtonMediator::OnCapturedUp(const CaptureRecord& capture, const layer::Point3& point, int button)
{
    // The base handling runs first, and a failure there skips both the click and the state change.
    CV_RETURN_IF_FAILED(WidgetListener::OnCapturedUp(capture, point, button));
    if (!mButton)
        return CV_OK;
    // The re-run pointer move has caught the hover up: a release over the button is a click.
    if (mButton->hovered() && !mButton->isDisabled())
    {
        CV_RETURN_IF_FAILED(changeState(ButtonHover));
        return mButton->Click();
    }
    return changeState(ButtonNormal);
}

void LayerStateMediator::SetStateLayer(int state, layer::Layer* layer)
{
    // States outside the array are ignored.
    if (state >= 0 && state < static_cast<int>(mLayers.size()))
        mLayers[static_cast<std::size_t>(state)] = layer;
}

CVResultEnum LayerStateMediator::ApplyState(int state)
{
    // Example: state 1 with no hover layer set shows layer 0; a state out of range also shows
    // layer 0.
    const std::size_t shown =
        state >= 0 && state < static_cast<int>(mLayers.size()) && mLayers[static_cast<std::size_t>(state)]
            ? static_cast<std::size_t>(state)
            : 0;
    for (std::size_t i = 0; i < mLayers.size(); ++i)
    {
        if (mLayers[i])
            mLayers[i]->SetVisible(false);
    }
    // One layer may serve several states: show it after hiding the others.
    if (mLayers[shown])
        mLayers[shown]->SetVisible(true);
    return CV_OK;
}

} // namespace widget
