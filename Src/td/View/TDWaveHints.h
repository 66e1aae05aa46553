#pragma once
// Where the wave hints of a battle lie. Each icon sits beside its spawn point, towards the screen
// centre, with its countdown text beside it; when the icon or its text would lie under a panel or
// button laid over the battle, or outside the battle area, both move together as little as needed
// to be seen whole. The view draws the hints and the controls take presses on them from this one
// placement, so a player presses what they see.
//
//   TDWaveHints hints;
//   hints.covered = {{0, 0, 540, 60}};                  // the top panel, in map units
//   TDWaveHintPlace p = hints.place(hint.x, hint.y, iconWidth, iconHeight, 0);

#include "Core/File/ImageInfo.h"

#include <vector>

/// The icon and the countdown text of one hint (map units).
struct TDWaveHintPlace
{
    base::ImageRect icon; // the picture, which also takes the press
    base::ImageRect text; // the room the text may take
    float textX = 0.0f;   // the text's anchor: its left end when textLeftAligned, else its right end
    float textY = 0.0f;   // the text's vertical centre
    bool textLeftAligned = true;
};

class TDWaveHints
{
public:
    /// The width a countdown text may take beside its icon ("Next wave 30" in the hint font, with
    /// room to spare), its height, and the gap kept to anything covering the battle.
    static constexpr float kTextReach = 230.0f;
    static constexpr float kTextHeight = 36.0f;
    static constexpr float kGap = 4.0f;

    /// The part of the map the hints stay inside.
    base::ImageRect area{0.0f, 0.0f, 1024.0f, 768.0f};
    /// What is laid over the battle (panels, buttons), in map units.
    std::vector<base::ImageRect> covered;

    /// The index-th hint (texts of hints at the bottom stack upwards by index) of a spawn point
    /// at (x, y) with an icon of iconWidth x iconHeight.
    TDWaveHintPlace place(float x, float y, float iconWidth, float iconHeight, int index) const;
    /// Whether the point lies on the icon of some hint of the spawn points given.
    template <class Hints> bool iconAt(const Hints& hints, float iconWidth, float iconHeight, float px, float py) const
    {
        int i = 0;
        for (const auto& hint : hints)
            if (contains(place(hint.x, hint.y, iconWidth, iconHeight, i++).icon, px, py))
                return true;
        return false;
    }

    static bool overlaps(const base::ImageRect& a, const base::ImageRect& b);
    /// Edges included.
    static bool contains(const base::ImageRect& r, float px, float py);

private:
    /// Whether the icon and text moved by (dx, dy) lie inside the area and clear of every cover.
    bool clear(const TDWaveHintPlace& p, float dx, float dy) const;
};
