#pragma once
// The light of the menus' rows under the pointer; the buttons light themselves (ButtonLook).

#include <memory>
#include <vector>

class HUDButtonOver;
class TDFrameEntry;
namespace render {
class Graphics;
}

namespace menus {

/// Strength of the light over button now: the hover light while the pointer is on it and it is
/// not held (a held button is darkened and sunk instead), 0 otherwise.
float hoverGlow(const HUDButtonOver& button);
/// Lays a light of that strength over a picture entry, where it stands.
void drawGlow(render::Graphics& g, const TDFrameEntry& entry, float glow);

} // namespace menus
