/*
 * Screens image bytes before any decoder sees them. Per-format signature checks and header parsers
 * read the announced pixel size, and per-format bounds give the fewest bytes a picture of that
 * size needs. screenImage runs these in a fixed order: signature, size, size limits, data bound,
 * and, for run-length BMP, a walk of its codes. It stops at the first failure, so its verdict
 * names the earliest check the bytes failed. Every reader takes a raw pointer with an explicit
 * length and builds multi-byte fields through the be/le helpers, so the host's byte order does not
 * matter.
 */
#include "Core/Resource/ImageHeader.h"

#include "Core/Resource/BmpRunLength.h"
#include "Core/Resource/ImageData.h"

#include <algorithm>
#include <cstring>

namespace render {
namespace {

const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Big-endian 16-bit read. The 32-bit readers join two 16-bit halves, so bytes 00 00 01 00 give 256
// through be32 and 65536 through le32.
std::uint32_t be16(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 8) | p[1]; }
std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8); }
std::uint32_t be32(const std::uint8_t* p) { return (be16(p) << 16) | be16(p + 2); }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }

bool startsWith(const std::uint8_t* d, std::size_t n, const void* prefix, std::size_t length)
{
    // Fails on buffers shorter than the prefix, so memcmp never reads past n and callers may pass
    // any length.
    return n >= length && std::memcmp(d, prefix, length) == 0;
}

bool jpegSignature(const std::uint8_t* d, std::size_t n) { return startsWith(d, n, "\xFF\xD8\xFF", 3); }
bool pngSignature(const std::uint8_t* d, std::size_t n) { return startsWith(d, n, kPngSignature, 8); }
bool gifSignature(const std::uint8_t* d, std::size_t n)
{
    return startsWith(d, n, "GIF87a", 6) || startsWith(d, n, "GIF89a", 6);
}

// A TGA header the decoder reads: a known image type with a pixel depth that type allows, a colour
// map exactly where the type needs one, no interleaving, and the ID field and colour map inside the
// file.
bool tgaHeaderValid(const std::uint8_t* d, std::size_t n)
{
    // 18 is the fixed TGA header length, and every field read below lies inside it.
    if (n < 18)
        return false;
    const std::uint8_t idLength = d[0];
    const std::uint8_t mapType = d[1];
    const std::uint8_t type = d[2];
    const std::uint32_t mapLength = le16(d + 5);
    const std::uint8_t mapEntryBits = d[7];
    const std::uint8_t depth = d[16];
    const std::uint8_t descriptor = d[17];
    // Only map types 0 and 1 are allowed, and any bit in the descriptor's top two bits means
    // interleaving.
    if (mapType > 1 || (descriptor & 0xC0) != 0)
        return false;
    const bool mapEntryKnown = mapEntryBits == 15 || mapEntryBits == 16 || mapEntryBits == 24 || mapEntryBits == 32;
    if (mapType == 1 && !mapEntryKnown)
        return false;
    switch (type)
    {
    case 1: // colour-mapped, plain and run-length encoded
    case 9:
        if (mapType != 1 || depth != 8)
            return false;
        break;
    case 2: // true colour
    case 10:
        if (depth != 15 && depth != 16 && depth != 24 && depth != 32)
            return false;
        break;
    case 3: // grey
    case 11:
        if (depth != 8)
            return false;
        break;
    default:
        return false;
    }
    // Colour-map size is entries times whole bytes per entry; for example, 256 entries of 15 bits
    // take 256 * 2 = 512 bytes. It is computed in 64 bits so the sum with 18 and the ID length
    // cannot wrap.
    const std::uint64_t mapBytes = mapType == 1 ? std::uint64_t(mapLength) * ((mapEntryBits + 7u) / 8u) : 0;
    return std::uint64_t(n) >= 18u + idLength + mapBytes;
}

bool dds(const std::uint8_t* d, std::size_t n, std::int64_t& w, std::int64_t& h)
{
    // The whole 128-byte header is required, though only height (offset 12) and width (offset 16)
    // are read; height comes first in this layout.
    if (n < 128 || !startsWith(d, n, "DDS ", 4))
        return false;
    h = le32(d + 12);
    w = le32(d + 16);
    return true;
}

bool png(const std::uint8_t* d, std::size_t n, std::int64_t& w, std::int64_t& h)
{
    // IHDR must follow the signature and its 4-byte length, which puts width and height at the
    // fixed offsets 16 and 20.
    if (n < 24 || !pngSignature(d, n) || std::memcmp(d + 12, "IHDR", 4) != 0)
        return false;
    w = be32(d + 16);
    h = be32(d + 20);
    return true;
}

bool jpeg(const std::uint8_t* d, std::size_t n, std::int64_t& w, std::int64_t& h)
{
    if (n < 4 || !jpegSignature(d, n))
        return false;
    // Walks the markers after the start-of-image marker until the first frame header.
    std::size_t pos = 2;
    while (pos + 4 <= n)
    {
        if (d[pos] != 0xFF)
            return false;
        const std::uint8_t marker = d[pos + 1];
        if (marker == 0xFF)
        {
            ++pos; // fill byte
            continue;
        }
        // These markers carry no length field, so only their two marker bytes are skipped.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
        {
            pos += 2;
            continue;
        }
        const std::size_t length = be16(d + pos + 2);
        // Start-of-frame markers are C0 to CF except C4, C8 and CC. After the marker come a
        // length, a precision byte, then height at pos+5 and width at pos+7.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
        {
            if (pos + 9 > n)
                return false;
            h = be16(d + pos + 5);
            w = be16(d + pos + 7);
            return true;
        }
        // A length below 2 cannot cover its own field and would keep the walk from moving forward.
        if (length < 2)
            return false;
        // The segment length counts its two length bytes but not the two marker bytes, hence 2 +
        // length.
        pos += 2 + length;
    }
    // Data ended before any frame header, so there is no size.
    return false;
}

bool gif(const std::uint8_t* d, std::size_t n, std::int64_t& w, std::int64_t& h)
{
    // Width and height start at the logical screen size and are raised to each frame's size. True
    // is returned even when the walk stops early on short or unknown data, keeping whatever size
    // was read.
    if (n < 13 || !gifSignature(d, n))
        return false;
    w = le16(d + 6);
    h = le16(d + 8);
    std::size_t pos = 13;
    // A set high flag bit means a colour table follows the 13-byte screen descriptor, holding 2 <<
    // (flags & 7) entries of 3 bytes; for example, flags & 7 == 7 gives 256 entries, or 768 bytes.
    if (d[10] & 0x80)
        pos += 3u * (2u << (d[10] & 7));
    // Skips length-prefixed sub-blocks through the zero-length terminator, and returns false when
    // the data end first.
    auto skipSubBlocks = [&]() {
        while (pos < n)
        {
            const std::size_t len = d[pos++];
            if (len == 0)
                return true;
            pos += len;
        }
        return false;
    };
    while (pos < n)
    {
        const std::uint8_t kind = d[pos++];
        if (kind == 0x3B) // trailer
            break;
        if (kind == 0x21) // extension: label, then sub-blocks
        {
            // Skips the extension's label byte.
            ++pos;
            if (!skipSubBlocks())
                break;
        }
        else if (kind == 0x2C) // image descriptor
        {
            // The descriptor's 9 bytes are left, top, width and height (16 bits each), then flags.
            if (pos + 9 > n)
                break;
            w = std::max<std::int64_t>(w, le16(d + pos + 4));
            h = std::max<std::int64_t>(h, le16(d + pos + 6));
            const std::uint8_t flags = d[pos + 8];
            pos += 9;
            // A local colour table uses the same size encoding as the global one.
            if (flags & 0x80)
                pos += 3u * (2u << (flags & 7));
            ++pos; // LZW minimum code size
            if (!skipSubBlocks())
                break;
        }
        else
        {
            break;
        }
    }
    return true;
}

bool bmp(const std::uint8_t* d, std::size_t n, std::int64_t& w, std::int64_t& h)
{
    if (n < 26 || d[0] != 'B' || d[1] != 'M')
        return false;
    const std::uint32_t headerSize = le32(d + 14);
    // Header size 12 is the core layout with unsigned 16-bit sides; 40 and above hold signed
    // 32-bit sides at offsets 18 and 22. Sizes from 13 to 39 are refused.
    if (headerSize != 12 && headerSize < 40)
        return false; // a header layout the decoder does not read
    if (headerSize == 12)
    {
        w = le16(d + 18);
        h = le16(d + 20);
        return true;
    }
    // Each side is reinterpreted as signed 32-bit and widened before negating, so even the most
    // negative value has an absolute value in range.
    const std::int64_t rawW = static_cast<std::int32_t>(le32(d + 18));
    const std::int64_t rawH = static_cast<std::int32_t>(le32(d + 22));
    w = rawW < 0 ? -rawW : rawW;
    h = rawH < 0 ? -rawH : rawH; // negative heights mark top-down rows
    return true;
}

bool tga(const std::uint8_t* d, std::size_t n, std::int64_t& w, std::int64_t& h)
{
    if (!tgaHeaderValid(d, n))
        return false;
    w = le16(d + 12);
    h = le16(d + 14);
    return true;
}

// Bytes per row of an uncompressed picture whose rows are padded to a multiple of align bytes.
std::uint64_t rowBytes(std::int64_t width, std::uint32_t bitsPerPixel, std::uint32_t align)
{
    // Rounds up to whole align-byte units; for example, width 3 at 24 bits with align 4 gives 72
    // bits, then (72 + 31) / 32 = 3 units, or 12 bytes. A depth of 0 counts as 1 so that a row
    // never needs zero bytes.
    const std::uint64_t bits = std::uint64_t(width) * std::max<std::uint32_t>(bitsPerPixel, 1);
    return (bits + 8u * align - 1) / (8u * align) * align;
}

bool bmpHolds(const std::uint8_t* d, std::size_t n, std::int64_t w, std::int64_t h)
{
    const std::uint32_t headerSize = le32(d + 14);
    // 34 bytes reach through the 32-bit compression field at offset 30; the core layout has no
    // such field and counts as uncompressed.
    if (n < (headerSize == 12 ? 26u : 34u))
        return false;
    const std::uint32_t bits = headerSize == 12 ? le16(d + 24) : le16(d + 28);
    const std::uint32_t compression = headerSize == 12 ? 0 : le32(d + 30);
    // Run-length data are held to what their codes can paint; rows of every other kind to the
    // plain layout, which the bit-field kinds share and the decoder also falls back to for kinds
    // it does not know.
    if (compression == 1 || compression == 2)
    {
        // The pixel-data offset is clamped to n so that n - offset cannot wrap when the header
        // points past the end.
        const std::size_t offset = std::min<std::size_t>(le32(d + 10), n);
        return std::uint64_t(w) * std::uint64_t(h) <= bmpRunLengthPixelBound(n - offset);
    }
    // Compares with the whole file size rather than the bytes after the offset, so header bytes
    // count toward the bound.
    return rowBytes(w, bits, 4) * std::uint64_t(h) <= n;
}

bool tgaHolds(const std::uint8_t* d, std::size_t n, std::int64_t w, std::int64_t h)
{
    // Bytes per pixel round up, so 15-bit pixels count as 2.
    const std::uint64_t pixelBytes = (d[16] + 7u) / 8u;
    const std::uint64_t pixels = std::uint64_t(w) * std::uint64_t(h);
    // Types 9, 10 and 11 are the run-length kinds tgaHeaderValid accepts. For example, 24-bit
    // pixels in 1000 bytes allow at most 128 * 1000 / 4 = 32000 pixels.
    if (d[2] >= 9) // run-length packets: a header byte and one value for up to 128 pixels
        return pixels <= 128u * std::uint64_t(n) / (1u + pixelBytes);
    return pixels * pixelBytes <= n;
}

bool pngHolds(const std::uint8_t* d, std::size_t n, std::int64_t w, std::int64_t h)
{
    std::uint32_t channels = 1;
    // Colour types other than 2, 4 and 6 count one channel, which covers grey and palette.
    switch (d[25]) // colour type: grey, RGB, palette, grey + alpha, RGBA
    {
    case 2:
        channels = 3;
        break;
    case 4:
        channels = 2;
        break;
    case 6:
        channels = 4;
        break;
    default:
        break;
    }
    // Each row is a filter byte and its pixels; deflate gives at most 1032 bytes per byte.
    const std::uint64_t raw = (1u + rowBytes(w, d[24] * channels, 1)) * std::uint64_t(h);
    // For example, 100 x 10 RGB at 8 bits gives rows of 1 + 300 bytes, or 3010 raw bytes, so at
    // least 3 file bytes are needed.
    return raw <= 1032u * std::uint64_t(n);
}

} // namespace

bool dataCanHoldImage(ImageFormat format, const std::uint8_t* data, std::size_t size, std::int64_t width,
                      std::int64_t height)
{
    // A non-positive side leaves nothing to multiply, so no bound is applied.
    if (width <= 0 || height <= 0)
        return true;
    switch (format)
    {
    case ImageFormat::Bmp:
        return size >= 18 && bmpHolds(data, size, width, height);
    case ImageFormat::Tga:
        return size >= 18 && tgaHolds(data, size, width, height);
    case ImageFormat::Png:
        return size >= 26 && pngHolds(data, size, width, height);
    case ImageFormat::Jpeg: // every 8 x 8 block of the picture takes at least one bit
        // 8 bits per byte, each able to cover a 64-pixel block, allow 512 pixels per byte; a
        // 1000-byte file may announce at most 512000 pixels.
        return std::uint64_t(width) * std::uint64_t(height) <= 512u * std::uint64_t(size);
    case ImageFormat::Dds:
    case ImageFormat::Gif:
    case ImageFormat::None:
        break;
    }
    return true;
}

ImageFormat imageFormatOf(const std::wstring& extension)
{
    // The comparison is exact and case-sensitive, so ".JPG" or ".jpeg" yield None.
    if (extension == L".bmp")
        return ImageFormat::Bmp;
    if (extension == L".dds")
        return ImageFormat::Dds;
    if (extension == L".gif")
        return ImageFormat::Gif;
    if (extension == L".jpg")
        return ImageFormat::Jpeg;
    if (extension == L".png")
        return ImageFormat::Png;
    if (extension == L".tga")
        return ImageFormat::Tga;
    return ImageFormat::None;
}

const wchar_t* imageFormatName(ImageFormat format)
{
    switch (format)
    {
    case ImageFormat::Bmp:
        return L"BMP";
    case ImageFormat::Dds:
        return L"DDS";
    case ImageFormat::Gif:
        return L"GIF";
    case ImageFormat::Jpeg:
        return L"JPEG";
    case ImageFormat::Png:
        return L"PNG";
    case ImageFormat::Tga:
        return L"TGA";
    case ImageFormat::None:
        break;
    }
    return L"none";
}

bool hasImageSignature(ImageFormat format, const std::uint8_t* data, std::size_t size)
{
    switch (format)
    {
    case ImageFormat::Bmp:
        return startsWith(data, size, "BM", 2);
    case ImageFormat::Dds:
        return startsWith(data, size, "DDS ", 4);
    case ImageFormat::Gif:
        return gifSignature(data, size);
    case ImageFormat::Jpeg:
        return jpegSignature(data, size);
    case ImageFormat::Png:
        return pngSignature(data, size);
    case ImageFormat::Tga:
        // TGA has no magic bytes, so the header rules decide instead.
        return tgaHeaderValid(data, size);
    case ImageFormat::None:
        break;
    }
    return false;
}

bool readImageSize(ImageFormat format, const std::uint8_t* data, std::size_t size, std::int64_t& width,
                   std::int64_t& height)
{
    // Zeroed first so that a failing parser leaves no stale size; GIF depends on it, since it only
    // raises the values with max.
    width = height = 0;
    switch (format)
    {
    case ImageFormat::Bmp:
        return bmp(data, size, width, height);
    case ImageFormat::Dds:
        return dds(data, size, width, height);
    case ImageFormat::Gif:
        return gif(data, size, width, height);
    case ImageFormat::Jpeg:
        return jpeg(data, size, width, height);
    case ImageFormat::Png:
        return png(data, size, width, height);
    case ImageFormat::Tga:
        return tga(data, size, width, height);
    case ImageFormat::None:
        break;
    }
    return false;
}

ImageScreen screenImage(ImageFormat format, const std::uint8_t* data, std::size_t size)
{
    ImageScreen screen;
    if (format == ImageFormat::None)
        return screen;
    // Each verdict is stored before its check, so an early return carries the check that failed.
    screen.verdict = ImageVerdict::WrongSignature;
    if (!hasImageSignature(format, data, size))
        return screen;
    screen.verdict = ImageVerdict::NoSize;
    if (!readImageSize(format, data, size, screen.width, screen.height))
        return screen;
    screen.verdict = ImageVerdict::TooLarge;
    if (!imageSizeAcceptable(screen.width, screen.height))
        return screen;
    screen.verdict = ImageVerdict::TooLittleData;
    if (!dataCanHoldImage(format, data, size, screen.width, screen.height))
        return screen;
    // Only run-length BMP gets the code walk; a non-null problem text turns the verdict into
    // Inconsistent.
    if (format == ImageFormat::Bmp && bmpIsRunLength(data, size))
        screen.problem = bmpRunLengthProblem(data, size, screen.width, screen.height);
    screen.verdict = screen.problem ? ImageVerdict::Inconsistent : ImageVerdict::Accepted;
    return screen;
}

bool pngChunksComplete(const std::uint8_t* data, std::size_t size)
{
    if (!pngSignature(data, size))
        return false;
    std::size_t pos = 8;
    // Each chunk is length, type, data and CRC, so 12 bytes plus its length. Subtracting from size
    // rather than adding to pos keeps a huge length from wrapping.
    while (size - pos >= 12)
    {
        const std::uint64_t length = be32(data + pos);
        if (length > size - pos - 12)
            return false;
        const bool end = std::memcmp(data + pos + 4, "IEND", 4) == 0;
        pos += 12 + static_cast<std::size_t>(length);
        // IEND counts only once its whole chunk, CRC included, has passed the bound above.
        if (end)
            return true;
    }
    return false;
}

} // namespace render
