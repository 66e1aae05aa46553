#pragma once
// Decoded (or decodable) pixels of one image, as the image loader hands them to a device texture.
//
// `open` reads the image from a stream (the header, or the whole image); `copyPixels` writes level 0
// into the texture's memory with the given row pitch and fills the alpha mask. Implementations:
// `render::ImageDataSdl` (BMP, JPEG, PNG, TGA), `render::ImageDataGif` (GIF), `render::ImageDataDDS`
// (DDS: 32-bit ARGB or DXT1/3/5, copied as stored) and `render::ImageDataRaw` (the pixels of a layer
// of a `.psd` file).
// Created by `render::ImageLoader::create`, owned by the caller.

#include "Core/App/ResultCode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace base {
class Stream;
}

namespace render {

class AlphaMask;

/// Pixel formats of image data. ARGB32 is a little-endian 32-bit A·2^24 + R·2^16 + G·2^8 + B per
/// pixel (bytes B, G, R, A in memory); the DXT formats are S3TC blocks of 4 x 4 pixels.
enum class PixelFormat : int
{
    ARGB32 = 0,
    DXT1 = 1,
    DXT3 = 2,
    DXT5 = 3,
};

/// Bytes of one 4 x 4 block of a compressed format (8 for DXT1, 16 for DXT3/5), 0 for ARGB32.
int blockBytes(PixelFormat format);
/// Bytes of one level of the given size in the given format (rows of pixels or of blocks).
std::size_t levelBytes(PixelFormat format, int width, int height);
/// Bytes of one row in the tightly packed layout: width * 4, or one row of blocks.
std::size_t tightRowPitch(PixelFormat format, int width);

/// The largest width or height any decoder accepts; larger headers are rejected before decoding.
constexpr int kMaxImageDimension = 16384;
/// The largest pixel count any decoder accepts (256 MiB of ARGB32).
constexpr std::uint64_t kMaxImagePixels = std::uint64_t(1) << 26;
/// True when width x height is a size the decoders accept (both positive and within the limits).
bool imageSizeAcceptable(std::int64_t width, std::int64_t height);

class ImageData
{
public:
    virtual ~ImageData();

    /// Reads the image from the stream; extension is the lower-case extension that chose the
    /// decoder (".png"...). CV_FAIL when the data are not an image of this kind.
    virtual CVResultEnum open(base::Stream& stream, const std::wstring& extension);
    /// Writes level 0 into dest, row by row with rowPitch bytes between rows (for DXT formats a
    /// row is a row of 4 x 4 blocks), and sizes and fills the alpha mask. dest must hold
    /// rowPitch * rows bytes, rows being height (ARGB32) or (height + 3) / 4 (DXT).
    virtual CVResultEnum copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask) = 0;
    /// width * height * 4.
    std::size_t byteSize() const { return std::size_t(mWidth) * std::size_t(mHeight) * 4; }

    /// Parses the image from memory (what `open` does after reading the stream whole).
    virtual CVResultEnum openBytes(std::vector<std::uint8_t> bytes, const std::wstring& extension) = 0;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    int bytesPerPixel() const { return mBytesPerPixel; }
    int mipmapCount() const { return mMipmapCount; }
    PixelFormat format() const { return mFormat; }
    /// Bytes copyPixels writes with the given pitch.
    std::size_t destinationBytes(std::size_t rowPitch) const;
    /// Why the last open failed, in words for a log line ("" when the decoder gave no reason).
    const std::wstring& failure() const { return mFailure; }

protected:
    /// Records why the data are refused; returns CV_FAIL.
    CVResultEnum refuse(std::wstring reason);

    std::wstring mFailure;
    int mWidth = 0;
    int mHeight = 0;
    int mBytesPerPixel = 4;
    int mMipmapCount = 1;
    PixelFormat mFormat = PixelFormat::ARGB32;
};

/// Decodes the image's level 0 into tightly packed ARGB32 pixels (DXT data through the S3TC decoder)
/// and fills the mask as copyPixels does. Used where a device cannot take the stored format and by
/// tools. `image` must be open.
CVResultEnum decodeToArgb32(ImageData& image, std::vector<std::uint32_t>& outPixels, AlphaMask& mask);

} // namespace render
