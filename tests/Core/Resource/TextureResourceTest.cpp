// Texture resources through loadImage: sharing and reloading, the image-file search, layers of
// folders, atlases and `.psd` files, and the failures a load reports.

#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Resource/Image.h"
#include "Core/Resource/Null/TextureNull.h"
#include "Core/Resource/ResourceTexture.h"

#include "Support/PsdWriter.h"
#include "Core/Resource/ImageTestPaths.h"
#include "Core/Resource/LogCapture.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using resource::ResourceManager;
using resource::ResourceTexture;

// Copies one file from the image fixtures folder to `to`. It creates the parent folders first and
// replaces any file already there, so a test can lay out its data folder in any order.
void copyFixture(const char* name, const fs::path& to)
{
    fs::create_directories(to.parent_path());
    fs::copy_file(imagetest::fixtures() / name, to, fs::copy_options::overwrite_existing);
}

// Writes the bytes unchanged in binary mode, creating parent folders first; used for damaged
// images and for layer descriptions.
void writeFile(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

class TextureResourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh temporary folder as the data path, so relative names such as
        // "ui/logo.png" resolve inside it and no test sees another's files.
        mDir = testsupport::makeTempDir("textures");
        ASSERT_EQ(file::FileManager::instance().setDataPath(mDir.wstring()), CV_OK);
    }
    // Every texture resource must be unregistered by the end of the test. The images are locals of
    // the test body and are already destroyed here, so a resource still counted was leaked.
    void TearDown() override { EXPECT_EQ(ResourceManager::registeredCount<ResourceTexture>(), 0u); }

    const render::TextureNull* nullTexture(const render::Image& image)
    {
        // The dynamic_cast gives nullptr when the image's texture is not a Null texture, so
        // callers check it with ASSERT_TRUE before reading its format or pixels.
        return dynamic_cast<const render::TextureNull*>(image.texture());
    }

    fs::path mDir;
    // Textures are made by this null factory; its createdCount tells a texture that was shared
    // apart from one that was decoded again.
    render::TextureFactoryNull mRender;
};

TEST_F(TextureResourceTest, OnePathSharesOneTextureUntilTheLastImageGoes)
{
    copyFixture("blocks.png", mDir / "ui/logo.png");
    std::unique_ptr<render::Image> a;
    std::unique_ptr<render::Image> b;
    base::ImageInfo info;
    // The second load of the same path reuses the first one's resource, so only one texture is
    // created and both images point at it.
    ASSERT_EQ(resource::loadImage(&mRender, L"ui/logo.png", nullptr, a, &info), CV_OK);
    ASSERT_EQ(resource::loadImage(&mRender, L"ui/logo.png", nullptr, b), CV_OK);
    EXPECT_EQ(mRender.createdCount(), 1);
    EXPECT_EQ(a->texture(), b->texture());
    EXPECT_EQ(a->width(), 64);
    EXPECT_EQ(a->height(), 32);
    EXPECT_FALSE(a->isSubImage());
    EXPECT_EQ(info.rect, (base::ImageRect{0, 0, 64, 32}));
    // (8, 8) is an opaque pixel of the fixture, and (40, 24) lies in its transparent block.
    EXPECT_TRUE(a->hitTest(8, 8));
    EXPECT_FALSE(a->hitTest(40, 24)); // the transparent block

    // Releasing one image keeps the shared resource registered and loaded for the other; the count
    // reaches 0 only when the last image goes.
    a.reset();
    EXPECT_EQ(ResourceManager::registeredCount<ResourceTexture>(), 1u);
    EXPECT_TRUE(b->resource()->isLoaded());
    b.reset();
    EXPECT_EQ(ResourceManager::registeredCount<ResourceTexture>(), 0u);

    // A load after the last release decodes the file again (createdCount 2), so a resource is not
    // kept once its last user is gone.
    ASSERT_EQ(resource::loadImage(&mRender, L"ui/logo.png", nullptr, a), CV_OK);
    EXPECT_EQ(mRender.createdCount(), 2); // decoded again
}

TEST_F(TextureResourceTest, ANameWithoutExtensionFindsTheFirstImageFileOfTheList)
{
    struct Case
    {
        // Pairs of fixture file and the name it gets in the case's folder.
        std::vector<std::pair<const char*, const char*>> files; // fixture -> name in the data folder
        // A width of 0 marks a case whose load must fail.
        int width;
        render::PixelFormat format;
    };
    // For the bare name "p": .dds is chosen over .png (the DXT5 format proves it), .jpg over .png,
    // and .tga is found when it is alone.
    const Case cases[] = {
        {{{"blocks_dxt5.dds", "p.dds"}, {"blocks.png", "p.png"}}, 64, render::PixelFormat::DXT5},
        {{{"blocks.jpg", "p.jpg"}, {"blocks.png", "p.png"}}, 64, render::PixelFormat::ARGB32},
        {{{"blocks.tga", "p.tga"}}, 64, render::PixelFormat::ARGB32},
        // The name itself wins, decoded by its own extension.
        {{{"blocks.png", "p"}, {"blocks_dxt1.dds", "p.dds"}}, 0, render::PixelFormat::ARGB32},
    };
    int round = 0;
    for (const Case& c : cases)
    {
        // Each case gets its own subfolder so files left by one case cannot be found by a later
        // case's search.
        const fs::path folder = mDir / ("case" + std::to_string(round++));
        for (const auto& [fixture, name] : c.files)
            copyFixture(fixture, folder / name);
        // Gives a data-relative name without extension, e.g. "case0/p".
        const std::wstring path = folder.filename().wstring() + L"/p";
        std::unique_ptr<render::Image> image;
        const CVResultEnum result = resource::loadImage(&mRender, path, nullptr, image);
        // In the last case a file named exactly "p" exists. It is taken ahead of p.dds and cannot
        // be decoded, so the load fails instead of moving on to p.dds.
        if (c.width == 0)
        {
            EXPECT_EQ(result, CV_FAIL) << "a file without extension has no decoder";
            continue;
        }
        // round has already been incremented, so the message shows the case number counted from 1.
        ASSERT_EQ(result, CV_OK) << round;
        ASSERT_TRUE(nullTexture(*image));
        EXPECT_EQ(nullTexture(*image)->format(), c.format);
        EXPECT_EQ(image->width(), c.width);
    }
    // A name that carries its extension loads that file directly.
    copyFixture("blocks.png", mDir / "named.png");
    std::unique_ptr<render::Image> named;
    EXPECT_EQ(resource::loadImage(&mRender, L"named.png", nullptr, named), CV_OK);
}

TEST_F(TextureResourceTest, FailuresLeaveNoImageAndNoTexture)
{
    // bad.png has a valid name but unreadable contents, so the decode failure is tested apart from
    // the missing file.
    writeFile(mDir / "bad.png", "not a png at all");
    copyFixture("blocks.png", mDir / "good.png");
    std::unique_ptr<render::Image> image;
    EXPECT_EQ(resource::loadImage(&mRender, L"missing", nullptr, image), CV_FAIL);
    EXPECT_EQ(resource::loadImage(&mRender, L"bad.png", nullptr, image), CV_FAIL);
    // With no render factory the load fails even though good.png decodes.
    EXPECT_EQ(resource::loadImage(nullptr, L"good.png", nullptr, image), CV_FAIL);
    // After all three failures image is still empty: no call left an Image behind.
    EXPECT_FALSE(image);
}

TEST_F(TextureResourceTest, FolderLayersLoadTheirOwnFilesOrTheirAtlas)
{
    // logo has its own file in the folder. red and cyan are regions of atlas.png given by texture
    // coordinates. lost names neither a file nor an atlas.
    writeFile(mDir / "menu/layers.xml", R"(<Layers>
        <Layer name="logo" x="4" y="5" width="64" height="32" opacity="255" ind="2"/>
        <Layer name="red" x="0" y="0" width="16" height="16" opacity="255" atlas="atlas.png" tu1="0" tv1="0.5" tu2="0.25" tv2="1"/>
        <Layer name="cyan" x="0" y="0" width="16" height="16" opacity="255" atlas="atlas.png" tu1="0.5" tv1="0" tu2="0.75" tv2="0.5"/>
        <Layer name="lost" x="0" y="0" width="1" height="1"/>
    </Layers>)");
    copyFixture("blocks.png", mDir / "menu/logo.png");
    copyFixture("blocks.png", mDir / "menu/atlas.png");
    // Loads that are given this container look names up among the layers of "menu" rather than in
    // the data folder.
    auto menu = file::openImageContainer(file::FileManager::instance(), L"menu");
    ASSERT_TRUE(menu);

    std::unique_ptr<render::Image> logo;
    base::ImageInfo info;
    ASSERT_EQ(resource::loadImage(&mRender, L"logo", menu.get(), logo, &info), CV_OK);
    // The ImageInfo rect and index come from the layer's x, y, width, height and ind. The resource
    // is named by folder and layer.
    EXPECT_EQ(info.rect, (base::ImageRect{4, 5, 64, 32}));
    EXPECT_EQ(info.index, 2);
    EXPECT_EQ(logo->resource()->resourceName(), L"menu/logo");

    std::unique_ptr<render::Image> red;
    std::unique_ptr<render::Image> cyan;
    ASSERT_EQ(resource::loadImage(&mRender, L"red", menu.get(), red), CV_OK);
    ASSERT_EQ(resource::loadImage(&mRender, L"cyan", menu.get(), cyan), CV_OK);
    // red and cyan share one decoded atlas, so only two textures exist in all.
    EXPECT_EQ(mRender.createdCount(), 2); // the logo and the one atlas
    EXPECT_TRUE(red->isSubImage());
    EXPECT_EQ(red->texture(), cyan->texture());
    // The region's own resource holds no device texture; the pixels come through texture(), which
    // red and cyan share.
    EXPECT_EQ(red->resource()->deviceTexture(), nullptr);
    EXPECT_EQ(red->width(), 16);
    // red spans tu 0 to 0.25, so its uScale is 0.25 - 0 = 0.25; cyan's uOffset is its tu1 of 0.5.
    EXPECT_FLOAT_EQ(red->uScale(), 0.25f);
    EXPECT_FLOAT_EQ(cyan->uOffset(), 0.5f);
    EXPECT_FLOAT_EQ(cyan->vOffset(), 0.5f);
    // hitTest on a region takes coordinates local to the region. (3, 3) is opaque in red, the same
    // point in cyan falls on the atlas's transparent block, and x = 16 is past red's 16-pixel
    // width.
    EXPECT_TRUE(red->hitTest(3, 3));
    EXPECT_FALSE(cyan->hitTest(3, 3)); // the transparent block of the atlas
    EXPECT_FALSE(red->hitTest(16, 3));
    // A row's hit span is its first and last pixel that hitTest takes, for a whole texture and
    // for atlas regions alike; rows outside the image have none.
    for (const render::Image* image : {logo.get(), red.get(), cyan.get()})
        for (int y = -1; y <= image->height(); ++y)
        {
            // Reference scan: the first and last x in the row that hitTest accepts, or -1 when
            // none does. Rows -1 and height lie outside the image and must have no span.
            int first = -1;
            int last = -1;
            for (int x = 0; x < image->width(); ++x)
                if (image->hitTest(x, y))
                {
                    first = first < 0 ? x : first;
                    last = x;
                }
            int left = -1;
            int right = -1;
            // hitSpan must return whether the row has any hit and give the scan's ends. When the
            // row has none, left and right must come back as -1.
            EXPECT_EQ(image->hitSpan(y, left, right), first >= 0) << "row " << y;
            EXPECT_EQ(left, first) << "row " << y;
            EXPECT_EQ(right, last) << "row " << y;
        }

    // The atlas lives while one of its layers does.
    red.reset();
    // Before the reset four textures are registered: logo, red, cyan and the atlas. Without red,
    // three remain; without cyan as well, only logo's remains, so the atlas went with its last
    // region.
    EXPECT_EQ(ResourceManager::registeredCount<ResourceTexture>(), 3u);
    cyan.reset();
    EXPECT_EQ(ResourceManager::registeredCount<ResourceTexture>(), 1u);

    std::unique_ptr<render::Image> lost;
    // lost is a layer with nothing to load, and nope is not a layer at all; both fail.
    EXPECT_EQ(resource::loadImage(&mRender, L"lost", menu.get(), lost), CV_FAIL);
    EXPECT_EQ(resource::loadImage(&mRender, L"nope", menu.get(), lost), CV_FAIL);
}

// A layer whose picture exists under two extensions uses the first in the search order, logs the
// other once, and falls back to it only when the first cannot be decoded.
TEST_F(TextureResourceTest, AFolderLayerWithTwoFilesUsesTheFirstThatDecodes)
{
    // real has both a JPEG and a PNG, stray's .jpg holds GIF data, and svg.jpg holds SVG text
    // under a JPEG name.
    writeFile(mDir / "menu/layers.xml", R"(<Layers>
        <Layer name="real" x="0" y="0" width="64" height="32" opacity="255"/>
        <Layer name="stray" x="0" y="0" width="64" height="32" opacity="255"/>
        <Layer name="svg" x="0" y="0" width="64" height="32" opacity="255"/>
    </Layers>)");
    copyFixture("blocks.jpg", mDir / "menu/real.jpg");
    copyFixture("blocks.png", mDir / "menu/real.png");
    copyFixture("blocks.gif", mDir / "menu/stray.jpg"); // a GIF renamed
    copyFixture("blocks.png", mDir / "menu/stray.png");
    writeFile(mDir / "menu/svg.jpg", R"(<svg width="30000" height="30000"></svg>)");
    auto menu = file::openImageContainer(file::FileManager::instance(), L"menu");
    ASSERT_TRUE(menu);
    // From here on, log lines are recorded so their counts can be checked at the end.
    imagetest::LogCapture::install();

    // Two rounds show which messages repeat. The shadowing note appears once per file, while
    // stray.jpg is refused and logged on each load.
    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<render::Image> real;
        std::unique_ptr<render::Image> stray;
        ASSERT_EQ(resource::loadImage(&mRender, L"real", menu.get(), real), CV_OK);
        ASSERT_EQ(resource::loadImage(&mRender, L"stray", menu.get(), stray), CV_OK);
        // (40, 24) is the PNG fixture's transparent block. A hit there means the JPEG was used,
        // and a miss means stray fell back to its PNG.
        EXPECT_TRUE(real->hitTest(40, 24)) << "the JPEG, which has no transparent block";
        EXPECT_FALSE(stray->hitTest(40, 24)) << "the PNG behind the refused file";
    }
    std::unique_ptr<render::Image> svg;
    // svg.jpg is refused and has no second file behind it, so the load fails.
    EXPECT_EQ(resource::loadImage(&mRender, L"svg", menu.get(), svg), CV_FAIL);

    EXPECT_EQ(imagetest::LogCapture::count(L"image file 'menu/real.png' is shadowed by 'menu/real.jpg'"), 1)
        << imagetest::LogCapture::text();
    EXPECT_EQ(imagetest::LogCapture::count(L"image file 'menu/stray.png' is shadowed by 'menu/stray.jpg'"), 1);
    EXPECT_EQ(imagetest::LogCapture::count(L"image 'menu/stray.jpg' is not a JPEG file; refused"), 2);
    EXPECT_EQ(imagetest::LogCapture::count(L"image 'menu/svg.jpg' is not a JPEG file; refused"), 1);
}

// A pack entry whose directory claims 4 GB more than the archive holds is damage: the load fails
// at once, without allocating for the claimed size.
TEST_F(TextureResourceTest, APackEntryClaimingMoreThanTheArchiveHoldsFailsToLoad)
{
    // Packs an "art" folder holding p.png, then deletes the folder so the image can only come from
    // the pack.
    copyFixture("blocks.png", mDir / "art/p.png");
    ASSERT_EQ(file::writePack(L"art", L"art.cvpack"), CV_OK);
    fs::remove_all(mDir / "art");
    {
        // The one entry "p.png": magic, count, name length and name, then its size.
        std::fstream pack(mDir / "art.cvpack", std::ios::in | std::ios::out | std::ios::binary);
        // Moves to the entry's size field, following the layout above, and overwrites all four of
        // its bytes.
        pack.seekp(4 + 6 + 4 + 4 + 2 * 5);
        pack.write("\xFF\xFF\xFF\xFF", 4);
    }
    // Mounting "art/" onto the pack makes "art/p.png" resolve inside it. FileManager is a single
    // instance, so unmountAll at the end keeps the mount from reaching later tests.
    file::FileManager::instance().mount(L"art/", L"art.cvpack");
    std::unique_ptr<render::Image> image;
    EXPECT_EQ(resource::loadImage(&mRender, L"art/p.png", nullptr, image), CV_FAIL);
    EXPECT_FALSE(image);
    file::FileManager::instance().unmountAll();
}

TEST_F(TextureResourceTest, PsdLayersDecodeTheirOwnPixels)
{
    // A 2x2 layer placed at (3, 4), matching the rect checked below.
    auto layer = testsupport::psdLayer("dot", 3, 4, 2, 2);
    layer.pixels = {0xFF102030u, 0x09000000u, 0x0A000000u, 0x80FFFFFFu};
    // A 16x16 file with a full-size background, the dot layer, and a "mark|center" layer.
    auto bytes = testsupport::writePsd(16, 16, {testsupport::psdLayer("bg", 0, 0, 16, 16), layer,
                                                testsupport::psdLayer("mark|center", 4, 4, 4, 4)});
    writeFile(mDir / "sprite.psd", std::string(bytes.begin(), bytes.end()));
    auto psd = file::openImageContainer(file::FileManager::instance(), L"sprite");
    ASSERT_TRUE(psd);

    std::unique_ptr<render::Image> dot;
    base::ImageInfo info;
    ASSERT_EQ(resource::loadImage(&mRender, L"dot", psd.get(), dot, &info), CV_OK);
    EXPECT_EQ(info.rect, (base::ImageRect{3, 4, 2, 2}));
    // The ImageInfo records that the image came from a layered file.
    EXPECT_EQ(info.fromLayeredFile, 1);
    const render::TextureNull* tex = nullTexture(*dot);
    ASSERT_TRUE(tex);
    // pixel() returns the layer's own stored values, not the picture composed from all the layers.
    EXPECT_EQ(tex->pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(tex->pixel(1, 1), 0x80FFFFFFu);
    // Three of the four pixels are in the alpha mask; (1, 0) is not, and hitTest agrees.
    EXPECT_EQ(tex->alphaMask().count(), 3u);
    EXPECT_FALSE(dot->hitTest(1, 0));

    std::unique_ptr<render::Image> mark;
    // The load of "mark|center" must fail.
    EXPECT_EQ(resource::loadImage(&mRender, L"mark|center", psd.get(), mark), CV_FAIL); // a point has no pixels
}

} // namespace
