/*
 * Draws the additive light laid over a menu picture, such as a profile row under the pointer.
 * drawGlow centres the entry's image on its rectangle and tints it white at the given strength.
 * hoverGlow reads a button's current look.
 */
#include "td/Menus/MenuLooks.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/Transform2D.h"
#include "Core/Resource/Image.h"
#include "td/Shell/HUDButton.h"

namespace menus {

float hoverGlow(const HUDButtonOver& button) { return button.look().glow; }

void drawGlow(render::Graphics& g, const TDFrameEntry& entry, float glow)
{
    // No image or no positive strength means nothing is drawn and no state changes.
    if (!entry.image || glow <= 0.0f)
        return;
    const BlendMode before = g.blendMode();
    g.SetBlendMode(BlendAdditive);
    g.SetColor(1.0f, 1.0f, 1.0f, glow);
    Transform2D t;
    t.Translate(entry.rect.x + entry.rect.width / 2.0f, entry.rect.y + entry.rect.height / 2.0f);
    g.DrawImage(render::textureImageOf(*entry.image)).SetAnchor(render::AnchorCenter, render::AnchorCenter).Transform(t);
    g.SetBlendMode(before);
    // The colour is reset to opaque white, not to the colour in use before the call.
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace menus
