#pragma once
// The lazily composed 2D transform carried by transformed draw requests. As long as only
// translations and one scale (or one rotation) are applied it stays in component form, which maps
// vertices without a matrix; anything else switches it to a 3 x 3 matrix.
//
// A point (x, y) maps through the matrix as (m00 x + m01 y + m02, m10 x + m11 y + m12). Operations
// apply after the ones before them.

#include <cstdint>

struct Transform2D
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    bool matrixDirty = true;
    bool matrixMode = false;
    bool hasRotation = false;
    bool hasScale = false;
    float tx1 = 0.0f;
    float ty1 = 0.0f;
    float tx2 = 0.0f;
    float ty2 = 0.0f;
    float sx = 1.0f;
    float sy = 1.0f;
    float angle = 0.0f; // radians

    Transform2D& Translate(float x, float y);
    Transform2D& Rotate(float radians);
    Transform2D& RotateDegrees(float degrees);
    Transform2D& Scale(float x, float y);

    /// The matrix, (re)built from the components when they changed.
    const float (&matrix())[3][3];

    /// Maps one position in place.
    void apply(float& x, float& y);
    /// Maps the (x, y) of count vertices that lie stride bytes apart, starting at data.
    void applyToVertices(void* data, std::uint32_t stride, std::uint32_t count);

private:
    void buildMatrix();
    void enterMatrixMode();
    void premultiply(const float (&a)[3][3]);
};
