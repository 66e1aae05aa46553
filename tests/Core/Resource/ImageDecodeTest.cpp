// Image decoding: files written by ImageMagick in every supported format, the alpha-mask thresholds
// of each source, S3TC blocks, and damaged or hostile files.

#include "Core/File/Stream.h"
#include "Core/File/ImageInfo.h"
#include "Core/Resource/DdsImage.h"
#include "Core/Resource/ImageHeader.h"
#include "Core/Resource/ImageLoader.h"
#include "Core/Resource/Null/TextureNull.h"
#include "Core/Resource/PsdLayerImage.h"
#include "Core/Resource/S3tcDecoder.h"

#include "Core/Resource/ImageTestPaths.h"
#include "Core/Resource/LogCapture.h"
#include "Support/TestPaths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

namespace {

std::vector<std::uint8_t> readFixture(const char* name)
{
    std::ifstream in(imagetest::fixtures() / name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Decodes bytes with the decoder the extension selects into a null texture.
CVResultEnum decode(const std::vector<std::uint8_t>& bytes, const std::wstring& ext, render::TextureNull& out,
                    const base::ImageInfo* info = nullptr)
{
    base::MemoryStream stream(bytes);
    CVResultEnum opened = CV_FAIL;
    std::unique_ptr<render::ImageData> image = render::ImageLoader::instance().create(stream, ext, info, &opened);
    if (!image || opened != CV_OK)
        return CV_FAIL;
    return out.CreateFromImage(*image);
}

struct Rgba
{
    int r, g, b, a;
};

Rgba rgba(std::uint32_t v) { return {int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255, int(v >> 24)}; }

// The fixture is 64 x 32: two rows of four 16 x 16 blocks.
const Rgba kBlocks[8] = {{255, 0, 0, 255},     {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128},
                         {0, 0, 0, 255},       {255, 255, 0, 255}, {0, 255, 255, 0}, {255, 0, 255, 255}};

TEST(ImageDecode, FixturesOfEveryFormatGiveTheirPixelsAndMasks)
{
    struct Case
    {
        const char* file;
        const wchar_t* ext;
        int tolerance;
        bool alpha;          // the format keeps the alpha channel
        bool halfAlpha;      // ... including the half-transparent block
        std::size_t maskBits;
        render::PixelFormat format;
    };
    const Case cases[] = {
        {"blocks.png", L".png", 0, true, true, 7 * 256, render::PixelFormat::ARGB32},
        {"blocks.tga", L".tga", 0, true, true, 7 * 256, render::PixelFormat::ARGB32},
        {"blocks.bmp", L".bmp", 0, true, true, 7 * 256, render::PixelFormat::ARGB32},
        {"blocks_24.bmp", L".bmp", 0, false, false, 8 * 256, render::PixelFormat::ARGB32},
        {"blocks.gif", L".gif", 0, true, false, 0, render::PixelFormat::ARGB32},
        {"blocks_interlaced.gif", L".gif", 0, true, false, 0, render::PixelFormat::ARGB32},
        {"blocks.jpg", L".jpg", 40, false, false, 8 * 256, render::PixelFormat::ARGB32},
        {"blocks_argb.dds", L".dds", 0, true, true, 7 * 256, render::PixelFormat::ARGB32},
        // ImageMagick writes DXT1 without its one-bit alpha.
        {"blocks_dxt1.dds", L".dds", 8, false, false, 8 * 256, render::PixelFormat::DXT1},
        {"blocks_dxt5.dds", L".dds", 8, true, true, 7 * 256, render::PixelFormat::DXT5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const auto bytes = readFixture(c.file);
        ASSERT_FALSE(bytes.empty());
        render::TextureNull tex;
        ASSERT_EQ(decode(bytes, c.ext, tex), CV_OK);
        EXPECT_EQ(tex.width(), 64);
        EXPECT_EQ(tex.height(), 32);
        EXPECT_EQ(tex.format(), c.format);
        for (int i = 0; i < 8; ++i)
        {
            const Rgba want = kBlocks[i];
            if ((want.a == 128 && !c.halfAlpha) || (want.a == 0 && !c.alpha))
                continue;
            const Rgba got = rgba(tex.pixel(8 + 16 * (i % 4), 8 + 16 * (i / 4)));
            SCOPED_TRACE(testing::Message() << "block " << i);
            EXPECT_NEAR(got.a, want.a, want.a == 128 ? 8 : 0);
            if (want.a == 0)
                continue; // colour under full transparency is free
            EXPECT_NEAR(got.r, want.r, c.tolerance);
            EXPECT_NEAR(got.g, want.g, c.tolerance);
            EXPECT_NEAR(got.b, want.b, c.tolerance);
        }
        if (c.maskBits)
        {
            EXPECT_EQ(tex.alphaMask().count(), c.maskBits);
        }
        EXPECT_TRUE(tex.HitTest(8, 8));
        EXPECT_FALSE(tex.HitTest(64, 8));
        EXPECT_FALSE(tex.HitTest(-1, 8));
    }
}

// A small DDS file: uncompressed 32-bit ARGB when fourCC is null.
std::vector<std::uint8_t> makeDds(int w, int h, const char* fourCC, const std::vector<std::uint8_t>& data, int mips = 0)
{
    std::vector<std::uint8_t> out(128 + data.size(), 0);
    if (!data.empty())
        std::memcpy(out.data() + 128, data.data(), data.size());
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + std::size_t(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    std::memcpy(out.data(), "DDS ", 4);
    put32(4, 124);
    put32(12, std::uint32_t(h));
    put32(16, std::uint32_t(w));
    put32(28, std::uint32_t(mips));
    put32(76, 32);
    if (fourCC)
    {
        put32(80, 0x4);
        std::memcpy(out.data() + 84, fourCC, 4);
    }
    else
    {
        put32(80, 0x41);
        put32(88, 32);
        put32(92, 0x00FF0000);
        put32(96, 0x0000FF00);
        put32(100, 0x000000FF);
        put32(104, 0xFF000000);
    }
    return out;
}

std::vector<std::uint8_t> savePng(const std::vector<std::uint32_t>& argb, int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, argb.data() + y * w, std::size_t(w) * 4);
    const auto path = testsupport::makeTempDir("png") / "t.png";
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageDecode, MaskThresholdsDependOnTheSource)
{
    // Files decoded by SDL2_image: alpha 50 and above is solid.
    render::TextureNull png;
    ASSERT_EQ(decode(savePng({0x31FFFFFFu, 0x32FFFFFFu, 0x00000000u, 0xFF000000u}, 4, 1), L".png", png), CV_OK);
    EXPECT_EQ((std::vector<bool>{png.HitTest(0, 0), png.HitTest(1, 0), png.HitTest(2, 0), png.HitTest(3, 0)}),
              (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(png.pixel(1, 0), 0x32FFFFFFu);

    // DDS: above 10.
    render::TextureNull dds;
    ASSERT_EQ(decode(makeDds(2, 1, nullptr, {1, 2, 3, 10, 4, 5, 6, 11}), L".dds", dds), CV_OK);
    EXPECT_FALSE(dds.HitTest(0, 0));
    EXPECT_TRUE(dds.HitTest(1, 0));
    EXPECT_EQ(dds.pixel(1, 0), 0x0B060504u);

    // Layers of .psd files: 10 and above.
    base::ImageInfo layer;
    layer.fromLayeredFile = 1;
    layer.rect = {0, 0, 3, 1};
    render::TextureNull raw;
    ASSERT_EQ(decode({0, 0, 0, 9, 0, 0, 0, 10, 1, 2, 3, 255}, L"", raw, &layer), CV_OK);
    EXPECT_EQ((std::vector<bool>{raw.HitTest(0, 0), raw.HitTest(1, 0), raw.HitTest(2, 0)}),
              (std::vector<bool>{false, true, true}));
    EXPECT_EQ(raw.pixel(2, 0), 0xFF030201u);
}

TEST(ImageDecode, S3tcBlocksDecodeByTheStandardRules)
{
    std::uint32_t out[16];
    // DXT1, first colour not greater than the second: index 3 is transparent black.
    const std::uint8_t dxt1[8] = {0x00, 0x00, 0xFF, 0xFF, 0xE4, 0xE4, 0xE4, 0xE4}; // indices 0,1,2,3 per row
    render::decodeS3tcBlock(render::PixelFormat::DXT1, dxt1, out);
    EXPECT_EQ(out[0], 0xFF000000u);
    EXPECT_EQ(out[1], 0xFFFFFFFFu);
    EXPECT_EQ(out[2], 0xFF7F7F7Fu);
    EXPECT_EQ(out[3], 0x00000000u);
    // DXT1 with the first colour greater: four opaque colours.
    const std::uint8_t dxt1b[8] = {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    render::decodeS3tcBlock(render::PixelFormat::DXT1, dxt1b, out);
    EXPECT_EQ(out[2], 0xFFAAAAAAu);
    EXPECT_EQ(out[3], 0xFF555555u);
    // DXT3: explicit 4-bit alpha, pixel i uses nibble i.
    std::uint8_t dxt3[16] = {0x10, 0xF2, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0};
    render::decodeS3tcBlock(render::PixelFormat::DXT3, dxt3, out);
    EXPECT_EQ(out[0] >> 24, 0u);
    EXPECT_EQ(out[1] >> 24, 17u);
    EXPECT_EQ(out[2] >> 24, 34u);
    EXPECT_EQ(out[3] >> 24, 255u);
    // DXT5: a0 > a1 interpolates eight values; a0 <= a1 six plus 0 and 255.
    struct Dxt5Case
    {
        std::uint8_t a0, a1;
        std::uint32_t alphas[8];
    };
    const Dxt5Case cases[] = {{200, 60, {200, 60, 180, 160, 140, 120, 100, 80}},
                              {60, 200, {60, 200, 88, 116, 144, 172, 0, 255}}};
    for (const Dxt5Case& c : cases)
    {
        for (std::uint32_t code = 0; code < 8; ++code)
        {
            std::uint8_t block[16] = {c.a0, c.a1, std::uint8_t(code), 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
            render::decodeS3tcBlock(render::PixelFormat::DXT5, block, out);
            EXPECT_EQ(out[0] >> 24, c.alphas[code]) << "a0 " << int(c.a0) << " code " << code;
        }
    }
}

TEST(ImageDecode, DdsHeadersThatCannotBeUsedFail)
{
    const std::vector<std::uint8_t> block(8, 0);
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    auto badMagic = makeDds(4, 4, "DXT1", block);
    badMagic[3] = 'X';
    const Case cases[] = {
        {"DXT2 is not supported", makeDds(4, 4, "DXT2", std::vector<std::uint8_t>(16, 0))},
        {"wrong magic", badMagic},
        {"short header", std::vector<std::uint8_t>(badMagic.begin(), badMagic.begin() + 60)},
        {"data shorter than level 0", makeDds(8, 8, "DXT1", block)},
        {"huge size", makeDds(1 << 20, 1 << 20, "DXT1", block)},
        {"zero size", makeDds(0, 4, "DXT1", block)},
        {"uncompressed, short", makeDds(4, 4, nullptr, std::vector<std::uint8_t>(60, 0))},
    };
    for (const Case& c : cases)
    {
        render::TextureNull tex;
        EXPECT_EQ(decode(c.bytes, L".dds", tex), CV_FAIL) << c.what;
    }
    render::TextureNull ok;
    EXPECT_EQ(decode(makeDds(4, 4, "DXT1", block, 3), L".dds", ok), CV_OK);
    EXPECT_EQ(ok.mipmapCount(), 3);
}

// Compressed DDS masks: the decoded alpha must exceed 10.
TEST(ImageDecode, CompressedDdsMasksUseTheDecodedAlpha)
{
    // Two DXT5 blocks: alpha endpoints 11 and 10; the first block's texels all use 10, the second's 11.
    std::vector<std::uint8_t> dxt5 = {11, 10, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0,
                                      11, 10, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    // Two DXT3 blocks: alpha nibbles 0 (alpha 0) and 1 (alpha 17).
    std::vector<std::uint8_t> dxt3(32, 0);
    for (int i = 0; i < 8; ++i)
        dxt3[16 + std::size_t(i)] = 0x11;
    // Two DXT1 blocks: three-colour mode with every texel transparent, then four opaque colours.
    std::vector<std::uint8_t> dxt1 = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    static_assert(sizeof(std::uint8_t) == 1);
    const std::pair<const char*, std::vector<std::uint8_t>*> cases[] = {{"DXT5", &dxt5}, {"DXT3", &dxt3}, {"DXT1", &dxt1}};
    for (const auto& [code, data] : cases)
    {
        render::TextureNull tex;
        ASSERT_EQ(decode(makeDds(8, 4, code, *data), L".dds", tex), CV_OK) << code;
        EXPECT_EQ(tex.alphaMask().count(), 16u) << code;
        EXPECT_FALSE(tex.HitTest(1, 1)) << code;
        EXPECT_TRUE(tex.HitTest(5, 1)) << code;
        EXPECT_EQ(tex.data(), *data) << code; // stored as given
    }
}

TEST(ImageDecode, UnknownExtensionsHaveNoDecoder)
{
    base::MemoryStream stream(readFixture("blocks.png"));
    for (const wchar_t* ext : {L".PNG", L".jpeg", L".psd", L"", L".webp"})
        EXPECT_FALSE(render::ImageLoader::instance().create(stream, ext, nullptr)) << ext;
}

void put16le(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void put32be(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
}

std::size_t jpegFrameAt(const std::vector<std::uint8_t>& b)
{
    for (std::size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0)
            return i;
    return 0;
}

// A fixture's header patched to announce its picture as side x side pixels.
struct PatchedFixture
{
    const char* file;
    const wchar_t* ext;
    void (*patch)(std::vector<std::uint8_t>&);
};

// Sets a PNG's width and height and keeps its header's CRC valid.
void setPngSize(std::vector<std::uint8_t>& b, std::uint32_t side)
{
    put32be(b, 16, side);
    put32be(b, 20, side);
    put32be(b, 29, static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17)));
}

// Headers that announce huge pictures are refused before any decoder allocates for them.
TEST(ImageDecode, HugeDimensionsAreRefused)
{
    const PatchedFixture cases[] = {
        {"blocks.png", L".png", [](std::vector<std::uint8_t>& b) { setPngSize(b, 200000); }},
        {"blocks.tga", L".tga", [](std::vector<std::uint8_t>& b) { put16le(b, 12, 65535), put16le(b, 14, 65535); }},
        {"blocks.bmp", L".bmp",
         [](std::vector<std::uint8_t>& b) { put16le(b, 18, 60000), put16le(b, 22, 60000); }},
        {"blocks.gif", L".gif",
         [](std::vector<std::uint8_t>& b) {
             // The image descriptor at (0, 0) follows the header, palette and extensions.
             for (std::size_t i = 13; i + 9 < b.size(); ++i)
             {
                 if (b[i] == 0x2C && b[i + 1] == 0 && b[i + 2] == 0 && b[i + 3] == 0 && b[i + 4] == 0)
                 {
                     put16le(b, i + 5, 65535);
                     put16le(b, i + 7, 65535);
                     return;
                 }
             }
         }},
        {"blocks.jpg", L".jpg",
         [](std::vector<std::uint8_t>& b) {
             const std::size_t sof = jpegFrameAt(b);
             b[sof + 5] = b[sof + 6] = b[sof + 7] = b[sof + 8] = 0xFF;
         }},
    };
    for (const PatchedFixture& c : cases)
    {
        auto bytes = readFixture(c.file);
        c.patch(bytes);
        render::TextureNull tex;
        EXPECT_EQ(decode(bytes, c.ext, tex), CV_FAIL) << c.file;
    }
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// A GIF whose logical screen is 65535 x 65535 around one 1 x 1 frame.
std::vector<std::uint8_t> gifWithHugeScreen()
{
    return {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
            0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
}

// An XCF header: magic, then width and height (big-endian) and the colour mode.
std::vector<std::uint8_t> xcfHeader()
{
    std::vector<std::uint8_t> b = bytesOf(std::string("gimp xcf v011", 14));
    b.resize(b.size() + 12, 0);
    put32be(b, 14, 30000);
    put32be(b, 18, 30000);
    return b;
}

// Files of other formats (and formats the game never decodes) under every image extension: the
// signature check refuses them before any decoder sees them.
TEST(ImageDecode, DisguisedImagesAreRefusedBeforeAnyDecoder)
{
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000">)"
                            R"(<rect width="30000" height="30000"/></svg>)";
    struct Content
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const wchar_t* ownExtension; // the one extension under which the bytes are what they say
    };
    const Content contents[] = {
        {"GIF with a huge screen", gifWithHugeScreen(), L".gif"},
        {"GIF", readFixture("blocks.gif"), L".gif"},
        {"SVG", bytesOf(svg), nullptr},
        {"SVG with a declaration", bytesOf("<?xml version=\"1.0\"?>\n" + svg), nullptr},
        {"XCF", xcfHeader(), nullptr},
        {"PNG", readFixture("blocks.png"), L".png"},
        {"JPEG", readFixture("blocks.jpg"), L".jpg"},
        {"BMP", readFixture("blocks.bmp"), L".bmp"},
        {"TGA", readFixture("blocks.tga"), L".tga"},
        {"DDS", readFixture("blocks_dxt5.dds"), L".dds"},
    };
    for (const Content& c : contents)
    {
        for (const wchar_t* ext : {L".jpg", L".bmp", L".png", L".tga", L".gif", L".dds"})
        {
            if (c.ownExtension && std::wstring(c.ownExtension) == ext)
                continue;
            SCOPED_TRACE(testing::Message() << c.what << " as " << ext);
            const render::ImageScreen screen =
                render::screenImage(render::imageFormatOf(ext), c.bytes.data(), c.bytes.size());
            EXPECT_EQ(screen.verdict, render::ImageVerdict::WrongSignature);
            render::TextureNull tex;
            EXPECT_EQ(decode(c.bytes, ext, tex), CV_FAIL);
        }
    }
    // Formats the game does not use have no decoder at all, whatever the bytes.
    for (const wchar_t* ext : {L".svg", L".xcf", L".webp", L".jpeg"})
        EXPECT_EQ(render::screenImage(render::imageFormatOf(ext), nullptr, 0).verdict, render::ImageVerdict::NoDecoder);
}

std::vector<std::uint8_t> tgaHeader(std::uint8_t mapType, std::uint8_t type, std::uint8_t depth,
                                    std::uint8_t descriptor = 0x20, std::uint16_t mapLength = 0)
{
    std::vector<std::uint8_t> b(18 + 3 * 4 * 4 + 3 * mapLength, 0);
    b[1] = mapType;
    b[2] = type;
    put16le(b, 5, mapLength);
    b[7] = mapType ? 24 : 0;
    put16le(b, 12, 4);
    put16le(b, 14, 4);
    b[16] = depth;
    b[17] = descriptor;
    return b;
}

// The fixtures with headers that announce 8192 x 8192 pixels, within the limits but far more than
// their few hundred bytes can hold: refused before decoding (the JPEG and TGA decoders made a whole
// picture of them, the others allocated one before failing).
TEST(ImageDecode, SmallFilesThatAnnounceLargePicturesAreRefused)
{
    const PatchedFixture cases[] = {
        {"blocks.png", L".png", [](std::vector<std::uint8_t>& b) { setPngSize(b, 8192); }},
        {"blocks.jpg", L".jpg",
         [](std::vector<std::uint8_t>& b) {
             const std::size_t sof = jpegFrameAt(b);
             put16le(b, sof + 5, 0x0020); // 8192, big-endian
             put16le(b, sof + 7, 0x0020);
         }},
        {"blocks.tga", L".tga", [](std::vector<std::uint8_t>& b) { put16le(b, 12, 8192), put16le(b, 14, 8192); }},
        {"blocks.bmp", L".bmp", [](std::vector<std::uint8_t>& b) { put16le(b, 18, 8192), put16le(b, 22, 8192); }},
        {"blocks_24.bmp", L".bmp", [](std::vector<std::uint8_t>& b) { put16le(b, 18, 8192), put16le(b, 22, 8192); }},
        {"blocks.bmp", L".bmp", // a compression kind the decoder does not know reads as plain rows
         [](std::vector<std::uint8_t>& b) { put16le(b, 18, 8192), put16le(b, 22, 8192), put16le(b, 30, 3), put16le(b, 32, 0x60); }},
    };
    for (const PatchedFixture& c : cases)
    {
        SCOPED_TRACE(c.file);
        auto bytes = readFixture(c.file);
        c.patch(bytes);
        const render::ImageScreen screen =
            render::screenImage(render::imageFormatOf(c.ext), bytes.data(), bytes.size());
        EXPECT_EQ(screen.verdict, render::ImageVerdict::TooLittleData);
        EXPECT_EQ(screen.width, 8192);
        EXPECT_EQ(screen.height, 8192);
        render::TextureNull tex;
        EXPECT_EQ(decode(bytes, c.ext, tex), CV_FAIL);
    }
    // A run-length TGA's packets give up to 128 pixels each; a 4 x 4 one is held by its header's
    // spare bytes, a 4096 x 4096 one is not.
    auto rle = tgaHeader(0, 10, 24);
    EXPECT_EQ(render::screenImage(render::ImageFormat::Tga, rle.data(), rle.size()).verdict,
              render::ImageVerdict::Accepted);
    put16le(rle, 12, 4096);
    put16le(rle, 14, 4096);
    EXPECT_EQ(render::screenImage(render::ImageFormat::Tga, rle.data(), rle.size()).verdict,
              render::ImageVerdict::TooLittleData);
}

// What the screen reads from each header, and the headers it refuses.
TEST(ImageDecode, HeadersAreScreenedBeforeDecoding)
{
    using render::ImageVerdict;
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const wchar_t* ext;
        ImageVerdict verdict;
        std::int64_t width, height;
    };
    auto oldBmp = readFixture("blocks.bmp");
    oldBmp[14] = 20; // no BMP header has 20 bytes
    auto shortMap = tgaHeader(1, 1, 8, 0x20, 16);
    shortMap.resize(30);
    const Case cases[] = {
        {"PNG", readFixture("blocks.png"), L".png", ImageVerdict::Accepted, 64, 32},
        {"JPEG", readFixture("blocks.jpg"), L".jpg", ImageVerdict::Accepted, 64, 32},
        {"GIF", readFixture("blocks.gif"), L".gif", ImageVerdict::Accepted, 64, 32},
        {"BMP", readFixture("blocks.bmp"), L".bmp", ImageVerdict::Accepted, 64, 32},
        {"BMP 24", readFixture("blocks_24.bmp"), L".bmp", ImageVerdict::Accepted, 64, 32},
        {"TGA", readFixture("blocks.tga"), L".tga", ImageVerdict::Accepted, 64, 32},
        {"DDS", readFixture("blocks_dxt1.dds"), L".dds", ImageVerdict::Accepted, 64, 32},
        {"TGA grey", tgaHeader(0, 3, 8), L".tga", ImageVerdict::Accepted, 4, 4},
        {"TGA mapped", tgaHeader(1, 9, 8, 0x20, 2), L".tga", ImageVerdict::Accepted, 4, 4},
        {"TGA without type", tgaHeader(0, 0, 32), L".tga", ImageVerdict::WrongSignature, 0, 0},
        {"TGA true colour of 8 bits", tgaHeader(0, 2, 8), L".tga", ImageVerdict::WrongSignature, 0, 0},
        {"TGA mapped without map", tgaHeader(0, 1, 8), L".tga", ImageVerdict::WrongSignature, 0, 0},
        {"TGA interleaved", tgaHeader(0, 2, 32, 0x40), L".tga", ImageVerdict::WrongSignature, 0, 0},
        {"TGA map type 2", tgaHeader(2, 2, 32), L".tga", ImageVerdict::WrongSignature, 0, 0},
        {"TGA map past the end", shortMap, L".tga", ImageVerdict::WrongSignature, 0, 0},
        {"TGA short", std::vector<std::uint8_t>(17, 0), L".tga", ImageVerdict::WrongSignature, 0, 0},
        {"BMP header of 20 bytes", oldBmp, L".bmp", ImageVerdict::NoSize, 0, 0},
        {"JPEG without frame", {0xFF, 0xD8, 0xFF, 0xD9}, L".jpg", ImageVerdict::NoSize, 0, 0},
        {"PNG signature only", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, L".png", ImageVerdict::NoSize, 0, 0},
        {"GIF screen", gifWithHugeScreen(), L".gif", ImageVerdict::TooLarge, 65535, 65535},
        {"TGA of 0 x 4", [] { auto b = tgaHeader(0, 2, 32); put16le(b, 12, 0); return b; }(), L".tga",
         ImageVerdict::TooLarge, 0, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const render::ImageScreen screen = render::screenImage(render::imageFormatOf(c.ext), c.bytes.data(), c.bytes.size());
        EXPECT_EQ(screen.verdict, c.verdict);
        if (c.verdict == ImageVerdict::Accepted || c.verdict == ImageVerdict::TooLarge)
        {
            EXPECT_EQ(screen.width, c.width);
            EXPECT_EQ(screen.height, c.height);
        }
    }
}

TEST(ImageDecode, ARefusedFileIsNamedInTheLog)
{
    imagetest::LogCapture::install();
    const std::vector<std::uint8_t> gif = readFixture("blocks.gif");
    base::MemoryStream stream(gif);
    CVResultEnum opened = CV_OK;
    const auto image = render::ImageLoader::instance().create(stream, L".jpg", nullptr, &opened, L"td/ui/bg.jpg");
    EXPECT_TRUE(image);
    EXPECT_EQ(opened, CV_FAIL);
    EXPECT_NE(imagetest::LogCapture::text().find(L"image 'td/ui/bg.jpg' is not a JPEG file; refused"), std::wstring::npos)
        << imagetest::LogCapture::text();

    imagetest::LogCapture::install();
    base::MemoryStream huge(gifWithHugeScreen());
    render::ImageLoader::instance().create(huge, L".gif", nullptr, &opened, L"big.gif");
    EXPECT_EQ(opened, CV_FAIL);
    EXPECT_NE(imagetest::LogCapture::text().find(L"image 'big.gif' announces 65535 x 65535 pixels"), std::wstring::npos)
        << imagetest::LogCapture::text();
}

// A GIF of one frame of w x h pixels (on a screen of its size) with a two-colour palette and the
// given LZW data (minimum code size 2) in one sub-block.
std::vector<std::uint8_t> gifOfOneFrame(std::uint32_t w, std::uint32_t h, const std::vector<std::uint8_t>& lzw)
{
    std::vector<std::uint8_t> b = bytesOf("GIF89a");
    b.resize(13 + 6, 0);
    put16le(b, 6, w);
    put16le(b, 8, h);
    b[10] = 0x80; // a global palette of two colours: black and white
    b[16] = b[17] = b[18] = 255;
    const std::uint8_t descriptor[] = {0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    b.insert(b.end(), std::begin(descriptor), std::end(descriptor));
    put16le(b, 19 + 5, w);
    put16le(b, 19 + 7, h);
    b.push_back(static_cast<std::uint8_t>(lzw.size()));
    b.insert(b.end(), lzw.begin(), lzw.end());
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

// A frame its data cannot fill is refused: one that announces more pixels than data of its length
// could give (a 208-byte file of 2368 x 2313 pixels took seconds to decode), and one whose LZW stream
// ends early.
TEST(ImageDecode, GifFramesTheirDataDoNotFillAreRefused)
{
    std::vector<std::uint8_t> onePixel(40, 0);
    onePixel[0] = 0x44; // codes clear, 0, end
    onePixel[1] = 0x01;
    struct Case
    {
        const char* what;
        std::uint32_t w, h;
        std::vector<std::uint8_t> lzw;
        CVResultEnum expected;
        const wchar_t* said; // the reason the log gives for a refusal
    };
    const Case cases[] = {
        {"one pixel, filled", 1, 1, onePixel, CV_OK, nullptr},
        {"a stream that ends after its first pixel", 16, 16, onePixel, CV_FAIL,
         L"its LZW data end after 1 of the frame's 16 x 16 pixels"},
        {"more pixels than the data can give", 2368, 2313, std::vector<std::uint8_t>(180, 0x55), CV_FAIL,
         L"its frame of 2368 x 2313 pixels is more than its 180 bytes of LZW data can give"},
        {"no data", 4, 4, {}, CV_FAIL, L"its frame of 4 x 4 pixels is more than its 0 bytes of LZW data can give"},
    };
    for (const Case& c : cases)
    {
        render::TextureNull tex;
        imagetest::LogCapture::install();
        EXPECT_EQ(decode(gifOfOneFrame(c.w, c.h, c.lzw), L".gif", tex), c.expected) << c.what;
        if (c.said)
        {
            EXPECT_NE(imagetest::LogCapture::text().find(L"image '' cannot be decoded: " + std::wstring(c.said) +
                                                          L"; refused"),
                      std::wstring::npos)
                << c.what << ": " << imagetest::LogCapture::text();
        }
    }
    // The fixture with its image data cut to half (one sub-block after the descriptor at 74 and the
    // code size), the terminator and trailer put back: a well-formed file of half a picture.
    std::vector<std::uint8_t> cut = readFixture("blocks.gif");
    ASSERT_EQ(cut.size(), 296u);
    ASSERT_EQ(cut[74], 0x2C);
    cut[74 + 11] = 100;
    cut.resize(74 + 12 + 100);
    cut.push_back(0);
    cut.push_back(0x3B);
    render::TextureNull tex;
    EXPECT_EQ(decode(cut, L".gif", tex), CV_FAIL);
}

// A BMP of w x h pixels with a palette of black and white, run-length coded (compression 1 with 8
// bits a pixel, 2 with 4) by the given codes.
std::vector<std::uint8_t> bmpRunLength(std::int32_t w, std::int32_t h, const std::vector<std::uint8_t>& codes,
                                       std::uint32_t compression = 1)
{
    constexpr std::size_t kHeaders = 14 + 40 + 8;
    std::vector<std::uint8_t> b(kHeaders + codes.size(), 0);
    std::copy(codes.begin(), codes.end(), b.begin() + kHeaders);
    b[0] = 'B';
    b[1] = 'M';
    put16le(b, 10, std::uint32_t(kHeaders));
    b[14] = 40;
    put16le(b, 18, std::uint32_t(w) & 0xFFFF);
    put16le(b, 20, std::uint32_t(w) >> 16);
    put16le(b, 22, std::uint32_t(h) & 0xFFFF);
    put16le(b, 24, std::uint32_t(h) >> 16);
    b[26] = 1;
    b[28] = compression == 2 ? 4 : 8;
    b[30] = static_cast<std::uint8_t>(compression);
    b[46] = 2; // colours used
    b[58] = b[59] = b[60] = 255;
    put16le(b, 2, std::uint32_t(b.size()));
    return b;
}

// Run-length BMP data are walked before decoding: the announced size must be one the codes could
// paint, and every code must stay inside the picture and the data end with their end mark.
TEST(ImageDecode, RunLengthBmpDataAreHeldToTheirPicture)
{
    using render::ImageVerdict;
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ImageVerdict verdict;
        const wchar_t* said;
    };
    const Case cases[] = {
        {"two rows of four: a run, then a literal block of four", bmpRunLength(4, 2, {4, 1, 0, 0, 0, 4, 0, 1, 0, 1, 0, 1}),
         ImageVerdict::Accepted, nullptr},
        {"four bits a pixel", bmpRunLength(4, 1, {4, 0x11, 0, 1}, 2), ImageVerdict::Accepted, nullptr},
        {"a skip over blank pixels", bmpRunLength(4, 2, {0, 2, 1, 1, 2, 1, 0, 1}), ImageVerdict::Accepted, nullptr},
        {"8192 x 8192 pixels of end mark", bmpRunLength(8192, 8192, {0, 1}), ImageVerdict::TooLittleData,
         L"announces 8192 x 8192 pixels, more than its 64 bytes can hold"},
        {"256 x 256 pixels of skips", bmpRunLength(256, 256, {0, 2, 255, 255, 0, 2, 1, 1, 0, 1}),
         ImageVerdict::TooLittleData, L"announces 256 x 256 pixels"},
        {"a run past the end of its row", bmpRunLength(4, 2, {5, 1, 0, 1}), ImageVerdict::Inconsistent,
         L"a run of its run-length data passes the end of its row"},
        {"a literal block past the end of its row", bmpRunLength(4, 2, {3, 1, 0, 3, 1, 1, 1, 0, 0, 1}),
         ImageVerdict::Inconsistent, L"a run of its run-length data passes the end of its row"},
        {"more rows than the picture", bmpRunLength(4, 1, {4, 1, 0, 0, 0, 0, 0, 1}), ImageVerdict::Inconsistent,
         L"its run-length data hold more rows than the picture"},
        {"a run below the last row", bmpRunLength(4, 1, {4, 1, 0, 0, 1, 1, 0, 1}), ImageVerdict::Inconsistent,
         L"its run-length data paint below the last row"},
        {"a skip out of the picture", bmpRunLength(4, 2, {0, 2, 9, 0, 0, 1}), ImageVerdict::Inconsistent,
         L"a skip of its run-length data leaves the picture"},
        {"no end mark", bmpRunLength(4, 2, {4, 1, 0, 0, 4, 1}), ImageVerdict::Inconsistent,
         L"its run-length data end without the end-of-picture mark"},
        {"a literal block cut short", bmpRunLength(4, 1, {0, 4, 1, 1}), ImageVerdict::Inconsistent,
         L"its run-length data end inside a literal block"},
        {"8-bit runs in a 4-bit file", [] { auto b = bmpRunLength(4, 1, {4, 1, 0, 1}); b[28] = 4; return b; }(),
         ImageVerdict::Inconsistent, L"its run-length compression does not match its bits per pixel"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(render::screenImage(render::ImageFormat::Bmp, c.bytes.data(), c.bytes.size()).verdict, c.verdict);
        imagetest::LogCapture::install();
        base::MemoryStream stream(c.bytes);
        CVResultEnum opened = CV_FAIL;
        const auto image = render::ImageLoader::instance().create(stream, L".bmp", nullptr, &opened, L"rle.bmp");
        ASSERT_TRUE(image);
        if (c.verdict == ImageVerdict::Accepted)
        {
            EXPECT_EQ(opened, CV_OK) << imagetest::LogCapture::text();
            continue;
        }
        EXPECT_EQ(opened, CV_FAIL);
        EXPECT_NE(imagetest::LogCapture::text().find(L"image 'rle.bmp'"), std::wstring::npos);
        EXPECT_NE(imagetest::LogCapture::text().find(c.said), std::wstring::npos) << imagetest::LogCapture::text();
    }
    render::TextureNull tex;
    ASSERT_EQ(decode(cases[0].bytes, L".bmp", tex), CV_OK);
    EXPECT_EQ(tex.width(), 4);
    EXPECT_EQ(tex.height(), 2);
}

// Truncations and byte flips of every fixture: each decode either fails or gives a sane picture.
TEST(ImageDecode, DamagedFilesFailCleanly)
{
    const std::pair<const char*, const wchar_t*> files[] = {
        {"blocks.png", L".png"},       {"blocks.jpg", L".jpg"},       {"blocks.gif", L".gif"},
        {"blocks.tga", L".tga"},       {"blocks.bmp", L".bmp"},       {"blocks_24.bmp", L".bmp"},
        {"blocks_argb.dds", L".dds"},  {"blocks_dxt1.dds", L".dds"},  {"blocks_dxt5.dds", L".dds"},
        {"blocks_interlaced.gif", L".gif"},
    };
    std::mt19937 rng(11);
    for (const auto& [name, ext] : files)
    {
        const auto good = readFixture(name);
        ASSERT_FALSE(good.empty()) << name;
        auto exercise = [ext = ext](const std::vector<std::uint8_t>& bytes) {
            render::TextureNull tex;
            if (decode(bytes, ext, tex) == CV_OK)
            {
                EXPECT_TRUE(render::imageSizeAcceptable(tex.width(), tex.height()));
                EXPECT_EQ(tex.alphaMask().width(), tex.width());
            }
        };
        const std::size_t step = std::max<std::size_t>(1, good.size() / 80);
        for (std::size_t cut = 0; cut < good.size(); cut += step)
            exercise(std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut)));
        for (int i = 0; i < 150; ++i)
        {
            auto bytes = good;
            for (int f = 0; f < 3; ++f)
                bytes[rng() % std::min<std::size_t>(bytes.size(), 200)] = static_cast<std::uint8_t>(rng());
            exercise(bytes);
        }
    }
}

} // namespace
