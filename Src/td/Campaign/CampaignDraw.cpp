/*
 * Implements the campaign screens' drawing helpers and button-press tracking. Pictures are drawn
 * with a centre anchor under a scale-then-translate transform, and texts go through HUDWindow's
 * text-block drawing. Buttons get a ButtonLook from their hover and held state: the look sinks
 * them by drop, darkens them by shade and, when glow is positive, draws them a second time
 * additively. drawCentred and drawButtons reset the colour to opaque white when done, so later
 * drawing is not tinted.
 */
#include "td/Campaign/CampaignDraw.h"

#include "Core/Render/Font/DrawTextParam.h"
#include "Core/Render/Font/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Resource/Image.h"
#include "Core/Render/Transform2D.h"
#include "Framework/Gui/GameControl.h"
#include "td/Shell/HUDWindow.h"
#include "td/Shell/ShellResources.h"

namespace campaign {

void drawCentred(render::Graphics& g, const TDFrameEntry* entry, float cx, float cy, float scale, const Color4& color)
{
    if (!entry || !entry->image || !entry->visible)
        return;
    // Scaling comes before translation, so the centred picture grows about its own centre: at
    // scale 2 and (100, 50) it stays centred on (100, 50).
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
    // The last argument picks centring; drawTextLeft passes false for a left edge at x.
    HUDWindow::drawTextBlock(g, f, text, cx, cy, width, scale, color, true);
}

void drawTextLeft(render::Graphics& g, render::Font* f, const std::wstring& text, float x, float cy, float width,
                  float scale, const Color4& color)
{
    HUDWindow::drawTextBlock(g, f, text, x, cy, width, scale, color, false);
}

render::Font* font(const wchar_t* name) { return ShellResources::font(name); }

void HeldButton::press(const std::vector<std::unique_ptr<TDButtonFrame>>& buttons, float x, float y)
{
    // Cleared first, so a press outside every button holds none. On overlap, the first visible
    // button in vector order wins.
    name.clear();
    for (const auto& b : buttons)
        if (b->visible && HUDWindow::contains(b->rect, x, y))
        {
            name = b->name;
            return;
        }
}

ButtonLook lookFor(bool hovered, bool held) { return ButtonLook::of(hovered, held); }

ButtonLook lookOf(const TDButtonFrame& button, const HeldButton& held)
{
    // A button counts as held only on a non-empty, equal name, so buttons sharing a name all look
    // held together.
    return lookFor(button.hovered != 0, !held.name.empty() && held.name == button.name);
}

void drawInLook(render::Graphics& g, const TDFrameEntry* entry, float cx, float cy, float scale,
                const ButtonLook& look)
{
    drawCentred(g, entry, cx, cy + look.drop, scale, Color4(look.shade, look.shade, look.shade, 1.0f));
    if (look.glow <= 0.0f)
        return;
    // The blend mode is saved and restored so the additive glow pass does not leak into later
    // drawing.
    const BlendMode before = g.blendMode();
    g.SetBlendMode(BlendAdditive);
    drawCentred(g, entry, cx, cy + look.drop, scale, Color4(1.0f, 1.0f, 1.0f, look.glow));
    g.SetBlendMode(before);
}

void drawButtons(render::Graphics& g, const std::vector<std::unique_ptr<TDButtonFrame>>& buttons, float windowScale,
                 const HeldButton& held)
{
    for (const auto& b : buttons)
    {
        if (!b->visible)
            continue;
        const ButtonLook look = lookOf(*b, held);
        const Color4 color = b->color;
        const float y = b->rect.y;
        // Position and colour are changed only for this draw and restored below, so the drop and
        // shade do not pile up from frame to frame.
        b->rect.y = y + look.drop;
        b->color = Color4(color.r * look.shade, color.g * look.shade, color.b * look.shade, color.a);
        b->draw(g, windowScale);
        if (look.glow > 0.0f)
        {
            const BlendMode before = g.blendMode();
            g.SetBlendMode(BlendAdditive);
            // The glow follows the button's own alpha: glow 0.5 on alpha 0.8 draws at 0.4.
            b->color = Color4(1.0f, 1.0f, 1.0f, look.glow * color.a);
            b->draw(g, windowScale);
            g.SetBlendMode(before);
        }
        b->rect.y = y;
        b->color = color;
    }
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace campaign
