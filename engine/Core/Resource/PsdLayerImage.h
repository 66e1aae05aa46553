#pragma once
// The pixels of one layer of a `.psd` file, as its container's stream delivers them: width x height
// little-endian ARGB values. Width and height come from the layer's rectangle.

#include "Core/Resource/ImageData.h"

#include <cstdint>
#include <vector>

namespace render {

class ImageDataRaw final : public ImageData
{
public:
    ImageDataRaw(float layerWidth, float layerHeight);

    /// CV_FAIL for an empty or oversized layer, or fewer bytes than width * height * 4.
    CVResultEnum openBytes(std::vector<std::uint8_t> bytes, const std::wstring& extension) override;
    /// Copies the pixels unchanged; mask bits where alpha >= 10.
    CVResultEnum copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask) override;

private:
    std::vector<std::uint8_t> mPixels;
};

} // namespace render
