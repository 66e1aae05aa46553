/*
 * Implements the slider's value logic. Every setter clamps into [mMin, mMax]. The changing and
 * committed setters first ask mSliderListener, which by default is the slider itself forwarding to
 * its optional delegates.
 */
#include "Framework/Widget/Slider.h"

#include <algorithm>
#include <utility>

namespace widget {

Slider::Slider() : mSliderListener(this) { setCaptureOnPress(true); }

Slider::Slider(layer::Layer* root, bool ownsRoot) : Widget(root, ownsRoot), mSliderListener(this)
{
    setCaptureOnPress(true);
}

float Slider::clamp(float value) const
{
    // NaN would pass every comparison: it reads as the minimum.
    if (!(value >= mMin))
        return mMin;
    return std::min(value, mMax);
}

void Slider::SetRange(float minimum, float maximum)
{
    if (minimum > maximum)
        std::swap(minimum, maximum);
    mMin = minimum;
    mMax = maximum;
    // Changing the range pulls the current value in. With value 8, SetRange(10, 2) becomes 2..10
    // and keeps 8, while SetRange(0, 5) clamps it to 5.
    mValue = clamp(mValue);
}

// Example: range 2..10 with value 4 gives (4 - 2) / 8 = 0.25.
float Slider::fraction() const { return mMax > mMin ? (mValue - mMin) / (mMax - mMin) : 0.0f; }

// With range 2..10, f = 0.25 maps back to 4, and f = 1.5 gives 14, which clamps to 10.
float Slider::valueAt(float f) const { return clamp(mMin + f * (mMax - mMin)); }

CVResultEnum Slider::SetValueWhileDragging(float value, bool notify)
{
    value = clamp(value);
    // A failing listener result returns before the store, so a rejected value leaves mValue
    // unchanged and OnValueChanged is not called.
    CV_RETURN_IF_FAILED(mSliderListener->OnValueChanging(this, value));
    mValue = value;
    return notify ? OnValueChanged() : CV_OK;
}

CVResultEnum Slider::SetValueCommitted(float value, bool notify)
{
    value = clamp(value);
    CV_RETURN_IF_FAILED(mSliderListener->OnValueCommitted(this, value));
    mValue = value;
    return notify ? OnValueChanged() : CV_OK;
}

CVResultEnum Slider::SetValueSilently(float value, bool notify)
{
    mValue = clamp(value);
    return notify ? OnValueChanged() : CV_OK;
}

CVResultEnum Slider::OnValueChanging(Slider* slider, float value)
{
    return mChanging ? mChanging(slider, value) : CV_OK;
}

CVResultEnum Slider::OnValueCommitted(Slider* slider, float value)
{
    return mCommitted ? mCommitted(slider, value) : CV_OK;
}

} // namespace widget
