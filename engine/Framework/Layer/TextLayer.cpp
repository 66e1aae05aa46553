/*
 * Shows text in a bitmap font. mFont always points at the font in use, and mFontHandle holds a
 * shared reference only when the font came from a resource handle. Each setter that affects layout
 * invalidates the content, so UpdateContentBounds recomputes the box from textBox. textBox
 * measures the text with RenderText and offsets it by the block alignment. Draw applies the layer
 * state, makes the font the context default for the draw, and puts the old default back.
 */
#include "Framework/Layer/TextLayer.h"

#include "Core/Render/Font/DrawTextParam.h"
#include "Core/Render/Font/TextLayout.h"
#include "Core/Render/Graphics.h"
#include "Framework/Layer/LayerDrawScope.h"

#include <cmath>

namespace layer {

TextLayer::TextLayer() { setHasContent(true); }

TextLayer::TextLayer(render::Font* font, const std::wstring& text) : mFont(font), mText(text) { setHasContent(true); }

TextLayer::TextLayer(const resource::ResourceHandle<render::BMFont>& font, const std::wstring& text)
    : mFontHandle(font), mFont(font.get()), mText(text)
{
    setHasContent(true);
}

void TextLayer::SetFont(render::Font* font)
{
    // Drops any shared reference when switching to a font the caller keeps alive.
    mFontHandle.release();
    mFont = font;
    invalidateContent();
}

void TextLayer::SetFont(const resource::ResourceHandle<render::BMFont>& font)
{
    mFontHandle = font;
    mFont = font.get();
    invalidateContent();
}

void TextLayer::SetText(const std::wstring& text)
{
    if (text == mText)
        return;
    mText = text;
    invalidateContent();
}

void TextLayer::SetOptions(const render::TextLayoutOptions& options)
{
    mOptions = options;
    invalidateContent();
}

void TextLayer::SetBlockAlignment(int horizontal, int vertical)
{
    mBlockHorizontal = horizontal;
    mBlockVertical = vertical;
    invalidateContent();
}

void TextLayer::SetWidthFromLines(int override)
{
    mWidthFromLines = override;
    invalidateContent();
}

render::TextLayoutOptions TextLayer::effectiveOptions() const
{
    render::TextLayoutOptions options = mOptions;
    // A negative value keeps the options' setting; 0 turns widthFromLines off and any other value
    // turns it on.
    if (mWidthFromLines >= 0)
        options.widthFromLines = mWidthFromLines != 0;
    return options;
}

CVResultEnum TextLayer::Draw(render::Graphics* graphics)
{
    if (!graphics || !mFont || mText.empty())
        return CV_OK;
    LayerDrawScope scope(*graphics, *this, additive() ? BlendAdditive : BlendAlpha);
    render::Font* oldDefault = graphics->defaultFont();
    graphics->SetDefaultFont(mFont);
    auto request = render::DrawText(*graphics, mText, mFont, effectiveOptions());
    request.mParam.SetBlockAlignment(mBlockHorizontal, mBlockVertical);
    const CVResultEnum result = request.Draw();
    // The old default is restored whatever the draw returned, because the result is held until
    // after.
    graphics->SetDefaultFont(oldDefault);
    return result;
}

bool TextLayer::textBox(math::Rect& box) const
{
    if (!mFont || mText.empty() || !mFont->isLoaded())
        return false;
    render::BlockSize size;
    // Null targets make RenderText only measure the text and fill size.
    if (mFont->RenderText(nullptr, nullptr, mText, effectiveOptions(), &size) != CV_OK)
        return false;
    // Computes the top-left corner of the block relative to the layer origin from the alignment,
    // the block size and the font's base.
    render::blockOffset(mBlockHorizontal, mBlockVertical, size, mFont->GetBase(), box.x, box.y);
    box.w = size.width;
    box.h = size.height;
    return true;
}

void TextLayer::UpdateContentBounds()
{
    mContentBox.clear();
    math::Rect box;
    if (!textBox(box))
        return;
    mContentBox.add(box.x, box.y, 0.0f);
    mContentBox.add(box.x + box.w, box.y + box.h, 0.0f);
}

void TextLayer::SnapToPixel()
{
    math::Rect box;
    if (textBox(box))
        SetPosition(std::floor(position().x + box.x) - box.x, std::floor(position().y + box.y) - box.y, position().z);
}

} // namespace layer
