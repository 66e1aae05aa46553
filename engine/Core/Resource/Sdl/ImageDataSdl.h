#pragma once
// BMP, JPEG, PNG and TGA images decoded by SDL2_image into 8-bit ARGB, rows top-down, each by the
// decoder of the format its extension declares (never by a decoder chosen from the bytes).

#include "Core/Resource/ImageData.h"

#include <cstdint>
#include <vector>

namespace render {

class ImageDataSdl final : public ImageData
{
public:
    /// Decodes the whole image with the decoder of the extension's format. CV_FAIL for any other
    /// extension, bytes without that format's signature, a header announcing a size out of range, a
    /// picture of another size than announced, or data the decoder rejects.
    CVResultEnum openBytes(std::vector<std::uint8_t> bytes, const std::wstring& extension) override;
    /// Writes A·2^24 + R·2^16 + G·2^8 + B per pixel; mask bits where alpha >= 50.
    CVResultEnum copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask) override;

private:
    std::vector<std::uint32_t> mPixels;
};

} // namespace render
