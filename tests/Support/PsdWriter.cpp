/*
 * Builds a whole PSD file in memory as big-endian bytes. writePsd first encodes each layer's four
 * planes into channels, because the layer records must carry each channel's encoded length. It
 * then writes the records, the channel data in the same order, and a raw white merged image. Out
 * is an append-only buffer. Its patch32 lets a length field be written as zero and filled in once
 * the section it measures is complete. encodeChannel picks raw, PackBits (one row at a time
 * through packBitsRow) or zlib for each channel.
 */
#include "Support/PsdWriter.h"

#include <zlib.h>

namespace testsupport {
namespace {

class Out
{
public:
    // Only the low 8 bits are kept, so u16 and u32 build on u8 by shifting: u32(0x01020304)
    // appends 01 02 03 04.
    void u8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::uint32_t v)
    {
        u8(v >> 8);
        u8(v);
    }
    void u32(std::uint32_t v)
    {
        u16(v >> 16);
        u16(v);
    }
    // Copies exactly four characters and no terminator, so the argument must hold at least four.
    void tag(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
    void raw(const std::vector<std::uint8_t>& v) { bytes.insert(bytes.end(), v.begin(), v.end()); }
    // Overwrites four bytes that were already appended, most significant first, so at + 3 must lie
    // inside bytes.
    void patch32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + std::size_t(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
    std::vector<std::uint8_t> bytes;
};

// A run of three to 128 equal bytes becomes the header 257 - run and then the byte: five 7s give
// 252, 7. Other bytes go out as literals with the header lit - 1, up to 128 of them, and the
// literal stops where a run of three begins. An empty row gives empty output.
std::vector<std::uint8_t> packBitsRow(const std::uint8_t* row, std::size_t n)
{
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < n)
    {
        std::size_t run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 3)
        {
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        std::size_t lit = 0;
        // The byte at i never starts a run of three here, since run < 3, so lit ends at least 1
        // and lit - 1 cannot wrap.
        while (i + lit < n && lit < 128)
        {
            if (i + lit + 2 < n && row[i + lit] == row[i + lit + 1] && row[i + lit] == row[i + lit + 2])
                break;
            ++lit;
        }
        out.push_back(static_cast<std::uint8_t>(lit - 1));
        out.insert(out.end(), row + i, row + i + lit);
        i += lit;
    }
    return out;
}

// Output starts with the 2-byte compression code. PackBits writes h 16-bit row byte counts and
// then all rows. The plane must hold w * h bytes.
std::vector<std::uint8_t> encodeChannel(const std::vector<std::uint8_t>& plane, std::int32_t w, std::int32_t h,
                                        PsdCompression compression)
{
    Out out;
    out.u16(static_cast<std::uint32_t>(compression));
    // An empty layer always takes this branch, whatever its compression, so its channel is the
    // 2-byte code alone.
    if (compression == PsdCompression::Raw || w == 0 || h == 0)
    {
        out.raw(plane);
    }
    else if (compression == PsdCompression::PackBits)
    {
        std::vector<std::vector<std::uint8_t>> rows;
        for (std::int32_t y = 0; y < h; ++y)
            rows.push_back(packBitsRow(plane.data() + std::size_t(y) * std::size_t(w), std::size_t(w)));
        for (const auto& r : rows)
            out.u16(static_cast<std::uint32_t>(r.size()));
        for (const auto& r : rows)
            out.raw(r);
    }
    else
    {
        // compressBound gives the worst-case size. compress lowers size to the bytes actually
        // written, which the resize keeps.
        uLongf size = compressBound(static_cast<uLong>(plane.size()));
        std::vector<std::uint8_t> z(size);
        compress(z.data(), &size, plane.data(), static_cast<uLong>(plane.size()));
        z.resize(size);
        out.raw(z);
    }
    return out.bytes;
}

} // namespace

PsdTestLayer psdLayer(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                      std::int32_t height, std::uint32_t fill)
{
    PsdTestLayer l;
    l.name = name;
    l.left = left;
    l.top = top;
    l.width = width;
    l.height = height;
    l.fill = fill;
    return l;
}

PsdTestLayer psdGroupStart(const std::string& name)
{
    PsdTestLayer l;
    l.name = name;
    l.kind = PsdTestLayer::Kind::GroupStart;
    return l;
}

// Every divider gets the same fixed name; only its kind and the "lsct" block written by writePsd
// set it apart.
PsdTestLayer psdGroupEnd()
{
    PsdTestLayer l;
    l.name = "</Layer group>";
    l.kind = PsdTestLayer::Kind::GroupEnd;
    return l;
}

// The header is the signature, version 1, six zero bytes, 3 merged channels, height before width,
// depth 8 and mode 3. It is followed by empty colour-mode and image-resource sections.
std::vector<std::uint8_t> writePsd(std::int32_t width, std::int32_t height, const std::vector<PsdTestLayer>& layers)
{
    Out out;
    out.tag("8BPS");
    out.u16(1);
    for (int i = 0; i < 6; ++i)
        out.u8(0);
    out.u16(3); // channels of the merged image
    out.u32(static_cast<std::uint32_t>(height));
    out.u32(static_cast<std::uint32_t>(width));
    out.u16(8);
    out.u16(3); // RGB
    out.u32(0); // colour mode data
    out.u32(0); // image resources

    // Encode every layer's channels first: the records carry their lengths.
    std::vector<std::vector<std::pair<std::int16_t, std::vector<std::uint8_t>>>> channels;
    for (const PsdTestLayer& l : layers)
    {
        // When pixels is not empty, it must hold at least width * height values.
        const std::size_t n = std::size_t(l.width) * std::size_t(l.height);
        std::vector<std::uint8_t> planes[4];
        for (auto& p : planes)
            p.resize(n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::uint32_t v = l.pixels.empty() ? l.fill : l.pixels[i];
            // Each ARGB value is split into planes: the default fill 0xFF808080 gives R, G and B
            // of 0x80 and alpha 0xFF.
            planes[0][i] = static_cast<std::uint8_t>(v >> 16);
            planes[1][i] = static_cast<std::uint8_t>(v >> 8);
            planes[2][i] = static_cast<std::uint8_t>(v);
            planes[3][i] = static_cast<std::uint8_t>(v >> 24);
        }
        std::vector<std::pair<std::int16_t, std::vector<std::uint8_t>>> list;
        // The alpha channel has id -1 and comes first. Without it a record lists three channels.
        if (l.writeAlpha)
            list.emplace_back(-1, encodeChannel(planes[3], l.width, l.height, l.compression));
        for (std::int16_t c = 0; c < 3; ++c)
            list.emplace_back(c, encodeChannel(planes[c], l.width, l.height, l.compression));
        channels.push_back(std::move(list));
    }

    // There are two zero length fields here, the whole layer-and-mask section and the layer info
    // inside it, patched once their ends are known.
    const std::size_t layerMaskAt = out.bytes.size();
    out.u32(0);
    const std::size_t layerInfoAt = out.bytes.size();
    out.u32(0);
    out.u16(static_cast<std::uint32_t>(layers.size()));
    for (std::size_t li = 0; li < layers.size(); ++li)
    {
        const PsdTestLayer& l = layers[li];
        // Bounds are stored top, left, bottom, right.
        out.u32(static_cast<std::uint32_t>(l.top));
        out.u32(static_cast<std::uint32_t>(l.left));
        out.u32(static_cast<std::uint32_t>(l.top + l.height));
        out.u32(static_cast<std::uint32_t>(l.left + l.width));
        out.u16(static_cast<std::uint32_t>(channels[li].size()));
        for (const auto& ch : channels[li])
        {
            out.u16(static_cast<std::uint16_t>(ch.first));
            out.u32(static_cast<std::uint32_t>(ch.second.size()));
        }
        out.tag("8BIM");
        out.tag("norm");
        out.u8(l.opacity);
        out.u8(0);
        out.u8(l.kind == PsdTestLayer::Kind::GroupEnd ? 0x18 : 0x08);
        out.u8(0);
        // This length covers the mask and blending fields, the name and any blocks after it. It is
        // patched once the record ends.
        const std::size_t extraAt = out.bytes.size();
        out.u32(0);
        out.u32(0); // layer mask data
        out.u32(0); // blending ranges
        const std::size_t nameAt = out.bytes.size();
        // The length byte counts toward the 4-byte padding: the name "Layer" takes 1 + 5 = 6
        // bytes, padded to 8.
        out.u8(static_cast<std::uint32_t>(l.name.size()));
        out.bytes.insert(out.bytes.end(), l.name.begin(), l.name.end());
        while ((out.bytes.size() - nameAt) % 4 != 0)
            out.u8(0);
        if (!l.unicodeName.empty())
        {
            out.tag("8BIM");
            out.tag("luni");
            // The length is the 4-byte count plus 2 bytes per UTF-16 unit, rounded up to a
            // multiple of 4: three units give 10, padded to 12.
            const std::size_t len = 4 + 2 * l.unicodeName.size();
            const std::size_t padded = (len + 3) & ~std::size_t(3);
            out.u32(static_cast<std::uint32_t>(padded));
            out.u32(static_cast<std::uint32_t>(l.unicodeName.size()));
            for (char16_t c : l.unicodeName)
                out.u16(c);
            for (std::size_t i = len; i < padded; ++i)
                out.u8(0);
        }
        if (l.kind != PsdTestLayer::Kind::Layer)
        {
            out.tag("8BIM");
            out.tag("lsct");
            out.u32(4);
            // The divider type is 1 for a group's named record and 3 for the divider.
            out.u32(l.kind == PsdTestLayer::Kind::GroupStart ? 1 : 3);
        }
        out.patch32(extraAt, static_cast<std::uint32_t>(out.bytes.size() - extraAt - 4));
    }
    // The data follows the order of the records and their channel lists, so each block matches the
    // length its record gave.
    for (const auto& list : channels)
        for (const auto& ch : list)
            out.raw(ch.second);
    // The layer info, counted from its own length field, is padded to an even size.
    if ((out.bytes.size() - layerInfoAt) % 2 != 0)
        out.u8(0);
    out.patch32(layerInfoAt, static_cast<std::uint32_t>(out.bytes.size() - layerInfoAt - 4));
    out.u32(0); // global layer mask info
    out.patch32(layerMaskAt, static_cast<std::uint32_t>(out.bytes.size() - layerMaskAt - 4));

    // The merged image: raw, white.
    out.u16(0);
    // This follows compression code 0: width * height * 3 bytes of 0xFF, which is white in every
    // RGB plane.
    out.bytes.insert(out.bytes.end(), std::size_t(width) * std::size_t(height) * 3, 0xFF);
    return out.bytes;
}

} // namespace testsupport
