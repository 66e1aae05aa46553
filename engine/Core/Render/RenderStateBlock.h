#pragma once
// The state a draw needs. Every drawing context holds one; the renderer holds the wanted and the
// emitted copies and writes only the differences into the command stream.

#include "Core/Render/MathTypes.h"
#include "Core/Render/RenderTypes.h"

namespace render {

class RenderTarget;
class ShaderImpl;
class VertexBufferImpl;
class IndexBufferImpl;

struct RenderStateBlock
{
    RenderTarget* renderTarget = nullptr; // none = back buffer
    ViewportMapping viewport;
    ShaderImpl* shader = nullptr;
    VertexBufferImpl* vertexBuffer = nullptr;
    IndexBufferImpl* indexBuffer = nullptr; // none = non-indexed draw
    BlendMode blendMode = BlendAlpha;
    bool clipEnabled = false;
    math::Rect clipRect;
    bool depthEnabled = false;
    bool depthWrite = true;
    /// Every texel of the draw lands on exactly one pixel (scale 1, whole-pixel offsets): sample the
    /// nearest texel. Linear filtering gives the same picture there but costs a software renderer
    /// several times as much.
    bool pointSampling = false;
};

} // namespace render
