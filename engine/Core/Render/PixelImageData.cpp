/*
 * Wraps a 0xAARRGGBB pixel array as image data. The constructor fixes the size and the pixel
 * count, copyPixels copies the rows into a destination with a given pitch while it builds the
 * alpha mask, and openBytes never succeeds.
 */
#include "Core/Render/PixelImageData.h"

#include "Core/Resource/Texture.h"

#include <cstring>

namespace render {

PixelImageData::PixelImageData(int width, int height, std::vector<std::uint32_t> pixels) : mPixels(std::move(pixels))
{
    // The product is taken in size_t so large sizes do not overflow int. Any non-positive side
    // makes the image 0 x 0: for 4 x 0, wanted is 0, both sides become 0 and the vector is
    // emptied.
    const std::size_t wanted = width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0;
    mWidth = wanted != 0 ? width : 0;
    mHeight = wanted != 0 ? height : 0;
    // A short vector is padded with zero pixels and a long one is cut, so every row that
    // copyPixels reads is in bounds.
    mPixels.resize(wanted, 0);
}

CVResultEnum PixelImageData::copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask)
{
    // Each destination row must hold width * 4 bytes; a width of 10 needs a rowPitch of at least
    // 40.
    if (dest == nullptr || rowPitch < std::size_t(mWidth) * 4)
        return CV_FAIL;
    // The mask is sized to the image before any bits are set.
    mask.reset(mWidth, mHeight);
    for (int y = 0; y < mHeight; ++y)
    {
        const std::uint32_t* row = mPixels.data() + std::size_t(y) * std::size_t(mWidth);
        std::memcpy(dest + std::size_t(y) * rowPitch, row, std::size_t(mWidth) * 4);
        // The top byte of 0xAARRGGBB is the alpha, so 0x32FFFFFF (alpha 50) is marked and
        // 0x31FFFFFF is not.
        for (int x = 0; x < mWidth; ++x)
            if ((row[x] >> 24) >= 50)
                mask.set(x, y);
    }
    return CV_OK;
}

CVResultEnum PixelImageData::openBytes(std::vector<std::uint8_t> /*bytes*/, const std::wstring& /*extension*/)
{
    return CV_FAIL;
}

} // namespace render
