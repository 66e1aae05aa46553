#pragma once
// The frame workload shared by the three frame benchmarks: 2000 alpha-blended 64 x 64 sprites from a
// 256 x 256 atlas of sixteen cells, at fixed pseudo-random places on a 1366 x 768 picture.

#include <cmath>
#include <cstdint>
#include <vector>

namespace benchrender {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kSprites = 2000;
constexpr int kCell = 64;
constexpr int kAtlas = 256;

struct Sprite
{
    float x, y;   // top-left corner
    int cellX, cellY; // texel origin of the sprite's atlas cell
};

inline std::vector<Sprite> sprites()
{
    std::vector<Sprite> out;
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < kSprites; ++i)
    {
        Sprite s;
        s.x = float(next() % (kWidth - kCell));
        s.y = float(next() % (kHeight - kCell));
        const int cell = int(next() % 16);
        s.cellX = (cell % 4) * kCell;
        s.cellY = (cell / 4) * kCell;
        out.push_back(s);
    }
    return out;
}

/// Atlas pixels, 0xAARRGGBB top row first: each cell a coloured disc with a soft alpha edge.
inline std::vector<std::uint32_t> atlasPixels()
{
    std::vector<std::uint32_t> px(std::size_t(kAtlas) * kAtlas);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x)
        {
            const int cell = (y / kCell) * 4 + x / kCell;
            const float dx = float(x % kCell) - 31.5f;
            const float dy = float(y % kCell) - 31.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            float a = (32.0f - d) / 6.0f;
            a = a < 0 ? 0 : (a > 1 ? 1 : a);
            const std::uint32_t r = 60u + std::uint32_t(cell) * 12u;
            const std::uint32_t g = 255u - std::uint32_t(cell) * 10u;
            const std::uint32_t b = 90u + std::uint32_t((cell * 37) % 160);
            px[std::size_t(y) * kAtlas + x] = (std::uint32_t(a * 255.0f) << 24) | (r << 16) | (g << 8) | b;
        }
    return px;
}

} // namespace benchrender
