#pragma once
// Enemy unit looks, read from content/art/units.txt, and their painter.

#include "Paint.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace gen {

struct UnitLook
{
    std::string name;
    std::string folder; // t1units, t2units, t3units
    std::string kind;   // biped quad spider flyer ghost blob golem
    double size = 1;
    Color body, accent;
    std::set<std::string> extras;
    bool has(const char* e) const { return extras.count(e) != 0; }
    bool flies() const { return kind == "flyer"; }
};

bool loadUnitLooks(const std::filesystem::path& file, std::vector<UnitLook>& out);

/// Drawing scale of a look (pixels per design unit).
inline double unitScale(const UnitLook& u) { return u.size * 1.38; }
/// Square frame size that holds the look in every pose (flyers need room for their wings).
inline int unitFrameSize(const UnitLook& u)
{
    const double k = u.flies() ? u.size * 1.15 : u.size;
    return k > 1.7 ? 256 : k > 1.45 ? 208 : k > 1.1 ? 160 : k > 0.8 ? 128 : 96;
}

enum class UnitPose { Walk, Death, Special };
/// Paints the unit with its feet (or, for flyers, the point under it) at (cx, footY).
/// t: 0..1 through the animation.
void paintUnit(cairo_t* cr, const UnitLook& look, double cx, double footY, UnitPose pose, double t);
/// The finished sprite frame: the figure with its ink outline and rim light, its ground shadow,
/// the hit flash and fade of the death pose and the pose's effects.
void paintUnitFrame(Surface& target, const UnitLook& look, double cx, double footY, UnitPose pose, double t);

} // namespace gen
