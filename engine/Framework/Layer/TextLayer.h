#pragma once
// A layer that shows a text in a bitmap font. The text block is placed relative to the layer origin
// by its block alignment (left/top by default; the control helper uses centre/centre). A text
// layer is hit anywhere inside its text box.
//
//   auto* label = new layer::TextLayer(font, L"Play");
//   label->SetBlockAlignment(render::BlockCenter, render::BlockCenter);
//   label->SetPosition(512, 300);
//   label->SnapToPixel();

#include "Core/Render/Font/BMFont.h"
#include "Core/Render/Font/FontTypes.h"
#include "Core/Render/MathTypes.h"
#include "Core/Resource/ResourceManager.h"
#include "Framework/Layer/Layer.h"

#include <string>

namespace layer {

class TextLayer : public Layer
{
public:
    TextLayer();
    /// A font the caller keeps alive.
    TextLayer(render::Font* font, const std::wstring& text);
    /// A shared font: the layer keeps a reference.
    TextLayer(const resource::ResourceHandle<render::BMFont>& font, const std::wstring& text);

    CVResultEnum Draw(render::Graphics* graphics) override;
    /// The placed text block; empty without a font or text.
    void UpdateContentBounds() override;
    bool ContainsPoint(const Point3&) const override { return true; }

    void SetFont(render::Font* font);
    void SetFont(const resource::ResourceHandle<render::BMFont>& font);
    void SetText(const std::wstring& text);
    void SetOptions(const render::TextLayoutOptions& options);
    /// render::BlockAlignment values (0 left/top, 1 right/bottom, 2 centre, 3 baseline).
    void SetBlockAlignment(int horizontal, int vertical);
    /// Overrides the options' widthFromLines for this layer (-1: keep the options' value).
    void SetWidthFromLines(int override);
    /// Moves the layer so that the top-left corner of its text box lands on whole pixels.
    void SnapToPixel();
    /// The text box in the layer's coordinates; false without font or text.
    bool textBox(math::Rect& box) const;

    render::Font* font() const { return mFont; }
    const std::wstring& text() const { return mText; }
    const render::TextLayoutOptions& options() const { return mOptions; }

private:
    render::TextLayoutOptions effectiveOptions() const;

    resource::ResourceHandle<render::BMFont> mFontHandle;
    render::Font* mFont = nullptr;
    std::wstring mText;
    render::TextLayoutOptions mOptions;
    int mBlockHorizontal = 0;
    int mBlockVertical = 0;
    int mWidthFromLines = -1;
};

} // namespace layer
