#pragma once
// A slider: a widget holding a value in [minimum, maximum] that captures the pointer when pressed.
// Values set while dragging go to OnValueChanging, values set on release to OnValueCommitted; both
// are clamped to the range. The slider's own listener forwards them to its two value delegates.
// Mapping pointer positions to values belongs to the concrete slider (override OnPress/OnDrag or
// the captured handlers and call SetValueWhileDragging / SetValueCommitted).
//
//   auto* volume = new MyVolumeSlider(knobLayer);
//   volume->SetRange(0.0f, 1.0f);
//   volume->SetCommittedDelegate(base::makeDelegate(this, &Options::onVolume));   // (Slider*, float)

#include "Core/App/Delegate.h"
#include "Framework/Widget/Widget.h"

namespace widget {

class Slider;

class SliderListener
{
public:
    virtual ~SliderListener() = default;
    virtual CVResultEnum OnValueChanging(Slider* slider, float value) = 0;
    virtual CVResultEnum OnValueCommitted(Slider* slider, float value) = 0;
};

using SliderDelegate = base::DelegateHandle2<Slider*, float, CVResultEnum>;

class Slider : public Widget, public SliderListener
{
public:
    /// A slider on an empty owned group layer.
    Slider();
    Slider(layer::Layer* root, bool ownsRoot);

    /// Clamps, tells OnValueChanging, stores; notify: also OnValueChanged.
    CVResultEnum SetValueWhileDragging(float value, bool notify = true);
    /// Clamps, tells OnValueCommitted, stores; notify: also OnValueChanged.
    CVResultEnum SetValueCommitted(float value, bool notify = true);
    /// Clamps and stores; notify: also OnValueChanged.
    CVResultEnum SetValueSilently(float value, bool notify = false);
    /// A range whose ends are swapped is put in order; the value is clamped to it.
    void SetRange(float minimum, float maximum);
    /// The listener told about values (the slider's own forwarding part by default).
    void SetSliderListener(SliderListener* listener) { mSliderListener = listener ? listener : this; }
    void SetChangingDelegate(const SliderDelegate& d) { mChanging = d; }
    void SetCommittedDelegate(const SliderDelegate& d) { mCommitted = d; }

    float value() const { return mValue; }
    float minimum() const { return mMin; }
    float maximum() const { return mMax; }
    /// The value's position in the range, 0..1 (0 for an empty range).
    float fraction() const;
    /// The value at a position 0..1 of the range (clamped).
    float valueAt(float fraction) const;

    // SliderListener: forward to the delegates.
    CVResultEnum OnValueChanging(Slider* slider, float value) override;
    CVResultEnum OnValueCommitted(Slider* slider, float value) override;

protected:
    /// Runs after a notified value change.
    virtual CVResultEnum OnValueChanged() { return CV_OK; }
    float clamp(float value) const;

private:
    SliderListener* mSliderListener;
    SliderDelegate mChanging;
    SliderDelegate mCommitted;
    float mMin = 0.0f;
    float mMax = 1.0f;
    float mValue = 0.0f;
};

} // namespace widget
