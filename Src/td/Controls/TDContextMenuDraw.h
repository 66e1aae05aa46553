#pragma once
// Drawing of the ring menu: the range preview of the item under the pointer, the item icons with
// their small ability icons, and the prices and labels over them. Each item answers the pointer
// as every screen button does (ButtonLook): lit under it, darkened and sunk while a press on it is
// held; an item the player cannot pay for shows neither, only its red price.

#include "td/Shell/ButtonLook.h"

#include <cstddef>

namespace render {
class Graphics;
class Font;
} // namespace render
struct BuildSpot;
class TDContextMenu;
struct TDContextMenuItem;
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

/// Whether the player can pay for an item now: a tower or an upgrade against the money, the opening
/// of a spot against its gold and gems; the sale always.
bool itemAffordable(const TDContextMenu& menu, const TDContextMenuItem& item, const TDMenuDrawContext& context);

/// How the item at index answers the pointer: hovered is the menu's item under the pointer, held
/// the one a press went down on; an unaffordable item keeps the resting look.
ButtonLook itemLook(const TDContextMenu& menu, size_t index, const TDMenuDrawContext& context);

/// Draws the menu at its current fade (nothing once it is hidden).
void drawContextMenu(render::Graphics& g, TDContextMenu& menu, const TDMenuDrawContext& context);

/// A circle outline of 36 segments in the context colour.
void drawCircleOutline(render::Graphics& g, float cx, float cy, float radius);
