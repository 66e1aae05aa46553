// Benchmark peer: the frame workload drawn with SDL's own 2D renderer (GL driver, batching on).
// Benchmark-only code; never linked into the game.

#include "FrameWorkload.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

void BM_Frame_SdlRenderer(benchmark::State& state)
{
    using namespace benchrender;
    // The hints are set before the renderer is created: the OpenGL driver, batching, and linear
    // filtering.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError("no SDL video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    // The renderer is created only if the window exists. -1 takes the first driver that fits the
    // hints.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    auto pixels = atlasPixels();
    // The surface wraps pixels without copying them. The pitch is 256 x 4 = 1024 bytes, and
    // ARGB8888 matches the 0xAARRGGBB words.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kAtlas, kAtlas, 32, kAtlas * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = renderer && surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    using FinishFn = void (*)();
    // glFinish is looked up through SDL. If it cannot be found, the benchmark is skipped.
    auto finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
    if (texture == nullptr || finish == nullptr)
        state.SkipWithError("SDL renderer set-up failed");
    else
    {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const auto list = sprites();
        std::size_t frames = 0;
        for (auto _ : state)
        {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            for (const Sprite& s : list)
            {
                const SDL_Rect src{s.cellX, s.cellY, kCell, kCell};
                const SDL_FRect dst{s.x, s.y, float(kCell), float(kCell)};
                SDL_RenderCopyF(renderer, texture, &src, &dst);
            }
            SDL_RenderPresent(renderer);
            // Waits for the device every frame, as the other frame benchmarks do.
            finish();
            ++frames;
        }
        state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    }
    // Teardown runs in reverse order of creation. The null checks cover a set-up that stopped
    // partway.
    if (texture)
        SDL_DestroyTexture(texture);
    if (surface)
        SDL_FreeSurface(surface);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
