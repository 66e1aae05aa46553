#pragma once
// Enumerations and small records shared by the renderer, its back ends and the UI: blend modes,
// primitive types, the shader mode of a drawing context and the logical-to-device viewport mapping.

#include <cstdint>

/// How a draw combines with the target. The target's alpha channel receives source alpha +
/// destination alpha in modes 1 and 2.
enum BlendMode : std::uint32_t
{
    BlendOpaque = 0,   // blending off
    BlendAlpha = 1,    // src * srcAlpha + dst * (1 - srcAlpha)
    BlendAdditive = 2, // src * srcAlpha + dst
};

/// Primitive types of the draw commands; any other value draws a triangle list.
enum PrimitiveType : std::uint32_t
{
    PrimPointList = 0,
    PrimLineList = 1,
    PrimLineStrip = 2,
    PrimTriangleList = 3,
    PrimTriangleStrip = 4,
    PrimTriangleFan = 5,
    PrimNone = 6, // nothing pending
};

/// Which shader a drawing context uses for textured draws.
enum ShaderMode : std::uint32_t
{
    ShaderModeCustom = 0,       // set explicitly with Graphics::SetShader
    ShaderModeTexturedMult = 1, // texture x vertex colour
    ShaderModeTexturedTint = 2, // texture blended toward the vertex colour by the tint amount
};

/// Maps logical rectangles (clip rectangles) to device pixels.
struct ViewportMapping
{
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    bool operator==(const ViewportMapping&) const = default;
};

namespace render {

/// A rectangle in device pixels.
struct DeviceRect
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;

    bool operator==(const DeviceRect&) const = default;
};

/// Clear flags.
enum ClearFlags : std::uint32_t
{
    ClearTarget = 1,
    ClearDepth = 2,
    ClearStencil = 4,
};

} // namespace render
