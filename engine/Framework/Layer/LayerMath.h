#pragma once
// Rotation helpers shared by the layer bounds and the hit test. They turn points the way the
// renderer's layer transform does (Transform3D), so that a rotated layer is hit where it is drawn.

#include "Core/Render/Transform3D.h"
#include "Framework/Layer/Layer.h"

#include <cmath>

namespace layer::detail {

/// Angles below this (radians) count as no rotation.
constexpr float kAngleEpsilon = 0.0002f;

inline bool tilted(const Point3& rotation)
{
    return std::fabs(rotation.x) > kAngleEpsilon || std::fabs(rotation.y) > kAngleEpsilon;
}

/// The renderer's z rotation of a point (row vector times rotationZ).
inline Point3 rotateZ(const Point3& p, float a)
{
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {p.x * c + p.y * s, p.y * c - p.x * s, p.z};
}

/// The inverse of rotateZ.
inline Point3 unrotateZ(const Point3& p, float a)
{
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

/// The renderer's full Euler rotation (x, then y, then z).
inline Point3 rotateFull(const Point3& p, const Point3& rotation)
{
    Transform3D t;
    t.Rotate(rotation.x, rotation.y, rotation.z);
    Point3 q = p;
    t.apply(q.x, q.y, q.z);
    return q;
}

} // namespace layer::detail
