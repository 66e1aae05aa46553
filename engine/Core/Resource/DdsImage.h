#pragma once
// DDS images read by our own code: 32-bit (or 24-bit) uncompressed pixels and DXT1/3/5 blocks, kept
// as stored so that compressed data reach the device compressed. The hit mask is built from the
// pixels (alpha > 10), decoding compressed blocks on the way.

#include "Core/Resource/ImageData.h"

#include <cstdint>
#include <vector>

namespace render {

class ImageDataDDS final : public ImageData
{
public:
    /// Checks the "DDS " magic and the 124-byte header, takes width, height, mipmap count and the
    /// format (four-character codes DXT1, DXT3, DXT5, or uncompressed 24/32-bit RGB). CV_FAIL for
    /// another code, a size out of range, or fewer bytes than level 0 needs.
    CVResultEnum openBytes(std::vector<std::uint8_t> bytes, const std::wstring& extension) override;
    /// Level 0 only: ARGB32 rows (24-bit and alpha-less data get alpha 255) or block rows as stored.
    CVResultEnum copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask) override;

private:
    std::vector<std::uint8_t> mBytes;
    std::size_t mDataOffset = 128;
    int mBitCount = 32;
    std::uint32_t mMasks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
};

} // namespace render
