#pragma once
// The drawing state an image, text or particle layer sets on the context while it draws: the
// layer's world transform, its colour with the effective alpha, the shader mode (tinted or not)
// and the blend mode. Everything but the blend mode is put back when the scope ends; the blend
// mode stays for the siblings that follow (they set their own when they draw content).

#include "Core/Render/Color4.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTypes.h"

struct Transform3D;

namespace layer {

class Layer;

class LayerDrawScope : private render::GraphicsFriend
{
public:
    LayerDrawScope(render::Graphics& graphics, Layer& layer, BlendMode blend);
    ~LayerDrawScope();
    LayerDrawScope(const LayerDrawScope&) = delete;
    LayerDrawScope& operator=(const LayerDrawScope&) = delete;

private:
    render::Graphics& mGraphics;
    Color4 mColor;
    float mTint;
    ShaderMode mMode;
    render::ShaderTextured* mShader;
    Transform3D* mTransform;
    bool mTintChanged;
};

} // namespace layer
