#pragma once
// How a screen button answers the pointer: a light laid over its picture the moment the pointer is
// on it, and, while it is held down under the pointer, its picture and caption darkened and sunk a
// few units. Held but dragged off, it springs back (the release will not click there); a disabled
// button shows neither. Every kind of screen button (the menus' buttons, the layout buttons of
// the windows, the spell buttons) takes its look from here, so all of them press alike.

#include "Framework/Gui/GameControl.h"

struct Transform2D;
namespace render
{
class Graphics;
class Image;
} // namespace render

struct ButtonLook
{
    /// Strength of the additive light over a button under the pointer.
    static constexpr float kHoverGlow = 0.35f;
    /// The held look is the toolkit's, so the dialogs' controls and the screens' buttons agree.
    static constexpr float kPressShade = gui::GameControl::kPressShade;
    static constexpr float kPressDrop = gui::GameControl::kPressDrop;
    /// Opacity of a button that stands disabled where the player can see it would not act.
    static constexpr float kDisabledAlpha = 0.45f;

    float glow = 0.0f;  // strength of the light over the picture
    float shade = 1.0f; // colour factor of the picture and its caption
    float drop = 0.0f;  // units the picture and its caption sink

    /// hovered: the pointer is on the button; held: a press went down on it and is not released
    /// yet; enabled: a click on it would act.
    static ButtonLook of(bool hovered, bool held, bool enabled = true);

    bool operator==(const ButtonLook&) const = default;
};

/// Lays the light of strength glow (times alpha) over picture drawn with transform t, anchored at
/// its centre; the blend mode is restored and the colour set back to white. Nothing for glow 0.
void drawButtonGlow(render::Graphics& g, const render::Image& picture, const Transform2D& t, float glow,
                    float alpha = 1.0f);
