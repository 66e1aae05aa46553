// Reads the picture back from the GL renderer and writes it with SDL_image.

#include "Core/App/WideText.h"
#include "Core/Render/GL/RenderGL.h"
#include "td/Shell/FrameShot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <vector>

bool writeFrameShot(render::Render& render, const render::RenderTarget& target, const std::wstring& path)
{
    auto* gl = dynamic_cast<render::RenderGL*>(&render);
    std::vector<std::uint32_t> pixels;
    int w = 0;
    int h = 0;
    if (!gl || gl->ReadPixels(&target, pixels, w, h) != CV_OK || w <= 0 || h <= 0)
        return false;
    // The picture is opaque: the alpha left by blending is not part of it.
    for (std::uint32_t& p : pixels)
        p |= 0xff000000u;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return false;
    const bool ok = IMG_SavePNG(surface, app::utf8FromWide(path).c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}
