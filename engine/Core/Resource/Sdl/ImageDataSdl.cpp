/*
 * Decodes BMP, JPEG, PNG and TGA bytes with SDL2_image and keeps the picture as packed ARGB32
 * values, one per pixel. openBytes checks the extension, size, header screening and PNG chunk
 * completeness before decoding, then checks the decoded size against the header and converts the
 * result to ARGB8888. copyPixels then writes the kept pixels into a caller's buffer and fills the
 * texture's alpha mask, so it only works after a successful openBytes.
 */
#include "Core/Resource/Sdl/ImageDataSdl.h"

#include "Core/App/WideText.h"
#include "Core/Resource/ImageHeader.h"
#include "Core/Resource/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

namespace render {
namespace {

void initDecoders()
{
    // The static local runs IMG_Init once per process, on the first decode.
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
        return true;
    }();
    static_cast<void>(initialised);
}

// The one SDL2_image entry point of the format: these decode their own format only, where the
// generic loader would look at the bytes and pick any decoder it has (SVG, XCF, GIF...).
SDL_Surface* decodeAs(ImageFormat format, SDL_RWops* rw)
{
    // DDS, GIF and None have no entry point here and give null, which openBytes reports through
    // sdlError.
    switch (format)
    {
    case ImageFormat::Bmp:
        return IMG_LoadBMP_RW(rw);
    case ImageFormat::Jpeg:
        return IMG_LoadJPG_RW(rw);
    case ImageFormat::Png:
        return IMG_LoadPNG_RW(rw);
    case ImageFormat::Tga:
        return IMG_LoadTGA_RW(rw);
    case ImageFormat::Dds:
    case ImageFormat::Gif:
    case ImageFormat::None:
        break;
    }
    return nullptr;
}

// The decoder's own words for its last failure.
std::wstring sdlError()
{
    // SDL_GetError can return an empty string, which gets the generic wording.
    const char* error = SDL_GetError();
    if (!error || !*error)
        return L"its data are damaged";
    return L"the decoder says \"" + app::wideFromUtf8(error) + L"\"";
}

bool decodedBySdl(ImageFormat format)
{
    return format == ImageFormat::Bmp || format == ImageFormat::Jpeg || format == ImageFormat::Png ||
           format == ImageFormat::Tga;
}

} // namespace

CVResultEnum ImageDataSdl::openBytes(std::vector<std::uint8_t> bytes, const std::wstring& extension)
{
    // Cleared first so a refused image keeps no pixels or failure text from an earlier one.
    mPixels.clear();
    mFailure.clear();
    const ImageFormat format = imageFormatOf(extension);
    if (!decodedBySdl(format))
        return refuse(L"no decoder for the extension '" + extension + L"'");
    // SDL_RWFromConstMem takes an int size, so this limit keeps the cast below from overflowing.
    if (bytes.size() > 0x7FFFFFFF)
        return refuse(L"the file is larger than 2 GB");
    // The loader screens files before they come here; the decoder repeats the check so that no
    // caller can hand it bytes of another format or of an unacceptable size.
    const ImageScreen screen = screenImage(format, bytes.data(), bytes.size());
    if (screen.verdict != ImageVerdict::Accepted)
        return refuse(L"its header does not pass the screening");
    if (format == ImageFormat::Png && !pngChunksComplete(bytes.data(), bytes.size()))
        return refuse(L"the file ends inside a PNG chunk");

    initDecoders();
    // Clearing lets sdlError report this decode's error, not one left from an earlier SDL call.
    SDL_ClearError();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        return refuse(sdlError());
    SDL_Surface* loaded = decodeAs(format, rw);
    // The read stream is closed right after decoding; bytes, owned by this call, outlive it.
    SDL_RWclose(rw);
    if (!loaded)
        return refuse(sdlError());
    // A picture of another size than its header announced is damage the decoder did not notice.
    if (loaded->w != screen.width || loaded->h != screen.height)
    {
        const std::wstring given = std::to_wstring(loaded->w) + L" x " + std::to_wstring(loaded->h);
        SDL_FreeSurface(loaded);
        return refuse(L"it decodes to " + given + L" pixels, not the " + std::to_wstring(screen.width) + L" x " +
                      std::to_wstring(screen.height) + L" its header announces");
    }
    // Whatever the file's own layout, ARGB8888 makes each pixel one 32-bit value with alpha in the
    // top byte.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb)
        return refuse(sdlError());
    mWidth = argb->w;
    mHeight = argb->h;
    mBytesPerPixel = 4;
    mPixels.resize(std::size_t(mWidth) * std::size_t(mHeight));
    // Surfaces that need locking are read only while locked; a failed lock drops the pixels after
    // the surface is freed.
    const bool locked = SDL_MUSTLOCK(argb) ? SDL_LockSurface(argb) == 0 : true;
    if (locked)
    {
        // Copied row by row because the surface pitch can be wider than width * 4 bytes.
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
        return refuse(sdlError());
    }
    return CV_OK;
}

CVResultEnum ImageDataSdl::copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask)
{
    // Refuses when nothing was decoded or the pixels do not match the stored size.
    if (mPixels.size() != std::size_t(mWidth) * std::size_t(mHeight) || mPixels.empty())
        return CV_FAIL;
    // The mask takes the image size with every bit clear, so only pixels set below count as hits.
    mask.reset(mWidth, mHeight);
    for (int y = 0; y < mHeight; ++y)
    {
        const std::uint32_t* in = mPixels.data() + std::size_t(y) * std::size_t(mWidth);
        std::uint8_t* out = dest + std::size_t(y) * rowPitch;
        for (int x = 0; x < mWidth; ++x)
        {
            const std::uint32_t v = in[x];
            // Bytes go out as B, G, R, A: 0x80FF0000 becomes 00 00 FF 80, and its alpha 128 sets
            // the mask bit.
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
