/*
 * Checks FileManager path handling against a fresh temporary data folder in each test, with
 * fixtures written and read back through the standard library rather than the code under test. It
 * covers the extension search, telling files from folders, mixed separators, sorted listings,
 * removal of a leading byte-order mark, folder creation and a failing setDataPath. The last tests
 * cover UserDataFileContainer: writes that replace the previous content only on success, and the
 * removal, when its folder is set, of temporary files left by processes that no longer run.
 */
#include "Core/File/FileManager.h"

#include "Core/File/PathUtil.h"
#include "Core/File/UserDataFileContainer.h"
#include "FileTestUtil.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using file::FileManager;

class FileManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = testsupport::makeTempDir("fm");
        ASSERT_EQ(fm().setDataPath(filetest::wide(mRoot)), CV_OK);
    }
    static FileManager& fm() { return FileManager::instance(); }
    void write(const std::wstring& path, const std::string& bytes) { filetest::writeFile(mRoot, path, bytes); }

    std::filesystem::path mRoot;
};

TEST_F(FileManagerTest, OpenTriesExtensionsInOrder)
{
    // Both "td/x.psd" and "td/x" exist, so the order of the extensions decides which is found;
    // "folder.psd" is a directory.
    write(L"td/x.psd", "psd");
    write(L"td/x", "plain");
    write(L"td/only", "only");
    write(L"td/été/ö.png", "png");
    std::filesystem::create_directories(mRoot / "td/folder.psd");

    struct Case
    {
        std::wstring path;
        file::ExtensionList extensions;
        bool found;
        std::wstring chosen;
        int index;
    };
    // With extensions, index is the position of the one used, and an empty extension means the
    // bare path; with no list, index stays -1. A backslash path keeps its backslashes in the
    // chosen name.
    const Case cases[] = {
        {L"td/x", {L".psd", L""}, true, L"td/x.psd", 0},
        {L"td/only", {L".psd", L""}, true, L"td/only", 1},
        {L"td/x", {}, true, L"td/x", -1},
        {L"td\\x", {L".psd"}, true, L"td\\x.psd", 0},
        {L"td/été/ö", {L"", L".dds", L".png"}, true, L"td/été/ö.png", 2},
        {L"td/folder", {L".psd"}, false, L"", -1}, // a folder is never a file
        {L"td/missing", {L".psd", L""}, false, L"", -1},
        {L"td", {}, false, L"", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(toNarrow(c.path));
        int index = -1;
        std::unique_ptr<file::FileInfo> info = fm().open(c.path, c.extensions, &index);
        ASSERT_EQ(info != nullptr, c.found);
        EXPECT_EQ(index, c.index);
        // fileExists must agree with open in every case.
        EXPECT_EQ(fm().fileExists(c.path, c.extensions), c.found);
        if (!info)
            continue;
        EXPECT_EQ(info->path(), c.chosen);
        // name is the file name of the path asked for, without the extension that was added.
        EXPECT_EQ(info->name(), file::fileNameOf(c.path));
        auto stream = info->openStream();
        ASSERT_NE(stream, nullptr);
        // The chosen path may hold backslashes, so it is converted before the standard library
        // reads the file.
        EXPECT_EQ(base::readAll(*stream), filetest::readBytes(filetest::pathOf(mRoot, file::toForwardSlashes(c.chosen))));
    }
}

TEST_F(FileManagerTest, FilesAndFoldersAreTellApart)
{
    write(L"a/file.txt", "x");
    EXPECT_TRUE(fm().folderExists(L"a"));
    // A trailing slash is accepted for folders, and a backslash separator for files.
    EXPECT_TRUE(fm().folderExists(L"a/"));
    EXPECT_FALSE(fm().fileExists(L"a"));
    EXPECT_TRUE(fm().fileExists(L"a\\file.txt"));
    EXPECT_FALSE(fm().folderExists(L"a/file.txt"));
    EXPECT_FALSE(fm().folderExists(L"b"));
    EXPECT_EQ(fm().openStream(L"a"), nullptr);
    EXPECT_EQ(fm().openStream(L"a/none"), nullptr);
    // Absolute paths are used as they are.
    EXPECT_TRUE(fm().fileExists(filetest::wide(mRoot / "a/file.txt")));
}

TEST_F(FileManagerTest, ListingsAreRelativeOrFullAndSorted)
{
    write(L"data/levels/b.xml", "b");
    write(L"data/levels/a.xml", "a");
    write(L"data/levels/B.xml", "B");
    write(L"data/levels/sub/c.xml", "c");
    write(L"data/levels/sub/deeper/d.xml", "d");
    write(L"data/levels/ñ/e.xml", "e");

    std::vector<std::wstring> flat, deep, full, folders, fullFolders;
    // The third argument recurses and the fourth gives names relative to the folder; backslashes,
    // a trailing slash and a doubled trailing separator are all accepted.
    EXPECT_EQ(fm().listFiles(L"data\\levels", flat, false, true), CV_OK);
    EXPECT_EQ(fm().listFiles(L"data/levels/", deep, true, true), CV_OK);
    EXPECT_EQ(fm().listFiles(L"data\\levels\\\\", full, false, false), CV_OK);
    EXPECT_EQ(fm().listFolders(L"data/levels", folders, true), CV_OK);
    EXPECT_EQ(fm().listFolders(L"data/levels", fullFolders, false), CV_OK);
    // Names sort by character code, so "B.xml" comes before "a.xml", and "ñ" after the ASCII
    // names.
    EXPECT_EQ(flat, (std::vector<std::wstring>{L"B.xml", L"a.xml", L"b.xml"}));
    EXPECT_EQ(deep, (std::vector<std::wstring>{L"B.xml", L"a.xml", L"b.xml", L"sub/c.xml", L"sub/deeper/d.xml",
                                               L"ñ/e.xml"}));
    EXPECT_EQ(full, (std::vector<std::wstring>{L"data/levels/B.xml", L"data/levels/a.xml", L"data/levels/b.xml"}));
    EXPECT_EQ(folders, (std::vector<std::wstring>{L"sub", L"ñ"}));
    EXPECT_EQ(fullFolders, (std::vector<std::wstring>{L"data/levels/sub", L"data/levels/ñ"}));

    std::vector<std::wstring> none;
    // A missing folder is not an error; the list just stays empty.
    EXPECT_EQ(fm().listFiles(L"no/such/folder", none, true, true), CV_OK);
    EXPECT_TRUE(none.empty());
}

TEST_F(FileManagerTest, ReadTextFileDropsTheByteOrderMark)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string text;
        bool bom;
    };
    // Only the full three-byte mark at the very start is dropped; a partial mark or one later in
    // the text is kept.
    const Case cases[] = {
        {"mark only", "\xEF\xBB\xBF", "", true},
        {"mark and text", "\xEF\xBB\xBFkey;text\r\n", "key;text\r\n", true},
        {"two bytes of a mark", "\xEF\xBB", "\xEF\xBB", false},
        {"one byte", "a", "a", false},
        {"empty", "", "", false},
        {"mark in the middle", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        write(L"t.csv", c.bytes);
        // Starting bom at the opposite of the expected value proves that readTextFile sets it in
        // every case.
        bool bom = !c.bom;
        EXPECT_EQ(file::readTextFile(L"t.csv", &bom), c.text);
        EXPECT_EQ(bom, c.bom);
    }
    bool bom = true;
    // A missing file reads as empty, with no mark reported.
    EXPECT_EQ(file::readTextFile(L"missing.csv", &bom), "");
    EXPECT_FALSE(bom);
}

TEST_F(FileManagerTest, ReadFileGivesBytesOrFailure)
{
    // Holds a zero byte and CR LF, which must pass through unchanged.
    const std::string binary("\0\x01\xFF\r\n", 5);
    write(L"bin/x.dat", binary);
    std::string text;
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(fm().readFile(L"bin/x.dat", text), CV_OK);
    EXPECT_EQ(text, binary);
    EXPECT_EQ(fm().readFile(L"bin/x.dat", bytes), CV_OK);
    EXPECT_EQ(bytes.size(), 5u);
    EXPECT_NE(fm().readFile(L"bin/none", text), CV_OK);
    // After a failed read the output string is left empty.
    EXPECT_TRUE(text.empty());
    // A folder cannot be read as a file.
    EXPECT_NE(fm().readFile(L"bin", text), CV_OK);
}

TEST_F(FileManagerTest, CreateFolderTreeMakesEveryLevel)
{
    // Mixed separators and a doubled trailing slash still create all three levels.
    EXPECT_EQ(file::createFolderTree(L"one\\two/three//"), CV_OK);
    EXPECT_TRUE(std::filesystem::is_directory(mRoot / "one/two/three"));
    EXPECT_EQ(file::createFolderTree(L"one/two"), CV_OK) << "existing";
    write(L"blocked", "file");
    // A file standing where a folder level should be makes the tree fail.
    EXPECT_NE(file::createFolderTree(L"blocked/sub"), CV_OK);
    EXPECT_EQ(fm().createDirectory(L"x/y"), CV_FAIL) << "one level only";
    EXPECT_EQ(fm().createDirectory(L"x"), CV_OK);
    EXPECT_EQ(fm().deleteFile(L"blocked"), CV_OK);
    // Deleting a file that is already gone fails.
    EXPECT_EQ(fm().deleteFile(L"blocked"), CV_FAIL);
}

TEST_F(FileManagerTest, SetDataPathKeepsTheOldFolderOnFailure)
{
    write(L"here.txt", "x");
    // The failed call must not replace the data folder, which is still reported with a trailing
    // slash.
    EXPECT_EQ(fm().setDataPath(filetest::wide(mRoot / "missing")), CV_FAIL);
    EXPECT_TRUE(fm().fileExists(L"here.txt"));
    EXPECT_EQ(fm().dataFolder(), filetest::wide(mRoot) + L"/");
}

TEST_F(FileManagerTest, UserDataIsWrittenAtomicallyInItsOwnFolder)
{
    auto& user = file::UserDataFileContainer::instance();
    const std::filesystem::path home = mRoot / "home" / "Brackwen" / "Fenrow";
    // setPath creates the folder together with all its missing parents.
    EXPECT_EQ(user.setPath(filetest::wide(home)), CV_OK);
    EXPECT_TRUE(std::filesystem::is_directory(home));
    EXPECT_EQ(user.getRootPath(), filetest::wide(home) + L"/");

    EXPECT_EQ(user.writeFile(L"profiles.xml", "<Profiles/>"), CV_OK);
    // The second write replaces the first.
    EXPECT_EQ(user.writeFile(L"profiles.xml", "<Profiles v=\"2\"/>"), CV_OK);
    std::string text;
    EXPECT_EQ(user.readFile(L"profiles.xml", text), CV_OK);
    EXPECT_EQ(text, "<Profiles v=\"2\"/>");
    EXPECT_TRUE(user.fileExists(L"profiles.xml"));
    std::vector<std::wstring> files;
    EXPECT_EQ(user.listFiles(L"", files, false, true), CV_OK);
    EXPECT_EQ(files, std::vector<std::wstring>{L"profiles.xml"}) << "no temporary file is left";

    // A failed write leaves the previous content in place.
    std::filesystem::create_directories(home / "locked.xml");
    // A folder with the target's name makes the write fail, as does a missing parent folder.
    EXPECT_NE(user.writeFile(L"locked.xml", "x"), CV_OK);
    EXPECT_NE(user.writeFile(L"no/such/folder.xml", "x"), CV_OK);
    EXPECT_EQ(user.readFile(L"profiles.xml", text), CV_OK);
    EXPECT_EQ(text, "<Profiles v=\"2\"/>");
}

TEST_F(FileManagerTest, SavesCutOffByAKillAreClearedWhenTheUserFolderIsSet)
{
    // A process that has ended: its pid names no running process (until the system reuses it).
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string self = std::to_string(::getpid());

    struct Case
    {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"profiles.xml.tmp" + dead + "-0", true},
        {"profiles.xml.bak.tmp" + dead + "-12", true},
        {"profiles.xml.tmp" + self + "-3", false}, // this process's own
        {"profiles.xml.tmp1-0", false},            // a process that is running
        {"profiles.xml", false},
        {"notes.tmp", false},
        {"profiles.xml.tmp" + dead, false},
        {"profiles.xml.tmp" + dead + "-", false},
        {"profiles.xml.tmp" + dead + "-1x", false},
        {"profiles.xml.tmpx" + dead + "-1", false},
        {".tmp" + dead + "-1", false},
        {"a.tmp-" + dead, false},
    };
    const std::filesystem::path home = mRoot / "home";
    for (const Case& c : cases)
        filetest::writeFile(home, filetest::wide(c.name), "kept");
    // Only the user folder itself is scanned, not its subfolders.
    filetest::writeFile(home, filetest::wide("sub/profiles.xml.tmp" + dead + "-0"), "not looked into");

    EXPECT_EQ(file::UserDataFileContainer::instance().setPath(filetest::wide(home)), CV_OK);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(home / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::exists(home / "sub" / ("profiles.xml.tmp" + dead + "-0")));
}

} // namespace
