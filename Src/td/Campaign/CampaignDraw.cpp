#include "td/Campaign/CampaignDraw.h"

#include "Core/Render/Font/DrawTextParam.h"
#include "Core/Render/Font/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Resource/Image.h"
#include "Core/Render/Transform2D.h"
#include "td/Shell/ShellResources.h"

namespace campaign {

namespace {

void drawBlock(render::Graphics& g, render::Font* f, const std::wstring& text, float x, float cy, float width,
               float scale, const Color4& color, bool centred)
{
    if (!f || text.empty())
        return;
    render::TextLayoutOptions options;
    options.alignment = centred ? render::AlignCenter : render::AlignLeft;
    options.wrapWidth = width;
    render::BlockSize block;
    (void)f->RenderText(nullptr, nullptr, text, options, &block);
    Transform2D t;
    t.Translate(centred ? -block.width / 2.0f : 0.0f, -block.height / 2.0f);
    t.Scale(scale, scale);
    t.Translate(x, cy);
    g.SetColor(color);
    render::DrawText(g, text, f, options).Transform(t);
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace

void drawCentred(render::Graphics& g, const TDFrameEntry* entry, float cx, float cy, float scale, const Color4& color)
{
    if (!entry || !entry->image || !entry->visible)
        return;
    Transform2D t;
    t.Scale(scale, scale);
    t.Translate(cx, cy);
    g.SetColor(color);
    g.DrawImage(render::textureImageOf(*entry->image))
        .SetAnchor(render::AnchorCenter, render::AnchorCenter)
        .Transform(t);
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void drawText(render::Graphics& g, render::Font* f, const std::wstring& text, float cx, float cy, float width,
              float scale, const Color4& color)
{
    drawBlock(g, f, text, cx, cy, width, scale, color, true);
}

void drawTextLeft(render::Graphics& g, render::Font* f, const std::wstring& text, float x, float cy, float width,
                  float scale, const Color4& color)
{
    drawBlock(g, f, text, x, cy, width, scale, color, false);
}

render::Font* font(const wchar_t* name) { return ShellResources::font(name); }

} // namespace campaign
