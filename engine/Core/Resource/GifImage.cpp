/*
 * Decodes the first image frame of a GIF held in memory into ARGB32 pixels. openBytes walks the
 * block stream: the header and optional global colour table, then extension blocks, of which only
 * the graphic control block is read, for its transparent index. At the first image descriptor it
 * gathers the LZW sub-blocks, checks them against lzwOutputBound, and decodes them with decodeLzw
 * into palette indices. It then maps interlaced rows and colours the result into mPixels.
 * copyPixels reads mPixels afterwards, so it fails until openBytes has succeeded.
 */
#include "Core/Resource/GifImage.h"

#include "Core/Resource/Texture.h"

#include <cstring>
#include <string>

namespace render {
namespace {

constexpr int kMaxCodeBits = 12;

std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8); }

// Reads a colour table of 2^(bits+1) entries into palette (opaque ARGB).
bool readPalette(const std::vector<std::uint8_t>& b, std::size_t& pos, int bits, std::vector<std::uint32_t>& palette)
{
    // Example: bits 7 gives 2 << 7 = 256 entries, which need 768 bytes after pos. A shorter
    // remainder refuses the table before anything is resized.
    const std::size_t count = std::size_t(2) << bits;
    if (b.size() - pos < 3 * count)
        return false;
    palette.resize(count);
    for (std::size_t i = 0; i < count; ++i, pos += 3)
        palette[i] = 0xFF000000u | (std::uint32_t(b[pos]) << 16) | (std::uint32_t(b[pos + 1]) << 8) | b[pos + 2];
    return true;
}

// Collects data sub-blocks up to their terminator; false when the file ends first.
bool readSubBlocks(const std::vector<std::uint8_t>& b, std::size_t& pos, std::vector<std::uint8_t>* out)
{
    while (pos < b.size())
    {
        // A length byte of zero is the terminator. A file that ends before it is reached makes the
        // loop exit and return false.
        const std::size_t length = b[pos++];
        if (length == 0)
            return true;
        if (b.size() - pos < length)
            return false;
        if (out)
            out->insert(out->end(), b.begin() + std::ptrdiff_t(pos), b.begin() + std::ptrdiff_t(pos + length));
        pos += length;
    }
    return false;
}

// The most pixels LZW data of that many bytes can give: the k-th code after a clear gives at most
// k pixels, and no string is longer than the table. A frame larger than this cannot be filled by
// its data, so it is refused before anything is allocated for it.
std::uint64_t lzwOutputBound(std::size_t dataBytes, int minCodeSize)
{
    // Every code is at least minCodeSize + 1 bits wide, so this over-counts the codes. Example: 10
    // bytes at minCodeSize 2 give 80 / 3 = 26 codes, at most 26 * 27 / 2 = 351 pixels.
    const std::uint64_t codes = std::uint64_t(dataBytes) * 8u / std::uint64_t(minCodeSize + 1);
    const std::uint64_t longest = (1u << kMaxCodeBits) + 1;
    if (codes <= longest)
        return codes * (codes + 1) / 2;
    // Past the table size each further code can add at most one longest string.
    return longest * (longest + 1) / 2 + (codes - longest) * longest;
}

// Decodes LZW data into at most out.size() palette indices and returns how many it wrote. A stream
// that stops early leaves the rest of out as it was.
std::size_t decodeLzw(const std::vector<std::uint8_t>& data, int minCodeSize, std::vector<std::uint8_t>& out)
{
    // Example: minCodeSize 2 gives clear 4, end 5, first free code 6, and starting width 3.
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    std::uint16_t prefix[1 << kMaxCodeBits];
    std::uint8_t suffix[1 << kMaxCodeBits];
    std::uint8_t stack[(1 << kMaxCodeBits) + 1];
    for (int i = 0; i < clear; ++i)
    {
        prefix[i] = 0;
        suffix[i] = static_cast<std::uint8_t>(i);
    }
    int codeSize = minCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    std::uint8_t first = 0;
    std::size_t written = 0;
    std::uint32_t bitBuffer = 0;
    int bits = 0;
    std::size_t pos = 0;
    // The loop stops once out is full, so surplus codes after the last pixel are never read.
    while (written < out.size())
    {
        while (bits < codeSize && pos < data.size())
        {
            // Bytes are packed least significant bit first, so each new byte goes above the bits
            // still buffered.
            bitBuffer |= std::uint32_t(data[pos++]) << bits;
            bits += 8;
        }
        if (bits < codeSize)
            return written;
        const int code = static_cast<int>(bitBuffer & ((1u << codeSize) - 1));
        bitBuffer >>= codeSize;
        bits -= codeSize;

        if (code == clear)
        {
            // A clear resets the width and the next free code. Old table entries are left in place
            // but can no longer be reached, because codes above next are refused.
            codeSize = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            return written;
        if (previous < 0)
        {
            if (code >= clear)
                return written; // the first code after a clear must be a literal
            out[written++] = static_cast<std::uint8_t>(code);
            previous = code;
            first = static_cast<std::uint8_t>(code);
            continue;
        }
        int depth = 0;
        int walk = code;
        // Once the table is full (next is 4096) no entry is added, so code == next names nothing
        // and is refused.
        if (code > next || (code == next && next >= (1 << kMaxCodeBits)))
            return written; // a code that cannot exist yet
        // This is the case of a code defined by this very step. Its string is the previous string
        // plus that string's own first byte, which is pushed first because the stack is emitted in
        // reverse.
        if (code == next)
        {
            stack[depth++] = first;
            walk = previous;
        }
        while (walk >= clear)
        {
            // Together with the final push this keeps depth within the stack's 4097 slots, even on
            // a prefix chain that loops.
            if (depth >= (1 << kMaxCodeBits))
                return written;
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        first = static_cast<std::uint8_t>(walk);
        stack[depth++] = first;
        // The string is written from the top of the stack, giving it in forward order. It is cut
        // short if out fills up mid-string.
        while (depth > 0 && written < out.size())
            out[written++] = stack[--depth];
        if (next < (1 << kMaxCodeBits))
        {
            // The new entry is the previous string extended by the first byte of the current one.
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = first;
            ++next;
            // Example: at minCodeSize 2, next reaching 8 widens codes from 3 to 4 bits, and
            // widening stops at 12.
            if (next == (1 << codeSize) && codeSize < kMaxCodeBits)
                ++codeSize;
        }
        previous = code;
    }
    return written;
}

} // namespace

CVResultEnum ImageDataGif::openBytes(std::vector<std::uint8_t> bytes, const std::wstring&)
{
    mPixels.clear();
    mFailure.clear();
    const std::vector<std::uint8_t>& b = bytes;
    if (b.size() < 13 || (std::memcmp(b.data(), "GIF87a", 6) != 0 && std::memcmp(b.data(), "GIF89a", 6) != 0))
        return refuse(L"not a GIF file");
    std::size_t pos = 13;
    std::vector<std::uint32_t> globalPalette;
    // Byte 10 is the packed field of the logical screen descriptor: bit 0x80 marks a global table
    // and its low three bits give the table size.
    if ((b[10] & 0x80) && !readPalette(b, pos, b[10] & 7, globalPalette))
        return refuse(L"the file ends inside its colour table");
    // This is carried across blocks, so only the last graphic control block before the first frame
    // decides transparency. -1 matches no index.
    int transparent = -1;
    while (pos < b.size())
    {
        const std::uint8_t kind = b[pos++];
        if (kind == 0x21) // extension
        {
            if (pos >= b.size())
                return refuse(L"the file ends inside an extension block");
            const std::uint8_t label = b[pos++];
            std::vector<std::uint8_t> data;
            if (!readSubBlocks(b, pos, &data))
                return refuse(L"the file ends inside an extension block");
            if (label == 0xF9 && data.size() >= 4)
                transparent = (data[0] & 1) ? data[3] : -1;
            continue;
        }
        // 0x3B is the trailer; reaching it before any image descriptor (0x2C) means there is no
        // picture.
        if (kind == 0x3B)
            return refuse(L"the file ends without an image frame");
        if (kind != 0x2C)
            return refuse(L"an unknown block (" + std::to_wstring(kind) + L") comes before the first frame");
        if (b.size() - pos < 9)
            return refuse(L"the file ends inside the frame descriptor");
        // The descriptor holds left, top, width, height and flags. The frame position is skipped
        // and the frame is treated as the whole picture.
        const std::uint32_t w = le16(&b[pos + 4]);
        const std::uint32_t h = le16(&b[pos + 6]);
        const std::uint8_t flags = b[pos + 8];
        pos += 9;
        const std::wstring size = std::to_wstring(w) + L" x " + std::to_wstring(h);
        if (!imageSizeAcceptable(w, h))
            return refuse(L"its frame of " + size + L" pixels is outside the size limits");
        std::vector<std::uint32_t> localPalette;
        if ((flags & 0x80) && !readPalette(b, pos, flags & 7, localPalette))
            return refuse(L"the file ends inside the frame's colour table");
        const std::vector<std::uint32_t>& palette = (flags & 0x80) ? localPalette : globalPalette;
        if (pos >= b.size())
            return refuse(L"the file ends before the frame's image data");
        const int minCodeSize = b[pos++];
        // This range keeps minCodeSize + 1 within the 12-bit code width and the 4096-entry tables
        // of decodeLzw.
        if (minCodeSize < 1 || minCodeSize > 11)
            return refuse(L"the LZW code size " + std::to_wstring(minCodeSize) + L" is outside 1 to 11");
        std::vector<std::uint8_t> data;
        if (!readSubBlocks(b, pos, &data))
            return refuse(L"the file ends inside the frame's image data");

        // A frame its data cannot fill is damage; refusing it before decoding keeps the work of a
        // small file small, whatever size its header announces.
        const std::size_t pixelCount = std::size_t(w) * std::size_t(h);
        // This check comes before indices is allocated, so a tiny file claiming 16384 x 4096
        // pixels costs no large allocation.
        if (lzwOutputBound(data.size(), minCodeSize) < pixelCount)
            return refuse(L"its frame of " + size + L" pixels is more than its " + std::to_wstring(data.size()) +
                          L" bytes of LZW data can give");
        std::vector<std::uint8_t> indices(pixelCount, 0);
        const std::size_t filled = decodeLzw(data, minCodeSize, indices);
        if (filled < pixelCount)
            return refuse(L"its LZW data end after " + std::to_wstring(filled) + L" of the frame's " + size +
                          L" pixels");

        // Interlaced images store rows in four passes.
        std::vector<std::uint32_t> rowOf(h);
        // The decoded row r is placed at rowOf[r]. Example with h 5: the passes give rowOf = {0,
        // 4, 2, 1, 3}.
        if (flags & 0x40)
        {
            std::uint32_t row = 0;
            const std::uint32_t starts[4] = {0, 4, 2, 1};
            const std::uint32_t steps[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (std::uint32_t y = starts[pass]; y < h; y += steps[pass])
                    rowOf[row++] = y;
        }
        else
        {
            for (std::uint32_t y = 0; y < h; ++y)
                rowOf[y] = y;
        }
        mWidth = static_cast<int>(w);
        mHeight = static_cast<int>(h);
        mBytesPerPixel = 4;
        mPixels.assign(std::size_t(w) * std::size_t(h), 0);
        for (std::uint32_t r = 0; r < h; ++r)
        {
            for (std::uint32_t x = 0; x < w; ++x)
            {
                const std::uint8_t index = indices[std::size_t(r) * w + x];
                // An index beyond the palette, or any index when no table was read, becomes opaque
                // black.
                std::uint32_t colour = index < palette.size() ? palette[index] : 0xFF000000u;
                // A transparent pixel keeps its colour bits and only loses its alpha.
                if (index == transparent)
                    colour &= 0x00FFFFFFu;
                mPixels[std::size_t(rowOf[r]) * w + x] = colour;
            }
        }
        // Only the first frame is decoded; the rest of the file is not read.
        return CV_OK;
    }
    return refuse(L"the file ends without an image frame");
}

CVResultEnum ImageDataGif::copyPixels(std::uint8_t* dest, std::size_t rowPitch, AlphaMask& mask)
{
    // A size mismatch or empty pixels means openBytes did not succeed.
    if (mPixels.empty() || mPixels.size() != std::size_t(mWidth) * std::size_t(mHeight))
        return CV_FAIL;
    mask.reset(mWidth, mHeight);
    for (int y = 0; y < mHeight; ++y)
    {
        std::uint8_t* out = dest + std::size_t(y) * rowPitch;
        for (int x = 0; x < mWidth; ++x)
        {
            const std::uint32_t v = mPixels[std::size_t(y) * std::size_t(mWidth) + std::size_t(x)];
            // Bytes go out as B, G, R, A, the in-memory order of ARGB32.
            out[4 * x + 0] = static_cast<std::uint8_t>(v);
            out[4 * x + 1] = static_cast<std::uint8_t>(v >> 8);
            out[4 * x + 2] = static_cast<std::uint8_t>(v >> 16);
            out[4 * x + 3] = static_cast<std::uint8_t>(v >> 24);
            // Transparent pixels have alpha 0 and palette colours have alpha 255, so the mask is
            // exactly the non-transparent pixels.
            if ((v >> 24) >= 50)
                mask.setIndex(std::size_t(y) * std::size_t(mWidth) + std::size_t(x));
        }
    }
    return CV_OK;
}

} // namespace render
