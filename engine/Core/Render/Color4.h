#pragma once
// Colour of draws and clears: four floats in 0..1. White is the default; the frame clears to
// opaque black.

#include <cstdint>

struct Color4
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4() = default;
    constexpr Color4(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    /// 0xAARRGGBB; each channel is value x 255 truncated, low 8 bits kept (callers stay in 0..1).
    std::uint32_t packed() const
    {
        return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }

    bool operator==(const Color4&) const = default;

private:
    static std::uint32_t channel(float v)
    {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(v * 255.0f)) & 0xFFu;
    }
};
