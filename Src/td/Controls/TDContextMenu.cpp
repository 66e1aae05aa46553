/*
 * Lays out and animates a ring menu around a point. layout picks an arc from where the centre lies
 * on the screen, spreads the items along it or pins the tower families to fixed angles, then turns
 * or narrows the ring until no item is on the speed panel or too near the screen's border. update
 * moves the fade through Opening, Open and Closing, and progress turns it into a factor from 0 to
 * 1 that scales the drawn radius but not the hit test. itemAt hits only while the menu is Open and
 * records the hovered index.
 */
#include "td/Controls/TDContextMenu.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Degrees to radians the way the ring always has: with pi as 3.14.
float ringRadians(float degrees) { return degrees * 3.14f / 180.0f; }

/// The four tower families keep fixed places in a free-standing ring: left, top, bottom, right.
bool familyAngle(const TDContextMenuItem& item, float& angle)
{
    // An item without a row, such as the sale or spot item, keeps its spread angle.
    if (!item.row)
        return false;
    switch (item.row->id)
    {
    case 10000: angle = 270.0f; return true;
    case 20000: angle = 180.0f; return true;
    case 30000: angle = 0.0f; return true;
    case 40000: angle = 90.0f; return true;
    default: return false;
    }
}

} // namespace

TDContextMenu::TDContextMenu(Kind menuKind, float cx, float cy) : kind(menuKind), x(cx), y(cy) {}

bool TDContextMenu::close()
{
    // A second close neither restarts the fade nor answers true, so callers play the closing sound
    // once.
    if (state == Closing)
        return false;
    timer = 0.0f;
    state = Closing;
    return true;
}

void TDContextMenu::update(float dt)
{
    timer += dt;
    // Opening switches to Open after kFadeTime and resets the timer; Closing only clears shown,
    // which the owner checks to delete the menu.
    if (state == Opening && timer > kFadeTime)
    {
        state = Open;
        timer = 0.0f;
    }
    else if (state == Closing && timer > kFadeTime)
        shown = false;
}

float TDContextMenu::progress() const
{
    if (state == Opening)
        return std::min(1.0f, timer / kFadeTime);
    if (state == Closing)
        return std::max(0.0f, 1.0f - timer / kFadeTime);
    return 1.0f;
}

// A centre within 150 units of the top, bottom or left, or beyond x 874, counts as at the edge.
bool TDContextMenu::atEdge() const { return y < 150.0f || y > 650.0f || x < 150.0f || x > 874.0f; }

void TDContextMenu::layout()
{
    const bool edge = atEdge();
    if (edge)
    {
        // The checks run in order and a later one overrides an earlier one: a centre at x 100, y
        // 700 ends with the left edge's arc of 0 to 180.
        if (y < 150.0f)
            arcStart = 270.0f, arcEnd = 450.0f;
        if (y > 650.0f)
            arcStart = 90.0f, arcEnd = 270.0f;
        if (x < 150.0f)
            arcStart = 0.0f, arcEnd = 180.0f;
        if (x > 874.0f)
            arcStart = 180.0f, arcEnd = 360.0f;
        // The items are reversed once per menu, and only when the centre is neither near the top
        // nor near the left.
        if (!edgeReversed && y > 150.0f && x > 150.0f)
            std::reverse(items.begin(), items.end());
        edgeReversed = true;
    }
    const size_t n = items.size();
    if (n == 0)
        return;
    if (n == 1)
    {
        // One item sits at the top of the ring; at the top edge, where that is off the screen, in
        // the middle of the arc (pointing into the screen).
        items[0].angle = edge && y < 150.0f ? (arcStart + arcEnd) / 2.0f : 180.0f;
    }
    else
    {
        // At the edge the items span the arc end to end, so 3 items on 180 degrees sit 90 apart; a
        // free ring divides by n so that the last item does not land on the first.
        const size_t divisions = edge ? n - 1 : n;
        const float step = (arcEnd - arcStart) / static_cast<float>(divisions);
        for (size_t i = 0; i < n; ++i)
        {
            TDContextMenuItem& item = items[i];
            item.angle = arcStart + step * static_cast<float>(i);
            float fixed = 0.0f;
            // The family angles override the even spread only in a free-standing ring.
            if (!edge && familyAngle(item, fixed))
                item.angle = fixed;
        }
    }
    keepOffSpeedPanel();
}

// At the edge the ring is 30% wider.
float TDContextMenu::ringRadius() const { return radius * (atEdge() ? 1.3f : 1.0f); }

bool TDContextMenu::itemOnPanel(const TDContextMenuItem& item) const
{
    float cx = 0.0f;
    float cy = 0.0f;
    itemCentre(item, false, cx, cy);
    const base::ImageRect& p = kSpeedPanel;
    // Distance from the item's centre to the nearest point of the panel rectangle, zero inside it.
    const float dx = cx - std::clamp(cx, p.x, p.x + p.width);
    const float dy = cy - std::clamp(cy, p.y, p.y + p.height);
    return dx * dx + dy * dy < kPanelClearance * kPanelClearance;
}

bool TDContextMenu::placementClear() const
{
    for (const TDContextMenuItem& item : items)
    {
        float cx = 0.0f;
        float cy = 0.0f;
        itemCentre(item, false, cx, cy);
        // Each item must also keep a full hit radius inside the screen on every side.
        if (itemOnPanel(item) || cx < kHitRadius || cy < kHitRadius || cx > kScreenWidth - kHitRadius ||
            cy > kScreenHeight - kHitRadius)
            return false;
    }
    return true;
}

void TDContextMenu::keepOffSpeedPanel()
{
    if (std::none_of(items.begin(), items.end(), [this](const TDContextMenuItem& i) { return itemOnPanel(i); }))
        return;
    std::vector<float> plain;
    for (const TDContextMenuItem& item : items)
        plain.push_back(item.angle);
    const size_t n = items.size();
    constexpr float kTurnStep = 5.0f;
    // Turns by the smallest angle first, clockwise before anticlockwise; true once it fits.
    const auto turnUntilClear = [&](const auto& anglesAt) {
        // Tries turns of 0, 5, 10 and so on up to 180 degrees, each added first and then
        // subtracted, with the same turn applied to every item.
        for (float turn = 0.0f; turn <= 180.0f; turn += kTurnStep)
            for (const float sign : {1.0f, -1.0f})
            {
                for (size_t i = 0; i < n; ++i)
                    items[i].angle = anglesAt(i) + sign * turn;
                if (placementClear())
                    return true;
            }
        return false;
    };
    if (turnUntilClear([&](size_t i) { return plain[i]; }))
        return;
    if (n >= 2)
    {
        // Narrower arcs, centred where the plain one points (a free-standing ring: upwards), down to
        // neighbours two hit radii apart, so that the items never overlap.
        const bool edge = atEdge();
        const float steps = static_cast<float>(n - 1);
        // The widest arc keeps the free ring's spacing of 360 / n between neighbours: 4 items span
        // 270 degrees.
        const float widest = edge ? arcEnd - arcStart : 360.0f * steps / static_cast<float>(n);
        const float middle = edge ? (arcStart + arcEnd) / 2.0f : 180.0f;
        const float chord = std::min(1.0f, kHitRadius / ringRadius());
        // The angle between neighbours whose centres are two hit radii apart, times the number of
        // gaps; with a hit radius half the ring radius, that is 60 degrees per gap.
        const float narrowest = 2.0f * std::asin(chord) * 180.0f / 3.14159265f * steps;
        constexpr float kNarrowStep = 5.0f;
        for (float width = widest; width >= narrowest; width -= kNarrowStep)
            if (turnUntilClear([&](size_t i) { return middle - width / 2.0f + width / steps * static_cast<float>(i); }))
                return;
    }
    // When no turn or width clears, the plain angles are restored.
    for (size_t i = 0; i < n; ++i)
        items[i].angle = plain[i];
}

void TDContextMenu::itemCentre(const TDContextMenuItem& item, bool forDrawing, float& cx, float& cy) const
{
    float r = ringRadius();
    if (forDrawing)
        r *= progress();
    const float a = ringRadians(item.angle);
    // Angle 0 points to +y and 90 to +x, so 180 lies on the -y side of the centre.
    cx = x + std::sin(a) * r;
    cy = y + std::cos(a) * r;
}

int TDContextMenu::itemIndexAt(float px, float py) const
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        float cx = 0.0f;
        float cy = 0.0f;
        itemCentre(items[i], false, cx, cy);
        // The first item whose centre is strictly within kHitRadius wins.
        if (std::hypot(px - cx, py - cy) < kHitRadius)
            return static_cast<int>(i);
    }
    return -1;
}

int TDContextMenu::itemAt(float px, float py)
{
    // An empty menu, or one that is not fully open, answers -1 and leaves hovered as it was.
    if (items.empty() || state != Open)
        return -1;
    hovered = itemIndexAt(px, py);
    return hovered >= 0 ? items[static_cast<size_t>(hovered)].id : -1;
}

const TDContextMenuItem* TDContextMenu::hoveredItem() const
{
    // Null when nothing is hovered or the stored index is out of range.
    return hovered >= 0 && static_cast<size_t>(hovered) < items.size() ? &items[static_cast<size_t>(hovered)] : nullptr;
}
