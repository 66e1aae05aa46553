#pragma once
// The character of each battle map beyond what its level file's "scene" element names: the
// lie of the land (a frozen river, a lake, crags, groves, drifts, cracks in the ice or the ash),
// its light, its weather and its landmark. Looked up by the level's picture folder.

#include "Art.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gen {

/// The light over a whole map: a tint that falls from one corner to the opposite one, laid
/// over the ground and every standing piece alike (alpha 0: no tint at that end).
struct MapLight
{
    Color nearColor{1, 1, 1};
    double nearAlpha = 0;
    Color farColor{0, 0, 0};
    double farAlpha = 0;
    double angle = 0.6; // direction from the near end to the far end (radians, 0 = to the right)
    double gloom = 0;   // 0..1: how much the colours are dulled towards grey
};

struct MapCharacter
{
    std::string ground;       // replaces the level's ground kind; empty keeps it
    double snowCover = 0;     // 0..1: snow lying in patches over a bare ground
    double forest = 1;        // scales the level's trees and pines
    double ruins = 1;         // scales the level's ruins
    int groves = 0;           // clumps the trees and pines stand in (0: scattered)
    int crags = 0;            // snow-capped rock outcrops
    bool river = false;       // a river across the map, frozen on a winter ground
    bool drifts = false;      // wind-blown snow streaks
    bool iceCracks = false;   // crevasses in the ice
    bool emberCracks = false; // glowing cracks in the ash
    bool blizzard = false;    // snow falling over everything
    int landmark = -1;        // -1: the level's turn; 0 stones, 1 watchtower, 2 camp, 3 lake, 4 none
    double lakeScale = 1;     // a landmark lake's size
    MapLight light;
};

/// The character of the map in the given picture folder (e.g. "td/data/level_03_04").
MapCharacter mapCharacter(const std::string& pictureFolder);

/// Per-pixel: snow patches over a bare ground where noise runs high (cover 0..1).
void paintSnowCover(Surface& ground, double cover, uint32_t seed);
/// Lays the map's light over a picture whose top-left corner lies at (ox, oy) on the 1024 x 760 map.
void applyMapLight(Surface& s, const MapLight& light, double ox, double oy);

/// A river along the points: a dark bank and either snow on its rims and cracked pale ice, or
/// grassy rims and open water with ripples.
void paintRiver(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, double width, uint32_t seed, bool frozen);
/// A plank bridge across a road at (x, y); angle is the road's direction; snow on it in winter.
void paintRoadBridge(cairo_t* cr, double x, double y, double angle, double roadWidth, bool snowy);
/// Streaks of wind-blown snow lying along 'angle'.
void paintDrift(cairo_t* cr, double x, double y, double length, double angle, double alpha);
/// A jagged crack from (x, y), 'length' long; glowing embers (lava) or deep blue ice.
void paintCrack(cairo_t* cr, double x, double y, double length, double angle, uint32_t seed, bool ember);
/// A snow-capped outcrop of angular rock with its foot at (x, footY).
void paintCrag(cairo_t* cr, double x, double footY, double size, uint32_t seed);
/// Falling snow over the whole map (for a layer above the battle).
void paintBlizzard(cairo_t* cr, double w, double h, uint32_t seed);

/// Writes every battle map's preview side by side at thumbnail size, one row per episode with its
/// hardcore map last, into <preview>/battle_maps.png. Missing previews are left grey.
bool writeBattleMapSheet(const std::filesystem::path& preview);

} // namespace gen
