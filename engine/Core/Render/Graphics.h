#pragma once
// The drawing context: a short-lived value created on the stack for one drawing pass, onto the back
// buffer (Graphics(render)) or into a render target (Graphics(target)). It holds the colour, tint,
// blend mode, clip rectangle, shader and layer transform, and it makes the draw requests.
//
//   render::Graphics g(render);
//   g.SetColor(1, 1, 1, 0.5f);
//   g.DrawImage(image).Translate(100, 40);
//   g.FillRect({0, 0, 10, 10});
//
// Colour, tint, default font and transform are read at draw time; blend, clip and depth changes
// reach the renderer with the next draw.

#include "Core/App/ResultCode.h"
#include "Core/Render/Color4.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/MathTypes.h"
#include "Core/Render/RenderStateBlock.h"
#include "Core/Render/RenderTypes.h"

#include <cstdint>

struct Transform3D;

namespace render {

class Font;
class Image;
class Render;
class RenderTarget;
class Shader;
class ShaderTextured;
class ShaderImpl;
struct TextureImage;

/// A source rectangle in texels (DrawImage overloads).
struct SourceRect
{
    math::Rect rect;
};
/// A destination rectangle in logical units (DrawImage overloads).
struct DestRect
{
    math::Rect rect;
};

class Graphics
{
public:
    /// A context for the back buffer.
    explicit Graphics(Render& render);
    /// A context for a render target; opens (and at destruction closes and replays) a scene of its
    /// own when the renderer is not inside one.
    explicit Graphics(RenderTarget& target);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void SetColor(const Color4& color) { mColor = color; }
    void SetColor(float r, float g, float b, float a) { mColor = Color4(r, g, b, a); }
    /// 0 shows the texture, 1 the context colour (textured-tint shader only).
    void SetTint(float amount) { mTint = amount; }
    void SetBlendMode(BlendMode mode);
    /// Enables clipping to a logical rectangle.
    void SetClipRect(const math::Rect& rect);
    void ResetClipRect();
    void SetDepthState(bool enable, bool write);
    /// 1 textured-multiply, 2 textured-tint; 0 is ignored.
    void SetShaderMode(ShaderMode mode);
    /// A custom textured shader (mode 0), or the textured-multiply shader for null.
    void SetShader(ShaderTextured* shader);
    /// The layer transform applied to every vertex (null for none); not owned.
    void SetTransform(Transform3D* transform) { mTransform = transform; }
    void SetDefaultFont(Font* font) { mDefaultFont = font; }
    /// Makes this context's target current and records a clear.
    CVResultEnum Clear(std::uint32_t flags, const Color4& color, float depth = 1.0f, std::uint32_t stencil = 0);

    /// The whole image, anchor top-left.
    DrawParamInterface<TagUntransformed, DrawImageParam> DrawImage(const TextureImage& image);
    DrawParamInterface<TagUntransformed, DrawImageParam> DrawImage(const TextureImage& image, const SourceRect& source);
    /// Scaled to the destination rectangle.
    DrawParamInterface<TagTransform2D, DrawImageParam> DrawImage(const TextureImage& image, const DestRect& dest);
    DrawParamInterface<TagTransform2D, DrawImageParam> DrawImage(const TextureImage& image, const SourceRect& source,
                                                                 const DestRect& dest);
    /// The same draws for a loaded image (resource::loadImage); atlas layers sample their region.
    DrawParamInterface<TagUntransformed, DrawImageParam> DrawImage(const Image& image);
    DrawParamInterface<TagUntransformed, DrawImageParam> DrawImage(const Image& image, const SourceRect& source);
    DrawParamInterface<TagTransform2D, DrawImageParam> DrawImage(const Image& image, const DestRect& dest);
    DrawParamInterface<TagTransform2D, DrawImageParam> DrawImage(const Image& image, const SourceRect& source,
                                                                 const DestRect& dest);
    /// A line in the context colour.
    DrawParamInterface<TagUntransformed, DrawCustomParam> DrawLine(const math::Point2& from, const math::Point2& to);
    /// A filled rectangle in the context colour.
    DrawParamInterface<TagUntransformed, DrawCustomParam> FillRect(const math::Rect& rect);
    /// Caller-filled vertices; indexBuffer null for a non-indexed draw.
    DrawParamInterface<TagUntransformed, DrawCustomParam>
    DrawCustom(PrimitiveType type, void* vertexData, const VertexFormat& format, std::uint32_t firstVertex,
               std::uint32_t vertexCount, VertexBufferImpl* vertexBuffer, std::uint32_t firstIndex,
               std::uint32_t indexCount, IndexBufferImpl* indexBuffer, Shader* shader);

    /// Draws a render target's texture centred on (cx, cy), scaled by (sx, sy), in blend mode 0.
    CVResultEnum DrawRenderTarget(const RenderTarget& target, float cx, float cy, float sx, float sy);

    const Color4& color() const { return mColor; }
    float tint() const { return mTint; }
    ShaderMode shaderMode() const { return mShaderMode; }
    BlendMode blendMode() const { return mState.blendMode; }
    Transform3D* transform() const { return mTransform; }
    Font* defaultFont() const { return mDefaultFont; }
    Render& render() const { return *mRender; }
    RenderTarget* target() const { return mTarget; }
    /// The projection draws bind to "Proj": the target's, or the back buffer's.
    const math::Matrix4* projection() const;

private:
    friend class GraphicsFriend;
    friend struct DrawImageParam;
    friend struct DrawCustomParam;

    DrawImageParam makeImageParam(const TextureImage& image);
    DrawCustomParam makeCustomParam();
    /// Puts a draw's shader, buffers and sampling into the state block (dirty only when they change).
    void setDrawState(ShaderImpl* shader, VertexBufferImpl* vertices, IndexBufferImpl* indices,
                      bool pointSampling = false);
    /// Copies the context's state into the renderer (forced when this context changed).
    CVResultEnum applyState();
    /// TransformVertices of the request, the layer transform, then pixel alignment.
    CVResultEnum finishVertices(DrawParam& request, void* vertices, const VertexFormat& format, std::uint32_t count);
    ShaderTextured* texturedShader() const { return mTexturedShader; }

    Render* mRender;
    RenderTarget* mTarget = nullptr;
    Shader* mGeomShader = nullptr;
    ShaderTextured* mTexturedShader = nullptr;
    RenderStateBlock mState;
    bool mStateDirty = true;
    Font* mDefaultFont = nullptr;
    ShaderMode mShaderMode = ShaderModeCustom;
    Color4 mColor;
    float mTint = 0.0f;
    Transform3D* mTransform = nullptr;
    bool mOwnsScene = false;
};

/// The drawable view of a loaded image.
TextureImage textureImageOf(const Image& image);

/// Grants classes that draw on their own (bitmap fonts, particles) access to a context's internals.
class GraphicsFriend
{
protected:
    static Render& renderOf(Graphics& g) { return *g.mRender; }
    static RenderStateBlock& stateOf(Graphics& g) { return g.mState; }
    static ShaderTextured* texturedShaderOf(Graphics& g) { return g.mTexturedShader; }
    static Shader* geomShaderOf(Graphics& g) { return g.mGeomShader; }
    static CVResultEnum applyStateOf(Graphics& g) { return g.applyState(); }
    static void setDrawStateOf(Graphics& g, ShaderImpl* s, VertexBufferImpl* v, IndexBufferImpl* i)
    {
        g.setDrawState(s, v, i);
    }
    static CVResultEnum finishVerticesOf(Graphics& g, DrawParam& request, void* vertices, const VertexFormat& format,
                                         std::uint32_t count)
    {
        return g.finishVertices(request, vertices, format, count);
    }
    /// Draws textured quads (4 vertices each, corners clockwise from the top-left, colours filled
    /// in by the caller) with the context's textured shader: positions go through the request, the
    /// layer transform and pixel alignment; quads share one texture.
    static CVResultEnum drawTexturedQuads(Graphics& g, DrawParam& request, Texture* texture, const SVertex2D* quads,
                                          std::uint32_t quadCount);
};

} // namespace render
