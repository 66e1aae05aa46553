#pragma once
// GIF images decoded by our own code (the first frame, as the picture): palette, transparency from
// the graphic control block, interlacing, LZW. Input is untrusted: every read is bounded and a file
// that ends before its image data does is rejected.

#include "Core/Resource/ImageData.h"

#include <cstdint>
#include <vector>

namespace render {

class ImageDataGif final : public ImageData
{
public:
    CVResultEnum openBytes(std::vector<std::uint8_t> bytes, const std::wstring& extension) override;
    /// Writes ARGB32 pixels; mask bits where alpha >= 50 (as for the other picture formats).
    CVResultEnum copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask) override;

private:
    std::vector<std::uint32_t> mPixels;
};

} // namespace render
