// Layered image folders (layers.xml) and `.psd` files opened as image containers through the file
// manager.

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/PsdFile.h"
#include "Core/File/PsdFolder.h"
#include "Core/File/Stream.h"
#include "Core/File/TextEncoding.h"

#include "Support/PsdWriter.h"
#include "Core/Resource/ImageTestPaths.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Overload for testsupport::writePsd output; it copies the bytes into a std::string and hands them
// to the string version.
void writeFile(const fs::path& p, const std::vector<std::uint8_t>& bytes)
{
    writeFile(p, std::string(bytes.begin(), bytes.end()));
}

// Each test gets its own temp directory as the file manager's data path, so relative names such as
// L"ui/menu" resolve inside it.
class ImageContainerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mDir = testsupport::makeTempDir("image-containers");
        // ASSERT here stops the test before any open runs against a data path that was not set.
        ASSERT_EQ(file::FileManager::instance().setDataPath(mDir.wstring()), CV_OK);
    }

    // Goes through the singleton file manager. The tests below expect null when nothing matches
    // the name ("absent", "nothing").
    std::unique_ptr<file::ImageContainer> open(const std::wstring& path)
    {
        return file::openImageContainer(file::FileManager::instance(), path);
    }

    // Collects names by index from 0 to layerCount() - 1, so a test can compare the container's
    // order in one expectation.
    std::vector<std::wstring> names(const file::ImageContainer& c)
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < c.layerCount(); ++i)
            out.push_back(c.layerAt(i)->name);
        return out;
    }

    fs::path mDir;
};

// Covers full attributes, group-like names with slashes, missing opacity and ind, an XML character
// reference for ä, atlas coordinates, a repeated "bg", a layer with no name and one after it.
const char* kLayersXml = R"(<?xml version="1.0" encoding="utf-8"?>
<Layers>
  <Layer name="bg" x="0" y="0" width="64" height="32" opacity="255" ind="0"/>
  <Layer name="buttons/play" x="10" y="20" width="30" height="12" opacity="200" ind="3"/>
  <Layer name="buttons/sub/x" x="1" y="2" width="3" height="4"/>
  <Layer name="pl&#xE4;y" x="5" y="6" width="7" height="8" opacity="255" ind="1"
         atlas="atlas.png" tu1="0.25" tv1="0.5" tu2="0.75" tv2="1.0"/>
  <Layer name="bg" x="9" y="9" width="9" height="9"/>
  <Layer x="1" y="1"/>
  <Layer name="after" x="1" y="1" width="1" height="1"/>
</Layers>)";

TEST_F(ImageContainerTest, FolderReadsLayersInOrderUntilANamelessLayer)
{
    writeFile(mDir / "ui/menu/layers.xml", std::string(kLayersXml));
    auto c = open(L"ui/menu");
    ASSERT_TRUE(c);
    ASSERT_TRUE(dynamic_cast<file::PsdFolder*>(c.get()));
    // The duplicate "bg" adds a second reference to the first one; "after" follows a nameless layer.
    EXPECT_EQ(names(*c), (std::vector<std::wstring>{L"bg", L"buttons/play", L"buttons/sub/x", L"pl\u00E4y", L"bg"}));
    // Equal results: the repeated "bg" entry gives back the first "bg" record, so its own 9,9,9,9
    // bounds are not kept as a separate layer.
    EXPECT_EQ(c->layerAt(4), c->layerAt(0));
    // Index 5 is one past the five listed layers. Both this and -1 give null instead of failing.
    EXPECT_EQ(c->layerAt(5), nullptr);
    EXPECT_EQ(c->layerAt(-1), nullptr);

    const base::ImageInfo* play = c->layerInfo(L"buttons/play");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->rect, (base::ImageRect{10, 20, 30, 12}));
    EXPECT_EQ(play->opacity, 200);
    EXPECT_EQ(play->index, 3);
    // Layers described by layers.xml count as having an image, but not as coming from a layered
    // file.
    EXPECT_EQ(play->hasImage, 1);
    EXPECT_EQ(play->fromLayeredFile, 0);
    EXPECT_EQ(play->inAtlas, 0);
    EXPECT_EQ(c->layerInfo(L"buttons/sub/x")->opacity, 0); // absent attributes read 0
    EXPECT_EQ(c->layerInfo(L"Buttons/play"), nullptr);    // lookups are case-sensitive

    const base::ImageInfo* atlas = c->layerInfo(L"pl\u00E4y");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->inAtlas, 1);
    EXPECT_EQ(atlas->atlasPath, L"ui/menu/atlas.png");
    // Width and height are tu2 - tu1 = 0.75 - 0.25 = 0.5 and tv2 - tv1 = 1.0 - 0.5 = 0.5. The
    // expected y of 0.0 equals 1 - tv2.
    EXPECT_EQ(atlas->atlasRect, (base::ImageRect{0.25f, 0.0f, 0.5f, 0.5f}));
    EXPECT_EQ(c->getRootPath(), L"ui/menu/");
}

TEST_F(ImageContainerTest, FolderListingsAndExistence)
{
    writeFile(mDir / "ui/menu/layers.xml", std::string(kLayersXml));
    auto c = open(L"ui/menu");
    ASSERT_TRUE(c);
    struct Case
    {
        std::wstring prefix;
        bool recursive, relative;
        std::vector<std::wstring> files;
    };
    // Relative listings drop the prefix, and recursive ones add sub/x. The root case lists "bg"
    // once even though the container holds it twice, and it leaves out "after".
    const Case cases[] = {
        {L"buttons/", false, true, {L"play"}},
        {L"buttons/", true, true, {L"play", L"sub/x"}},
        {L"buttons/", true, false, {L"buttons/play", L"buttons/sub/x"}},
        {L"", false, false, {L"bg", L"pl\u00E4y"}},
        {L"nothing/", true, true, {}},
    };
    for (const Case& k : cases)
    {
        std::vector<std::wstring> out;
        EXPECT_EQ(c->listFiles(k.prefix, k.recursive, out, k.relative), CV_OK);
        EXPECT_EQ(out, k.files);
    }
    std::vector<std::wstring> folders;
    EXPECT_EQ(c->listFolders(L"", folders, true), CV_OK);
    EXPECT_EQ(folders, (std::vector<std::wstring>{L"buttons"}));
    folders.clear();
    EXPECT_EQ(c->listFolders(L"buttons/", folders, false), CV_OK);
    EXPECT_EQ(folders, (std::vector<std::wstring>{L"buttons/sub"}));
    EXPECT_TRUE(c->folderExists(L"buttons"));
    EXPECT_TRUE(c->folderExists(L"buttons/sub"));
    // Matching is by whole path segment; "butt" is only a text prefix of "buttons".
    EXPECT_FALSE(c->folderExists(L"butt"));
    EXPECT_TRUE(c->layerExists(L"bg"));
    // "after" is never read because reading stops at the nameless layer.
    EXPECT_FALSE(c->layerExists(L"after"));
}

TEST_F(ImageContainerTest, FolderOpenLayerSearchesTheImageExtensionsInOrder)
{
    writeFile(mDir / "ui/menu/layers.xml", std::string(kLayersXml));
    // Both play.png and play.dds exist. The expected index 1 and .dds path mean the search returns
    // the first match in imageExtensions() order, where .dds comes before .png.
    writeFile(mDir / "ui/menu/buttons/play.png", std::string("png"));
    writeFile(mDir / "ui/menu/buttons/play.dds", std::string("dds"));
    auto c = open(L"ui/menu");
    ASSERT_TRUE(c);

    int index = -1;
    auto info = c->openLayer(L"buttons/play", file::imageExtensions(), &index);
    ASSERT_TRUE(info);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(info->path(), L"buttons/play.dds");
    // name() is the bare file name, with no folder and no extension.
    EXPECT_EQ(info->name(), L"play");
    // The rect comes from layers.xml, not from the image file.
    EXPECT_EQ(info->rect, (base::ImageRect{10, 20, 30, 12}));
    auto stream = info->openStream();
    ASSERT_TRUE(stream);
    std::string text;
    ASSERT_EQ(base::readWhole(*stream, text), CV_OK);
    EXPECT_EQ(text, "dds");
    EXPECT_TRUE(c->imageFileExists(L"buttons/play"));

    // No image file with any extension: none. Atlas layers and calls without a list need no file.
    EXPECT_FALSE(c->openLayer(L"bg", file::imageExtensions(), &index));
    EXPECT_FALSE(c->imageFileExists(L"bg"));
    auto atlas = c->openLayer(L"pl\u00E4y", file::imageExtensions(), &index);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->path(), L"pl\u00E4y");
    // With an empty list and a null index pointer no file is probed; the path is just the layer
    // name.
    auto plain = c->openLayer(L"bg", {}, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->path(), L"bg");
    // A name missing from layers.xml fails even when a list of extensions is given.
    EXPECT_FALSE(c->openLayer(L"missing", file::imageExtensions(), &index));
}

TEST_F(ImageContainerTest, UnreadableDescriptionsGiveNoLayers)
{
    const std::pair<const char*, std::string> cases[] = {
        {"broken", "<Layers><Layer name=\"a\""},
        {"noroot", "<Other><Layer name=\"a\"/></Other>"},
        {"binary", std::string("\x89PNG\0\0\xFF", 7)},
        {"empty", ""},
    };
    // Each folder's layers.xml is truncated, has the wrong root, is binary or is empty. The
    // container still opens but holds no layers.
    for (const auto& [folder, text] : cases)
    {
        writeFile(mDir / folder / "layers.xml", text);
        auto c = open(toWide(folder));
        ASSERT_TRUE(c) << folder;
        EXPECT_EQ(c->layerCount(), 0) << folder;
    }
    // A folder without layers.xml also opens as an empty container, while a name with nothing on
    // disk gives null.
    fs::create_directories(mDir / "nolayers");
    auto c = open(L"nolayers");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->layerCount(), 0);
    EXPECT_FALSE(open(L"absent"));
}

TEST_F(ImageContainerTest, PsdFileListsLayersTopDownWithGroupPrefixes)
{
    using testsupport::psdLayer;
    auto hit = psdLayer("hit|center", 10, 20, 31, 11);
    auto box = psdLayer("area|box", 2, 3, 4, 5);
    auto pixels = psdLayer("b", 1, 1, 2, 1);
    pixels.pixels = {0x0A112233u, 0xFF445566u};
    auto uni = psdLayer("x", 0, 0, 1, 1);
    uni.unicodeName = u"\u00E9t\u00E9";
    // In writer order, the background comes first, then the group end, the group's members, and
    // the start record "ui". The container lists them in reverse, puts "ui/" before the members
    // and skips the first record.
    const auto bytes = testsupport::writePsd(
        64, 64,
        {psdLayer("background", 0, 0, 64, 64), testsupport::psdGroupEnd(), psdLayer("a", 0, 0, 4, 4), hit, pixels,
         testsupport::psdGroupStart("ui"), box, psdLayer("caf\xE9", 0, 0, 1, 1), uni});
    writeFile(mDir / "art/screen.psd", bytes);

    auto c = open(L"art/screen");
    ASSERT_TRUE(c);
    ASSERT_TRUE(dynamic_cast<file::PsdFile*>(c.get()));
    // The unicode name "été" replaces the pascal name "x", and the pascal byte 0xE9 of "caf\xE9"
    // reads as U+00E9.
    EXPECT_EQ(names(*c), (std::vector<std::wstring>{L"\u00E9t\u00E9", L"caf\u00E9", L"area|box", L"ui/b",
                                                   L"ui/hit|center", L"ui/a"}));
    const base::ImageInfo* center = c->layerInfo(L"ui/hit|center");
    ASSERT_TRUE(center);
    // A "|center" layer becomes a point: 10 + 31/2 = 25 and 20 + 11/2 = 25 with integer division,
    // size 0, no image.
    EXPECT_EQ(center->rect, (base::ImageRect{25, 25, 0, 0}));
    EXPECT_EQ(center->hasImage, 0);
    const base::ImageInfo* area = c->layerInfo(L"area|box");
    // "area|box" keeps its full bounds but, like the center marker, reports no image.
    EXPECT_EQ(area->rect, (base::ImageRect{2, 3, 4, 5}));
    EXPECT_EQ(area->hasImage, 0);
    const base::ImageInfo* b = c->layerInfo(L"ui/b");
    EXPECT_EQ(b->hasImage, 1);
    EXPECT_EQ(b->fromLayeredFile, 1);
    // The index is the record's place in writer order: bg 0, group end 1, a 2, hit 3, b 4.
    EXPECT_EQ(b->index, 4);

    int index = -1;
    auto info = c->openLayer(L"ui/b", file::imageExtensions(), &index);
    ASSERT_TRUE(info);
    // For a PSD layer the index is 0 and the path is the layer name with no extension added.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(info->path(), L"ui/b");
    auto stream = info->openStream();
    ASSERT_TRUE(stream);
    std::vector<std::uint8_t> data;
    ASSERT_EQ(base::readWhole(*stream, data), CV_OK);
    // Each ARGB value comes out as four little-endian bytes: 0x0A112233 becomes 33 22 11 0A.
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x33, 0x22, 0x11, 0x0A, 0x66, 0x55, 0x44, 0xFF}));

    std::vector<std::wstring> files;
    EXPECT_EQ(c->listFiles(L"", true, files, true), CV_OK);
    // A PSD container lists no files, has no folder for its "ui" group and reports no separate
    // image files.
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(c->folderExists(L"ui"));
    EXPECT_FALSE(c->imageFileExists(L"ui/b"));
}

// A file from another writer: ImageMagick stores the layers "red one", "blue", "top" bottom to top,
// RLE-compressed; the bottom record is the background and is not listed.
TEST_F(ImageContainerTest, PsdFileFromAnotherWriter)
{
    // Copied from the shared fixtures folder; "im" with no extension still finds im.psd.
    fs::copy_file(imagetest::fixtures() / "imagemagick_layers.psd", mDir / "im.psd");
    auto c = open(L"im");
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->isValid());
    // Only the two upper layers are listed, top first; the bottom "red one" is dropped as the
    // background.
    EXPECT_EQ(names(*c), (std::vector<std::wstring>{L"top", L"blue"}));
    EXPECT_EQ(c->layerInfo(L"top")->rect, (base::ImageRect{1, 1, 6, 2}));
    EXPECT_EQ(c->layerInfo(L"blue")->rect, (base::ImageRect{20, 3, 4, 4}));

    const std::pair<std::wstring, std::uint32_t> pixels[] = {{L"top", 0xFF00FF00u}, {L"blue", 0x800000FFu}};
    for (const auto& [name, argb] : pixels)
    {
        auto stream = c->openStream(name);
        ASSERT_TRUE(stream);
        std::vector<std::uint8_t> data;
        ASSERT_EQ(base::readWhole(*stream, data), CV_OK);
        ASSERT_GE(data.size(), 4u);
        // Rebuilds the first pixel from the four little-endian bytes into one ARGB value.
        const std::uint32_t first = std::uint32_t(data[0]) | (std::uint32_t(data[1]) << 8) |
                                    (std::uint32_t(data[2]) << 16) | (std::uint32_t(data[3]) << 24);
        // Colour bits must match exactly, while alpha may differ by one.
        EXPECT_EQ(first & 0x00FFFFFFu, argb & 0x00FFFFFFu);
        EXPECT_NEAR(double(first >> 24), double(argb >> 24), 1.0);
    }
}

TEST_F(ImageContainerTest, OpenPrefersFolderThenPsdThenTheNameItself)
{
    const auto psd = testsupport::writePsd(
        8, 8, {testsupport::psdLayer("bg", 0, 0, 8, 8), testsupport::psdLayer("top", 1, 1, 2, 2)});
    writeFile(mDir / "a.psd", psd);
    writeFile(mDir / "a", std::string("not a psd"));
    writeFile(mDir / "plain.bin", psd);
    writeFile(mDir / "junk.psd", std::string("8BPS junk"));

    // "a" matches both a.psd and a plain file named "a". The .psd wins and shows one layer,
    // because its "bg" is the first record and is not listed.
    auto a = open(L"a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->path(), L"a.psd");
    EXPECT_EQ(a->layerCount(), 1);
    // PSD bytes under a name without .psd still open through the name itself.
    auto plain = open(L"plain.bin");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->layerCount(), 1);
    // A file with only the signature and junk still opens, but has no layers.
    auto junk = open(L"junk");
    ASSERT_TRUE(junk);
    EXPECT_EQ(junk->layerCount(), 0);
    EXPECT_FALSE(open(L"nothing"));
}

} // namespace
