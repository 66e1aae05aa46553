/*
 * Maps 3D points through a chain of translations, scales and Euler rotations. The chain is stored
 * as components (a first translation, one scale or one rotation, a second translation) until an
 * operation needs a full Matrix4. At that point enterMatrixMode switches for good, and every later
 * step is multiplied onto m. Because positions are row vectors, m = m x step applies the step
 * after what m already holds. matrix() rebuilds m from the components only while not in matrix
 * mode.
 */
#include "Core/Render/Transform3D.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kNearZero = 0.0002f;

bool nearZero(const float (&v)[3])
{
    return std::fabs(v[0]) < kNearZero && std::fabs(v[1]) < kNearZero && std::fabs(v[2]) < kNearZero;
}

math::Matrix4 eulerRotation(const float (&r)[3])
{
    // With row vectors this rotates about x first, then y, then z.
    return math::Matrix4::rotationX(r[0]) * math::Matrix4::rotationY(r[1]) * math::Matrix4::rotationZ(r[2]);
}

} // namespace

void Transform3D::buildMatrix()
{
    // Gives p x T1 x (S or R) x T2, the same order apply uses in component form.
    m = math::Matrix4::translation(t1[0], t1[1], t1[2]);
    if (hasScale)
        m = m * math::Matrix4::scaling(scale[0], scale[1], scale[2]);
    else if (hasRotation)
        m = m * eulerRotation(rotation);
    if (t2[0] != 0.0f || t2[1] != 0.0f || t2[2] != 0.0f)
        m = m * math::Matrix4::translation(t2[0], t2[1], t2[2]);
    matrixDirty = false;
}

void Transform3D::enterMatrixMode()
{
    if (!matrixMode && matrixDirty)
        buildMatrix();
    matrixMode = true;
    matrixDirty = false;
}

const math::Matrix4& Transform3D::matrix()
{
    if (!matrixMode && matrixDirty)
        buildMatrix();
    return m;
}

Transform3D& Transform3D::Translate(float x, float y, float z)
{
    if (matrixMode)
    {
        m = m * math::Matrix4::translation(x, y, z);
        return *this;
    }
    float* t = (hasRotation || hasScale) ? t2 : t1;
    t[0] += x;
    t[1] += y;
    t[2] += z;
    matrixDirty = true;
    return *this;
}

Transform3D& Transform3D::Rotate(float x, float y, float z)
{
    // Only a first rotation is stored as components; any later rotation goes to the matrix.
    if (!matrixMode && !hasScale && !hasRotation)
    {
        hasRotation = true;
        rotation[0] = x;
        rotation[1] = y;
        rotation[2] = z;
        matrixDirty = true;
        return *this;
    }
    enterMatrixMode();
    const float r[3] = {x, y, z};
    m = m * eulerRotation(r);
    return *this;
}

Transform3D& Transform3D::Scale(float x, float y, float z)
{
    // Scale factors multiply while in component form. A negative factor, a rotation, or a second
    // translation forces the matrix, since the scale would no longer sit between the two
    // translations.
    if (!matrixMode && !hasRotation && t2[0] == 0.0f && t2[1] == 0.0f && t2[2] == 0.0f && x >= 0.0f &&
        y >= 0.0f && z >= 0.0f)
    {
        hasScale = true;
        scale[0] *= x;
        scale[1] *= y;
        scale[2] *= z;
        matrixDirty = true;
        return *this;
    }
    enterMatrixMode();
    m = m * math::Matrix4::scaling(x, y, z);
    return *this;
}

Transform3D& Transform3D::Combine(const Transform3D& other)
{
    // A matrix-mode other contributes its whole matrix. Otherwise its components are replayed in
    // their own order through the public operations, so this transform decides for itself whether
    // it can stay in component form. Translations of other below kNearZero are dropped.
    if (other.matrixMode)
    {
        enterMatrixMode();
        m = m * other.m;
        return *this;
    }
    if (!nearZero(other.t1))
        Translate(other.t1[0], other.t1[1], other.t1[2]);
    if (other.hasScale)
        Scale(other.scale[0], other.scale[1], other.scale[2]);
    if (other.hasRotation)
        Rotate(other.rotation[0], other.rotation[1], other.rotation[2]);
    if (!nearZero(other.t2))
        Translate(other.t2[0], other.t2[1], other.t2[2]);
    return *this;
}

void Transform3D::apply(float& x, float& y, float& z)
{
    // Rotation has no component shortcut, so it always maps through the matrix, which is built on
    // demand.
    if (matrixMode || hasRotation)
    {
        const math::Point4 p = matrix().transform(x, y, z);
        x = p.x;
        y = p.y;
        z = p.z;
        return;
    }
    if (!nearZero(t1))
    {
        x += t1[0];
        y += t1[1];
        z += t1[2];
    }
    if (hasScale)
    {
        x *= scale[0];
        y *= scale[1];
        z *= scale[2];
    }
    if (!nearZero(t2))
    {
        x += t2[0];
        y += t2[1];
        z += t2[2];
    }
}

void Transform3D::applyToVertices(void* data, std::uint32_t stride, std::uint32_t count)
{
    auto* bytes = static_cast<unsigned char*>(data);
    for (std::uint32_t i = 0; i < count; ++i, bytes += stride)
    {
        float p[3];
        std::memcpy(p, bytes, sizeof(p));
        apply(p[0], p[1], p[2]);
        std::memcpy(bytes, p, sizeof(p));
    }
}
