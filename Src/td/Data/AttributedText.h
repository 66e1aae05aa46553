#pragma once
// AttributedText: a line that mixes words with small icons (the money and gem marks of prices).
// Characters registered with setIcon are drawn as their picture; the text between them is drawn
// with the font. layout cuts the string into chunks; draw places them one after another.

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Transform2D;
namespace render {
class Font;
class Graphics;
class Image;
} // namespace render

class AttributedChunk
{
public:
    virtual ~AttributedChunk();
    virtual void draw(render::Graphics& g, Transform2D& transform) = 0;

    float width = 0.0f;
};

class AttributedStringChunk final : public AttributedChunk
{
public:
    AttributedStringChunk(std::wstring text, render::Font* font);
    void draw(render::Graphics& g, Transform2D& transform) override;

    std::wstring text;
    render::Font* font; // not owned
};

class AttributedImageChunk final : public AttributedChunk
{
public:
    explicit AttributedImageChunk(const render::Image* image);
    void draw(render::Graphics& g, Transform2D& transform) override;

    const render::Image* image; // not owned
};

class AttributedText
{
public:
    void setText(const std::wstring& text) { mText = text; }
    /// The font of the text runs; not owned.
    void setFont(render::Font* font) { mFont = font; }
    /// Draws c as image (not owned; null removes the icon).
    void setIcon(wchar_t c, const render::Image* image);
    /// Rebuilds the chunks from the text.
    void layout();
    /// Draws every chunk from (x, y) rightwards, scaled by scale about (x, y).
    void draw(render::Graphics& g, float x, float y, float scale = 1.0f);

    /// Sum of the chunks' widths.
    float width() const;
    const std::vector<std::unique_ptr<AttributedChunk>>& chunks() const { return mChunks; }

private:
    std::wstring mText;
    render::Font* mFont = nullptr;
    std::map<wchar_t, const render::Image*> mIcons;
    std::vector<std::unique_ptr<AttributedChunk>> mChunks;
};
