/*
 * Parses a layered PSD file held in memory and decodes single layers' pixels on request. A bounded
 * big-endian Cursor does every read. parse walks the header, skips the colour mode data and image
 * resources, reads each layer record through readLayerRecord and readTaggedBlocks, and then gives
 * each channel its offset in the channel data that follows the records. decodeLayer later picks up
 * to four channels of a layer and decodes each through decodeChannel (raw, PackBits via
 * unpackBitsRow, or zip) into one plane that it ORs into ARGB pixels. The channel offsets point
 * into mBytes, which parse keeps, so decoding depends on a successful parse.
 */
#include "Core/File/PsdReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace file {
namespace {

// A bounded big-endian cursor: reading past the end sets the failure flag and yields zeros, so
// parsing code checks the flag once per structure instead of once per field.
class Cursor
{
public:
    // A start past size makes the cursor fail from the outset; otherwise mPos never exceeds mSize
    // after any operation, which keeps mSize - mPos from wrapping around.
    Cursor(const std::uint8_t* data, std::size_t size, std::size_t pos = 0) : mData(data), mSize(size), mPos(pos)
    {
        if (mPos > mSize)
            mFailed = true;
    }

    bool failed() const { return mFailed; }
    std::size_t pos() const { return mPos; }
    // A failed cursor reports nothing left, so any length compared with remaining() after a
    // failure is rejected.
    std::size_t remaining() const { return mFailed ? 0 : mSize - mPos; }

    bool has(std::size_t n) const { return !mFailed && mSize - mPos >= n; }
    void skip(std::uint64_t n)
    {
        // has(0) is false only once the cursor has failed, so a skip after a failure keeps it
        // failed and parked at the end; n is 64-bit, so a product such as channels * 6 + 12 is
        // compared before any narrowing.
        if (!has(0) || n > mSize - mPos)
        {
            mFailed = true;
            mPos = mSize;
            return;
        }
        mPos += static_cast<std::size_t>(n);
    }
    void seek(std::size_t pos)
    {
        // Unlike skip, an out-of-range seek leaves the position where it was and only the flag
        // records the failure.
        if (pos > mSize)
            mFailed = true;
        else
            mPos = pos;
    }
    std::uint8_t u8()
    {
        if (!has(1))
            return fail<std::uint8_t>();
        return mData[mPos++];
    }
    std::uint16_t u16()
    {
        if (!has(2))
            return fail<std::uint16_t>();
        // Big-endian: the bytes 0x12 0x34 give 0x1234.
        std::uint16_t v = static_cast<std::uint16_t>((mData[mPos] << 8) | mData[mPos + 1]);
        mPos += 2;
        return v;
    }
    std::uint32_t u32()
    {
        if (!has(4))
            return fail<std::uint32_t>();
        std::uint32_t v = (std::uint32_t(mData[mPos]) << 24) | (std::uint32_t(mData[mPos + 1]) << 16) |
                          (std::uint32_t(mData[mPos + 2]) << 8) | std::uint32_t(mData[mPos + 3]);
        mPos += 4;
        return v;
    }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    // Only compares; the cursor does not move, and a failed cursor never matches.
    bool tagIs(const char* tag) const { return has(4) && std::memcmp(mData + mPos, tag, 4) == 0; }
    std::string bytes(std::size_t n)
    {
        if (!has(n))
        {
            mFailed = true;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(mData + mPos), n);
        mPos += n;
        return s;
    }

private:
    // Parking the position at the end makes every later read fail too, while the zero result lets
    // a run of field reads continue until the flag is checked.
    template <class T> T fail()
    {
        mFailed = true;
        mPos = mSize;
        return T(0);
    }

    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos;
    bool mFailed = false;
};

// Returns false so a failing check can return its result directly; the decode paths pair it with
// CV_FAIL through the comma operator.
bool setError(std::string* error, const char* text)
{
    if (error)
        *error = text;
    return false;
}

bool isBlockSignature(const Cursor& c) { return c.tagIs("8BIM") || c.tagIs("8B64"); }

// Additional layer information: the Unicode name ("luni") and the section divider ("lsct"/"lsdk").
void readTaggedBlocks(Cursor& c, std::size_t end, PsdLayerRecord& layer)
{
    // 12 bytes is the smallest block header: signature, key and 32-bit length.
    while (!c.failed() && c.pos() + 12 <= end)
    {
        if (!isBlockSignature(c))
            break;
        c.skip(4);
        std::string key = c.bytes(4);
        std::uint32_t length = c.u32();
        // A block length running past end stops the scan but does not fail the record.
        if (c.failed() || length > end - c.pos())
            break;
        const std::size_t dataStart = c.pos();
        if (key == "luni" && length >= 4)
        {
            std::uint32_t count = c.u32();
            // count is in 16-bit units and is cut to what the block holds; a length of 14 allows
            // at most 5 units.
            count = std::min<std::uint32_t>(count, (length - 4) / 2);
            std::u16string name;
            name.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i)
                name.push_back(static_cast<char16_t>(c.u16()));
            // Trailing NUL units are trimmed, so a stored terminator does not become part of the
            // name.
            while (!name.empty() && name.back() == u'\0')
                name.pop_back();
            layer.unicodeName = std::move(name);
            layer.hasUnicodeName = true;
        }
        else if ((key == "lsct" || key == "lsdk") && length >= 4)
        {
            std::uint32_t type = c.u32();
            // Any other type leaves section unchanged.
            if (type == 1 || type == 2)
                layer.section = PsdSection::GroupStart;
            else if (type == 3)
                layer.section = PsdSection::GroupEnd;
        }
        // Seeking to the declared end steps over whatever the branch above did not read, and over
        // unknown keys entirely.
        c.seek(dataStart + length);
        // Writers differ in padding the block data (none, to 2 or to 4 bytes): step over up to three
        // pad bytes when the next signature is not right here.
        for (int pad = 0; pad < 3 && !c.failed() && c.pos() < end && !isBlockSignature(c); ++pad)
            c.skip(1);
    }
}

bool readLayerRecord(Cursor& c, PsdLayerRecord& layer, std::string* error)
{
    layer.top = c.i32();
    layer.left = c.i32();
    layer.bottom = c.i32();
    layer.right = c.i32();
    const std::uint16_t channelCount = c.u16();
    if (c.failed())
        return setError(error, "layer record truncated");
    // Caps the channel list before it is sized from file data.
    if (channelCount > 56)
        return setError(error, "too many channels in a layer record");
    layer.channels.resize(channelCount);
    for (PsdChannel& ch : layer.channels)
    {
        ch.id = c.i16();
        ch.length = c.u32();
    }
    // After a truncated channel list the cursor has already failed and tagIs is false, so this
    // check also rejects that case.
    if (!c.tagIs("8BIM") && !c.tagIs("8B64"))
        return setError(error, "bad blend-mode signature in a layer record");
    c.skip(8); // signature, blend mode key
    layer.opacity = c.u8();
    c.skip(1); // clipping
    layer.flags = c.u8();
    c.skip(1); // filler
    const std::uint32_t extraLength = c.u32();
    // extraEnd bounds the mask data, blending ranges, name and tagged blocks that follow.
    if (c.failed() || extraLength > c.remaining())
        return setError(error, "layer record truncated");
    const std::size_t extraEnd = c.pos() + extraLength;

    const std::uint32_t maskLength = c.u32();
    c.skip(maskLength);
    const std::uint32_t blendingLength = c.u32();
    c.skip(blendingLength);
    const std::uint8_t nameLength = c.u8();
    layer.pascalName = c.bytes(nameLength);
    // The Pascal name (length byte included) is padded to a multiple of 4 bytes.
    const std::size_t padded = (std::size_t(nameLength) + 1 + 3) & ~std::size_t(3);
    // A 5-byte name pads to 8 bytes, so 2 are skipped; an empty name pads to 4 and skips 3.
    c.skip(padded - 1 - nameLength);
    if (c.failed() || c.pos() > extraEnd)
        return setError(error, "layer record's extra data truncated");
    // Tagged blocks stop quietly at extraEnd or at the first bad signature, and the caller
    // positions the next record by itself.
    readTaggedBlocks(c, extraEnd, layer);
    return true;
}

std::uint64_t readLength(Cursor& c) { return c.u32(); }

} // namespace

std::int32_t PsdLayerRecord::width() const
{
    // Computed in 64 bits so that extreme bounds such as left -2147483648 and right 2147483647
    // cannot overflow; sides above kMaxSide also read 0.
    const std::int64_t w = std::int64_t(right) - std::int64_t(left);
    return w > 0 && w <= PsdDocument::kMaxSide ? static_cast<std::int32_t>(w) : 0;
}

std::int32_t PsdLayerRecord::height() const
{
    const std::int64_t h = std::int64_t(bottom) - std::int64_t(top);
    return h > 0 && h <= PsdDocument::kMaxSide ? static_cast<std::int32_t>(h) : 0;
}

CVResultEnum PsdDocument::parse(std::vector<std::uint8_t> bytes, std::string* error)
{
    *this = PsdDocument();
    // The bytes are kept because every channel offset indexes into them; the reset before it keeps
    // a second parse from mixing with the first one's layers.
    mBytes = std::move(bytes);
    // Every failure path resets the document, so callers see either a complete parse or an empty
    // one.
    auto failWith = [&](const char* text) {
        setError(error, text);
        *this = PsdDocument();
        return CV_FAIL;
    };

    Cursor c(mBytes.data(), mBytes.size());
    if (!c.tagIs("8BPS"))
        return failWith("not a PSD file (bad signature)");
    c.skip(4);
    const std::uint16_t version = c.u16();
    if (version != 1)
        return failWith(version == 2 ? "large-document (PSB) files are not supported" : "unknown PSD version");
    // The six bytes after the version are not used here.
    c.skip(6);
    mChannels = c.u16();
    const std::uint32_t height = c.u32();
    const std::uint32_t width = c.u32();
    mDepth = c.u16();
    mColorMode = c.u16();
    if (c.failed())
        return failWith("PSD header truncated");
    if (width == 0 || height == 0 || width > std::uint32_t(kMaxSide) || height > std::uint32_t(kMaxSide))
        return failWith("PSD canvas size out of range");
    mWidth = static_cast<std::int32_t>(width);
    mHeight = static_cast<std::int32_t>(height);

    // A damaged length makes skip fail here, and the check after the next read catches it.
    c.skip(readLength(c)); // colour mode data
    c.skip(readLength(c)); // image resources
    const std::uint64_t layerMaskLength = readLength(c);
    if (c.failed() || layerMaskLength > c.remaining())
        return failWith("PSD sections truncated");
    // A file whose layer and mask section is empty parses as a canvas with no layers.
    if (layerMaskLength == 0)
        return CV_OK;
    const std::size_t layerMaskEnd = c.pos() + static_cast<std::size_t>(layerMaskLength);
    const std::uint64_t layerInfoLength = readLength(c);
    // A section length of 1 to 3 leaves the cursor past the section's end already.
    if (c.failed() || c.pos() > layerMaskEnd || layerInfoLength > layerMaskEnd - c.pos())
        return failWith("layer information truncated");
    if (layerInfoLength == 0)
        return CV_OK;
    const std::size_t layerInfoEnd = c.pos() + static_cast<std::size_t>(layerInfoLength);

    const std::int16_t signedCount = c.i16();
    // Only the magnitude is used: a count of -3 gives 3 records.
    const int count = signedCount < 0 ? -int(signedCount) : int(signedCount);
    if (c.failed() || c.pos() > layerInfoEnd)
        return failWith("layer information truncated");

    // Each record is at least 34 bytes; a count the section cannot hold is damage, not a reason to
    // reserve memory.
    if (std::size_t(count) * 34 > layerInfoEnd - c.pos())
        return failWith("layer count larger than the layer information");
    mLayers.resize(static_cast<std::size_t>(count));
    for (PsdLayerRecord& layer : mLayers)
    {
        // Each record cursor ends at the layer information's end, so a record can never be read
        // past that section.
        Cursor record(mBytes.data(), layerInfoEnd, c.pos());
        std::string reason;
        // Find where this record ends before reading its fields, so that odd padding inside the
        // record cannot shift the next one.
        Cursor probe = record;
        // 16 bytes of bounds lead to the channel count; each channel entry is 6 bytes, and 12 more
        // cover the blend signature, blend key, opacity, clipping, flags and filler, reaching the
        // extra-data length.
        probe.skip(16);
        const std::uint16_t channels = probe.u16();
        probe.skip(std::uint64_t(channels) * 6 + 12);
        const std::uint32_t extra = probe.u32();
        probe.skip(extra);
        if (probe.failed())
            return failWith("layer record truncated");
        // next comes from declared lengths alone; where readLayerRecord leaves its own cursor does
        // not matter.
        const std::size_t next = probe.pos();
        if (!readLayerRecord(record, layer, &reason))
        {
            if (error)
                *error = reason;
            *this = PsdDocument();
            return CV_FAIL;
        }
        c.seek(next);
    }

    // Channel image data follow the records, layer by layer and channel by channel.
    std::size_t pos = c.pos();
    // Channel data lie back to back, so each offset is the previous one plus its length: lengths
    // 10 and 20 starting at 1000 give offsets 1000 and 1010.
    for (PsdLayerRecord& layer : mLayers)
    {
        for (PsdChannel& ch : layer.channels)
        {
            ch.offset = pos;
            // A channel is present only when it holds its compression word and fits before
            // layerInfoEnd; once one overruns, pos stays at layerInfoEnd and every later channel
            // is absent.
            ch.present = ch.length >= 2 && ch.length <= layerInfoEnd - std::min(pos, layerInfoEnd);
            pos = ch.length <= layerInfoEnd - std::min(pos, layerInfoEnd) ? pos + ch.length : layerInfoEnd;
        }
    }
    return CV_OK;
}

CVResultEnum PsdDocument::decodeChannel(const PsdChannel& channel, std::int32_t width, std::int32_t height,
                                        std::vector<std::uint8_t>& out, std::string* error) const
{
    // The only caller, decodeLayer, has already rejected an empty layer and one above
    // kMaxLayerPixels, so pixels is non-zero and bounded.
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    if (!channel.present)
        return setError(error, "channel data missing"), CV_FAIL;
    // Bounded to the channel's own bytes, which present guarantees lie inside mBytes, so reading
    // the compression word cannot fail.
    Cursor c(mBytes.data(), channel.offset + channel.length, channel.offset);
    const std::uint16_t compression = c.u16();
    const std::uint8_t* data = mBytes.data() + c.pos();
    const std::size_t size = channel.length - 2;
    // Each check below runs before the plane is allocated, so a few bytes cannot claim a huge plane.
    switch (compression)
    {
    case 0: // raw
        // Raw data may be longer than the plane; only the first pixels bytes are used.
        if (size < pixels)
            return setError(error, "raw channel data too short"), CV_FAIL;
        out.assign(data, data + pixels);
        return CV_OK;
    case 1: // PackBits: one 16-bit byte count per row, then the rows
    {
        const std::size_t countsBytes = std::size_t(height) * 2;
        // A packet yields at most 128 bytes from 2, so a row needs at least this many bytes.
        const std::size_t minRow = 2 * ((std::size_t(width) + 127) / 128);
        // For width 300 a row needs at least 2 * 3 = 6 bytes; this compares the average over all
        // rows, so a single short row is caught later by unpackBitsRow.
        if (size < countsBytes || (size - countsBytes) / std::size_t(height) < minRow)
            return setError(error, "PackBits channel data too short"), CV_FAIL;
        out.assign(pixels, 0);
        std::size_t pos = countsBytes;
        for (std::int32_t y = 0; y < height; ++y)
        {
            // Row counts are big-endian 16-bit values from the table at the start of the data.
            const std::size_t rowBytes = (std::size_t(data[2 * y]) << 8) | data[2 * y + 1];
            if (rowBytes > size - pos)
                return setError(error, "PackBits row data truncated"), CV_FAIL;
            // Each row must fill exactly width bytes; the position then advances by the row's
            // stored count, whatever the row decoder consumed.
            if (unpackBitsRow(data + pos, rowBytes, out.data() + std::size_t(y) * width, std::size_t(width)) < 0)
                return setError(error, "PackBits row does not decode to the layer width"), CV_FAIL;
            pos += rowBytes;
        }
        return CV_OK;
    }
    case 2: // zip
    case 3: // zip with prediction (byte deltas along each row)
    {
        // zlib cannot expand more than about 1032 to 1.
        if (size == 0 || pixels / 1032 > size)
            return setError(error, "zip channel data too short"), CV_FAIL;
        out.assign(pixels, 0);
        uLongf produced = static_cast<uLongf>(pixels);
        // The inflated size must equal the plane exactly: fewer bytes fail the comparison, and
        // more than the buffer holds does not return Z_OK.
        if (uncompress(out.data(), &produced, data, static_cast<uLong>(size)) != Z_OK || produced != pixels)
            return setError(error, "zip channel data damaged"), CV_FAIL;
        if (compression == 3)
        {
            // Each byte is stored as the difference from its left neighbour; summing left to right
            // with 8-bit wraparound turns 10, 5, 250 back into 10, 15, 9.
            for (std::int32_t y = 0; y < height; ++y)
            {
                std::uint8_t* row = out.data() + std::size_t(y) * width;
                for (std::int32_t x = 1; x < width; ++x)
                    row[x] = static_cast<std::uint8_t>(row[x] + row[x - 1]);
            }
        }
        return CV_OK;
    }
    default:
        return setError(error, "unknown channel compression"), CV_FAIL;
    }
}

CVResultEnum PsdDocument::decodeLayer(const PsdLayerRecord& layer, std::vector<std::uint32_t>& outPixels,
                                      std::string* error) const
{
    outPixels.clear();
    if (mDepth != 8)
        return setError(error, "only 8-bit channels are supported"), CV_FAIL;
    if (mColorMode != 3 && mColorMode != 1)
        return setError(error, "only RGB and greyscale images are supported"), CV_FAIL;
    const std::int32_t w = layer.width();
    const std::int32_t h = layer.height();
    // Checked in 64 bits before anything is allocated; each side is at most kMaxSide, so the
    // product cannot overflow.
    if (std::uint64_t(w) * std::uint64_t(h) > kMaxLayerPixels)
        return setError(error, "layer too large"), CV_FAIL;
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    if (pixels == 0)
        return CV_OK;

    // The first channel of each kind: red (or grey), green, blue, transparency. Masks have their
    // own bounds and are not part of the layer's pixels.
    const PsdChannel* slots[4] = {nullptr, nullptr, nullptr, nullptr};
    for (const PsdChannel& ch : layer.channels)
    {
        // Ids 0 to 2 keep their own slot and -1 goes to slot 3; mask ids get -1 and are dropped,
        // and a repeated id keeps the first channel.
        const int slot = ch.id >= 0 && ch.id <= 2 ? ch.id : (ch.id == -1 ? 3 : -1);
        if (slot >= 0 && !slots[slot])
            slots[slot] = &ch;
    }
    // With a transparency channel alpha starts at 0 and is filled from that channel; without one
    // every pixel starts fully opaque.
    outPixels.assign(pixels, slots[3] ? 0u : 0xFF000000u);
    // One plane buffer is reused for all four channels.
    std::vector<std::uint8_t> plane;
    for (int slot = 0; slot < 4; ++slot)
    {
        if (!slots[slot])
            continue;
        if (decodeChannel(*slots[slot], w, h, plane, error) != CV_OK)
        {
            outPixels.clear();
            return CV_FAIL;
        }
        // Grey images spread their one channel over red, green and blue.
        const std::uint32_t spread = mColorMode == 1 && slot == 0 ? 0x010101u : 0u;
        // Slot 0 goes to bits 16 to 23, slot 1 to 8, slot 2 to 0 and transparency to 24, giving
        // ARGB; in grey mode a value of 0x80 becomes 0x808080.
        const int shift = slot == 3 ? 24 : 16 - 8 * slot;
        for (std::size_t i = 0; i < pixels; ++i)
            outPixels[i] |= spread ? std::uint32_t(plane[i]) * spread : std::uint32_t(plane[i]) << shift;
    }
    return CV_OK;
}

// A header byte n from 0 to 127 copies the next n + 1 bytes; from -127 to -1 it repeats the next
// byte 1 - n times, so -3 writes four copies; -128 is skipped without consuming anything more.
std::ptrdiff_t unpackBitsRow(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out, std::size_t outSize)
{
    std::size_t i = 0;
    std::size_t o = 0;
    while (o < outSize)
    {
        // Input ending before outSize bytes have been written fails the row.
        if (i >= inSize)
            return -1;
        const std::int8_t n = static_cast<std::int8_t>(in[i++]);
        if (n >= 0)
        {
            const std::size_t run = std::size_t(n) + 1;
            // A run that would overrun either buffer fails instead of being cut short, so the row
            // must decode to exactly outSize bytes.
            if (run > inSize - i || run > outSize - o)
                return -1;
            std::memcpy(out + o, in + i, run);
            i += run;
            o += run;
        }
        else if (n != -128)
        {
            const std::size_t run = std::size_t(1 - n);
            if (i >= inSize || run > outSize - o)
                return -1;
            std::memset(out + o, in[i++], run);
            o += run;
        }
    }
    // Input past what the row needed is left unread; the returned count says how much was
    // consumed.
    return static_cast<std::ptrdiff_t>(i);
}

} // namespace file
