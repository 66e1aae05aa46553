#pragma once
// render::BMFont: a bitmap font read from a .fnt description (XML variant) plus its page images.
// The resource's name is the path without ".fnt"; the pages are loaded through the renderer
// given with setRender before Load, from the .fnt file's folder. Load reads the description only
// (sizes, glyphs, measuring); the page images load when the font first draws or a page is asked
// for, so a font that is loaded but not yet shown costs no image decoding.
//
//   auto font = resource::ResourceManager::getResource<render::BMFont>(L"td/data/fonts/main_32_1");
//   font->setRender(&render);
//   if (font->Load() == CV_OK) render::DrawText(g, L"Hello", font.get()).Translate(100, 40);

#include "Core/Render/Font/Font.h"
#include "Core/Render/Graphics.h"

#include <memory>
#include <string>
#include <vector>

namespace render {

class Image;
class TextureFactory;

class BMFont final : public Font, public GraphicsFriend
{
public:
    BMFont();
    ~BMFont() override;

    CVResultEnum release() override;
    CVResultEnum RenderText(Graphics* context, DrawTextParam* request, std::wstring_view text,
                            const TextLayoutOptions& options, BlockSize* outSize) override;
    bool HasGlyph(std::uint16_t code) const override { return mGlyphs.count(code) != 0; }

    /// Where the page images load through; needed before Load.
    void setRender(TextureFactory* render) { mRender = render; }
    /// Reads a description from text (no pages are loaded); for tools and tests.
    CVResultEnum loadDescription(const std::string& xml, const std::wstring& nameForLog);

    /// Multiplies every measure read from .fnt files loaded afterwards (1 by default).
    static void setFontScale(float scale);
    static float fontScale();

    const BMFontInfo& info() const { return mInfo; }
    const GlyphMap& glyphs() const { return mGlyphs; }
    /// Page image by id, or null when it did not load.
    const Image* page(std::size_t id) const;
    std::size_t pageCount() const;

    /// Lines, block size and glyph quads of a text as a draw would lay them out.
    void layout(std::wstring_view text, const TextLayoutOptions& options, std::vector<TextLine>& lines,
                BlockSize& block, std::vector<GlyphQuad>* quads) const;

protected:
    CVResultEnum onLoad() override;
    CVResultEnum onUnload() override;

private:
    std::vector<PageSize> pageSizes() const;
    /// Loads the page images once after a Load; a missing page is logged and draws nothing.
    void loadPages() const;

    TextureFactory* mRender = nullptr;
    BMFontInfo mInfo;
    GlyphMap mGlyphs;
    // Filled on first use after Load (loadPages), hence mutable: drawing and measuring are const.
    mutable std::vector<std::unique_ptr<Image>> mPages;
    mutable bool mPagesPending = false;
};

} // namespace render
