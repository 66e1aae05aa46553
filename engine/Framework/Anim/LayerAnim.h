#pragma once
// Drives a layer with an animation entry: at a time, the entry's channels give the layer's
// position, rotation (radians), scale and opacity (1 - dissolve, clamped), and, when the entry has
// them, its colour and tint.
//
//   animation::LayerAnim anim(dialog->rootLayer(), *data->soleEntry());
//   anim.Apply(0.25f);

#include "Core/App/ResultCode.h"

namespace layer {
class Layer;
}

namespace animation {

struct AnimEntry;

class Anim
{
public:
    virtual ~Anim() = default;
    virtual CVResultEnum Apply(float time) = 0;
};

class LayerAnim final : public Anim
{
public:
    LayerAnim(layer::Layer* layer, const AnimEntry& entry) : mLayer(layer), mEntry(entry) {}

    CVResultEnum Apply(float time) override;

private:
    layer::Layer* mLayer; // not owned
    const AnimEntry& mEntry;
};

} // namespace animation
