#pragma once
// What an image file must look like before any decoder sees it: the format its extension declares,
// that format's signature (TGA has none, so its header is validated instead), and the pixel size its
// header announces, read without decoding so that a hostile header cannot make a decoder allocate
// gigabytes.
//
//   ImageScreen s = screenImage(ImageFormat::Jpeg, bytes.data(), bytes.size());
//   if (s.verdict != ImageVerdict::Accepted) refuse();

#include <cstddef>
#include <cstdint>
#include <string>

namespace render {

/// The image formats the loader decodes. Every other extension (".svg", ".xcf", ".webp"...) is None
/// and never reaches a decoder.
enum class ImageFormat
{
    None,
    Bmp,
    Dds,
    Gif,
    Jpeg,
    Png,
    Tga,
};

/// The format an extension declares: ".bmp", ".dds", ".gif", ".jpg", ".png" or ".tga", compared
/// exactly (lower case, dot included); None for anything else.
ImageFormat imageFormatOf(const std::wstring& extension);
/// "BMP", "DDS", "GIF", "JPEG", "PNG", "TGA"; "none" for None.
const wchar_t* imageFormatName(ImageFormat format);

/// True when the data start as a file of the format does: JPEG FF D8 FF, PNG's 8-byte signature,
/// BMP "BM", GIF "GIF87a" or "GIF89a", DDS "DDS ", and for TGA an 18-byte header whose image type,
/// colour map, pixel depth and layout are ones the decoder reads.
bool hasImageSignature(ImageFormat format, const std::uint8_t* data, std::size_t size);

/// The pixel size the header announces, or false when the header does not give one. For GIF the
/// size is the largest of the logical screen and every image frame; for BMP and TGA the absolute
/// values.
bool readImageSize(ImageFormat format, const std::uint8_t* data, std::size_t size, std::int64_t& width,
                   std::int64_t& height);

enum class ImageVerdict
{
    Accepted,
    NoDecoder,      // the format is None
    WrongSignature, // the bytes are not a file of the declared format
    NoSize,         // the header gives no pixel size
    TooLarge,       // the announced size is zero or beyond the limits (imageSizeAcceptable)
    TooLittleData,  // the file is too short to hold a picture of the announced size
    Inconsistent,   // the data contradict the header (ImageScreen::problem says how)
};

struct ImageScreen
{
    ImageVerdict verdict = ImageVerdict::NoDecoder;
    std::int64_t width = 0; // as announced, when read
    std::int64_t height = 0;
    const wchar_t* problem = nullptr; // for Inconsistent
};

/// False when the data are too short to hold a picture of width x height in the format's densest
/// coding: uncompressed BMP and TGA rows, run-length BMP codes and TGA packets, 1032:1 for PNG's deflate, one bit
/// per 8 x 8 block for JPEG. Decoders allocate the whole picture before they find the data short,
/// and JPEG's fills in what is missing, so a small file must not announce a large picture. GIF's
/// bound depends on its LZW data and is applied by its decoder; DDS's decoder checks its data.
bool dataCanHoldImage(ImageFormat format, const std::uint8_t* data, std::size_t size, std::int64_t width,
                      std::int64_t height);

/// Every check made before decoding, in order: a known format, its signature, a readable size,
/// that size within the limits, data enough for it, and for run-length BMP data a walk that finds
/// every code inside the picture (BmpRunLength.h).
ImageScreen screenImage(ImageFormat format, const std::uint8_t* data, std::size_t size);

/// True when a PNG file's chunks lie wholly within the data up to and including IEND. The PNG
/// decoder cannot tell a short read from data, so a truncated file must not reach it.
bool pngChunksComplete(const std::uint8_t* data, std::size_t size);

} // namespace render
