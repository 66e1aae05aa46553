// The layer lists the data check reads through the engine's image containers: folders, .psd
// files and the lookup order.

#include "td/Manifest/TDLayerList.h"

#include "Core/File/FileManager.h"

#include "Support/PsdWriter.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

/// Reads the layer list of path in the data folder root.
td::LayerList readLayerList(const fs::path& root, const std::string& path)
{
    // The file manager is one shared instance, so each read points it at the given root first;
    // every test here uses its own temporary folder.
    file::FileManager& files = file::FileManager::instance();
    EXPECT_EQ(files.setDataFolder(root.wstring()), CV_OK);
    return td::readLayerList(files, path);
}

void writeFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before any read; binary mode keeps the text byte for byte.
    std::ofstream(p, std::ios::binary) << text;
}

void writeBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(p.parent_path());
    // Same pattern as writeFile: the stream closes right after the write, so the whole byte buffer
    // is on disk when this returns.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(LayerList, FolderStopsAtFirstNamelessLayerAndKeepsAtlas)
{
    const fs::path root = testsupport::makeTempDir("layerlist_folder");
    // The third Layer has no name, so the list ends there; "after" is never read, which leaves
    // exactly two records.
    writeFile(root / "img/layers.xml",
              "<Layers><Layer name=\"a/b\" x=\"1\" y=\"2\" width=\"3\" height=\"4\" atlas=\"at.png\"/>"
              "<Layer name=\"c\"/><Layer x=\"9\"/><Layer name=\"after\"/></Layers>");
    const td::LayerList list = readLayerList(root, "img");
    ASSERT_TRUE(list.readable);
    ASSERT_EQ(list.layers.size(), 2u);
    EXPECT_EQ(list.layers[0].atlas, "at.png");
    EXPECT_EQ(list.layers[0].height, 4);
    // "a/b" gives the top group "a", while "c" has no slash and so counts as a child of the root
    // "".
    EXPECT_EQ(list.topGroups(), std::vector<std::string>{"a"});
    EXPECT_EQ(list.childrenOf(""), std::vector<std::string>{"c"});
    EXPECT_EQ(list.find("after"), nullptr);
}

TEST(LayerList, PsdGroupsBecomeNamePrefixesAndBottomRecordIsSkipped)
{
    using namespace testsupport;
    const fs::path root = testsupport::makeTempDir("layerlist_psd");
    // bottom to top: background, group end, a, b, group "ui"
    writeBytes(root / "pic.psd", writePsd(64, 64, {psdLayer("background", 0, 0, 64, 64), psdGroupEnd(),
                                                   psdLayer("a", 0, 0, 4, 4), psdLayer("b", 10, 20, 5, 6),
                                                   psdGroupStart("ui"), psdLayer("top", 1, 1, 2, 2)}));
    // Records are read top to bottom, and the bottom "background" is dropped; "a" and "b" sit
    // between the group markers and take the "ui/" prefix, while "top" lies above the group and
    // keeps its bare name.
    const td::LayerList list = readLayerList(root, "pic");
    ASSERT_EQ(list.source, td::LayerList::Source::Psd);
    ASSERT_TRUE(list.readable);
    std::vector<std::string> names;
    for (const auto& l : list.layers)
        names.push_back(l.name);
    EXPECT_EQ(names, (std::vector<std::string>{"top", "ui/b", "ui/a"}));
    EXPECT_EQ(list.find("ui/b")->x, 10);
    EXPECT_EQ(list.find("ui/b")->height, 6);
}

TEST(LayerList, FolderWinsOverPsdAndGarbageIsUnreadable)
{
    using namespace testsupport;
    const fs::path root = testsupport::makeTempDir("layerlist_order");
    writeBytes(root / "pic.psd", writePsd(8, 8, {psdLayer("bg", 0, 0, 8, 8), psdLayer("l", 0, 0, 8, 8)}));
    // An empty folder with the same name is looked up before the .psd, so its source is Folder;
    // with no layer list inside, it is unreadable.
    fs::create_directories(root / "pic");
    const td::LayerList shadowed = readLayerList(root, "pic");
    EXPECT_EQ(shadowed.source, td::LayerList::Source::Folder);
    EXPECT_FALSE(shadowed.readable);

    // The file starts like a .psd, so it is still taken as a Psd source, but its content is cut
    // short and cannot be parsed.
    writeFile(root / "junk.psd", "8BPS\x00\x01 truncated");
    const td::LayerList junk = readLayerList(root, "junk");
    EXPECT_EQ(junk.source, td::LayerList::Source::Psd);
    EXPECT_FALSE(junk.readable);
    // With neither a folder nor a .psd under that name, there is no source at all.
    EXPECT_EQ(readLayerList(root, "nothing").source, td::LayerList::Source::None);
}

} // namespace
