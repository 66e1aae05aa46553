/*
 * Turns a button's pointer state into its look, and draws the hover light additively over its
 * picture.
 */
#include "td/Shell/ButtonLook.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/Transform2D.h"
#include "Core/Resource/Image.h"

ButtonLook ButtonLook::of(bool hovered, bool held, bool enabled)
{
    ButtonLook look;
    // A disabled button, or one no longer under the pointer, gets the neutral look (glow 0, shade
    // 1, drop 0) even while held, so a press dragged off springs back.
    if (!enabled || !hovered)
        return look;
    if (held)
    {
        look.shade = kPressShade;
        look.drop = kPressDrop;
    }
    else
        look.glow = kHoverGlow;
    return look;
}

void drawButtonGlow(render::Graphics& g, const render::Image& picture, const Transform2D& t, float glow,
                    float alpha)
{
    if (glow <= 0.0f)
        return;
    // The blend mode is restored so later drawing is not left additive.
    const BlendMode before = g.blendMode();
    g.SetBlendMode(BlendAdditive);
    g.SetColor(1.0f, 1.0f, 1.0f, glow * alpha);
    g.DrawImage(render::textureImageOf(picture))
        .SetAnchor(render::AnchorCenter, render::AnchorCenter)
        .Transform(t);
    g.SetBlendMode(before);
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}
