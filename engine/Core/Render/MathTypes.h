#pragma once
// Small value types of the renderer and the UI: two-float points and rectangles, four-float points
// and the 4 x 4 matrix used for projections and layer transforms.
//
// Matrices follow the row-vector convention: a point p maps to p x M, so a translation lives in the
// last row and "A then B" is the product A x B.

#include <cstdint>

namespace math {

struct Point2
{
    float x = 0.0f;
    float y = 0.0f;
};

/// A rectangle in floats: position of the top-left corner and size.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool operator==(const Rect&) const = default;
};

struct Point4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    bool operator==(const Point4&) const = default;
};

struct Matrix4
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 identity() { return Matrix4{}; }
    static Matrix4 translation(float x, float y, float z);
    static Matrix4 scaling(float x, float y, float z);
    /// Rotation about z that turns the x axis towards the y axis by -angle, matching the 2D
    /// transform's rotation rows (cos a, sin a), (-sin a, cos a) for column vectors.
    static Matrix4 rotationZ(float radians);
    static Matrix4 rotationX(float radians);
    static Matrix4 rotationY(float radians);

    /// Row-vector product: (a * b) applies a first, then b.
    Matrix4 operator*(const Matrix4& b) const;
    bool operator==(const Matrix4&) const = default;

    /// p x M for the point (x, y, z, 1), without the perspective divide.
    Point4 transform(float x, float y, float z) const;
};

} // namespace math
