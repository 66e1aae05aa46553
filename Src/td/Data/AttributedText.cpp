/*
 * Splits a line into text and icon chunks and draws them side by side. Each text chunk measures
 * its width once, when it is built, by a measuring-only RenderText call; an image chunk's width is
 * its picture's width. layout must run again after setText, setFont or setIcon, because the chunks
 * copy the text and font at build time. draw advances by the stored unscaled widths, and width()
 * sums those same widths.
 */
#include "td/Data/AttributedText.h"

#include "Core/Render/Font/DrawTextParam.h"
#include "Core/Render/Font/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Resource/Image.h"

#include <utility>

AttributedChunk::~AttributedChunk() = default;

AttributedStringChunk::AttributedStringChunk(std::wstring chunkText, render::Font* chunkFont)
    : text(std::move(chunkText)), font(chunkFont)
{
    if (font)
    {
        render::BlockSize size;
        // Without a font, or when measuring fails, the chunk keeps width 0 and takes no room.
        if (font->RenderText(nullptr, nullptr, text, render::TextLayoutOptions(), &size) == CV_OK)
            width = size.width;
    }
}

void AttributedStringChunk::draw(render::Graphics& g, Transform2D& transform)
{
    if (font && !text.empty())
        render::DrawText(g, text, font).Transform(transform);
}

AttributedImageChunk::AttributedImageChunk(const render::Image* chunkImage) : image(chunkImage)
{
    if (image)
        width = static_cast<float>(image->width());
}

void AttributedImageChunk::draw(render::Graphics& g, Transform2D& transform)
{
    if (image)
        g.DrawImage(render::textureImageOf(*image)).Transform(transform);
}

void AttributedText::setIcon(wchar_t c, const render::Image* image)
{
    if (image)
        mIcons[c] = image;
    else
        mIcons.erase(c);
}

void AttributedText::layout()
{
    // With "Buy 50$" and '$' registered, this gives "Buy 50", the image, then an empty text chunk.
    // The final push always adds a text chunk, even an empty one; empty chunks have zero width and
    // are skipped when drawn.
    mChunks.clear();
    std::wstring run;
    for (wchar_t c : mText)
    {
        auto icon = mIcons.find(c);
        if (icon == mIcons.end())
        {
            run += c;
            continue;
        }
        if (!run.empty())
            mChunks.push_back(std::make_unique<AttributedStringChunk>(std::exchange(run, std::wstring()), mFont));
        mChunks.push_back(std::make_unique<AttributedImageChunk>(icon->second));
    }
    mChunks.push_back(std::make_unique<AttributedStringChunk>(run, mFont));
}

float AttributedText::width() const
{
    float w = 0.0f;
    for (const auto& chunk : mChunks)
        w += chunk->width;
    return w;
}

void AttributedText::draw(render::Graphics& g, float x, float y, float scale)
{
    float advance = 0.0f;
    for (const auto& chunk : mChunks)
    {
        Transform2D t;
        t.Scale(scale, scale);
        // The advance is multiplied by scale, so the scaled chunks still touch; y is not moved.
        t.Translate(x + advance * scale, y);
        chunk->draw(g, t);
        advance += chunk->width;
    }
}
