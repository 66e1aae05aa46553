/*
 * Decodes S3TC-compressed pixel data into ARGB32 values. decodeColours builds a four-entry palette
 * from the two RGB565 end colours and picks one entry per pixel, decodeS3tcBlock adds the alpha of
 * DXT3 or DXT5 on top, and decodeS3tc walks the grid of 4 x 4 blocks, clipping the partial blocks
 * at the right and bottom edges.
 */
#include "Core/Resource/S3tcDecoder.h"

namespace render {
namespace {

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

struct Rgb
{
    std::uint32_t r, g, b;
};

// Copies the top bits into the low bits so the full 0..255 range is reached: red 31 gives (31 <<
// 3) | (31 >> 2) = 248 | 7 = 255, and green 63 gives 252 | 3 = 255.
Rgb expand565(std::uint16_t c)
{
    const std::uint32_t r = (c >> 11) & 31;
    const std::uint32_t g = (c >> 5) & 63;
    const std::uint32_t b = c & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

std::uint32_t argb(std::uint32_t a, const Rgb& c) { return (a << 24) | (c.r << 16) | (c.g << 8) | c.b; }

// The colour half of a block. DXT1 blocks whose first colour is not greater than the second use
// three colours and transparent black; DXT3/5 colour blocks always use four colours.
void decodeColours(const std::uint8_t* block, bool dxt1, std::uint32_t out[16])
{
    const std::uint16_t c0 = le16(block);
    const std::uint16_t c1 = le16(block + 2);
    const Rgb e0 = expand565(c0);
    const Rgb e1 = expand565(c1);
    std::uint32_t palette[4];
    palette[0] = argb(255, e0);
    palette[1] = argb(255, e1);
    // Equal end colours in DXT1 (c0 == c1) select the three-colour mode; DXT3 and DXT5 ignore the
    // order of the end colours.
    if (!dxt1 || c0 > c1)
    {
        // The two colours at a third and two thirds of the way: with e0.r = 255 and e1.r = 0 they
        // get 170 and 85.
        palette[2] = argb(255, {(2 * e0.r + e1.r) / 3, (2 * e0.g + e1.g) / 3, (2 * e0.b + e1.b) / 3});
        palette[3] = argb(255, {(e0.r + 2 * e1.r) / 3, (e0.g + 2 * e1.g) / 3, (e0.b + 2 * e1.b) / 3});
    }
    else
    {
        palette[2] = argb(255, {(e0.r + e1.r) / 2, (e0.g + e1.g) / 2, (e0.b + e1.b) / 2});
        palette[3] = 0;
    }
    // Two index bits per pixel, pixel 0 in the lowest bits, row by row.
    const std::uint32_t indices = le32(block + 4);
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(indices >> (2 * i)) & 3];
}

// Replaces the top byte only, keeping the RGB that decodeColours chose.
void setAlpha(std::uint32_t& pixel, std::uint32_t alpha) { pixel = (pixel & 0x00FFFFFFu) | (alpha << 24); }

} // namespace

void decodeS3tcBlock(PixelFormat format, const std::uint8_t* block, std::uint32_t out[16])
{
    switch (format)
    {
    case PixelFormat::DXT1:
        decodeColours(block, true, out);
        return;
    case PixelFormat::DXT3:
        // DXT3 and DXT5 blocks are 16 bytes: 8 bytes of alpha, then 8 of colour.
        decodeColours(block + 8, false, out);
        for (int i = 0; i < 16; ++i)
        {
            // Even pixels take the low nibble of byte i / 2 and odd pixels the high nibble;
            // multiplying by 17 maps 15 to 255.
            const std::uint32_t a = (block[i / 2] >> (4 * (i & 1))) & 15;
            setAlpha(out[i], a * 17);
        }
        return;
    case PixelFormat::DXT5:
    {
        decodeColours(block + 8, false, out);
        const std::uint32_t a0 = block[0];
        const std::uint32_t a1 = block[1];
        std::uint32_t alphas[8] = {a0, a1, 0, 0, 0, 0, 0, 0};
        // Eight-level mode: with a0 = 255 and a1 = 0, alphas[2] = 6 * 255 / 7 = 218 and alphas[7]
        // = 255 / 7 = 36.
        if (a0 > a1)
        {
            for (std::uint32_t i = 1; i < 7; ++i)
                alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
        else
        {
            // Six-level mode: four interpolated values, then fixed 0 and 255 in the last two
            // slots.
            for (std::uint32_t i = 1; i < 5; ++i)
                alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
            alphas[6] = 0;
            alphas[7] = 255;
        }
        // Bytes 2 to 7 hold 48 bits, a 3-bit alpha index per pixel, pixel 0 lowest.
        std::uint64_t bits = 0;
        for (int i = 0; i < 6; ++i)
            bits |= std::uint64_t(block[2 + i]) << (8 * i);
        for (int i = 0; i < 16; ++i)
            setAlpha(out[i], alphas[(bits >> (3 * i)) & 7]);
        return;
    }
    case PixelFormat::ARGB32:
        break;
    }
    // ARGB32 and any unlisted format give a transparent black block.
    for (int i = 0; i < 16; ++i)
        out[i] = 0;
}

void decodeS3tc(PixelFormat format, const std::uint8_t* data, std::size_t rowPitch, int width, int height,
                std::vector<std::uint32_t>& out)
{
    // Sized and zeroed first, so a format with no block size leaves a transparent black image of
    // the right size.
    out.assign(std::size_t(width) * std::size_t(height), 0);
    const int blockSize = blockBytes(format);
    if (blockSize == 0)
        return;
    // Rounds up to whole blocks: a width of 10 needs 3 blocks.
    const int blocksWide = (width + 3) / 4;
    const int blocksHigh = (height + 3) / 4;
    std::uint32_t block[16];
    for (int by = 0; by < blocksHigh; ++by)
    {
        // rowPitch is the step from one row of blocks to the next, four pixel rows at a time.
        const std::uint8_t* row = data + std::size_t(by) * rowPitch;
        for (int bx = 0; bx < blocksWide; ++bx)
        {
            decodeS3tcBlock(format, row + std::size_t(bx) * std::size_t(blockSize), block);
            for (int py = 0; py < 4; ++py)
            {
                const int y = by * 4 + py;
                // Clips partial blocks: with height 10, block row 2 covers y 8 to 11 and writes
                // only rows 8 and 9.
                if (y >= height)
                    break;
                for (int px = 0; px < 4; ++px)
                {
                    const int x = bx * 4 + px;
                    if (x < width)
                        out[std::size_t(y) * std::size_t(width) + std::size_t(x)] = block[py * 4 + px];
                }
            }
        }
    }
}

} // namespace render
