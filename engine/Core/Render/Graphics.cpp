/*
 * Turns drawing-context calls into queued draws for the renderer. The constructors seed a
 * RenderStateBlock from the renderer or a render target, and the setters change that block and
 * mark it dirty. The DrawImage, DrawLine, FillRect and DrawCustom factories fill a DrawImageParam
 * or DrawCustomParam and wrap it in a DrawParamInterface. The Execute methods then get vertices
 * from the renderer's caches (or use the caller's), pass them through finishVertices, set shader
 * and buffers with setDrawState, flush state with applyState and queue the draw. A target context
 * made outside a scene records its own scene and plays it back when destroyed.
 */
#include "Core/Render/Graphics.h"

#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Render/Shader.h"
#include "Core/Render/Transform3D.h"
#include "Core/Resource/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

// A back-buffer context starts on the renderer's default viewport, alpha blending and the
// textured-multiply shader.
Graphics::Graphics(Render& render) : mRender(&render)
{
    mState.viewport = render.defaultViewport();
    mState.blendMode = BlendAlpha;
    mGeomShader = render.geomShader();
    mTexturedShader = render.texturedMultShader();
    mShaderMode = ShaderModeTexturedMult;
}

// Setting mState.renderTarget is what lets ApplyState and SetTargetFromContext send this context's
// work to the target instead of the back buffer.
Graphics::Graphics(RenderTarget& target) : mRender(&target.render()), mTarget(&target)
{
    mState.renderTarget = &target;
    mState.viewport = target.viewport();
    mState.blendMode = BlendAlpha;
    mGeomShader = mRender->geomShader();
    mTexturedShader = mRender->texturedMultShader();
    mShaderMode = ShaderModeTexturedMult;
    // mOwnsScene is set only when this context began the scene and RecordBeginScene succeeded, so
    // the destructor never ends a scene it did not open.
    if (!mRender->inScene())
    {
        // Drawing into a texture outside the frame: this context runs a scene of its own.
        mOwnsScene = mRender->RecordBeginScene() == CV_OK;
    }
}

Graphics::~Graphics()
{
    if (mOwnsScene)
    {
        // Playback runs only after a successful RecordEndScene, and its result is dropped because
        // a destructor cannot report it.
        if (mRender->RecordEndScene() == CV_OK)
            (void)mRender->Playback();
    }
}

void Graphics::SetBlendMode(BlendMode mode)
{
    // The state is marked dirty only on a real change, so setting the same mode again keeps the
    // next draw from forcing a full state apply.
    if (mState.blendMode != mode)
    {
        mState.blendMode = mode;
        mStateDirty = true;
    }
}

// Unlike the blend mode, clip and depth setters mark the state dirty even when the values are
// unchanged.
void Graphics::SetClipRect(const math::Rect& rect)
{
    mState.clipEnabled = true;
    mState.clipRect = rect;
    mStateDirty = true;
}

void Graphics::ResetClipRect()
{
    mState.clipEnabled = false;
    mStateDirty = true;
}

void Graphics::SetDepthState(bool enable, bool write)
{
    mState.depthEnabled = enable;
    mState.depthWrite = write;
    mStateDirty = true;
}

void Graphics::SetShaderMode(ShaderMode mode)
{
    // Custom mode cannot be picked here, only through SetShader. Tint mode selects the tint shader
    // and any other mode the multiply shader. The shader reaches mState only at the next draw,
    // through setDrawState.
    if (mode == ShaderModeCustom || mode == mShaderMode)
        return;
    mShaderMode = mode;
    mTexturedShader = mode == ShaderModeTexturedTint ? mRender->texturedTintShader() : mRender->texturedMultShader();
}

void Graphics::SetShader(ShaderTextured* shader)
{
    mShaderMode = ShaderModeCustom;
    // A null shader falls back to the multiply shader, but the mode still reads as custom.
    mTexturedShader = shader != nullptr ? shader : mRender->texturedMultShader();
}

CVResultEnum Graphics::Clear(std::uint32_t flags, const Color4& color, float depth, std::uint32_t stencil)
{
    // The context's target has to be bound before recording, or the clear lands on whichever
    // target is current.
    mRender->SetTargetFromContext(mState);
    return mRender->RecordClear(flags, color, depth, stencil);
}

const math::Matrix4* Graphics::projection() const
{
    return mTarget != nullptr ? &mTarget->projection() : &mRender->projection();
}

void Graphics::setDrawState(ShaderImpl* shader, VertexBufferImpl* vertices, IndexBufferImpl* indices,
                            bool pointSampling)
{
    // Consecutive draws that share shader, buffers and sampling leave the dirty flag untouched, so
    // the renderer can skip re-applying state.
    if (mState.shader != shader || mState.vertexBuffer != vertices || mState.indexBuffer != indices ||
        mState.pointSampling != pointSampling)
    {
        mState.shader = shader;
        mState.vertexBuffer = vertices;
        mState.indexBuffer = indices;
        mState.pointSampling = pointSampling;
        mStateDirty = true;
    }
}

CVResultEnum Graphics::applyState()
{
    // The dirty flag is passed so the renderer forces a full apply after this context changed, and
    // it is cleared whatever ApplyState returns.
    const CVResultEnum r = mRender->ApplyState(mState, mStateDirty);
    mStateDirty = false;
    return r;
}

CVResultEnum Graphics::finishVertices(DrawParam& request, void* vertices, const VertexFormat& format,
                                      std::uint32_t count)
{
    // The order is the request's own transform, then the layer transform, then pixel alignment.
    // Any z that the first two produce is zeroed afterwards.
    CV_RETURN_IF_FAILED(request.TransformVertices(vertices, format, count));
    auto* pos = static_cast<unsigned char*>(vertices) + format.position.offset;
    if (mTransform != nullptr)
        mTransform->applyToVertices(pos, format.stride, count);
    // Example: with an alignment of 0.5, a vertex transformed to x = 10 is stored as 9.5.
    // texelExact adds the offset back to test whole pixels.
    const float align = mRender->PixelAlignmentOffset();
    const bool hasZ = format.position.components >= 3;
    for (std::uint32_t i = 0; i < count; ++i, pos += format.stride)
    {
        float p[3];
        // Two-component positions copy 8 bytes in and out, so the z written to p[2] is never
        // stored for them.
        std::memcpy(p, pos, hasZ ? 12 : 8);
        p[0] -= align;
        p[1] -= align;
        p[2] = 0.0f;
        std::memcpy(pos, p, hasZ ? 12 : 8);
    }
    return CV_OK;
}

// ---- Factories ----------------------------------------------------------------------------------

DrawImageParam Graphics::makeImageParam(const TextureImage& image)
{
    // The source covers the whole image by default. The request keeps pointers to this context and
    // its state block, so the context must outlive the request.
    DrawImageParam p;
    p.context = this;
    p.render = mRender;
    p.state = &mState;
    p.texture = image.texture;
    p.imageWidth = image.width;
    p.imageHeight = image.height;
    p.hasMapping = image.hasMapping;
    p.uScale = image.uScale;
    p.uOffset = image.uOffset;
    p.vScale = image.vScale;
    p.vOffset = image.vOffset;
    p.source = math::Rect{0.0f, 0.0f, image.width, image.height};
    return p;
}

DrawCustomParam Graphics::makeCustomParam()
{
    DrawCustomParam p;
    p.context = this;
    p.render = mRender;
    p.state = &mState;
    return p;
}

DrawParamInterface<TagUntransformed, DrawImageParam> Graphics::DrawImage(const TextureImage& image)
{
    return DrawParamInterface<TagUntransformed, DrawImageParam>(makeImageParam(image));
}

DrawParamInterface<TagUntransformed, DrawImageParam> Graphics::DrawImage(const TextureImage& image,
                                                                         const SourceRect& source)
{
    DrawImageParam p = makeImageParam(image);
    p.source = source.rect;
    return DrawParamInterface<TagUntransformed, DrawImageParam>(p);
}

DrawParamInterface<TagTransform2D, DrawImageParam> Graphics::DrawImage(const TextureImage& image, const DestRect& dest)
{
    Transform2D t;
    // A zero-sized image skips the scale and gets only the translation. Example: a 64x32 image
    // into {10, 20, 128, 64} scales by (2, 2) and then moves to (10, 20).
    if (image.width != 0.0f && image.height != 0.0f)
        t.Scale(dest.rect.w / image.width, dest.rect.h / image.height);
    t.Translate(dest.rect.x, dest.rect.y);
    return DrawParamInterface<TagTransform2D, DrawImageParam>(makeImageParam(image), t);
}

DrawParamInterface<TagTransform2D, DrawImageParam> Graphics::DrawImage(const TextureImage& image,
                                                                       const SourceRect& source, const DestRect& dest)
{
    DrawImageParam p = makeImageParam(image);
    p.source = source.rect;
    Transform2D t;
    // The scale is dest over source, not over the image. A 32-wide source into a 64-wide
    // destination scales x by 2.
    if (source.rect.w != 0.0f && source.rect.h != 0.0f)
        t.Scale(dest.rect.w / source.rect.w, dest.rect.h / source.rect.h);
    t.Translate(dest.rect.x, dest.rect.y);
    return DrawParamInterface<TagTransform2D, DrawImageParam>(p, t);
}

TextureImage textureImageOf(const Image& image)
{
    TextureImage t;
    t.texture = image.texture();
    t.width = static_cast<float>(image.width());
    t.height = static_cast<float>(image.height());
    // Only sub-images get a mapping, which later remaps their UVs into the atlas region with the
    // scale and offset below.
    t.hasMapping = image.isSubImage();
    t.uScale = image.uScale();
    t.uOffset = image.uOffset();
    t.vScale = image.vScale();
    t.vOffset = image.vOffset();
    return t;
}

DrawParamInterface<TagUntransformed, DrawImageParam> Graphics::DrawImage(const Image& image)
{
    return DrawImage(textureImageOf(image));
}

DrawParamInterface<TagUntransformed, DrawImageParam> Graphics::DrawImage(const Image& image, const SourceRect& source)
{
    return DrawImage(textureImageOf(image), source);
}

DrawParamInterface<TagTransform2D, DrawImageParam> Graphics::DrawImage(const Image& image, const DestRect& dest)
{
    return DrawImage(textureImageOf(image), dest);
}

DrawParamInterface<TagTransform2D, DrawImageParam> Graphics::DrawImage(const Image& image, const SourceRect& source,
                                                                       const DestRect& dest)
{
    return DrawImage(textureImageOf(image), source, dest);
}

DrawParamInterface<TagUntransformed, DrawCustomParam> Graphics::DrawLine(const math::Point2& from,
                                                                         const math::Point2& to)
{
    DrawCustomParam p = makeCustomParam();
    p.type = PrimLineList;
    p.shader = mGeomShader;
    p.format = &VertexFormatAt(SVertexGeom::formatIndex());
    SVertexGeom* v = nullptr;
    Allocation a;
    auto* cache = mRender->vertexCacheOf<SVertexGeom>();
    // If the geometry cache is missing or full, the request is flagged as failed, and its Execute
    // returns CV_FAIL.
    if (cache == nullptr || cache->AllocateTyped(2, v, a) != CV_OK)
    {
        p.failed = true;
        return DrawParamInterface<TagUntransformed, DrawCustomParam>(p);
    }
    // The colour is packed now, at the call, and not when the request is drawn.
    const std::uint32_t c = mColor.packed();
    v[0] = SVertexGeom{from.x, from.y, 0.0f, c};
    v[1] = SVertexGeom{to.x, to.y, 0.0f, c};
    p.vertexData = v;
    p.firstVertex = a.first;
    p.vertexCount = 2;
    p.vertexBuffer = static_cast<VertexBufferImpl*>(a.buffer);
    return DrawParamInterface<TagUntransformed, DrawCustomParam>(p);
}

DrawParamInterface<TagUntransformed, DrawCustomParam> Graphics::FillRect(const math::Rect& r)
{
    DrawCustomParam p = makeCustomParam();
    p.type = PrimTriangleList;
    p.shader = mGeomShader;
    p.format = &VertexFormatAt(SVertexGeom::formatIndex());
    SVertexGeom* v = nullptr;
    unsigned int* idx = nullptr;
    Allocation va;
    Allocation ia;
    auto* cache = mRender->vertexCacheOf<SVertexGeom>();
    auto* icache = mRender->indexCache32();
    if (cache == nullptr || icache == nullptr || cache->AllocateTyped(4, v, va) != CV_OK ||
        icache->AllocateTyped(6, idx, ia) != CV_OK)
    {
        p.failed = true;
        return DrawParamInterface<TagUntransformed, DrawCustomParam>(p);
    }
    const std::uint32_t c = mColor.packed();
    v[0] = SVertexGeom{r.x, r.y, 0.0f, c};
    v[1] = SVertexGeom{r.x + r.w, r.y, 0.0f, c};
    v[2] = SVertexGeom{r.x + r.w, r.y + r.h, 0.0f, c};
    v[3] = SVertexGeom{r.x, r.y + r.h, 0.0f, c};
    // The indices are absolute positions in the vertex buffer, so they start at the allocation's
    // first vertex. With first = 8 the list is {8, 9, 10, 8, 10, 11}, two triangles sharing the
    // diagonal from the top left.
    const unsigned int b = va.first;
    const unsigned int quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::memcpy(idx, quad, sizeof(quad));
    p.vertexData = v;
    p.firstVertex = va.first;
    p.vertexCount = 4;
    p.vertexBuffer = static_cast<VertexBufferImpl*>(va.buffer);
    p.firstIndex = ia.first;
    p.indexCount = 6;
    p.indexBuffer = static_cast<IndexBufferImpl*>(ia.buffer);
    return DrawParamInterface<TagUntransformed, DrawCustomParam>(p);
}

DrawParamInterface<TagUntransformed, DrawCustomParam>
Graphics::DrawCustom(PrimitiveType type, void* vertexData, const VertexFormat& format, std::uint32_t firstVertex,
                     std::uint32_t vertexCount, VertexBufferImpl* vertexBuffer, std::uint32_t firstIndex,
                     std::uint32_t indexCount, IndexBufferImpl* indexBuffer, Shader* shader)
{
    DrawCustomParam p = makeCustomParam();
    p.type = type;
    p.vertexData = vertexData;
    p.format = &format;
    p.firstVertex = firstVertex;
    p.vertexCount = vertexCount;
    p.vertexBuffer = vertexBuffer;
    p.firstIndex = firstIndex;
    p.indexCount = indexCount;
    p.indexBuffer = indexBuffer;
    // The caller's vertices are used where they are, not copied, and finishVertices rewrites them
    // in place at execution. A null shader means the geometry shader.
    p.shader = shader != nullptr ? shader : mGeomShader;
    return DrawParamInterface<TagUntransformed, DrawCustomParam>(p);
}

CVResultEnum Graphics::DrawRenderTarget(const RenderTarget& target, float cx, float cy, float sx, float sy)
{
    // Colour, blend, shader and mode are saved so the opaque, default-coloured, multiply-shaded
    // draw leaves the caller's settings as they were.
    const Color4 savedColor = mColor;
    const BlendMode savedBlend = mState.blendMode;
    ShaderTextured* savedShader = mTexturedShader;
    const ShaderMode savedMode = mShaderMode;
    mColor = Color4();
    SetBlendMode(BlendOpaque);
    // The shader is assigned directly rather than through SetShaderMode, so the saved mode is
    // restored separately below.
    mTexturedShader = mRender->texturedMultShader();
    const CVResultEnum r =
        DrawImage(mRender->RenderTargetImage(target)).SetAnchor(AnchorCenter, AnchorCenter).Scale(sx, sy).Translate(cx, cy).Draw();
    mColor = savedColor;
    SetBlendMode(savedBlend);
    mTexturedShader = savedShader;
    mShaderMode = savedMode;
    return r;
}

// ---- Execution ----------------------------------------------------------------------------------

namespace {

std::uint32_t derivePrimitiveCount(PrimitiveType type, std::uint32_t n)
{
    // Example counts: a line list of 5 vertices gives 2 lines, a strip of 5 gives 4, a triangle
    // strip or fan of 5 gives 3. Any type not listed counts as a triangle list, n / 3.
    switch (type)
    {
    case PrimLineList:
        return n / 2;
    case PrimLineStrip:
        return n > 0 ? n - 1 : 0;
    case PrimTriangleStrip:
    case PrimTriangleFan:
        return n > 1 ? n - 2 : 0;
    case PrimPointList:
        return n;
    default:
        return n / 3;
    }
}

bool wholeNumber(float v)
{
    // The 1e-3 tolerance absorbs float error from the transforms, so 9.9995 counts as whole.
    return std::fabs(v - std::round(v)) < 1.0e-3f;
}

/// True when the quad (corners clockwise from the top left, positions in logical units, shifted by
/// the back end's pixel alignment) puts each texel of the texture on exactly one device pixel:
/// axis-aligned, unscaled in texels and in the viewport, at whole-pixel places. Sampling the nearest
/// texel then gives what linear filtering gives.
bool texelExact(const SVertex2D* v, const Texture& texture, const ViewportMapping& viewport, float align)
{
    // A scaled viewport or one with a fractional offset moves texels off whole device pixels, so
    // exactness fails at once.
    if (viewport.scaleX != 1.0f || viewport.scaleY != 1.0f || !wholeNumber(viewport.offsetX) ||
        !wholeNumber(viewport.offsetY))
        return false;
    // The quad must be an axis-aligned rectangle: top and bottom edges level, left and right edges
    // upright.
    if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[3].x || v[1].x != v[2].x)
        return false;
    // The alignment is added back because finishVertices subtracted it. Example: align 0.5 and a
    // stored x of 9.5 give 10, a whole pixel.
    if (!wholeNumber(v[0].x + align) || !wholeNumber(v[0].y + align) || !wholeNumber(v[2].x + align) ||
        !wholeNumber(v[2].y + align))
        return false;
    const float tw = static_cast<float>(texture.width());
    const float th = static_cast<float>(texture.height());
    // fabs lets flipped quads pass. Example: u running 0 to 0.5 on a 64-wide texture spans 32
    // texels and must match a 32-pixel-wide quad.
    const float texelsX = (v[1].u - v[0].u) * tw;
    const float texelsY = (v[3].v - v[0].v) * th;
    return tw > 0.0f && th > 0.0f && wholeNumber(v[0].u * tw) && wholeNumber(v[0].v * th) &&
           std::fabs(std::fabs(texelsX) - (v[1].x - v[0].x)) < 1.0e-3f &&
           std::fabs(std::fabs(texelsY) - (v[3].y - v[0].y)) < 1.0e-3f;
}

std::uint32_t specularForTint(float tint)
{
    // Example: tint 0.5 gives 127 (127.5 truncated) and the value 0x7F80, the tint in the second
    // byte and its inverse in the low byte. Tint 1 gives 0xFF00. Out-of-range tints are masked to
    // 8 bits.
    const std::uint32_t t = static_cast<std::uint32_t>(static_cast<std::int32_t>(tint * 255.0f)) & 0xFFu;
    return (t << 8) | (255u - t);
}

} // namespace

CVResultEnum DrawImageParam::Execute(DrawParam& request)
{
    Graphics& g = *context;
    // Without a texture or textured shader nothing is allocated and the draw fails.
    if (texture == nullptr || g.texturedShader() == nullptr)
        return CV_FAIL;
    auto* vcache = render->vertexCacheOf<SVertex2D>();
    auto* icache = render->indexCache16();
    if (vcache == nullptr || icache == nullptr)
        return CV_FAIL;
    SVertex2D* v = nullptr;
    unsigned short* idx = nullptr;
    Allocation va;
    Allocation ia;
    // A failed allocation returns before any vertex is written or any state changes.
    CV_RETURN_IF_FAILED(vcache->AllocateTyped(4, v, va));
    CV_RETURN_IF_FAILED(icache->AllocateTyped(6, idx, ia));

    const float w = source.w;
    const float h = source.h;
    // Positions are local to the anchor, and the request's transform places them later. Example: w
    // = 64 with a centre anchor gives left −32 and right 32.
    const float ox = anchorH == AnchorRightBottom ? -w : anchorH == AnchorCenter ? -w / 2 : 0.0f;
    const float oy = anchorV == AnchorRightBottom ? -h : anchorV == AnchorCenter ? -h / 2 : 0.0f;
    const float left = ox;
    const float top = oy;
    const float right = ox + w;
    const float bottom = oy + h;
    // Example: source x = 16, w = 32 on a 64-wide image gives u0 = 0.25 and u1 = 0.75. A
    // zero-sized image leaves the UVs at 0.
    float u0 = imageWidth != 0.0f ? source.x / imageWidth : 0.0f;
    float v0 = imageHeight != 0.0f ? source.y / imageHeight : 0.0f;
    float u1 = imageWidth != 0.0f ? (source.x + w) / imageWidth : 0.0f;
    float v1 = imageHeight != 0.0f ? (source.y + h) / imageHeight : 0.0f;
    // Flipping swaps texture coordinates, not positions, so the quad keeps its place and winding.
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(v0, v1);
    const std::uint32_t diffuse = g.color().packed();
    const std::uint32_t specular = specularForTint(g.tint());
    v[0] = SVertex2D{left, top, 0.0f, 1.0f, diffuse, specular, u0, v0};
    v[1] = SVertex2D{right, top, 0.0f, 1.0f, diffuse, specular, u1, v0};
    v[2] = SVertex2D{right, bottom, 0.0f, 1.0f, diffuse, specular, u1, v1};
    v[3] = SVertex2D{left, bottom, 0.0f, 1.0f, diffuse, specular, u0, v1};
    // The base is cut to 16 bits to match the 16-bit index cache.
    const auto b = static_cast<unsigned short>(va.first);
    const unsigned short quad[6] = {b,
                                    static_cast<unsigned short>(b + 1),
                                    static_cast<unsigned short>(b + 2),
                                    b,
                                    static_cast<unsigned short>(b + 2),
                                    static_cast<unsigned short>(b + 3)};
    std::memcpy(idx, quad, sizeof(quad));

    const VertexFormat& format = VertexFormatAt(SVertex2D::formatIndex());
    // The atlas mapping is u·uScale + uOffset. Example: uScale 0.5 and uOffset 0.25 map u = 0.5 to
    // 0.5. A format without texture coordinates makes the draw fail.
    if (hasMapping)
    {
        if (format.texCoordSets.empty())
            return CV_FAIL;
        for (int i = 0; i < 4; ++i)
        {
            v[i].u = v[i].u * uScale + uOffset;
            v[i].v = v[i].v * vScale + vOffset;
        }
    }
    // Vertices are finished before texelExact, because that test must see the final device
    // positions.
    CV_RETURN_IF_FAILED(g.finishVertices(request, v, format, 4));

    ShaderTextured* shader = g.texturedShader();
    // Nearest sampling is chosen only for texel-exact quads, and it marks the state dirty only
    // when it differs from the previous draw.
    g.setDrawState(shader->impl(), static_cast<VertexBufferImpl*>(va.buffer), static_cast<IndexBufferImpl*>(ia.buffer),
                   texelExact(v, *texture, g.mState.viewport, render->PixelAlignmentOffset()));
    CV_RETURN_IF_FAILED(g.applyState());
    shader->SetTexture(texture);
    shader->SetProjection(g.projection());
    // One quad is two triangles over four vertices, starting at this allocation's first index and
    // vertex.
    return render->QueueDrawIndexed(PrimTriangleList, ia.first, 2, va.first, 4);
}

CVResultEnum DrawCustomParam::Execute(DrawParam& request)
{
    // A factory that failed to allocate, or a shader without an implementation, ends here without
    // touching state.
    if (failed || format == nullptr || shader == nullptr || shader->impl() == nullptr)
        return CV_FAIL;
    Graphics& g = *context;
    // With null vertexData, whatever is already in the vertex buffer is drawn untransformed.
    if (vertexData != nullptr)
        CV_RETURN_IF_FAILED(g.finishVertices(request, vertexData, *format, vertexCount));
    shader->SetProjection(g.projection());
    // Indexed draws count primitives from indices, others from vertices, unless the request gave
    // primitiveCount explicitly.
    const std::uint32_t n = indexBuffer != nullptr ? indexCount : vertexCount;
    const std::uint32_t count = primitiveCount != 0 ? primitiveCount : derivePrimitiveCount(type, n);
    // A non-indexed draw leaves the index buffer as it is: it does not matter to it, and keeping it
    // lets the image draws around it merge.
    g.setDrawState(shader->impl(), vertexBuffer, indexBuffer != nullptr ? indexBuffer : g.mState.indexBuffer);
    // Both branches apply the state before queuing so the renderer sees this draw's shader and
    // buffers.
    if (indexBuffer != nullptr)
    {
        CV_RETURN_IF_FAILED(g.applyState());
        return render->QueueDrawIndexed(type, firstIndex, count, firstVertex, vertexCount);
    }
    CV_RETURN_IF_FAILED(g.applyState());
    return render->QueueDraw(type, firstVertex, count);
}

CVResultEnum GraphicsFriend::drawTexturedQuads(Graphics& g, DrawParam& request, Texture* texture,
                                               const SVertex2D* quads, std::uint32_t quadCount)
{
    ShaderTextured* shader = g.texturedShader();
    Render& render = *g.mRender;
    auto* vcache = render.vertexCacheOf<SVertex2D>();
    auto* icache = render.indexCache16();
    // Any missing piece fails before the loop, so no partial draw is queued for that case.
    if (texture == nullptr || shader == nullptr || vcache == nullptr || icache == nullptr)
        return CV_FAIL;
    const VertexFormat& format = VertexFormatAt(SVertex2D::formatIndex());
    // 16-bit index pages hold 1024 indices: at most 170 quads per allocation.
    constexpr std::uint32_t kChunk = 170;
    for (std::uint32_t done = 0; done < quadCount;)
    {
        // Example: 400 quads go as chunks of 170, 170 and 60. 170 × 6 = 1020 indices fits one
        // 1024-index page.
        const std::uint32_t n = std::min(kChunk, quadCount - done);
        SVertex2D* v = nullptr;
        unsigned short* idx = nullptr;
        Allocation va;
        Allocation ia;
        CV_RETURN_IF_FAILED(vcache->AllocateTyped(4 * n, v, va));
        CV_RETURN_IF_FAILED(icache->AllocateTyped(6 * n, idx, ia));
        // The caller's quads are copied into cache memory and transformed there, so the caller's
        // array is left as it was.
        std::memcpy(v, quads + 4 * done, sizeof(SVertex2D) * 4 * n);
        for (std::uint32_t q = 0; q < n; ++q)
        {
            // Each quad's indices point at its own four vertices, va.first + 4q onward.
            const auto b = static_cast<unsigned short>(va.first + 4 * q);
            unsigned short* i = idx + 6 * q;
            i[0] = b;
            i[1] = static_cast<unsigned short>(b + 1);
            i[2] = static_cast<unsigned short>(b + 2);
            i[3] = b;
            i[4] = static_cast<unsigned short>(b + 2);
            i[5] = static_cast<unsigned short>(b + 3);
        }
        CV_RETURN_IF_FAILED(g.finishVertices(request, v, format, 4 * n));
        g.setDrawState(shader->impl(), static_cast<VertexBufferImpl*>(va.buffer),
                       static_cast<IndexBufferImpl*>(ia.buffer));
        CV_RETURN_IF_FAILED(g.applyState());
        shader->SetTexture(texture);
        shader->SetProjection(g.projection());
        // Each chunk is a separate indexed draw of 2n triangles. If a later chunk fails, the
        // earlier ones stay queued.
        CV_RETURN_IF_FAILED(render.QueueDrawIndexed(PrimTriangleList, ia.first, 2 * n, va.first, 4 * n));
        done += n;
    }
    return CV_OK;
}

} // namespace render
