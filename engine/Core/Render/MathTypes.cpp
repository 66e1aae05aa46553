/*
 * Builds 4 x 4 matrices for translation, scale and rotation about each axis, multiplies them and
 * maps points through them, all in the row-vector convention. Each builder starts from the
 * identity that the default member initializer gives and overwrites only its own entries. Products
 * therefore compose transforms in the order they are applied.
 */
#include "Core/Render/MathTypes.h"

#include <cmath>

namespace math {

Matrix4 Matrix4::translation(float x, float y, float z)
{
    Matrix4 r;
    // The offset sits in row 3 because (x, y, z, 1) x M adds m[3][0..2]; translation(5, 0, 0) maps
    // (1, 2, 3) to (6, 2, 3).
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix4 Matrix4::scaling(float x, float y, float z)
{
    Matrix4 r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

Matrix4 Matrix4::rotationZ(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Matrix4 r;
    r.m[0][0] = c;
    // The row vector (1, 0, 0) maps to (c, -s, 0), so radians = pi/2 sends the x axis to about (0,
    // -1, 0).
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

Matrix4 Matrix4::rotationX(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Matrix4 r;
    r.m[1][1] = c;
    r.m[1][2] = -s;
    r.m[2][1] = s;
    r.m[2][2] = c;
    return r;
}

Matrix4 Matrix4::rotationY(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Matrix4 r;
    r.m[0][0] = c;
    r.m[0][2] = s;
    r.m[2][0] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& b) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

Point4 Matrix4::transform(float x, float y, float z) const
{
    // The fourth column yields w, which stays 1 for every matrix built here because none of the
    // builders writes column 3.
    return Point4{x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0],
                  x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1],
                  x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2],
                  x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3]};
}

} // namespace math
