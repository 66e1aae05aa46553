#pragma once
// The layer transform: Transform2D's idea in three dimensions. Layers set it on the drawing context
// while they draw, and the context maps every vertex of every draw through it. Positions are row
// vectors (p x m); operations apply after the ones before them.

#include "Core/Render/MathTypes.h"

#include <cstdint>

struct Transform3D
{
    bool matrixMode = false;
    bool hasRotation = false;
    bool hasScale = false;
    float t1[3] = {0, 0, 0};
    float t2[3] = {0, 0, 0};
    float scale[3] = {1, 1, 1};
    float rotation[3] = {0, 0, 0}; // Euler angles in radians, applied x, then y, then z
    math::Matrix4 m;
    bool matrixDirty = true;

    Transform3D& Translate(float x, float y, float z);
    Transform3D& Rotate(float x, float y, float z);
    Transform3D& Scale(float x, float y, float z);
    /// Applies other after this transform.
    Transform3D& Combine(const Transform3D& other);

    /// The matrix, (re)built from the components when they changed.
    const math::Matrix4& matrix();

    void apply(float& x, float& y, float& z);
    /// Maps the (x, y, z) of count vertices that lie stride bytes apart, starting at data.
    void applyToVertices(void* data, std::uint32_t stride, std::uint32_t count);

private:
    void buildMatrix();
    void enterMatrixMode();
};
