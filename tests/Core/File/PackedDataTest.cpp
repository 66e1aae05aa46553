// A data folder whose td/ is served from a pack must answer every question exactly like the same
// folder unpacked: bytes, listings, existence tests and opening with extension lists.

#include "Core/File/FileManager.h"

#include "Core/File/PackMounts.h"
#include "Core/File/PathUtil.h"
#include "FileTestUtil.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using file::FileManager;

// Holds names that differ only in case, a file and a .psd with the same base name, an empty file,
// several dots, non-ASCII and astral characters, and a BOM. logo/ sits outside the td/ pack
// prefix.
const std::vector<std::pair<std::wstring, std::string>> kTree = {
    {L"td/towers_sheet.csv", "id;name\r\n1;Arrow\r\n"},
    {L"td/strings.csv", "\xEF\xBB\xBFkey;text\r\n"},
    {L"td/levels_normal/level_01_01.xml", "<Level/>"},
    {L"td/levels_normal/level_01_01.cache", std::string("\0\x01\x02\x03", 4)},
    {L"td/levels_hardcore/level_01_01.xml", "<Level hard=\"1\"/>"},
    {L"td/ui/layers.xml", "<Layers/>"},
    {L"td/ui/button/pause_btn.png", "png"},
    {L"td/ui/button/Pause_btn.png", "PNG"},
    {L"td/ui/x.psd", "psd"},
    {L"td/ui/x", "plain"},
    {L"td/fx/empty.ptc", ""},
    {L"td/fx/a.b.c.dds", "dds"},
    {L"td/intl/ünïcödé/naïve.txt", "text"},
    {L"td/intl/日本/\U0001F600.png", "emoji"},
    {L"td/intl/\uFF21.png", "fullwidth"},
    {L"logo/logo.ini", "logo;a.png"},
};

// Queries root and td with and without a slash, a backslash path, a missing folder, a file name
// (td/ui/x) and data/, which holds the mount list.
const std::vector<std::wstring> kFolders = {
    L"",          L"td",           L"td/",         L"td\\ui",         L"td/ui/button", L"td/levels_normal",
    L"td/intl",   L"td/intl/日本", L"td/none",     L"logo",           L"td/ui/x",      L"data",
};

// Probes include names without extensions, backslash paths, folders, a missing file and td/
// itself.
const std::vector<std::wstring> kProbes = {
    L"td/ui/x",           L"td/ui/button/pause_btn", L"td\\ui\\layers.xml", L"td/fx/empty.ptc", L"td/fx/a.b.c",
    L"td/ui",             L"td",                     L"td/missing",         L"logo/logo.ini",   L"td/intl/\uFF21",
    L"td/intl/日本/\U0001F600", L"td/",
};

// Order matters in each list, because open reports the index of the entry that matched.
const std::vector<file::ExtensionList> kExtensionLists = {
    {}, {L".psd", L""}, {L"", L".dds", L".jpg", L".gif", L".png", L".tga"}, {L".png"},
};

// Joins names, leaving out the mount list and the pack: the only files the packed folder adds.
std::string join(const std::vector<std::wstring>& names)
{
    std::string s;
    for (const std::wstring& name : names)
    {
        const std::string n = toNarrow(name);
        if (n.find("packs.xml") == std::string::npos && n.find(".cvpack") == std::string::npos)
            s += n + "|";
    }
    return s;
}

// Everything the game can learn about the data folder through the file manager.
std::vector<std::string> observe()
{
    FileManager& fm = FileManager::instance();
    std::vector<std::string> seen;
    for (const auto& [path, bytes] : kTree)
    {
        std::string got;
        // Both the result code and the bytes are recorded, along with what readTextFile gives for
        // the same path.
        const CVResultEnum r = fm.readFile(path, got);
        seen.push_back("read " + toNarrow(path) + " " + std::to_string(r) + " " + got);
        seen.push_back("text " + toNarrow(path) + " " + file::readTextFile(path));
    }
    for (const std::wstring& folder : kFolders)
    {
        for (int mode = 0; mode < 4; ++mode)
        {
            std::vector<std::wstring> files;
            // Bits 0 and 1 of mode drive the two flags, so all four combinations are recorded.
            const CVResultEnum r = fm.listFiles(folder, files, mode & 1, mode & 2);
            seen.push_back("files " + toNarrow(folder) + " " + std::to_string(mode) + " " + std::to_string(r) + " " +
                           join(files));
        }
        for (bool relative : {false, true})
        {
            std::vector<std::wstring> folders;
            const CVResultEnum r = fm.listFolders(folder, folders, relative);
            seen.push_back("folders " + toNarrow(folder) + " " + std::to_string(r) + " " + join(folders));
        }
        seen.push_back("folderExists " + toNarrow(folder) + " " + std::to_string(fm.folderExists(folder)));
    }
    for (const std::wstring& probe : kProbes)
    {
        seen.push_back("probe " + toNarrow(probe) + " folder " + std::to_string(fm.folderExists(probe)));
        for (const file::ExtensionList& list : kExtensionLists)
        {
            int index = -1;
            // The index starts at -1, so a call that leaves it unchanged also shows up in the
            // line.
            std::unique_ptr<file::FileInfo> info = fm.open(probe, list, &index);
            std::string line = "open " + toNarrow(probe) + " " + join(list) + " ";
            if (info)
            {
                auto stream = info->openStream();
                line += toNarrow(info->name()) + " " + toNarrow(info->path()) + " " + std::to_string(index) + " " +
                        (stream ? base::readAll(*stream) : std::string("<no stream>"));
            }
            seen.push_back(line + " exists " + std::to_string(fm.fileExists(probe, list)));
        }
    }
    return seen;
}

TEST(PackedData, PackedTdPlaysLikeTheLooseFolder)
{
    const std::filesystem::path loose = testsupport::makeTempDir("loose");
    const std::filesystem::path packed = testsupport::makeTempDir("packed");
    for (const auto& [path, bytes] : kTree)
    {
        filetest::writeFile(loose, path, bytes);
        filetest::writeFile(packed, path, bytes);
    }
    std::filesystem::create_directories(loose / "data");
    // Only the packed side gets a mount list mapping td/ to td.cvpack. The loose side gets an
    // empty data folder, so queries on "data" can match.
    filetest::writeFile(packed, L"data/packs.xml", R"(<Packs><Pack prefix="td/" archive="td.cvpack"/></Packs>)");

    ASSERT_EQ(FileManager::instance().setDataPath(filetest::wide(packed)), CV_OK);
    ASSERT_EQ(file::packFromMountList(L"data/packs.xml"), CV_OK);
    std::filesystem::remove_all(packed / "td");
    // Setting the data path again reads data/packs.xml, and exactly one mount is expected.
    ASSERT_EQ(FileManager::instance().setDataPath(filetest::wide(packed)), CV_OK);
    ASSERT_EQ(FileManager::instance().mounts().size(), 1u);
    const std::vector<std::string> fromPack = observe();

    ASSERT_EQ(FileManager::instance().setDataPath(filetest::wide(loose)), CV_OK);
    // The loose folder has no mount list, so nothing is mounted.
    ASSERT_TRUE(FileManager::instance().mounts().empty());
    const std::vector<std::string> fromFolder = observe();

    const std::vector<std::string>& a = fromPack;
    const std::vector<std::string>& b = fromFolder;
    ASSERT_EQ(a.size(), b.size());
    // Compared line by line so each failure names the observation that differs.
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]);
}

} // namespace
