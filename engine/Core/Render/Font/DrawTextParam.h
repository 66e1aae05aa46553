#pragma once
// Text draw requests. A request carries the text, the font (the context's default font unless
// set), the layout options and where the block sits relative to the request's origin; it is
// positioned like any other request (Translate, Scale, Transform) and drawn when the chain ends.
//
//   render::DrawText(g, L"Score", font).Translate(512, 20);        // top-left at (512, 20)
//   auto r = render::DrawText(g, text, font, options);
//   r.mParam.SetBlockAlignment(render::BlockCenter, render::BlockCenter);
//   r.mParam.measuredWidthOut = &w;
//   r.Translate(x, y);

#include "Core/App/ResultCode.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/Font/FontTypes.h"

#include <string>

namespace render {

class Font;
class Graphics;
class Render;
struct RenderStateBlock;

enum BlockAlignment : int
{
    BlockLeftTop = 0,
    BlockRightBottom = 1,
    BlockCenter = 2,
    BlockBaseline = 3, // vertical only
};

struct DrawTextParam
{
    Graphics* context = nullptr;
    Render* render = nullptr;
    RenderStateBlock* state = nullptr;
    std::wstring text;
    Font* font = nullptr;
    TextLayoutOptions options;
    int blockHorizontal = BlockLeftTop; // 0 left, 1 right, 2 centre
    int blockVertical = BlockLeftTop;   // 0 top, 1 bottom, 2 centre, 3 baseline
    float measuredWidth = 0.0f;
    float measuredHeight = 0.0f;
    DrawParam* request = nullptr; // the request being executed, while drawing
    float* measuredWidthOut = nullptr;
    float* measuredHeightOut = nullptr;
    float* boundingBoxOut = nullptr; // min x, min y, min z, max x, max y, max z

    void SetBlockAlignment(int horizontal, int vertical)
    {
        blockHorizontal = horizontal;
        blockVertical = vertical;
    }
    /// The block's offset from the request's origin for a measured block.
    void blockOffset(float width, float height, float base, float& dx, float& dy) const;
    /// Measures, draws, then fills the out-pointers. Nothing is drawn without a font.
    CVResultEnum Execute(DrawParam& transform);
};

using DrawTextRequest = DrawParamInterface<TagUntransformed, DrawTextParam>;

/// A text request with the context's default options (and its default font unless one is given).
DrawTextRequest DrawText(Graphics& g, const std::wstring& text, Font* font = nullptr);
DrawTextRequest DrawText(Graphics& g, const std::wstring& text, Font* font, const TextLayoutOptions& options);
/// The four options the common text draws change.
DrawTextRequest DrawText(Graphics& g, const std::wstring& text, float wrapWidth, float firstLineIndent,
                         int alignment, bool justifyByLetters, Font* font = nullptr);

} // namespace render
