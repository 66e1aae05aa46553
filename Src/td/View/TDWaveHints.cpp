#include "td/View/TDWaveHints.h"

#include <cmath>

namespace {

base::ImageRect moved(const base::ImageRect& r, float dx, float dy) { return {r.x + dx, r.y + dy, r.width, r.height}; }

bool inside(const base::ImageRect& r, const base::ImageRect& area)
{
    return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
           r.y + r.height <= area.y + area.height;
}

/// The moves that put box just beside r on each of its four sides, or just inside the area.
void movesAround(const base::ImageRect& box, const base::ImageRect& r, float gap, std::vector<std::pair<float, float>>& out)
{
    out.emplace_back(0.0f, r.y + r.height + gap - box.y);    // below
    out.emplace_back(0.0f, r.y - gap - (box.y + box.height)); // above
    out.emplace_back(r.x + r.width + gap - box.x, 0.0f);     // to the right
    out.emplace_back(r.x - gap - (box.x + box.width), 0.0f);  // to the left
}

void movesInto(const base::ImageRect& box, const base::ImageRect& area, std::vector<std::pair<float, float>>& out)
{
    float dx = 0.0f;
    float dy = 0.0f;
    if (box.x < area.x)
        dx = area.x - box.x;
    else if (box.x + box.width > area.x + area.width)
        dx = area.x + area.width - (box.x + box.width);
    if (box.y < area.y)
        dy = area.y - box.y;
    else if (box.y + box.height > area.y + area.height)
        dy = area.y + area.height - (box.y + box.height);
    out.emplace_back(dx, dy);
}

} // namespace

bool TDWaveHints::overlaps(const base::ImageRect& a, const base::ImageRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool TDWaveHints::contains(const base::ImageRect& r, float px, float py)
{
    return r.x <= px && px <= r.x + r.width && r.y <= py && py <= r.y + r.height;
}

bool TDWaveHints::clear(const TDWaveHintPlace& p, float dx, float dy) const
{
    const base::ImageRect icon = moved(p.icon, dx, dy);
    const base::ImageRect text = moved(p.text, dx, dy);
    if (!inside(icon, area) || !inside(text, area))
        return false;
    for (const base::ImageRect& c : covered)
        if (overlaps(icon, c) || overlaps(text, c))
            return false;
    return true;
}

TDWaveHintPlace TDWaveHints::place(float x, float y, float iconWidth, float iconHeight, int index) const
{
    // Beside the spawn point: icons on the left half reach right, those on the right half reach
    // left; icons at the bottom edge reach up and their texts stack above them.
    TDWaveHintPlace p;
    const bool bottom = y > 700.0f;
    p.icon = {x <= 512.0f ? x : x - iconWidth, bottom ? y - iconHeight : y - iconHeight / 2.0f, iconWidth, iconHeight};
    p.textY = bottom ? y - iconHeight - 15.0f - 25.0f * static_cast<float>(index) : y;
    p.textLeftAligned = x <= 600.0f;
    p.textX = p.textLeftAligned ? x + iconWidth / 2.0f + 32.0f : x - iconWidth / 2.0f - 32.0f;
    p.text = {p.textLeftAligned ? p.textX : p.textX - kTextReach, p.textY - kTextHeight / 2.0f, kTextReach, kTextHeight};

    // The smallest move (first found among equals) that leaves icon and text whole and uncovered.
    std::vector<std::pair<float, float>> moves{{0.0f, 0.0f}};
    for (const base::ImageRect* box : {&p.icon, &p.text})
    {
        movesInto(*box, area, moves);
        for (const base::ImageRect& c : covered)
            if (overlaps(*box, c))
                movesAround(*box, c, kGap, moves);
    }
    // A move may push the hint under a second cover: try each move followed by the ways around
    // whatever it then meets.
    const std::size_t single = moves.size();
    for (std::size_t i = 1; i < single; ++i)
    {
        const auto [dx, dy] = moves[i];
        std::vector<std::pair<float, float>> more;
        for (const base::ImageRect* box : {&p.icon, &p.text})
        {
            const base::ImageRect b = moved(*box, dx, dy);
            movesInto(b, area, more);
            for (const base::ImageRect& c : covered)
                if (overlaps(b, c))
                    movesAround(b, c, kGap, more);
        }
        for (const auto& [ex, ey] : more)
            moves.emplace_back(dx + ex, dy + ey);
    }
    bool found = false;
    float bestX = 0.0f;
    float bestY = 0.0f;
    for (const auto& [dx, dy] : moves)
    {
        if (found && std::fabs(dx) + std::fabs(dy) >= std::fabs(bestX) + std::fabs(bestY))
            continue;
        if (clear(p, dx, dy))
            found = true, bestX = dx, bestY = dy;
    }
    if (!found && covered.empty())
        return p; // the area is too small for icon and text together
    if (!found)
    {
        // Nowhere clear (covers fill the area): on the map at least, as if nothing covered it.
        TDWaveHints uncovered;
        uncovered.area = area;
        return uncovered.place(x, y, iconWidth, iconHeight, index);
    }
    p.icon = moved(p.icon, bestX, bestY);
    p.text = moved(p.text, bestX, bestY);
    p.textX += bestX;
    p.textY += bestY;
    return p;
}
