#include "Core/Resource/ImageHeader.h"

#include <algorithm>
#include <cstring>

namespace render {
namespace {

std::uint32_t be16(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 8) | p[1]; }
std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8); }
std::uint32_t be32(const std::uint8_t* p) { return (be16(p) << 16) | be16(p + 2); }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }

ImageHeaderResult png(const std::uint8_t* d, std::size_t n, std::int64_t& w, std::int64_t& h)
{
    if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0)
        return ImageHeaderResult::Unknown;
    w = be32(d + 16);
    h = be32(d + 20);
    return ImageHeaderResult::Size;
}

ImageHeaderResult jpeg(const std::uint8_t* d, std::size_t n, std::int64_t& w, std::int64_t& h)
{
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return ImageHeaderResult::Unknown;
    std::size_t pos = 2;
    while (pos + 4 <= n)
    {
        if (d[pos] != 0xFF)
            return ImageHeaderResult::Unknown;
        const std::uint8_t marker = d[pos + 1];
        if (marker == 0xFF)
        {
            ++pos; // fill byte
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
        {
            pos += 2;
            continue;
        }
        const std::size_t length = be16(d + pos + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
        {
            if (pos + 9 > n)
                return ImageHeaderResult::Unknown;
            h = be16(d + pos + 5);
            w = be16(d + pos + 7);
            return ImageHeaderResult::Size;
        }
        if (length < 2)
            return ImageHeaderResult::Unknown;
        pos += 2 + length;
    }
    return ImageHeaderResult::Unknown;
}

ImageHeaderResult gif(const std::uint8_t* d, std::size_t n, std::int64_t& w, std::int64_t& h)
{
    if (n < 13 || std::memcmp(d, "GIF", 3) != 0)
        return ImageHeaderResult::Unknown;
    w = le16(d + 6);
    h = le16(d + 8);
    std::size_t pos = 13;
    if (d[10] & 0x80)
        pos += 3u * (2u << (d[10] & 7));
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
            ++pos;
            if (!skipSubBlocks())
                break;
        }
        else if (kind == 0x2C) // image descriptor
        {
            if (pos + 9 > n)
                break;
            w = std::max<std::int64_t>(w, le16(d + pos + 4));
            h = std::max<std::int64_t>(h, le16(d + pos + 6));
            const std::uint8_t flags = d[pos + 8];
            pos += 9;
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
    return ImageHeaderResult::Size;
}

ImageHeaderResult bmp(const std::uint8_t* d, std::size_t n, std::int64_t& w, std::int64_t& h)
{
    if (n < 26 || d[0] != 'B' || d[1] != 'M')
        return ImageHeaderResult::Unknown;
    const std::uint32_t headerSize = le32(d + 14);
    if (headerSize == 12)
    {
        w = le16(d + 18);
        h = le16(d + 20);
        return ImageHeaderResult::Size;
    }
    const std::int64_t rawW = static_cast<std::int32_t>(le32(d + 18));
    const std::int64_t rawH = static_cast<std::int32_t>(le32(d + 22));
    w = rawW < 0 ? -rawW : rawW;
    h = rawH < 0 ? -rawH : rawH; // negative heights mark top-down rows
    return ImageHeaderResult::Size;
}

ImageHeaderResult tga(const std::uint8_t* d, std::size_t n, std::int64_t& w, std::int64_t& h)
{
    if (n < 18)
        return ImageHeaderResult::Unknown;
    w = le16(d + 12);
    h = le16(d + 14);
    return ImageHeaderResult::Size;
}

} // namespace

bool pngChunksComplete(const std::uint8_t* data, std::size_t size)
{
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0)
        return false;
    std::size_t pos = 8;
    while (size - pos >= 12)
    {
        const std::uint64_t length = be32(data + pos);
        if (length > size - pos - 12)
            return false;
        const bool end = std::memcmp(data + pos + 4, "IEND", 4) == 0;
        pos += 12 + static_cast<std::size_t>(length);
        if (end)
            return true;
    }
    return false;
}

ImageHeaderResult peekImageSize(const std::uint8_t* data, std::size_t size, const char* type, std::int64_t& width,
                                std::int64_t& height)
{
    width = height = 0;
    if (std::strcmp(type, "PNG") == 0)
        return png(data, size, width, height);
    if (std::strcmp(type, "JPG") == 0)
        return jpeg(data, size, width, height);
    if (std::strcmp(type, "GIF") == 0)
        return gif(data, size, width, height);
    if (std::strcmp(type, "BMP") == 0)
        return bmp(data, size, width, height);
    if (std::strcmp(type, "TGA") == 0)
        return tga(data, size, width, height);
    return ImageHeaderResult::Unknown;
}

} // namespace render
