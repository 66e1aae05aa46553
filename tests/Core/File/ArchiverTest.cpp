/*
 * Checks the pack format, the writer, the reader and mount lists against one another. encodePack
 * rebuilds a pack from the layout alone: a length-prefixed "cvpack" magic, an entry count, then
 * for each entry in UTF-16 name order a length-prefixed little-endian UTF-16 name, size, offset, a
 * zero byte and a zero word, and after that all file bytes in the same order. PackTest gives each
 * test a fresh temporary data folder, writes loose trees into it, packs them with writePack and
 * reads them back as raw bytes or through an Archiver. Damaged and odd packs are built by hand to
 * check that reading gives fewer entries or short reads.
 */
#include "Core/File/Archiver.h"

#include "Core/File/FileManager.h"
#include "Core/File/PackMounts.h"
#include "FileTestUtil.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sys/stat.h>

namespace {

using file::FileManager;

// An encoder written from the format's description, independent of writePack.
struct Entry
{
    std::wstring name;
    std::string bytes;
};

// Appends v as four bytes, low byte first, the byte order of every number in a pack.
void putU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(v >> (8 * i));
}

// Entries are taken by value so the sort leaves the caller's list untouched; the sort compares
// UTF-16 code units rather than wide characters, which changes the order for names beyond the
// basic plane.
std::string encodePack(std::vector<Entry> entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return toUtf16(a.name) < toUtf16(b.name); });
    // Data starts right after the directory: 14 header bytes plus, per entry, 4 for the name
    // length, 2 per UTF-16 unit and 13 for size, offset, the zero byte and the zero word. For the
    // single name "abcde" that gives 14 + 4 + 10 + 13 = 41.
    std::uint32_t offset = 4 + 6 + 4;
    for (const Entry& e : entries)
        offset += 4 + 2 * static_cast<std::uint32_t>(toUtf16(e.name).size()) + 13;
    std::string out;
    putU32(out, 6);
    out += "cvpack";
    putU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries)
    {
        const std::u16string units = toUtf16(e.name);
        putU32(out, static_cast<std::uint32_t>(units.size()));
        for (char16_t u : units)
        {
            out += static_cast<char>(u & 0xFF);
            out += static_cast<char>(u >> 8);
        }
        putU32(out, static_cast<std::uint32_t>(e.bytes.size()));
        // Each entry's offset is where its bytes start; offset then moves on by its size, so an
        // empty file shares the offset of the entry after it.
        putU32(out, offset);
        out += '\0';
        putU32(out, 0);
        offset += static_cast<std::uint32_t>(e.bytes.size());
    }
    for (const Entry& e : entries)
        out += e.bytes;
    return out;
}

class PackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = testsupport::makeTempDir("pack");
        // Every relative path the tests use resolves against this fresh folder through the
        // FileManager singleton.
        ASSERT_EQ(FileManager::instance().setDataPath(filetest::wide(mRoot)), CV_OK);
    }
    void writeTree(const std::wstring& folder, const std::vector<Entry>& entries)
    {
        for (const Entry& e : entries)
            filetest::writeFile(mRoot, folder + e.name, e.bytes);
    }
    std::string readPack(const std::wstring& path) { return filetest::readBytes(filetest::pathOf(mRoot, path)); }
    std::unique_ptr<file::Archiver> openArchive(const std::wstring& path)
    {
        return std::make_unique<file::Archiver>(L"", path, &FileManager::instance());
    }
    static std::string read(base::Stream& s) { return base::readAll(s); }

    std::filesystem::path mRoot;
};

TEST_F(PackTest, OneFileHasTheDocumentedLayout)
{
    writeTree(L"src/", {{L"abcde", "xyz"}});
    ASSERT_EQ(file::writePack(L"src", L"one.cvpack"), CV_OK);
    const std::string pack = readPack(L"one.cvpack");
    // 41 bytes of header and directory plus the 3 data bytes.
    ASSERT_EQ(pack.size(), 44u);
    EXPECT_EQ(pack, encodePack({{L"abcde", "xyz"}}));
    // Byte 32 is the low byte of the first entry's offset field: 14 header bytes, then 4 for the
    // name length, 10 for the name and 4 for the size.
    EXPECT_EQ(static_cast<unsigned char>(pack[4 + 6 + 4 + 4 + 10 + 4]), 41u) << "first offset = header length";
}

TEST_F(PackTest, WriterMatchesAnIndependentEncoder)
{
    // Names mix case, nested folders, an empty file, non-ASCII letters, a character that needs a
    // UTF-16 surrogate pair and a fullwidth letter, so both sort order and name encoding are
    // tested; the source folder is also given with a trailing slash.
    const std::vector<Entry> entries = {
        {L"b.txt", "bee"},
        {L"B.txt", "upper"},
        {L"a.txt", "aaa"},
        {L"a/inner.bin", std::string("\0\x01\x02", 3)},
        {L"a/deep/er/most.csv", "x;y\r\n"},
        {L"empty.dat", ""},
        {L"été/ß.ogg", "sound"},
        {L"z/\U0001F600.png", "emoji"},
        {L"z/\uFF21.png", "fullwidth A"},
    };
    writeTree(L"tree/", entries);
    ASSERT_EQ(file::writePack(L"tree/", L"tree.cvpack"), CV_OK);
    EXPECT_EQ(readPack(L"tree.cvpack"), encodePack(entries));

    auto archive = openArchive(L"tree.cvpack");
    // Every entry must come back, and each must open to its exact bytes.
    ASSERT_EQ(archive->directory().size(), entries.size());
    for (const Entry& e : entries)
    {
        SCOPED_TRACE(toNarrow(e.name));
        auto stream = archive->openStream(e.name);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(read(*stream), e.bytes);
    }
}

TEST_F(PackTest, ArchiveAnswersAsAContainer)
{
    writeTree(L"tree/", {{L"top.txt", "t"}, {L"ui/a.png", "a"}, {L"ui/b.png", "b"}, {L"ui/btn/c.png", "c"},
                         {L"ui/btn/d.png", "d"}, {L"fx/e.ptc", "e"}});
    ASSERT_EQ(file::writePack(L"tree", L"tree.cvpack"), CV_OK);
    auto archive = openArchive(L"tree.cvpack");

    std::vector<std::wstring> flat, deep, folders, rootFolders;
    // As the expected lists show, the third argument recurses into subfolders and the fourth gives
    // names relative to the folder: flat has bare names, deep has full paths.
    EXPECT_EQ(archive->listFiles(L"ui", flat, false, true), CV_OK);
    EXPECT_EQ(archive->listFiles(L"ui", deep, true, false), CV_OK);
    EXPECT_EQ(archive->listFolders(L"ui", folders, true), CV_OK);
    // An empty folder name lists the top-level folders of the archive.
    EXPECT_EQ(archive->listFolders(L"", rootFolders, true), CV_OK);
    EXPECT_EQ(flat, (std::vector<std::wstring>{L"a.png", L"b.png"}));
    EXPECT_EQ(deep, (std::vector<std::wstring>{L"ui/a.png", L"ui/b.png", L"ui/btn/c.png", L"ui/btn/d.png"}));
    EXPECT_EQ(folders, std::vector<std::wstring>{L"btn"});
    EXPECT_EQ(rootFolders, (std::vector<std::wstring>{L"fx", L"ui"}));

    EXPECT_TRUE(archive->folderExists(L"ui/btn"));
    // Folder matching stops at a slash: "ui/bt" is not a folder although "ui/btn" is.
    EXPECT_FALSE(archive->folderExists(L"ui/bt"));
    EXPECT_FALSE(archive->folderExists(L"top.txt"));
    EXPECT_FALSE(archive->fileExists(L"ui"));
    EXPECT_FALSE(archive->fileExists(L"ui\\a.png")) << "names are exact";
    int index = -1;
    // Extensions are tried in order; there is no .dds entry, so the second extension, index 1, is
    // chosen.
    auto info = archive->open(L"ui/btn/c", {L".dds", L".png"}, &index);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(info->path(), L"ui/btn/c.png");
    auto s = info->openStream();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(read(*s), "c");

    // Two streams of one entry have their own positions.
    auto s1 = archive->openStream(L"top.txt");
    auto s2 = archive->openStream(L"top.txt");
    char c1 = 0, c2 = 0;
    EXPECT_EQ(s1->read(&c1, 1), 1u);
    EXPECT_EQ(s2->read(&c2, 1), 1u);
    EXPECT_EQ(c1, 't');
    EXPECT_EQ(c2, 't');
}

// Damaged archives read as archives with fewer entries, without reading past the end.
TEST_F(PackTest, DamagedDirectoriesGiveFewerEntries)
{
    const std::string good = encodePack({{L"a.txt", "first"}, {L"b/c.txt", "second"}, {L"d", ""}});
    // The data bytes total 11 ("first" plus "second" plus nothing), so the directory ends 11 bytes
    // before the end.
    const std::size_t dataStart = good.size() - 11;

    auto entriesOf = [](const std::string& bytes, bool* complete = nullptr) {
        base::MemoryStream s(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        std::vector<std::pair<std::wstring, file::PackEntry>> out;
        const bool whole = file::readPackEntries(s, out);
        if (complete)
            *complete = whole;
        return out;
    };

    // Truncated at every length.
    for (std::size_t n = 0; n < good.size(); ++n)
    {
        bool complete = true;
        const auto entries = entriesOf(good.substr(0, n), &complete);
        // A cut anywhere inside the header or directory makes the read incomplete, while a cut
        // only in the data still leaves a whole directory.
        EXPECT_EQ(complete, n >= dataStart) << "cut at " << n;
        EXPECT_LE(entries.size(), 3u);
    }

    struct Case
    {
        const char* what;
        std::string bytes;
        std::size_t entries;
    };
    // Inserts "!" after the magic and sets the magic length to 7, so the magic read is one byte
    // longer than "cvpack".
    std::string longMagic = good.substr(0, 10) + "!" + good.substr(10);
    longMagic[0] = 7;
    std::string wrongMagic = good;
    // Byte 4 is the first letter of the magic.
    wrongMagic[4] = 'C';
    std::string hugeName = good.substr(0, 14);
    // Name lengths near the top of the 32-bit range, far beyond the bytes that follow, must give
    // no entries.
    putU32(hugeName, 0x80000000u);
    hugeName += std::string(64, 'x');
    std::string maxName = good.substr(0, 14);
    putU32(maxName, 0xFFFFFFFFu);
    std::string hugeCount = good;
    // Bytes 10 to 13 hold the entry count; even at its maximum the three real entries are still
    // read.
    hugeCount[10] = hugeCount[11] = hugeCount[12] = hugeCount[13] = '\xFF';
    std::string secondNameHuge = good;
    // The first sorted entry, "a.txt", takes 4 + 10 + 13 bytes after the 14-byte header, so byte
    // 41 starts the second entry's name length.
    const std::size_t secondEntry = 14 + 4 + 10 + 13;
    for (int i = 0; i < 4; ++i)
        secondNameHuge[secondEntry + i] = '\x7F';
    const Case cases[] = {
        {"magic length 7 with an extra byte", longMagic, 0},
        {"wrong magic", wrongMagic, 0},
        {"name length 2^31", hugeName, 0},
        {"name length 2^32-1", maxName, 0},
        {"entry count larger than the directory", hugeCount, 3},
        {"second name too long", secondNameHuge, 1},
        {"empty", "", 0},
    };
    // Each damaged form is checked both through an Archiver opened from disk and through
    // readPackEntries directly.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        filetest::writeBytes(mRoot / "bad.cvpack", c.bytes);
        auto archive = openArchive(L"bad.cvpack");
        EXPECT_EQ(archive->directory().size(), c.entries);
        EXPECT_EQ(entriesOf(c.bytes).size(), c.entries);
    }
}

TEST_F(PackTest, WindowsPastTheEndReadShortAndDuplicatesKeepTheFirst)
{
    // A directory built by hand whose entries describe windows that do not fit in the file.
    std::string pack;
    putU32(pack, 6);
    pack += "cvpack";
    putU32(pack, 3);
    auto entry = [&](const std::u16string& name, std::uint32_t size, std::uint32_t offset) {
        putU32(pack, static_cast<std::uint32_t>(name.size()));
        for (char16_t u : name)
            pack += static_cast<char>(u), pack += static_cast<char>(u >> 8);
        putU32(pack, size);
        putU32(pack, offset);
        pack += '\0';
        putU32(pack, 0);
    };
    entry(u"p", 100, 0);           // runs past the end
    entry(u"q", 4, 0xFFFFFFF0u);   // starts past the end
    entry(u"p", 1, 0);             // duplicate name: ignored
    filetest::writeBytes(mRoot / "odd.cvpack", pack);
    auto archive = openArchive(L"odd.cvpack");
    // The duplicate "p" is dropped, leaving p and q.
    ASSERT_EQ(archive->directory().size(), 2u);
    auto p = archive->openStream(L"p");
    ASSERT_NE(p, nullptr);
    // size reports the stored 100, while the read stops at the end of the file and returns the
    // whole 71-byte pack (14 + 3 × 19) from offset 0.
    EXPECT_EQ(p->size(), 100u);
    EXPECT_EQ(read(*p), pack);
    auto q = archive->openStream(L"q");
    char buf[4];
    // A window that starts past the end reads nothing.
    EXPECT_EQ(q->read(buf, 4), 0u);
}

TEST_F(PackTest, WritePackFailuresKeepTheEarlierPack)
{
    writeTree(L"src/", {{L"a", "1"}});
    ASSERT_EQ(file::writePack(L"src", L"out.cvpack"), CV_OK);
    const std::string before = readPack(L"out.cvpack");
    // A missing source folder and a missing target folder both make writePack fail.
    EXPECT_NE(file::writePack(L"nowhere", L"out.cvpack"), CV_OK);
    EXPECT_NE(file::writePack(L"src", L"no/such/dir/out.cvpack"), CV_OK);
    // The earlier pack survives both failures, and no .part file is left behind.
    EXPECT_EQ(readPack(L"out.cvpack"), before);
    EXPECT_FALSE(std::filesystem::exists(mRoot / "out.cvpack.part"));

    // A pipe is not content: packing skips it instead of blocking on it.
    ASSERT_EQ(::mkfifo((mRoot / "src/pipe").c_str(), 0644), 0);
    // The output equals the earlier pack, so the FIFO added no entry.
    ASSERT_EQ(file::writePack(L"src", L"out.cvpack"), CV_OK);
    EXPECT_EQ(readPack(L"out.cvpack"), before);
    EXPECT_EQ(FileManager::instance().openStream(L"src/pipe"), nullptr);

    // A pack written into the folder it packs does not contain itself, old or new.
    ASSERT_EQ(file::writePack(L"src", L"src/self.cvpack"), CV_OK);
    // The second run finds the first self.cvpack already in the source folder and must still leave
    // it out.
    ASSERT_EQ(file::writePack(L"src", L"src/self.cvpack"), CV_OK);
    EXPECT_EQ(readPack(L"src/self.cvpack"), encodePack({{L"a", "1"}}));
}

TEST_F(PackTest, MountedPackIsReadAgainAfterItIsRewritten)
{
    writeTree(L"td/", {{L"x.txt", "old"}});
    filetest::writeFile(mRoot, L"data/packs.xml", R"(<Packs><Pack prefix="td" archive="td.cvpack"/></Packs>)");
    // Packs each listed folder; setDataPath is then called again and the loose folder removed, so
    // td/x.txt can come only from the pack.
    ASSERT_EQ(file::packFromMountList(L"data/packs.xml"), CV_OK);
    ASSERT_EQ(FileManager::instance().setDataPath(filetest::wide(mRoot)), CV_OK);
    std::filesystem::remove_all(mRoot / "td");
    std::string text;
    ASSERT_EQ(FileManager::instance().readFile(L"td/x.txt", text), CV_OK);
    EXPECT_EQ(text, "old");

    writeTree(L"td/", {{L"x.txt", "new!"}});
    // The pack is rewritten without another setDataPath, and reading it gives the new content.
    ASSERT_EQ(file::packFromMountList(L"data/packs.xml"), CV_OK);
    std::filesystem::remove_all(mRoot / "td");
    ASSERT_EQ(FileManager::instance().readFile(L"td/x.txt", text), CV_OK);
    EXPECT_EQ(text, "new!");
}

TEST_F(PackTest, MountListRejectsPathsOutsideTheDataFolder)
{
    file::MountTable table;
    EXPECT_EQ(file::parseMountList(R"(<Packs>
        <Pack prefix="td/" archive="td.cvpack"/>
        <Pack prefix="sound" archive="packs\sound.cvpack"/>
        <Pack prefix="../up" archive="up.cvpack"/>
        <Pack prefix="x/" archive="/etc/x.cvpack"/>
        <Pack prefix="y/" archive="a/../../y.cvpack"/>
        <Pack archive="noprefix.cvpack"/>
        </Packs>)",
                                      L"test", table),
              CV_OK);
    // Only two entries survive, each prefix with a trailing slash and backslashes turned into
    // forward slashes; the ".." prefix, the absolute and escaping archive paths and the entry
    // without a prefix are dropped.
    EXPECT_EQ(table, (file::MountTable{{L"sound/", L"packs/sound.cvpack"}, {L"td/", L"td.cvpack"}}));
    // An unclosed document and a wrong root element are errors, as is a mount list file that does
    // not exist.
    EXPECT_NE(file::parseMountList("<Packs>", L"test", table), CV_OK);
    EXPECT_NE(file::parseMountList("<Other/>", L"test", table), CV_OK);
    EXPECT_NE(file::packFromMountList(L"data/none.xml"), CV_OK);
}

} // namespace
