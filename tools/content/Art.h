#pragma once
// Painters shared by screens, sprites and icons: tower and unit bodies, item icons, glyphs,
// and the large painted backdrops.

#include "Paint.h"

#include <string>

namespace gen {

/// Tower families by base id / 10000 (1 archers, 2 cannons, 3 alchemists, 4 support).
/// tier: 0 base, 1, 2, 3 (first branch), 4 (second branch). phase: 0..1 animation phase;
/// firing: blast pose. Draws a tower whose base centre is at (cx, baseY), scaled by s.
void paintTower(cairo_t* cr, int family, int tier, double cx, double baseY, double s, double phase, bool firing);
/// The rotating siege bow: turret angle in degrees (0 = right, clockwise), recoil 0..1; a
/// negative recoil paints the tower without its turret.
void paintBallista(cairo_t* cr, double cx, double baseY, double s, double angleDeg, double recoil);
/// Sprite frames of the same: the figure with its ink outline and rim light over its shadow.
void paintTowerFrame(Surface& target, int family, int tier, double cx, double baseY, double s, double phase, bool firing);
void paintBallistaFrame(Surface& target, double cx, double baseY, double s, double angleDeg, double recoil);
/// Towers whose weapon turns (archers, cannons; family 1 tier 3 is the siege bow): angleDeg as
/// for the siege bow; pose 0 ready, 1 just fired, 2 reloading, -1 the still part alone (the
/// tower without its weapon and crew: every pose paints that same picture and its weapon over it).
void paintTurretTower(cairo_t* cr, int family, int tier, double cx, double baseY, double s, double angleDeg, int pose, double phase);
void paintTurretTowerFrame(Surface& target, int family, int tier, double cx, double baseY, double s, double angleDeg, int pose,
                           double phase);
/// Muzzle of a turning tower's weapon relative to its base centre; false for families that do not turn.
bool turretMuzzle(int family, int tier, double s, double angleDeg, double& dx, double& dy);

/// Icon of the item with the given game id (tower row or spell row), drawn into (0,0,size,size).
void paintItemIcon(cairo_t* cr, int id, double size);
/// Spell icon by spell name ("meteor", "poison", "roots", "frost", "hymn").
void paintSpellIcon(cairo_t* cr, const std::string& name, double size, bool dim);
/// Shop upgrade icons by name.
void paintUpgradeIcon(cairo_t* cr, const std::string& name, double size);
/// Small symbols: pause, play, fast, gear, left, right, up, down, back, x, plus, minus, restart,
/// menu, gem, check.
void paintGlyph(cairo_t* cr, const std::string& glyph, double cx, double cy, double r, const Color& c);
/// Named icons: heart, coin, gem, gem_dim, star, star_empty, bigstar, skull, lock, crest, frame, flag...
void paintIcon(cairo_t* cr, const std::string& what, double w, double h);

/// Full-screen backdrops: "menu", "map", "board", "shop", "dim", "loading".
void paintBackdrop(cairo_t* cr, Surface& target, const std::string& theme);
/// Episode plate n (1-based) of the episode choice: the land's painted scene in a wooden frame.
void paintEpisodePlate(cairo_t* cr, double w, double h, int n);
/// The map under the level plates: a road through the plate rows to the hardcore gate. land is
/// the episode's land as on its plate (0 meadows and windmills, 1 amber hills and a waterfall,
/// 2 a frozen lake under snow peaks); -1 paints the map every episode can share.
void paintLevelMap(cairo_t* cr, Surface& target, int land = -1);
/// The game's title lettering in a w x h box.
void paintLogo(cairo_t* cr, double w, double h);

} // namespace gen

namespace gen {

/// Scenery pieces standing on the ground at (x, footY). variant picks the season's colours
/// (0 summer, 1 autumn, 2 winter).
void paintTree(cairo_t* cr, double x, double footY, double size, int variant, uint32_t seed);
void paintPine(cairo_t* cr, double x, double footY, double size, int variant, uint32_t seed);
void paintBush(cairo_t* cr, double x, double footY, double size, int variant, uint32_t seed);
void paintRock(cairo_t* cr, double x, double footY, double size, int variant, uint32_t seed);

/// Fills the whole surface with painted ground (grass / autumn / snow) using value noise.
void paintGround(Surface& s, int variant, uint32_t seed);

} // namespace gen
