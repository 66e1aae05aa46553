#pragma once
// BMP, GIF, JPEG, PNG and TGA images decoded by SDL2_image into 8-bit ARGB, rows top-down.

#include "Core/Resource/ImageData.h"

#include <cstdint>
#include <vector>

namespace render {

class ImageDataSdl final : public ImageData
{
public:
    /// Decodes the whole image. The extension picks the decoder (".tga" must be named: TGA files
    /// carry no magic number). CV_FAIL for an unknown extension, a header announcing a size out of
    /// range, or data the decoder rejects.
    CVResultEnum openBytes(std::vector<std::uint8_t> bytes, const std::wstring& extension) override;
    /// Writes A·2^24 + R·2^16 + G·2^8 + B per pixel; mask bits where alpha >= 50.
    CVResultEnum copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask) override;

private:
    std::vector<std::uint32_t> mPixels;
};

} // namespace render
