#include "Core/Resource/Sdl/ImageDataSdl.h"

#include "Core/Resource/ImageHeader.h"
#include "Core/Resource/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace render {
namespace {

const char* sdlTypeOf(const std::wstring& extension)
{
    if (extension == L".bmp")
        return "BMP";
    if (extension == L".gif")
        return "GIF";
    if (extension == L".jpg")
        return "JPG";
    if (extension == L".png")
        return "PNG";
    if (extension == L".tga")
        return "TGA";
    return nullptr;
}

void initDecoders()
{
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
        return true;
    }();
    static_cast<void>(initialised);
}

} // namespace

CVResultEnum ImageDataSdl::openBytes(std::vector<std::uint8_t> bytes, const std::wstring& extension)
{
    mPixels.clear();
    const char* type = sdlTypeOf(extension);
    if (!type || bytes.empty() || bytes.size() > 0x7FFFFFFF)
        return CV_FAIL;
    std::int64_t w = 0;
    std::int64_t h = 0;
    if (peekImageSize(bytes.data(), bytes.size(), type, w, h) == ImageHeaderResult::Size && !imageSizeAcceptable(w, h))
        return CV_FAIL;
    if (std::strcmp(type, "PNG") == 0 && !pngChunksComplete(bytes.data(), bytes.size()))
        return CV_FAIL;

    initDecoders();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        return CV_FAIL;
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, type);
    if (!loaded)
        return CV_FAIL;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb)
        return CV_FAIL;
    if (!imageSizeAcceptable(argb->w, argb->h))
    {
        SDL_FreeSurface(argb);
        return CV_FAIL;
    }
    mWidth = argb->w;
    mHeight = argb->h;
    mBytesPerPixel = 4;
    mPixels.resize(std::size_t(mWidth) * std::size_t(mHeight));
    const bool locked = SDL_MUSTLOCK(argb) ? SDL_LockSurface(argb) == 0 : true;
    if (locked)
    {
        for (int y = 0; y < mHeight; ++y)
            std::memcpy(mPixels.data() + std::size_t(y) * std::size_t(mWidth),
                        static_cast<const std::uint8_t*>(argb->pixels) + std::size_t(y) * std::size_t(argb->pitch),
                        std::size_t(mWidth) * 4);
        if (SDL_MUSTLOCK(argb))
            SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    if (!locked)
    {
        mPixels.clear();
        return CV_FAIL;
    }
    return CV_OK;
}

CVResultEnum ImageDataSdl::copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask)
{
    if (mPixels.size() != std::size_t(mWidth) * std::size_t(mHeight) || mPixels.empty())
        return CV_FAIL;
    mask.reset(mWidth, mHeight);
    for (int y = 0; y < mHeight; ++y)
    {
        const std::uint32_t* in = mPixels.data() + std::size_t(y) * std::size_t(mWidth);
        std::uint8_t* out = dest + std::size_t(y) * rowPitch;
        for (int x = 0; x < mWidth; ++x)
        {
            const std::uint32_t v = in[x];
            out[4 * x + 0] = static_cast<std::uint8_t>(v);
            out[4 * x + 1] = static_cast<std::uint8_t>(v >> 8);
            out[4 * x + 2] = static_cast<std::uint8_t>(v >> 16);
            out[4 * x + 3] = static_cast<std::uint8_t>(v >> 24);
            if ((v >> 24) >= 50)
                mask.setIndex(std::size_t(y) * std::size_t(mWidth) + std::size_t(x));
        }
    }
    return CV_OK;
}

} // namespace render
