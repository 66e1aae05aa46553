#include "td/Campaign/CampaignDraw.h"

#include "Core/Render/Font/DrawTextParam.h"
#include "Core/Render/Font/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Resource/Image.h"
#include "Core/Render/Transform2D.h"
#include "td/Shell/HUDWindow.h"
#include "td/Shell/ShellResources.h"

namespace campaign {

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
    HUDWindow::drawTextBlock(g, f, text, cx, cy, width, scale, color, true);
}

void drawTextLeft(render::Graphics& g, render::Font* f, const std::wstring& text, float x, float cy, float width,
                  float scale, const Color4& color)
{
    HUDWindow::drawTextBlock(g, f, text, x, cy, width, scale, color, false);
}

render::Font* font(const wchar_t* name) { return ShellResources::font(name); }

} // namespace campaign
