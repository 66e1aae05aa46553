// Benchmark peer: the frame workload drawn with SFML 2.5 as one sf::VertexArray of quads, rebuilt
// every frame as a game's sprite list would be. Benchmark-only code; never linked into the game.

#include "FrameWorkload.h"

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>
#include <benchmark/benchmark.h>

#include <vector>

void BM_Frame_Sfml(benchmark::State& state)
{
    using namespace benchrender;
    // Style::None opens a window without borders.
    sf::RenderWindow window(sf::VideoMode(kWidth, kHeight), "peer", sf::Style::None);
    if (!window.isOpen())
    {
        state.SkipWithError("no SFML window");
        return;
    }
    // With vertical sync off, presenting does not cap the frame rate.
    window.setVerticalSyncEnabled(false);
    const auto argb = atlasPixels();
    std::vector<sf::Uint8> rgba(argb.size() * 4);
    // Turns each 0xAARRGGBB word into R, G, B, A bytes; each cast keeps the low byte. For example,
    // 0x80FF2040 becomes FF 20 40 80.
    for (std::size_t i = 0; i < argb.size(); ++i)
    {
        rgba[4 * i + 0] = sf::Uint8(argb[i] >> 16);
        rgba[4 * i + 1] = sf::Uint8(argb[i] >> 8);
        rgba[4 * i + 2] = sf::Uint8(argb[i]);
        rgba[4 * i + 3] = sf::Uint8(argb[i] >> 24);
    }
    sf::Texture texture;
    if (!texture.create(kAtlas, kAtlas))
    {
        state.SkipWithError("SFML texture failed");
        return;
    }
    texture.update(rgba.data());
    // Linear filtering, the same as SDL's scale quality 1.
    texture.setSmooth(true);
    const auto list = sprites();
    // The 8000 vertices are allocated once and overwritten in place every frame.
    sf::VertexArray quads(sf::Quads, list.size() * 4);
    std::size_t frames = 0;
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const Sprite& s = list[i];
            const float x0 = s.x, y0 = s.y, x1 = s.x + kCell, y1 = s.y + kCell;
            // SFML texture coordinates are in texels, so these are offsets into the 256 x 256
            // atlas.
            const float u0 = float(s.cellX), v0 = float(s.cellY), u1 = u0 + kCell, v1 = v0 + kCell;
            quads[4 * i + 0] = sf::Vertex({x0, y0}, sf::Color::White, {u0, v0});
            quads[4 * i + 1] = sf::Vertex({x1, y0}, sf::Color::White, {u1, v0});
            quads[4 * i + 2] = sf::Vertex({x1, y1}, sf::Color::White, {u1, v1});
            quads[4 * i + 3] = sf::Vertex({x0, y1}, sf::Color::White, {u0, v1});
        }
        window.clear(sf::Color::Black);
        // One draw call with alpha blending, the identity transform, the atlas texture and no
        // shader.
        window.draw(quads, sf::RenderStates(sf::BlendAlpha, sf::Transform::Identity, &texture, nullptr));
        window.display();
        // Waits for the device after presenting, so GPU time is counted.
        glFinish();
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
