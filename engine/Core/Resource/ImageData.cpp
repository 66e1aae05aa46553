/*
 * Gives the byte-size arithmetic for each pixel format, the common ImageData plumbing, and
 * decodeToArgb32. open reads the stream whole and hands the bytes to the decoder's openBytes, and
 * refuse records a reason for failure(). decodeToArgb32 runs copyPixels into a tightly packed
 * buffer and expands it to one 32-bit value per pixel.
 */
#include "Core/Resource/ImageData.h"

#include "Core/File/Stream.h"
#include "Core/Resource/S3tcDecoder.h"
#include "Core/Resource/Texture.h"

namespace render {

int blockBytes(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::DXT1:
        return 8;
    case PixelFormat::DXT3:
    case PixelFormat::DXT5:
        return 16;
    case PixelFormat::ARGB32:
        break;
    }
    return 0;
}

std::size_t tightRowPitch(PixelFormat format, int width)
{
    const int block = blockBytes(format);
    if (block == 0)
        return std::size_t(width) * 4;
    // Widths round up to whole blocks. Example: width 10 in DXT1 gives 3 blocks * 8 = 24 bytes.
    return std::size_t((width + 3) / 4) * std::size_t(block);
}

std::size_t levelBytes(PixelFormat format, int width, int height)
{
    // Compressed heights round up to block rows, e.g. height 5 gives 2 rows.
    const std::size_t rows = blockBytes(format) == 0 ? std::size_t(height) : std::size_t((height + 3) / 4);
    return tightRowPitch(format, width) * rows;
}

bool imageSizeAcceptable(std::int64_t width, std::int64_t height)
{
    // Both sides are checked against 16384 first, so the product cannot overflow. Example: 16384 x
    // 4096 = 2^26 passes, while 16384 x 4097 is refused.
    return width > 0 && height > 0 && width <= kMaxImageDimension && height <= kMaxImageDimension &&
           std::uint64_t(width) * std::uint64_t(height) <= kMaxImagePixels;
}

ImageData::~ImageData() = default;

CVResultEnum ImageData::open(base::Stream& stream, const std::wstring& extension)
{
    std::vector<std::uint8_t> bytes;
    CV_RETURN_IF_FAILED(base::readWhole(stream, bytes));
    return openBytes(std::move(bytes), extension);
}

CVResultEnum ImageData::refuse(std::wstring reason)
{
    mFailure = std::move(reason);
    return CV_FAIL;
}

std::size_t ImageData::destinationBytes(std::size_t rowPitch) const
{
    const std::size_t rows = blockBytes(mFormat) == 0 ? std::size_t(mHeight) : std::size_t((mHeight + 3) / 4);
    return rowPitch * rows;
}

CVResultEnum decodeToArgb32(ImageData& image, std::vector<std::uint32_t>& outPixels, AlphaMask& mask)
{
    const std::size_t pitch = tightRowPitch(image.format(), image.width());
    // The buffer is sized from the same pitch passed to copyPixels, matching its dest contract.
    std::vector<std::uint8_t> level(image.destinationBytes(pitch));
    CV_RETURN_IF_FAILED(image.copyPixels(level.data(), pitch, mask));
    if (blockBytes(image.format()) != 0)
    {
        // Compressed block rows are expanded into outPixels by the S3TC decoder instead of the
        // byte loop below.
        decodeS3tc(image.format(), level.data(), pitch, image.width(), image.height(), outPixels);
        return CV_OK;
    }
    outPixels.resize(std::size_t(image.width()) * std::size_t(image.height()));
    for (std::size_t i = 0; i < outPixels.size(); ++i)
    {
        // Each pixel's bytes B, G, R, A are reassembled into one little-endian value.
        const std::uint8_t* p = level.data() + 4 * i;
        outPixels[i] = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                       (std::uint32_t(p[3]) << 24);
    }
    return CV_OK;
}

} // namespace render
