#include "td/Controls/TDContextMenu.h"

#include <algorithm>
#include <cmath>

namespace {

/// Degrees to radians the way the ring always has: with pi as 3.14.
float ringRadians(float degrees) { return degrees * 3.14f / 180.0f; }

/// The four tower families keep fixed places in a free-standing ring: left, top, bottom, right.
bool familyAngle(const TDContextMenuItem& item, float& angle)
{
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
    if (state == Closing)
        return false;
    timer = 0.0f;
    state = Closing;
    return true;
}

void TDContextMenu::update(float dt)
{
    timer += dt;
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

bool TDContextMenu::atEdge() const { return y < 150.0f || y > 650.0f || x < 150.0f || x > 874.0f; }

void TDContextMenu::layout()
{
    const bool edge = atEdge();
    if (edge)
    {
        if (y < 150.0f)
            arcStart = 270.0f, arcEnd = 450.0f;
        if (y > 650.0f)
            arcStart = 90.0f, arcEnd = 270.0f;
        if (x < 150.0f)
            arcStart = 0.0f, arcEnd = 180.0f;
        if (x > 874.0f)
            arcStart = 180.0f, arcEnd = 360.0f;
        if (!edgeReversed && y > 150.0f && x > 150.0f)
            std::reverse(items.begin(), items.end());
        edgeReversed = true;
    }
    const size_t n = items.size();
    if (n == 1)
    {
        // One item sits at the top of the ring; at the top edge, where that is off the screen, in
        // the middle of the arc (pointing into the screen).
        items[0].angle = edge && y < 150.0f ? (arcStart + arcEnd) / 2.0f : 180.0f;
        return;
    }
    const size_t divisions = edge ? n - 1 : n;
    const float step = divisions == 0 ? 0.0f : (arcEnd - arcStart) / static_cast<float>(divisions);
    for (size_t i = 0; i < n; ++i)
    {
        TDContextMenuItem& item = items[i];
        item.angle = arcStart + step * static_cast<float>(i);
        float fixed = 0.0f;
        if (!edge && familyAngle(item, fixed))
            item.angle = fixed;
    }
}

void TDContextMenu::itemCentre(const TDContextMenuItem& item, bool forDrawing, float& cx, float& cy) const
{
    float r = radius * (atEdge() ? 1.3f : 1.0f);
    if (forDrawing)
        r *= progress();
    const float a = ringRadians(item.angle);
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
        if (std::hypot(px - cx, py - cy) < kHitRadius)
            return static_cast<int>(i);
    }
    return -1;
}

int TDContextMenu::itemAt(float px, float py)
{
    if (items.empty() || state != Open)
        return -1;
    hovered = itemIndexAt(px, py);
    return hovered >= 0 ? items[static_cast<size_t>(hovered)].id : -1;
}

const TDContextMenuItem* TDContextMenu::hoveredItem() const
{
    return hovered >= 0 && static_cast<size_t>(hovered) < items.size() ? &items[static_cast<size_t>(hovered)] : nullptr;
}
