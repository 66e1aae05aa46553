#pragma once
// Reads the pixel size an image file announces in its header (PNG, JPEG, GIF, BMP, TGA), without
// decoding it, so that a hostile header cannot make a decoder allocate gigabytes.

#include <cstddef>
#include <cstdint>

namespace render {

enum class ImageHeaderResult
{
    Size,      // width and height were read
    Unknown,   // the header could not be read (the decoder will reject the file)
};

/// type: "PNG", "JPG", "GIF", "BMP" or "TGA". For GIF the size is the largest of the logical screen
/// and every image frame.
ImageHeaderResult peekImageSize(const std::uint8_t* data, std::size_t size, const char* type, std::int64_t& width,
                                std::int64_t& height);

/// True when a PNG file's chunks lie wholly within the data up to and including IEND. The PNG
/// decoder cannot tell a short read from data, so a truncated file must not reach it.
bool pngChunksComplete(const std::uint8_t* data, std::size_t size);

} // namespace render
