#pragma once
// Level scenery beyond the seasonal trees, bushes and rocks of Art.h: the ground kinds a level
// names in its "scene" element, and the pieces that give each map its own look.

#include "Art.h"

#include <string>

namespace gen {

/// The three tones a ground is shaded with (dark hollows, body, light patches).
struct GroundColors
{
    Color low, mid, high;
};

/// Ground kinds: meadow, lush, forest, moor, autumn, dry, rocky, snow, ice, ash, and the winter
/// grounds tundra, frost_ash, glacier, taiga, frost_rock. Unknown names read as meadow.
GroundColors groundColors(const std::string& ground);
/// Season of the foliage that grows on a ground: 0 summer, 1 autumn, 2 winter.
int groundSeason(const std::string& ground);
/// Fills the whole surface with value-noise ground in the given tones; 'speckle' adds light grains.
void paintGroundTones(Surface& s, const GroundColors& c, uint32_t seed, bool speckle);

/// While one lives, the standing pieces (here and the trees, pines, bushes and rocks of Art.h)
/// are painted without the soft shadow under them: a figure painted alone can then be inked
/// (inkFigure) and laid over its shadow.
class WithoutGroundShadows
{
public:
    WithoutGroundShadows();
    ~WithoutGroundShadows();
    WithoutGroundShadows(const WithoutGroundShadows&) = delete;
    WithoutGroundShadows& operator=(const WithoutGroundShadows&) = delete;
};

// Standing pieces, drawn with their foot at (x, footY).
void paintDeadTree(cairo_t* cr, double x, double footY, double size, uint32_t seed);
void paintRuin(cairo_t* cr, double x, double footY, double size, uint32_t seed, int season);
void paintCrystals(cairo_t* cr, double x, double footY, double size, uint32_t seed, const Color& tint);
void paintMushrooms(cairo_t* cr, double x, double footY, double size, uint32_t seed);

// Landmarks: one larger piece that gives a level a place of its own, drawn with its foot (the
// front of the piece) at footY.
/// A ring of standing stones r wide round an altar stone, on a ring of worn ground.
void paintStoneCircle(cairo_t* cr, double x, double footY, double r, uint32_t seed, int season);
/// A broken round watchtower 'size' tall with rubble at its foot.
void paintWatchtower(cairo_t* cr, double x, double footY, double size, uint32_t seed, int season);
/// Two tents round a campfire, 'size' wide.
void paintCamp(cairo_t* cr, double x, double footY, double size, uint32_t seed, int season);

// Flat pieces painted into the ground.
void paintFlowers(cairo_t* cr, double x, double y, uint32_t seed, int season);
void paintPond(cairo_t* cr, double x, double y, double rx, double ry, uint32_t seed, bool frozen);
void paintVent(cairo_t* cr, double x, double y, double size, uint32_t seed);

} // namespace gen
