/*
 * Checks run-length BMP data before decoding. bmpIsRunLength reads the compression field of the
 * info header. bmpRunLengthPixelBound caps the pixel count that data of a given size can describe.
 * bmpRunLengthProblem steps over every code of the pixel data, tracks the paint position, and
 * reports the first code that leaves the picture. Header fields are read little-endian at their
 * fixed BMP offsets.
 */
#include "Core/Resource/BmpRunLength.h"

namespace render {
namespace {

std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8); }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }

// The 14-byte file header plus the first 20 bytes of the info header.
constexpr std::size_t kInfoHeaderEnd = 34; // through the compression field

} // namespace

bool bmpIsRunLength(const std::uint8_t* data, std::size_t size)
{
    if (size < kInfoHeaderEnd || le32(data + 14) < 40)
        return false; // the 12-byte core header has no compression field
    const std::uint32_t compression = le32(data + 30);
    return compression == 1 || compression == 2;
}

// Each 2-byte run paints at most 255 pixels; for example, 1001 bytes allow 500 codes, so at most
// 127500 pixels.
std::uint64_t bmpRunLengthPixelBound(std::size_t dataBytes) { return 255u * std::uint64_t(dataBytes / 2); }

const wchar_t* bmpRunLengthProblem(const std::uint8_t* data, std::size_t size, std::int64_t width, std::int64_t height)
{
    // Compression 2 must come with 4 bits a pixel and compression 1 with 8.
    const bool fourBits = le32(data + 30) == 2;
    if (le16(data + 28) != (fourBits ? 4u : 8u))
        return L"its run-length compression does not match its bits per pixel";
    const std::uint64_t offset = le32(data + 10);
    if (offset < kInfoHeaderEnd || offset >= size)
        return L"its pixel data start outside the file";

    const std::uint8_t* p = data + offset;
    const std::uint8_t* const end = data + size;
    std::int64_t x = 0;
    std::int64_t y = 0; // rows in file order; y == height only after the last row's end
    while (end - p >= 2)
    {
        const std::uint32_t count = p[0];
        const std::uint32_t code = p[1];
        p += 2;
        if (count > 0 || code > 2)
        {
            // A run of count pixels, or a literal block of code pixels padded to a 2-byte boundary.
            const std::uint32_t pixels = count > 0 ? count : code;
            if (y >= height)
                return L"its run-length data paint below the last row";
            if (x + pixels > width)
                return L"a run of its run-length data passes the end of its row";
            x += pixels;
            if (count == 0)
            {
                // Literal pixels take a byte each, or half a byte at 4 bits. For example, code 5
                // at 4 bits needs 3 bytes, which are padded to 4.
                const std::size_t bytes = fourBits ? (code + 1) / 2 : code;
                const std::size_t padded = (bytes + 1) & ~std::size_t(1);
                if (std::size_t(end - p) < padded)
                    return L"its run-length data end inside a literal block";
                p += padded;
            }
            continue;
        }
        switch (code)
        {
        case 0: // end of row
            // y may reach height here, meaning the last row has ended, but it may not pass it.
            x = 0;
            if (++y > height)
                return L"its run-length data hold more rows than the picture";
            break;
        case 1: // end of picture
            return nullptr;
        default: // skip ahead: dx, dy
            if (end - p < 2)
                return L"its run-length data end inside a skip";
            x += p[0];
            y += p[1];
            p += 2;
            // A skip may land exactly on the right or bottom edge; only going past it fails.
            if (x > width || y > height)
                return L"a skip of its run-length data leaves the picture";
            break;
        }
    }
    // Fewer than two bytes remain, and no end mark was seen.
    return L"its run-length data end without the end-of-picture mark";
}

} // namespace render
