#pragma once
// The look of the menu buttons under the pointer. A menu button turns to its style's "over"
// picture, sunk and darkened, while it is held; under the pointer it only shrinks slowly, which a
// player hardly sees at first. The menus therefore lay a light over a button the moment the
// pointer is on it.

#include <memory>
#include <vector>

class HUDButtonOver;
class TDFrameEntry;
namespace render {
class Graphics;
}

namespace menus {

inline constexpr float kHoverGlow = 0.35f;

/// Strength of the light over button now: kHoverGlow while the pointer is on it and it is not
/// held (a held button shows its pressed picture instead), 0 otherwise.
float hoverGlow(const HUDButtonOver& button);
/// Lays the light over every button that has one (after the buttons are drawn).
void drawHoverGlow(render::Graphics& g, const std::vector<std::unique_ptr<HUDButtonOver>>& buttons);
/// Lays a light of that strength over a picture entry, where it stands.
void drawGlow(render::Graphics& g, const TDFrameEntry& entry, float glow);

} // namespace menus
