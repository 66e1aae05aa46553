#pragma once
// Image data made from pixels already in memory (0xAARRGGBB, top row first): generated textures,
// atlases built at run time, test and benchmark pictures. The alpha mask marks pixels whose alpha
// is at least 50, as for decoded images.

#include "Core/Resource/ImageData.h"

#include <cstdint>
#include <vector>

namespace render {

class PixelImageData final : public ImageData
{
public:
    PixelImageData(int width, int height, std::vector<std::uint32_t> pixels);

    CVResultEnum copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask) override;
    /// Not a file format: always fails.
    CVResultEnum openBytes(std::vector<std::uint8_t> bytes, const std::wstring& extension) override;

private:
    std::vector<std::uint32_t> mPixels;
};

} // namespace render
