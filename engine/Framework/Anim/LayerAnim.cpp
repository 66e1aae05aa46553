/*
 * Applies one animation entry to a layer at a given time: each channel is evaluated on its own and
 * pushed to the layer. When the entry has colour, its channels replace the red, green and blue of
 * the layer's current colour and set its tint.
 */
#include "Framework/Anim/LayerAnim.h"

#include "Framework/Anim/AnimFile.h"
#include "Framework/Layer/Layer.h"

#include <algorithm>

namespace animation {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

CVResultEnum LayerAnim::Apply(float time)
{
    if (!mLayer)
        return CV_FAIL;
    const auto& c = mEntry.channels;
    auto at = [&](int channel) { return evaluate(c[channel], time); };
    mLayer->SetPosition(at(ChannelPositionX), at(ChannelPositionY), at(ChannelPositionZ));
    mLayer->SetRotation(at(ChannelRotationX), at(ChannelRotationY), at(ChannelRotationZ));
    mLayer->SetScale(at(ChannelScaleX), at(ChannelScaleY), at(ChannelScaleZ));
    // A dissolve of 1.3 clamps to 1, giving opacity 0 rather than -0.3.
    mLayer->SetOpacity(1.0f - clamp01(at(ChannelDissolve)));
    if (mEntry.hasColour)
    {
        Color4 colour = mLayer->color();
        colour.r = clamp01(evaluate(mEntry.colour[0], time));
        colour.g = clamp01(evaluate(mEntry.colour[1], time));
        colour.b = clamp01(evaluate(mEntry.colour[2], time));
        mLayer->SetColor(colour);
        mLayer->SetTint(clamp01(evaluate(mEntry.colour[3], time)));
    }
    return CV_OK;
}

} // namespace animation
