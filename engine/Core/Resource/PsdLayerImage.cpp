/*
 * Holds one layer's raw pixels. The constructor fixes the size from the layer rectangle, openBytes
 * keeps the bytes when there are enough, and copyPixels copies them row by row at the destination
 * pitch while building the alpha mask.
 */
#include "Core/Resource/PsdLayerImage.h"

#include "Core/Resource/Texture.h"

#include <cstring>

namespace render {

ImageDataRaw::ImageDataRaw(float layerWidth, float layerHeight)
{
    // Guard the float-to-int conversion against values no layer can have.
    mWidth = layerWidth >= 1.0f && layerWidth <= float(kMaxImageDimension) ? static_cast<int>(layerWidth) : 0;
    // In-range values are truncated, so 12.9 becomes 12.
    mHeight = layerHeight >= 1.0f && layerHeight <= float(kMaxImageDimension) ? static_cast<int>(layerHeight) : 0;
}

CVResultEnum ImageDataRaw::openBytes(std::vector<std::uint8_t> bytes, const std::wstring&)
{
    if (!imageSizeAcceptable(mWidth, mHeight) || bytes.size() < byteSize())
        return CV_FAIL;
    mPixels = std::move(bytes);
    return CV_OK;
}

CVResultEnum ImageDataRaw::copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask)
{
    // Checked again because copyPixels may run without a successful openBytes.
    if (mPixels.size() < byteSize())
        return CV_FAIL;
    mask.reset(mWidth, mHeight);
    const std::size_t row = std::size_t(mWidth) * 4;
    for (int y = 0; y < mHeight; ++y)
    {
        const std::uint8_t* in = mPixels.data() + std::size_t(y) * row;
        // Copied row by row because the destination pitch may exceed width * 4.
        std::memcpy(dest + std::size_t(y) * rowPitch, in, row);
        for (int x = 0; x < mWidth; ++x)
            if (in[4 * x + 3] >= 10)
                mask.setIndex(std::size_t(y) * std::size_t(mWidth) + std::size_t(x));
    }
    return CV_OK;
}

} // namespace render
