/*
 * Applies a layer's drawing state to the graphics context for the lifetime of a scope object and
 * puts the earlier state back when the scope ends. The constructor first saves the context's
 * colour, tint, shader mode, textured shader and transform. It then sets the layer's world
 * transform, its colour with the effective alpha, a tinted or multiplied textured shader mode, and
 * the blend mode.
 */
#include "Framework/Layer/LayerDrawScope.h"

#include "Framework/Layer/Layer.h"

namespace layer {

namespace {

/// The world transform lives in the layer; the context takes a non-const pointer to it.
class WorldAccess : private LayerAccess
{
public:
    static Transform3D* of(Layer& layer) { return &worldTransformOf(layer); }
};

} // namespace

LayerDrawScope::LayerDrawScope(render::Graphics& graphics, Layer& layer, BlendMode blend)
    : mGraphics(graphics),
      mColor(graphics.color()),
      mTint(graphics.tint()),
      mMode(graphics.shaderMode()),
      mShader(texturedShaderOf(graphics)),
      mTransform(graphics.transform()),
      mTintChanged(layer.tinted())
{
    graphics.SetTransform(WorldAccess::of(layer));
    const Color4& c = layer.color();
    graphics.SetColor(c.r, c.g, c.b, layer.effectiveAlpha());
    if (layer.tinted())
    {
        graphics.SetShaderMode(ShaderModeTexturedTint);
        graphics.SetTint(layer.tint());
    }
    else
    {
        graphics.SetShaderMode(ShaderModeTexturedMult);
    }
    graphics.SetBlendMode(blend);
}

LayerDrawScope::~LayerDrawScope()
{
    // A custom mode cannot be restored by mode alone, so the shader saved at construction is set
    // again; every other mode is put back by value.
    if (mMode == ShaderModeCustom)
        mGraphics.SetShader(mShader);
    else
        mGraphics.SetShaderMode(mMode);
    // The tint is restored only when the constructor changed it, which happens for tinted layers.
    if (mTintChanged)
        mGraphics.SetTint(mTint);
    mGraphics.SetColor(mColor);
    mGraphics.SetTransform(mTransform);
}

} // namespace layer
