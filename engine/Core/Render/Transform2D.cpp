/*
 * Applies a chain of translations, scales and rotations to 2D points. The chain is kept as
 * components for as long as possible: a first translation, one scale or one rotation, and a second
 * translation. Otherwise it falls back to a 3 x 3 matrix. The operation methods choose the form,
 * and buildMatrix turns the components into m when matrix() or apply needs it. enterMatrixMode
 * makes the one-way switch, after which only m is updated and the component fields are no longer
 * read.
 */
#include "Core/Render/Transform2D.h"

#include <cmath>
#include <cstring>

namespace {

// In component form, apply skips any translation smaller than this in both axes.
constexpr float kNearZero = 0.0002f;
constexpr float kPi = 3.1415927f;

bool nearZero(float x, float y)
{
    return std::fabs(x) < kNearZero && std::fabs(y) < kNearZero;
}

} // namespace

// Sets m to a x m, so a takes effect after everything already in m. The temporary is needed
// because m is still read while the product is formed.
void Transform2D::premultiply(const float (&a)[3][3])
{
    float r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * m[0][j] + a[i][1] * m[1][j] + a[i][2] * m[2][j];
    std::memcpy(m, r, sizeof(m));
}

void Transform2D::buildMatrix()
{
    // Builds T2 x (S or R) x T1, so a point gets tx1, then the scale or rotation, then tx2. At
    // most one of scale and rotation exists in component form, because Scale and Rotate each leave
    // that form when the other is present.
    const float t1[3][3] = {{1, 0, tx1}, {0, 1, ty1}, {0, 0, 1}};
    std::memcpy(m, t1, sizeof(m));
    if (hasScale)
    {
        const float s[3][3] = {{sx, 0, 0}, {0, sy, 0}, {0, 0, 1}};
        premultiply(s);
    }
    else if (hasRotation)
    {
        const float c = std::cos(angle);
        const float sn = std::sin(angle);
        const float r[3][3] = {{c, sn, 0}, {-sn, c, 0}, {0, 0, 1}};
        premultiply(r);
    }
    if (tx2 != 0.0f || ty2 != 0.0f)
    {
        const float t2[3][3] = {{1, 0, tx2}, {0, 1, ty2}, {0, 0, 1}};
        premultiply(t2);
    }
    matrixDirty = false;
}

void Transform2D::enterMatrixMode()
{
    // The components are folded into m only on the first switch; in matrix mode m is already
    // current.
    if (!matrixMode && matrixDirty)
        buildMatrix();
    matrixMode = true;
    matrixDirty = false;
}

const float (&Transform2D::matrix())[3][3]
{
    if (!matrixMode && matrixDirty)
        buildMatrix();
    return m;
}

Transform2D& Transform2D::Translate(float x, float y)
{
    if (matrixMode)
    {
        const float t[3][3] = {{1, 0, x}, {0, 1, y}, {0, 0, 1}};
        premultiply(t);
        return *this;
    }
    // Once a scale or rotation exists, a later translation must follow it. Example: Translate(5,
    // 0), Scale(2, 2), Translate(1, 0) gives tx1 = 5, sx = 2 and tx2 = 1, and maps (1, 1) to (13,
    // 2).
    if (hasRotation || hasScale)
    {
        tx2 += x;
        ty2 += y;
    }
    else
    {
        tx1 += x;
        ty1 += y;
    }
    matrixDirty = true;
    return *this;
}

Transform2D& Transform2D::Rotate(float radians)
{
    // In component form, rotations add up in angle; after a scale they are multiplied onto the
    // matrix instead.
    if (!matrixMode && !hasScale)
    {
        hasRotation = true;
        angle += radians;
        matrixDirty = true;
        return *this;
    }
    enterMatrixMode();
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float r[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    premultiply(r);
    return *this;
}

Transform2D& Transform2D::RotateDegrees(float degrees)
{
    return Rotate(degrees * kPi / 180.0f);
}

Transform2D& Transform2D::Scale(float x, float y)
{
    // A mirror (x factor -1 against the current scale) stays in component form; so does any
    // non-negative scale before a rotation or a second translation exists.
    const bool xOk = x >= 0.0f || x * sx == -1.0f;
    // Example: with sx = 1, Scale(-1, 1) gives x * sx = -1, so it stays in component form with sx
    // = -1. A second Scale(-1, 1) gives 1, not -1, so it switches to the matrix.
    if (!matrixMode && !hasRotation && tx2 == 0.0f && ty2 == 0.0f && xOk && y >= 0.0f)
    {
        hasScale = true;
        sx *= x;
        sy *= y;
        matrixDirty = true;
        return *this;
    }
    enterMatrixMode();
    const float s[3][3] = {{x, 0, 0}, {0, y, 0}, {0, 0, 1}};
    premultiply(s);
    return *this;
}

void Transform2D::apply(float& x, float& y)
{
    if (matrixMode || hasRotation)
    {
        const auto& a = matrix();
        const float nx = a[0][0] * x + a[0][1] * y + a[0][2];
        const float ny = a[1][0] * x + a[1][1] * y + a[1][2];
        x = nx;
        y = ny;
        return;
    }
    if (!nearZero(tx1, ty1))
    {
        x += tx1;
        y += ty1;
    }
    if (hasScale)
    {
        x *= sx;
        y *= sy;
    }
    if (!nearZero(tx2, ty2))
    {
        x += tx2;
        y += ty2;
    }
}

void Transform2D::applyToVertices(void* data, std::uint32_t stride, std::uint32_t count)
{
    // The first eight bytes of each vertex are read as x and y, and memcpy puts no alignment
    // demand on data. A count of 0 leaves the buffer untouched.
    auto* bytes = static_cast<unsigned char*>(data);
    for (std::uint32_t i = 0; i < count; ++i, bytes += stride)
    {
        float xy[2];
        std::memcpy(xy, bytes, sizeof(xy));
        apply(xy[0], xy[1]);
        std::memcpy(bytes, xy, sizeof(xy));
    }
}
