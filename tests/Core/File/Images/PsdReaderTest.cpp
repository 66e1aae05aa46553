// The PSD reader on files written by the test writer: records, names, groups, channel decoding in
// every compression, and damaged input.

#include "Core/File/PsdReader.h"

#include "Support/PsdWriter.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using testsupport::PsdCompression;
using testsupport::PsdTestLayer;

// Builds w*h ARGB pixels in row-major order. Each channel mixes x and y differently, so a swapped
// channel, row or column changes the result.
std::vector<std::uint32_t> gradient(int w, int h)
{
    std::vector<std::uint32_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back((std::uint32_t(x * 40 + y) << 24) | (std::uint32_t(x * 10) << 16) | (std::uint32_t(y * 20) << 8) |
                         std::uint32_t((x + y) & 0xFF));
    return px;
}

TEST(PsdReader, ReadsRecordsBoundsOpacityNamesAndSections)
{
    PsdTestLayer named = testsupport::psdLayer("caf\xE9", 3, 4, 5, 6);
    named.opacity = 128;
    PsdTestLayer unicode = testsupport::psdLayer("ascii", -2, 1, 4, 2);
    unicode.unicodeName = u"pl\u00E4y/\u4E2D";
    // The reader keeps every record in writer order, including group markers, unlike the
    // container, which reverses them and drops markers.
    const auto bytes = testsupport::writePsd(
        32, 16, {testsupport::psdLayer("bg", 0, 0, 32, 16), testsupport::psdGroupEnd(), named, unicode,
                 testsupport::psdGroupStart("ui")});

    file::PsdDocument doc;
    std::string error;
    ASSERT_EQ(doc.parse(bytes, &error), CV_OK) << error;
    EXPECT_EQ(doc.width(), 32);
    EXPECT_EQ(doc.height(), 16);
    ASSERT_EQ(doc.layers().size(), 5u);
    const auto& l = doc.layers();
    EXPECT_EQ(l[1].section, file::PsdSection::GroupEnd);
    EXPECT_EQ(l[4].section, file::PsdSection::GroupStart);
    EXPECT_EQ(l[4].pascalName, "ui");
    EXPECT_EQ(l[2].section, file::PsdSection::Layer);
    EXPECT_EQ(l[2].pascalName, "caf\xE9");
    // The pascal name stays as raw bytes; hasUnicodeName is false when no unicode name was
    // written.
    EXPECT_FALSE(l[2].hasUnicodeName);
    EXPECT_EQ(l[2].opacity, 128);
    EXPECT_EQ((std::vector<int>{l[2].left, l[2].top, l[2].width(), l[2].height()}), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_TRUE(l[3].hasUnicodeName);
    EXPECT_EQ(l[3].unicodeName, u"pl\u00E4y/\u4E2D");
    // Negative bounds are kept as signed values.
    EXPECT_EQ(l[3].left, -2);
}

TEST(PsdReader, DecodesChannelsInEveryCompression)
{
    struct Case
    {
        PsdCompression compression;
        int w, h;
        bool alpha;
    };
    // Covers raw, PackBits and Zip channels, a 300-wide row whose runs are longer than one
    // PackBits packet can hold, a layer without alpha, and a 1x1 layer.
    const Case cases[] = {
        {PsdCompression::Raw, 5, 3, true},       {PsdCompression::PackBits, 7, 4, true},
        {PsdCompression::Zip, 6, 5, true},       {PsdCompression::PackBits, 300, 2, true}, // runs over 128
        {PsdCompression::Raw, 4, 4, false},      {PsdCompression::PackBits, 1, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "compression " << int(c.compression) << " " << c.w << "x" << c.h);
        PsdTestLayer layer = testsupport::psdLayer("a", 1, 2, c.w, c.h);
        layer.pixels = gradient(c.w, c.h);
        // Every row holds 200 pixels of one value and then 100 of another, so each channel needs
        // runs longer than 128.
        if (c.w == 300) // long runs of one value
            for (std::size_t i = 0; i < layer.pixels.size(); ++i)
                layer.pixels[i] = i % 300 < 200 ? 0x80112233u : 0xFF445566u;
        layer.compression = c.compression;
        layer.writeAlpha = c.alpha;
        // The canvas is 400 wide so the 300-wide layer fits. The first record is a small
        // background and the test layer is record 1.
        const auto bytes = testsupport::writePsd(400, 16, {testsupport::psdLayer("bg", 0, 0, 2, 2), layer});
        file::PsdDocument doc;
        std::string error;
        ASSERT_EQ(doc.parse(bytes, &error), CV_OK) << error;
        std::vector<std::uint32_t> pixels;
        ASSERT_EQ(doc.decodeLayer(doc.layers()[1], pixels, &error), CV_OK) << error;
        std::vector<std::uint32_t> expected = layer.pixels;
        // Without an alpha channel, decoded pixels get alpha 0xFF.
        if (!c.alpha)
            for (auto& v : expected)
                v |= 0xFF000000u;
        EXPECT_EQ(pixels, expected);
    }
}

TEST(PsdReader, UnpackBitsRowRejectsOverflowAndShortInput)
{
    struct Case
    {
        std::vector<std::uint8_t> in;
        std::size_t outSize;
        std::ptrdiff_t used;
        std::vector<std::uint8_t> out;
    };
    // The result is the number of input bytes used, or -1. Header 0x02 is a literal of 3 bytes (4
    // used), and 0xFE repeats the next byte 3 times (2 used). In the last case, literal 0x00 fills
    // 1 of 2 bytes, then the next header has no data left.
    const Case cases[] = {
        {{0x02, 1, 2, 3}, 3, 4, {1, 2, 3}},
        {{0xFE, 7}, 3, 2, {7, 7, 7}},
        {{0x80, 0x00, 9}, 1, 3, {9}},    // 0x80 is a no-op
        {{0xFD, 7}, 3, -1, {}},           // a run of 4 into 3 bytes
        {{0x03, 1, 2}, 4, -1, {}},        // literal longer than the input
        {{}, 2, -1, {}},                  // nothing to read
        {{0x00, 5, 0x00}, 2, -1, {}},     // ends inside a packet
    };
    for (const Case& c : cases)
    {
        std::vector<std::uint8_t> out(c.outSize, 0);
        const std::ptrdiff_t used = file::unpackBitsRow(c.in.data(), c.in.size(), out.data(), out.size());
        EXPECT_EQ(used, c.used);
        // Output bytes are compared only when decoding succeeded.
        if (c.used >= 0)
        {
            EXPECT_EQ(out, c.out);
        }
    }
}

TEST(PsdReader, RejectsWrongSignatureVersionAndCanvasSize)
{
    auto good = testsupport::writePsd(8, 8, {testsupport::psdLayer("bg", 0, 0, 8, 8)});
    struct Case
    {
        std::size_t offset;
        std::uint8_t value;
    };
    // Offset 0 is the signature and offset 5 is the low byte of the version. Offsets 14 and 18 are
    // the high bytes of the canvas height and width, so 0xFF there makes the canvas far too large.
    const Case cases[] = {{0, 'X'}, {5, 2}, {5, 7}, {14, 0xFF}, {18, 0xFF}};
    for (const Case& c : cases)
    {
        auto bytes = good;
        bytes[c.offset] = c.value;
        file::PsdDocument doc;
        std::string error;
        EXPECT_EQ(doc.parse(bytes, &error), CV_FAIL) << "offset " << c.offset;
        EXPECT_FALSE(error.empty());
        // A failed parse leaves no layer records behind.
        EXPECT_TRUE(doc.layers().empty());
    }
}

// Every truncation and a few thousand byte flips of a file with groups, names and all compressions:
// parsing and decoding either work or fail cleanly (the sanitizer build checks the "cleanly").
TEST(PsdReader, DamagedFilesNeverReadOutOfBounds)
{
    PsdTestLayer rle = testsupport::psdLayer("rle", 1, 1, 9, 7);
    rle.pixels = gradient(9, 7);
    rle.compression = PsdCompression::PackBits;
    rle.unicodeName = u"r\u00F6le";
    PsdTestLayer zip = testsupport::psdLayer("zip", 0, 2, 5, 5);
    zip.compression = PsdCompression::Zip;
    const auto good = testsupport::writePsd(
        16, 16, {testsupport::psdLayer("bg", 0, 0, 4, 4), testsupport::psdGroupEnd(), rle, zip,
                 testsupport::psdGroupStart("g")});

    // A parse failure is fine, but any layer that decodes must give exactly width * height pixels.
    auto exercise = [](const std::vector<std::uint8_t>& bytes) {
        file::PsdDocument doc;
        if (doc.parse(bytes) != CV_OK)
            return;
        for (const auto& layer : doc.layers())
        {
            std::vector<std::uint32_t> pixels;
            if (doc.decodeLayer(layer, pixels) == CV_OK)
            {
                EXPECT_EQ(pixels.size(), std::size_t(layer.width()) * std::size_t(layer.height()));
            }
        }
    };
    // Tries every prefix of the file, from empty to one byte short.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        exercise(std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut)));

    // A fixed seed makes the same 3000 damaged copies on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i)
    {
        auto bytes = good;
        // Each copy has one to four bytes replaced with random values.
        const int flips = 1 + int(rng() % 4);
        for (int f = 0; f < flips; ++f)
            bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        exercise(bytes);
    }
}

TEST(PsdReader, HugeLayerBoundsAreNotDecoded)
{
    auto bytes = testsupport::writePsd(8, 8, {testsupport::psdLayer("bg", 0, 0, 1, 1), testsupport::psdLayer("a", 0, 0, 2, 2)});
    file::PsdDocument doc;
    ASSERT_EQ(doc.parse(bytes), CV_OK);
    // The record is copied so its bounds can be edited before decodeLayer is called with it.
    file::PsdLayerRecord huge = doc.layers()[1];
    // 29000 x 29000 is about 841 million pixels, which decodeLayer refuses.
    huge.right = 29000;
    huge.bottom = 29000; // within the format's side limit, far beyond the pixel budget
    std::vector<std::uint32_t> pixels;
    EXPECT_EQ(doc.decodeLayer(huge, pixels), CV_FAIL);
    huge.right = 2'000'000'000;
    huge.left = -2'000'000'000;
    // A span of 4e9 does not fit in an int, and width() reports it as 0.
    EXPECT_EQ(huge.width(), 0);
}

} // namespace
