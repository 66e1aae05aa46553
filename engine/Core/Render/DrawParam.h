#pragma once
// Draw requests. A `render::Graphics` call returns an armed request by value; callers refine it with
// chained calls and the draw happens when the last object of the chain is destroyed, at the end of
// the full expression:
//
//   g.DrawImage(img).SetAnchor(2, 2).Translate(x, y).RotateDegrees(30);
//
// A conversion (Translate on an untransformed request, Scale on a translated one...) copies the
// parameter record into a new wrapper and disarms the source, so exactly one object draws.
// Operations chained later apply to the vertices after the earlier ones.
//
// Draws run from destructors and cannot report failure; call Draw() to get the result instead.

#include "Core/App/ResultCode.h"
#include "Core/Render/MathTypes.h"
#include "Core/Render/RenderTypes.h"
#include "Core/Render/Transform2D.h"
#include "Core/Render/VertexFormat.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace render {

class Graphics;
class Render;
class Shader;
class Texture;
class VertexBufferImpl;
class IndexBufferImpl;
struct RenderStateBlock;

/// Polymorphic base of every draw request.
class DrawParam
{
public:
    DrawParam() = default;
    /// Copying a request moves the duty to draw: the copy is armed, the source is not.
    DrawParam(const DrawParam& other) : mArmed(other.mArmed) { other.mArmed = false; }
    DrawParam& operator=(const DrawParam&) = delete;
    virtual ~DrawParam() = default;

    /// Positions the request's vertices (position first in every format).
    virtual CVResultEnum TransformVertices(void* vertices, const VertexFormat& format, std::uint32_t count)
    {
        (void)vertices;
        (void)format;
        (void)count;
        return CV_OK;
    }

    bool armed() const { return mArmed; }
    void disarm() const { mArmed = false; }

protected:
    mutable bool mArmed = true;
};

/// No positioning beyond the parameter's own.
template <class P> class DrawUntransformedParam : public DrawParam
{
public:
    explicit DrawUntransformedParam(const P& param) : mParam(param) {}
    P mParam;
};

/// Adds an offset to every vertex position.
template <class P> class DrawTranslate2DParam : public DrawParam
{
public:
    DrawTranslate2DParam(const P& param, float x, float y) : mParam(param), mX(x), mY(y) {}
    CVResultEnum TransformVertices(void* vertices, const VertexFormat& format, std::uint32_t count) override
    {
        auto* bytes = static_cast<unsigned char*>(vertices) + format.position.offset;
        for (std::uint32_t i = 0; i < count; ++i, bytes += format.stride)
        {
            float xy[2];
            std::memcpy(xy, bytes, sizeof(xy));
            xy[0] += mX;
            xy[1] += mY;
            std::memcpy(bytes, xy, sizeof(xy));
        }
        return CV_OK;
    }
    P mParam;
    float mX;
    float mY;
};

/// Maps every vertex position through a Transform2D.
template <class P> class DrawTransform2DParam : public DrawParam
{
public:
    DrawTransform2DParam(const P& param, const Transform2D& transform) : mParam(param), mTransform(transform) {}
    CVResultEnum TransformVertices(void* vertices, const VertexFormat& format, std::uint32_t count) override
    {
        mTransform.applyToVertices(static_cast<unsigned char*>(vertices) + format.position.offset, format.stride,
                                   count);
        return CV_OK;
    }
    P mParam;
    Transform2D mTransform;
};

struct TagUntransformed
{
};
struct TagTranslate2D
{
};
struct TagTransform2D
{
};

template <class Tag, class P> class DrawParamInterface;

/// Shared by every interface: drawing once, at destruction or on request.
template <class Base> class DrawParamCommon : public Base
{
public:
    using Base::Base;
    DrawParamCommon(const DrawParamCommon&) = default;

    /// Draws now (once) and returns the result; the destructor then does nothing.
    CVResultEnum Draw()
    {
        if (!this->mArmed)
            return CV_OK;
        this->mArmed = false;
        return this->mParam.Execute(*this);
    }

protected:
    void drawIfArmed()
    {
        if (this->mArmed)
        {
            this->mArmed = false;
            (void)this->mParam.Execute(*this);
        }
    }
};

template <class P> class DrawParamInterface<TagTransform2D, P> final
    : public DrawParamCommon<DrawTransform2DParam<P>>
{
public:
    DrawParamInterface(const P& param, const Transform2D& transform)
        : DrawParamCommon<DrawTransform2DParam<P>>(param, transform)
    {
    }
    DrawParamInterface(const DrawParamInterface&) = default;
    ~DrawParamInterface() override { this->drawIfArmed(); }

    DrawParamInterface& Translate(float x, float y)
    {
        this->mTransform.Translate(x, y);
        return *this;
    }
    DrawParamInterface& Rotate(float radians)
    {
        this->mTransform.Rotate(radians);
        return *this;
    }
    DrawParamInterface& RotateDegrees(float degrees)
    {
        this->mTransform.RotateDegrees(degrees);
        return *this;
    }
    DrawParamInterface& Scale(float s) { return Scale(s, s); }
    DrawParamInterface& Scale(float sx, float sy)
    {
        this->mTransform.Scale(sx, sy);
        return *this;
    }
    // Image requests only.
    DrawParamInterface& SetAnchor(int horizontal, int vertical)
    {
        this->mParam.SetAnchor(horizontal, vertical);
        return *this;
    }
    DrawParamInterface& SetFlip(bool x, bool y)
    {
        this->mParam.SetFlip(x, y);
        return *this;
    }
    DrawParamInterface& SetSourceRect(const math::Rect& rect)
    {
        this->mParam.SetSourceRect(rect);
        return *this;
    }
};

template <class P> class DrawParamInterface<TagTranslate2D, P> final
    : public DrawParamCommon<DrawTranslate2DParam<P>>
{
public:
    DrawParamInterface(const P& param, float x, float y) : DrawParamCommon<DrawTranslate2DParam<P>>(param, x, y) {}
    DrawParamInterface(const DrawParamInterface&) = default;
    ~DrawParamInterface() override { this->drawIfArmed(); }

    /// Translate(x, y) followed by Scale(s, s).
    DrawParamInterface<TagTransform2D, P> Scale(float s) { return Scale(s, s); }
    DrawParamInterface<TagTransform2D, P> Scale(float sx, float sy)
    {
        Transform2D t;
        t.Translate(this->mX, this->mY);
        t.Scale(sx, sy);
        this->disarm();
        return DrawParamInterface<TagTransform2D, P>(this->mParam, t);
    }
    DrawParamInterface& SetAnchor(int horizontal, int vertical)
    {
        this->mParam.SetAnchor(horizontal, vertical);
        return *this;
    }
    DrawParamInterface& SetFlip(bool x, bool y)
    {
        this->mParam.SetFlip(x, y);
        return *this;
    }
    DrawParamInterface& SetSourceRect(const math::Rect& rect)
    {
        this->mParam.SetSourceRect(rect);
        return *this;
    }
};

template <class P> class DrawParamInterface<TagUntransformed, P> final
    : public DrawParamCommon<DrawUntransformedParam<P>>
{
public:
    explicit DrawParamInterface(const P& param) : DrawParamCommon<DrawUntransformedParam<P>>(param) {}
    DrawParamInterface(const DrawParamInterface&) = default;
    ~DrawParamInterface() override { this->drawIfArmed(); }

    DrawParamInterface<TagTranslate2D, P> Translate(float x, float y)
    {
        this->disarm();
        return DrawParamInterface<TagTranslate2D, P>(this->mParam, x, y);
    }
    DrawParamInterface<TagTransform2D, P> Scale(float s) { return Scale(s, s); }
    DrawParamInterface<TagTransform2D, P> Scale(float sx, float sy)
    {
        Transform2D t;
        t.Scale(sx, sy);
        return Transform(t);
    }
    DrawParamInterface<TagTransform2D, P> Rotate(float radians)
    {
        Transform2D t;
        t.Rotate(radians);
        return Transform(t);
    }
    DrawParamInterface<TagTransform2D, P> RotateDegrees(float degrees)
    {
        Transform2D t;
        t.RotateDegrees(degrees);
        return Transform(t);
    }
    /// A transformed request carrying a copy of t.
    DrawParamInterface<TagTransform2D, P> Transform(const Transform2D& t)
    {
        this->disarm();
        return DrawParamInterface<TagTransform2D, P>(this->mParam, t);
    }
    DrawParamInterface& SetAnchor(int horizontal, int vertical)
    {
        this->mParam.SetAnchor(horizontal, vertical);
        return *this;
    }
    DrawParamInterface& SetFlip(bool x, bool y)
    {
        this->mParam.SetFlip(x, y);
        return *this;
    }
    DrawParamInterface& SetSourceRect(const math::Rect& rect)
    {
        this->mParam.SetSourceRect(rect);
        return *this;
    }
};

/// Anchors of an image: 0 left/top, 1 right/bottom, 2 centre.
enum ImageAnchor : int
{
    AnchorLeftTop = 0,
    AnchorRightBottom = 1,
    AnchorCenter = 2,
};

/// An image draw: one textured quad.
struct DrawImageParam
{
    Graphics* context = nullptr;
    Render* render = nullptr;
    RenderStateBlock* state = nullptr;
    Texture* texture = nullptr;
    float imageWidth = 0.0f;
    float imageHeight = 0.0f;
    bool hasMapping = false;
    float uScale = 1.0f;
    float uOffset = 0.0f;
    float vScale = 1.0f;
    float vOffset = 0.0f;
    int anchorH = AnchorLeftTop;
    int anchorV = AnchorLeftTop;
    bool flipX = false;
    bool flipY = false;
    math::Rect source; // texels

    void SetAnchor(int horizontal, int vertical)
    {
        anchorH = horizontal;
        anchorV = vertical;
    }
    void SetFlip(bool x, bool y)
    {
        flipX = x;
        flipY = y;
    }
    void SetSourceRect(const math::Rect& rect) { source = rect; }
    CVResultEnum Execute(DrawParam& transform);
};

/// A draw of caller-filled vertices (lines, filled rectangles, anything else).
struct DrawCustomParam
{
    Graphics* context = nullptr;
    Render* render = nullptr;
    RenderStateBlock* state = nullptr;
    PrimitiveType type = PrimTriangleList;
    void* vertexData = nullptr; // the vertices in their (locked) vertex buffer
    const VertexFormat* format = nullptr;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    VertexBufferImpl* vertexBuffer = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    IndexBufferImpl* indexBuffer = nullptr; // none = non-indexed
    Shader* shader = nullptr;
    std::uint32_t primitiveCount = 0; // 0 = derive from the counts
    /// Set when the vertices could not be had; the draw then only reports failure.
    bool failed = false;

    CVResultEnum Execute(DrawParam& transform);
};

using DrawImageRequest = DrawParamInterface<TagUntransformed, DrawImageParam>;
using DrawImageTransformed = DrawParamInterface<TagTransform2D, DrawImageParam>;
using DrawCustomRequest = DrawParamInterface<TagUntransformed, DrawCustomParam>;

} // namespace render
