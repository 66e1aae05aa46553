#pragma once
// Drawing of the ring menu: the range preview of the item under the pointer, the item icons with
// their small ability icons, and the prices and labels over them.

namespace render {
class Graphics;
class Font;
} // namespace render
struct BuildSpot;
class TDContextMenu;
class TDViewArt;

struct TDMenuDrawContext
{
    const TDViewArt* art = nullptr;
    render::Font* priceFont = nullptr;
    const BuildSpot* spot = nullptr; // the menu's spot (the tower's spot for a tower menu)
    int money = 0;
    int gems = 0;
};

/// The diameter the range preview shows for the hovered item of a menu; 0 without one. A tower
/// menu adds the tower's bonus reach to the tier as the tables hold it, so a reach upgrade (already
/// in the bonus) counts once.
float previewDiameter(const TDContextMenu& menu);

/// Draws the menu at its current fade (nothing once it is hidden).
void drawContextMenu(render::Graphics& g, TDContextMenu& menu, const TDMenuDrawContext& context);

/// A circle outline of 36 segments in the context colour.
void drawCircleOutline(render::Graphics& g, float cx, float cy, float radius);
