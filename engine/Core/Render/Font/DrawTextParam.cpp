/*
 * Runs text draw requests and builds them. Execute chooses the font (the context's default when
 * none is set) and lends the executing DrawParam to the font through `request` while RenderText
 * runs. It then copies the measured block size to the request and its out-pointers, and can
 * compute the placed block's bounding box. The DrawText overloads fill a DrawTextParam from a
 * Graphics and wrap it as a DrawTextRequest.
 */
#include "Core/Render/Font/DrawTextParam.h"

#include "Core/Render/Font/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Transform3D.h"
#include "Core/Render/VertexFormat.h"

#include <algorithm>
#include <limits>

namespace render {

void DrawTextParam::blockOffset(float width, float height, float base, float& dx, float& dy) const
{
    render::blockOffset(blockHorizontal, blockVertical, BlockSize{width, height}, base, dx, dy);
}

CVResultEnum DrawTextParam::Execute(DrawParam& transform)
{
    Font* f = font ? font : (context ? context->defaultFont() : nullptr);
    // Without a context or a loaded font, nothing is measured, so measuredWidth, measuredHeight
    // and the out-pointers keep their previous values.
    if (!context || !f || !f->isLoaded())
        return CV_OK; // no font, nothing to draw
    // Set only for the duration of RenderText, which places the quads through it. It is cleared
    // afterwards so the param holds no pointer to a finished request.
    request = &transform;
    BlockSize size;
    const CVResultEnum result = f->RenderText(context, this, text, options, &size);
    request = nullptr;
    // Copied even when RenderText failed, since size is filled before drawing.
    measuredWidth = size.width;
    measuredHeight = size.height;
    if (measuredWidthOut)
        *measuredWidthOut = measuredWidth;
    if (measuredHeightOut)
        *measuredHeightOut = measuredHeight;
    if (boundingBoxOut)
    {
        float dx = 0.0f;
        float dy = 0.0f;
        // Uses the same offset as the draw, so the box covers the block where it was drawn, after
        // the request's transform and then the context's layer transform.
        blockOffset(size.width, size.height, f->GetBase(), dx, dy);
        SVertex2D corners[4] = {};
        const float xs[4] = {0.0f, size.width, size.width, 0.0f};
        const float ys[4] = {0.0f, 0.0f, size.height, size.height};
        for (int i = 0; i < 4; ++i)
        {
            corners[i].x = xs[i] + dx;
            corners[i].y = ys[i] + dy;
            corners[i].w = 1.0f;
        }
        const VertexFormat& format = VertexFormatAt(SVertex2D::formatIndex());
        (void)transform.TransformVertices(corners, format, 4);
        float* box = boundingBoxOut;
        // Starting at the extreme values lets the first corner set both minimum and maximum.
        box[0] = box[1] = box[2] = std::numeric_limits<float>::max();
        box[3] = box[4] = box[5] = std::numeric_limits<float>::lowest();
        for (SVertex2D& c : corners)
        {
            if (Transform3D* layer = context->transform())
                layer->apply(c.x, c.y, c.z);
            box[0] = std::min(box[0], c.x);
            box[1] = std::min(box[1], c.y);
            box[2] = std::min(box[2], c.z);
            box[3] = std::max(box[3], c.x);
            box[4] = std::max(box[4], c.y);
            box[5] = std::max(box[5], c.z);
        }
    }
    return result;
}

namespace {

DrawTextParam makeParam(Graphics& g, const std::wstring& text, Font* font)
{
    DrawTextParam p;
    p.context = &g;
    // The renderer comes from the Graphics the request is made for.
    p.render = &g.render();
    p.text = text;
    p.font = font;
    return p;
}

} // namespace

DrawTextRequest DrawText(Graphics& g, const std::wstring& text, Font* font)
{
    return DrawTextRequest(makeParam(g, text, font));
}

DrawTextRequest DrawText(Graphics& g, const std::wstring& text, Font* font, const TextLayoutOptions& options)
{
    DrawTextParam p = makeParam(g, text, font);
    p.options = options;
    return DrawTextRequest(p);
}

DrawTextRequest DrawText(Graphics& g, const std::wstring& text, float wrapWidth, float firstLineIndent,
                         int alignment, bool justifyByLetters, Font* font)
{
    DrawTextParam p = makeParam(g, text, font);
    p.options.wrapWidth = wrapWidth;
    p.options.firstLineIndent = firstLineIndent;
    p.options.alignment = alignment;
    p.options.justifyByLetters = justifyByLetters;
    return DrawTextRequest(p);
}

} // namespace render
