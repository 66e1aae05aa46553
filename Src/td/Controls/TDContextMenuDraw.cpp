/*
 * Draws the ring menu for one frame. drawContextMenu first lays the items out again, then draws
 * the range preview: the hovered tier's reach, or else the tower's current reach. After that it
 * draws each item's icon and glow, the small ability icons on a half circle under the icon, and a
 * price or label 30 units above it. Every colour uses the menu's fade progress as alpha, so
 * opening and closing fade the whole ring. itemLook and itemAffordable turn hover, press and the
 * player's money and gems from the draw context into the button look.
 */
#include "td/Controls/TDContextMenuDraw.h"

#include "Core/Render/Font/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Transform2D.h"
#include "Core/Resource/Image.h"
#include "td/Battle/TDLevel.h"
#include "td/Battle/TDTower.h"
#include "td/Controls/TDContextMenu.h"
#include "td/Data/DataFiles.h"
#include "td/Shell/HUDWindow.h"
#include "td/View/TDViewArt.h"

#include <cmath>
#include <string>

namespace {

/// "radius_mult" of the spot; a spot without it previews as the battle reaches (factor 1).
float spotReachFactor(const BuildSpot* spot) { return spot ? spot->multiplier("radius_mult") : 1.0f; }

// Draws nothing while closing or without the radius picture, and the preview stays visible through
// the opening fade. With a tier hovered, the picture is scaled to the preview diameter times the
// spot's factor. For example, d 200 and mult 1.2 give a 240-unit circle: scale 240 /
// kRadiusPictureSize, outline radius 120.
void drawRangePreview(render::Graphics& g, const TDContextMenu& menu, const TDMenuDrawContext& c)
{
    if (menu.state == TDContextMenu::Closing || !c.art || !c.art->radius)
        return;
    const render::Image& radius = *c.art->radius;
    const float opacity = menu.progress();
    const TDContextMenuItem* item = menu.hoveredItem();
    if (item && item->row)
    {
        const float mult = spotReachFactor(c.spot);
        const float d = previewDiameter(menu);
        const float s = mult * d / TDViewArt::kRadiusPictureSize;
        g.SetColor(1, 1, 1, opacity);
        g.DrawImage(radius).SetAnchor(render::AnchorCenter, render::AnchorCenter).Scale(s).Translate(menu.x, menu.y);
        const float r1 = d * 0.5f * mult;
        g.SetColor(0.71f, 0.63f, 0.31f, opacity);
        drawCircleOutline(g, menu.x, menu.y, r1);
        // f is the timer's fractional part, so the pulse restarts at each whole value. At timer
        // 2.5 with r1 120, the ring has radius 67.5 and half alpha. It grows to 1.125 × r1 while
        // fading to nothing.
        const float f = menu.timer - std::floor(menu.timer);
        g.SetColor(0.0f, 0.36f, 0.125f, (1.0f - f) * opacity);
        drawCircleOutline(g, menu.x, menu.y, r1 * 1.125f * f);
    }
    else if (menu.tower && (menu.kind == TDContextMenu::TowerMenu || menu.kind == TDContextMenu::StepMenu))
    {
        g.SetColor(1, 1, 1, opacity);
        g.DrawImage(radius)
            .SetAnchor(render::AnchorCenter, render::AnchorCenter)
            .Scale(menu.tower->reach() * 2.0f / TDViewArt::kRadiusPictureSize)
            .Translate(menu.x, menu.y);
    }
}

// Tier rows with one or two stars show the level badges instead of the tower icon. An unknown
// tower id falls back to the item's own picture, which may be null; the caller then skips the
// icon.
const render::Image* itemIcon(const TDContextMenu& menu, const TDContextMenuItem& item, const TDViewArt& art)
{
    if (item.row)
    {
        if (item.row->stars == 1)
            return art.lvl2;
        if (item.row->stars == 2)
            return art.lvl3;
        const wchar_t* name = TDViewArt::towerIconName(item.row->id);
        return name ? art.picture(name) : item.picture;
    }
    return menu.kind == TDContextMenu::SpotMenu ? art.buy : art.sell;
}

/// The price shown over an item with a row: the step's cost in a step menu, else the item's.
int itemPrice(const TDContextMenu& menu, const TDContextMenuItem& item)
{
    // The cast truncates, so 149.9 shows and is charged as 149. itemAffordable and the red price
    // both compare this same int, so the look and the price colour agree.
    const float price = menu.kind == TDContextMenu::StepMenu ? item.row->tierCost : item.price;
    return static_cast<int>(price);
}

} // namespace

// A rowless item in a spot menu is the spot's opening and needs both gold and gems. Every other
// rowless item, the sale included, is always affordable, and so is a spot menu with no spot in the
// context.
bool itemAffordable(const TDContextMenu& menu, const TDContextMenuItem& item, const TDMenuDrawContext& c)
{
    if (item.row)
        return c.money >= itemPrice(menu, item);
    if (menu.kind == TDContextMenu::SpotMenu && c.spot)
        return c.money >= c.spot->costGold && c.gems >= c.spot->costGems;
    return true;
}

ButtonLook itemLook(const TDContextMenu& menu, size_t index, const TDMenuDrawContext& c)
{
    if (index >= menu.items.size())
        return {};
    const int i = static_cast<int>(index);
    return ButtonLook::of(menu.hovered == i, menu.pressed == i, itemAffordable(menu, menu.items[index], c));
}

// The stored row's reach is used, not the upgraded copy's, because the tower's bonus already holds
// the player's reach upgrades. A build menu has no tower, so it shows the row's reach as it is.
float previewDiameter(const TDContextMenu& menu)
{
    const TDContextMenuItem* item = menu.hoveredItem();
    if (!item || !item->row)
        return 0.0f;
    if (menu.kind == TDContextMenu::BuildMenu || !menu.tower)
        return item->row->r;
    const float stored = item->storedRow ? item->storedRow->r : item->row->r;
    return menu.tower->bonus.r + stored;
}

void drawCircleOutline(render::Graphics& g, float cx, float cy, float radius)
{
    // The negated test also rejects NaN as well as zero and negative radii.
    if (!(radius > 0.0f))
        return;
    constexpr int kSegments = 36;
    // 36 chords of 10 degrees each, starting and ending at angle 0, so the last chord closes the
    // circle.
    const float step = 2.0f * 3.14159265f / kSegments;
    float px = cx + radius;
    float py = cy;
    for (int i = 1; i <= kSegments; ++i)
    {
        const float x = cx + radius * std::cos(step * static_cast<float>(i));
        const float y = cy + radius * std::sin(step * static_cast<float>(i));
        g.DrawLine({px, py}, {x, y});
        px = x;
        py = y;
    }
}

void drawContextMenu(render::Graphics& g, TDContextMenu& menu, const TDMenuDrawContext& c)
{
    if (!menu.shown || !c.art)
        return;
    // Layout runs before drawing, so the angles that itemAt later hit-tests are the ones just
    // drawn.
    menu.layout();
    drawRangePreview(g, menu, c);
    const float opacity = menu.progress();
    for (size_t i = 0; i < menu.items.size(); ++i)
    {
        const TDContextMenuItem& item = menu.items[i];
        const ButtonLook look = itemLook(menu, i, c);
        const float shade = look.shade;
        float cx = 0.0f;
        float cy = 0.0f;
        menu.itemCentre(item, true, cx, cy);
        // Drawing centres shrink with the fade, and a held item is pushed down by the look's drop.
        cy += look.drop;
        if (const render::Image* icon = itemIcon(menu, item, *c.art))
        {
            Transform2D t;
            t.Translate(cx, cy);
            g.SetColor(shade, shade, shade, opacity);
            g.DrawImage(*icon).SetAnchor(render::AnchorCenter, render::AnchorCenter).Transform(t);
            drawButtonGlow(g, *icon, t, look.glow, opacity);
        }
        g.SetColor(shade, shade, shade, opacity);
        if (item.row)
        {
            const auto& words = item.row->addonList;
            std::vector<const render::Image*> icons;
            for (const std::string& word : words)
                if (const wchar_t* name = TDViewArt::addonIconName(word))
                    if (const render::Image* picture = c.art->picture(name))
                        icons.push_back(picture);
            const float k = static_cast<float>(icons.size());
            for (size_t j = 0; j < icons.size(); ++j)
            {
                // k icons are spread evenly over 270..450 degrees, with sin for x and cos for y,
                // which puts them on the lower half, 35 units out. For k = 3 the angles are 315,
                // 360 and 405: offsets (−24.7, 24.7), (0, 35) and (24.7, 24.7).
                const float a = (270.0f + 180.0f / (k + 1.0f) * static_cast<float>(j + 1)) * 3.14159265f / 180.0f;
                g.DrawImage(*icons[j])
                    .SetAnchor(render::AnchorCenter, render::AnchorCenter)
                    .Translate(cx + std::sin(a) * 35.0f, cy + std::cos(a) * 35.0f);
            }
            const int whole = itemPrice(menu, item);
            if (c.money < whole)
                g.SetColor(0.94f, 0.44f, 0.44f, opacity);
            HUDWindow::drawTextCentred(g, c.priceFont, L"$" + std::to_wstring(whole), cx, cy - 30.0f);
        }
        if (!item.label.empty())
        {
            // A label turns red only while the menu is fully open and the spot's gold or gems are
            // short; during the fades it keeps the button shade.
            const bool short_ = c.spot && (c.money < c.spot->costGold || c.gems < c.spot->costGems);
            if (menu.state == TDContextMenu::Open && short_)
                g.SetColor(1.0f, 0.0f, 0.0f, opacity);
            else
                g.SetColor(shade, shade, shade, opacity);
            HUDWindow::drawTextCentred(g, c.priceFont, td::widen(item.label), cx, cy - 30.0f);
        }
    }
    // Restores opaque white so later drawing does not inherit the last item's colour or fade.
    g.SetColor(1, 1, 1, 1);
}
