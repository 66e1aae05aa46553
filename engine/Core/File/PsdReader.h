#pragma once
// Our reader of layered `.psd` images: the header, the layer records (bounds, opacity, Pascal and
// Unicode names, group dividers, channel lists) and, on demand, a layer's pixels assembled from its
// raw, PackBits or zip-compressed channels into 32-bit ARGB. Input is untrusted: every length is
// checked against the data, sizes are capped, and a malformed file is rejected as a whole with a
// reason instead of being read past its end.

#include "Core/App/ResultCode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace file {

/// What a layer record is: an ordinary layer, the start of a group (an open or closed folder), or
/// the hidden divider that ends a group.
enum class PsdSection : std::uint8_t
{
    Layer,
    GroupStart,
    GroupEnd,
};

struct PsdChannel
{
    std::int16_t id = 0;       // 0 red (grey), 1 green, 2 blue, -1 transparency, -2/-3 masks
    std::size_t offset = 0;    // where the channel's data (compression word first) starts
    std::uint32_t length = 0;  // bytes of the channel's data, compression word included
    bool present = false;      // false when the file ends before the channel's data
};

struct PsdLayerRecord
{
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
    std::uint8_t opacity = 255;
    std::uint8_t flags = 0;
    PsdSection section = PsdSection::Layer;
    std::string pascalName;    // bytes as stored (the authoring system's code page)
    std::u16string unicodeName; // from the "luni" block, when present
    bool hasUnicodeName = false;
    std::vector<PsdChannel> channels;

    /// Width and height of the layer's bounds (0 when the bounds are empty or inverted).
    std::int32_t width() const;
    std::int32_t height() const;
};

class PsdDocument
{
public:
    /// Largest layer or canvas side the reader accepts (the format's own limit).
    static constexpr std::int32_t kMaxSide = 30000;
    /// Largest pixel count of one layer that is decoded (128 MiB of ARGB).
    static constexpr std::uint64_t kMaxLayerPixels = std::uint64_t(1) << 25;

    /// Parses a whole file. On failure the document is empty and error names the reason.
    CVResultEnum parse(std::vector<std::uint8_t> bytes, std::string* error = nullptr);

    /// Decodes a layer's pixels: width x height ARGB values, row-major from the top. Missing colour
    /// channels read 0 and a missing transparency channel reads opaque. CV_FAIL (with a reason) for
    /// unsupported depth or colour mode, unknown compression or damaged channel data.
    CVResultEnum decodeLayer(const PsdLayerRecord& layer, std::vector<std::uint32_t>& outPixels,
                             std::string* error = nullptr) const;

    std::int32_t width() const { return mWidth; }
    std::int32_t height() const { return mHeight; }
    int depth() const { return mDepth; }
    int colorMode() const { return mColorMode; }
    /// Layer records in file order: the first is the bottom-most.
    const std::vector<PsdLayerRecord>& layers() const { return mLayers; }

private:
    CVResultEnum decodeChannel(const PsdChannel& channel, std::int32_t width, std::int32_t height,
                               std::vector<std::uint8_t>& out, std::string* error) const;

    std::vector<std::uint8_t> mBytes;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    int mChannels = 0;
    int mDepth = 0;
    int mColorMode = 0;
    std::vector<PsdLayerRecord> mLayers;
};

/// Decodes one row of PackBits data into exactly out.size() bytes. Returns the number of input bytes
/// used, or -1 when the data end early or a run would overflow the row.
std::ptrdiff_t unpackBitsRow(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out, std::size_t outSize);

} // namespace file
