/*
 * Reads DDS images held in memory, for uncompressed RGB or RGBA data or DXT1, DXT3 and DXT5
 * blocks. openBytes keeps the bytes, checks the header, and records size, format, channel masks
 * and mip count; it fails when the top level's pixel data would not fit. copyPixels relies on
 * those fields to write the top level into a caller's buffer. It also fills an alpha mask of the
 * pixels whose alpha is above 10. Uncompressed pixels are converted to 4-byte BGRA, while
 * compressed data are copied as blocks and decoded only to build the mask.
 */
#include "Core/Resource/DdsImage.h"

#include "Core/App/Log.h"
#include "Core/Resource/S3tcDecoder.h"
#include "Core/Resource/Texture.h"

#include <bit>
#include <cstring>

namespace render {
namespace {

constexpr std::uint32_t kFourCcFlag = 0x4;
constexpr std::uint32_t kRgbFlag = 0x40;
constexpr std::uint32_t kAlphaPixelsFlag = 0x1;

std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// Scales the masked field of a pixel to 0..255.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask)
{
    // An empty mask yields 0. Otherwise the field is shifted down and stretched to 0..255 with
    // rounding. For example, mask 0x1F gives max 31, and a value of 16 becomes (16 x 255 + 15) /
    // 31 = 132.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    const std::uint32_t value = (pixel & mask) >> shift;
    return max == 255 ? value : (value * 255 + max / 2) / max;
}

} // namespace

CVResultEnum ImageDataDDS::openBytes(std::vector<std::uint8_t> bytes, const std::wstring&)
{
    mBytes = std::move(bytes);
    if (mBytes.size() < 4 || std::memcmp(mBytes.data(), "DDS ", 4) != 0)
        return CV_FAIL;
    // The 4-byte magic plus the 124-byte header. The fields below are read at their header
    // offsets, with the pixel format block at offset 72.
    if (mBytes.size() < 128)
        return CV_FAIL;
    const std::uint8_t* h = mBytes.data() + 4;
    const std::uint32_t height = le32(h + 8);
    const std::uint32_t width = le32(h + 12);
    const std::uint32_t mipmaps = le32(h + 24);
    const std::uint8_t* pf = h + 72;
    const std::uint32_t pfFlags = le32(pf + 4);
    if (!imageSizeAcceptable(width, height))
        return CV_FAIL;
    mWidth = static_cast<int>(width);
    mHeight = static_cast<int>(height);
    // A mip count of 0 means one level, and counts above 32 are held to 32.
    mMipmapCount = mipmaps == 0 ? 1 : static_cast<int>(mipmaps > 32 ? 32 : mipmaps);
    mBytesPerPixel = 4;

    if (pfFlags & kFourCcFlag)
    {
        const std::uint8_t* code = pf + 8;
        if (std::memcmp(code, "DXT1", 4) == 0)
            mFormat = PixelFormat::DXT1;
        else if (std::memcmp(code, "DXT3", 4) == 0)
            mFormat = PixelFormat::DXT3;
        else if (std::memcmp(code, "DXT5", 4) == 0)
            mFormat = PixelFormat::DXT5;
        else
            return CV_FAIL;
    }
    else
    {
        mFormat = PixelFormat::ARGB32;
        mBitCount = static_cast<int>(le32(pf + 12));
        if (!(pfFlags & kRgbFlag) || (mBitCount != 32 && mBitCount != 24))
            return CV_FAIL;
        for (int i = 0; i < 4; ++i)
            mMasks[i] = le32(pf + 16 + 4 * i);
        // Without the alpha-pixels flag the alpha mask is dropped, so copyPixels writes alpha 255.
        if (!(pfFlags & kAlphaPixelsFlag))
            mMasks[3] = 0;
        // All-zero colour masks fall back to 8-bit red, green and blue fields.
        if (mMasks[0] == 0 && mMasks[1] == 0 && mMasks[2] == 0)
        {
            mMasks[0] = 0x00FF0000u;
            mMasks[1] = 0x0000FF00u;
            mMasks[2] = 0x000000FFu;
        }
    }
    // Only the top level must fit: width x height x bytes per pixel when uncompressed, or
    // levelBytes for block formats.
    const std::size_t need = mFormat == PixelFormat::ARGB32
                                 ? std::size_t(mWidth) * std::size_t(mHeight) * std::size_t(mBitCount / 8)
                                 : levelBytes(mFormat, mWidth, mHeight);
    if (mBytes.size() - mDataOffset < need)
        return CV_FAIL;
    return CV_OK;
}

CVResultEnum ImageDataDDS::copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask)
{
    if (mBytes.size() < mDataOffset || mWidth <= 0 || mHeight <= 0)
        return CV_FAIL;
    // The mask is reset to the image size before any pixel sets it.
    mask.reset(mWidth, mHeight);
    const std::uint8_t* data = mBytes.data() + mDataOffset;
    if (mFormat == PixelFormat::ARGB32)
    {
        const std::size_t srcBpp = std::size_t(mBitCount / 8);
        for (int y = 0; y < mHeight; ++y)
        {
            std::uint8_t* out = dest + std::size_t(y) * rowPitch;
            // Source rows are tightly packed, while destination rows lie rowPitch bytes apart.
            const std::uint8_t* in = data + std::size_t(y) * std::size_t(mWidth) * srcBpp;
            for (int x = 0; x < mWidth; ++x, in += srcBpp, out += 4)
            {
                // 24-bit pixels are assembled from three little-endian bytes.
                const std::uint32_t raw = srcBpp == 4 ? le32(in) : (std::uint32_t(in[0]) | (std::uint32_t(in[1]) << 8) |
                                                                    (std::uint32_t(in[2]) << 16));
                const std::uint32_t a = mMasks[3] ? channel(raw, mMasks[3]) : 255;
                out[0] = static_cast<std::uint8_t>(channel(raw, mMasks[2]));
                out[1] = static_cast<std::uint8_t>(channel(raw, mMasks[1]));
                out[2] = static_cast<std::uint8_t>(channel(raw, mMasks[0]));
                out[3] = static_cast<std::uint8_t>(a);
                if (a > 10)
                    mask.setIndex(std::size_t(y) * std::size_t(mWidth) + std::size_t(x));
            }
        }
        return CV_OK;
    }

    // Each destination row holds one row of 4 x 4 blocks, so there are (height + 3) / 4 of them;
    // for example, a height of 10 gives 3 block rows.
    const std::size_t srcPitch = tightRowPitch(mFormat, mWidth);
    const int blockRows = (mHeight + 3) / 4;
    for (int by = 0; by < blockRows; ++by)
        std::memcpy(dest + std::size_t(by) * rowPitch, data + std::size_t(by) * srcPitch, srcPitch);
    // The decoded pixels serve only the mask, with the top byte of each taken as alpha.
    std::vector<std::uint32_t> pixels;
    decodeS3tc(mFormat, data, srcPitch, mWidth, mHeight, pixels);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if ((pixels[i] >> 24) > 10)
            mask.setIndex(i);
    return CV_OK;
}

} // namespace render
