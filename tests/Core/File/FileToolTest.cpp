// fenrow-tool pack, list-pack and cat, run as the user runs them. Damaged archives must end the
// tool with a message and status 1, never with a crash or a sanitizer report.

#include "Core/File/TextEncoding.h"
#include "FileTestUtil.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace {

// The result of one tool run: its exit status and everything it wrote to each output stream.
struct ToolRun
{
    int status = -1; // exit status, or -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

class FileTool : public testing::Test
{
protected:
    // Each test runs the tool inside its own temporary folder, so relative arguments resolve
    // there.
    void SetUp() override { mDir = testsupport::makeTempDir("tool"); }

    ToolRun run(const std::string& args)
    {
        // The tool binary is taken from the game folder that the test support reports.
        const std::filesystem::path tool = testsupport::gameDir() / "fenrow-tool";
        const std::filesystem::path out = mDir / "stdout", err = mDir / "stderr";
        // A sanitizer report must not pass for the tool's own failure status.
        const std::string command = "cd '" + mDir.string() + "' && ASAN_OPTIONS=exitcode=86 UBSAN_OPTIONS=exitcode=86 '" +
                                    tool.string() + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        // The shell runs the tool with the temporary folder as its working directory; both output
        // streams go to files that are read back afterwards.
        const int raw = std::system(command.c_str());
        ToolRun r;
        // A run ended by a signal gives -1, so a crash never matches status 0 or 1.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = filetest::readBytes(out);
        r.err = filetest::readBytes(err);
        return r;
    }

    std::filesystem::path mDir;
};

TEST_F(FileTool, PackListAndCatAgree)
{
    filetest::writeFile(mDir, L"data/td/a.txt", "alpha");
    filetest::writeFile(mDir, L"data/td/sub/ü.bin", std::string("\0\xFF", 2));
    filetest::writeFile(mDir, L"data/td/empty", "");
    // The mount list maps td/ to td.cvpack for cat, which is used once the loose folder is gone.
    filetest::writeFile(mDir, L"data/data/packs.xml", R"(<Packs><Pack prefix="td/" archive="td.cvpack"/></Packs>)");

    ToolRun pack = run("pack data/td data/td.cvpack");
    ASSERT_EQ(pack.status, 0) << pack.err;
    ToolRun list = run("list-pack data/td.cvpack");
    EXPECT_EQ(list.status, 0) << list.err;
    // Directory size for the three sorted names: 14 header bytes, then 4 + 13 per entry plus names
    // of 10, 10 and 18 bytes, 103 in all; "empty" holds no bytes, so the next file shares its
    // offset, 108.
    const std::uint32_t header = 4 + 6 + 4 + (4 + 10 + 13) + (4 + 10 + 13) + (4 + 18 + 13);
    EXPECT_EQ(list.out, "a.txt\t5\t" + std::to_string(header) + "\nempty\t0\t" + std::to_string(header + 5) +
                            "\nsub/\xC3\xBC.bin\t2\t" + std::to_string(header + 5) + "\n");

    // With the source moved away, cat can read the file only from the mounted pack.
    std::filesystem::rename(mDir / "data/td", mDir / "loose");
    ToolRun cat = run("cat --data_path data 'td/sub/\xC3\xBC.bin'");
    EXPECT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(cat.out, std::string("\0\xFF", 2));
    // A missing file, a missing source folder and a missing argument each end with status 1.
    EXPECT_EQ(run("cat --data_path data td/missing").status, 1);
    EXPECT_EQ(run("pack nowhere x.cvpack").status, 1);
    EXPECT_EQ(run("pack onlyone").status, 1);
}

TEST_F(FileTool, ListPackShowsNameOrderAndEachNameOnceUnlessRaw)
{
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    // Stored out of order, "b" twice. U+FF21 sorts after U+1F600 in UTF-16 code units (0xFF21 >
    // 0xD83D), before it by code point.
    struct Stored
    {
        std::u16string name;
        std::uint32_t size, offset;
    };
    const std::vector<Stored> stored = {
        {u"b", 1, 100}, {u"\uFF21", 2, 101}, {u"a", 3, 103}, {u"b", 4, 106}, {u"\U0001F600", 5, 110}};
    // Header and directory are written by hand in the stored order.
    std::string bytes = u32(6) + "cvpack" + u32(static_cast<std::uint32_t>(stored.size()));
    for (const Stored& e : stored)
    {
        bytes += u32(static_cast<std::uint32_t>(e.name.size()));
        for (char16_t unit : e.name)
            bytes += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        bytes += u32(e.size) + u32(e.offset) + std::string(1, '\0') + u32(0);
    }
    // Padding to 120 bytes puts every stored window, the last ending at 110 + 5, inside the file.
    bytes.resize(120, 'x');
    filetest::writeBytes(mDir / "odd.cvpack", bytes);

    const ToolRun sorted = run("list-pack odd.cvpack");
    EXPECT_EQ(sorted.status, 0) << sorted.err;
    // Output is in UTF-16 code unit order, keeping the first "b"; the duplicate is reported on
    // stderr.
    EXPECT_EQ(sorted.out, "a\t3\t103\nb\t1\t100\n\xF0\x9F\x98\x80\t5\t110\n\xEF\xBC\xA1\t2\t101\n");
    EXPECT_NE(sorted.err.find("'b' is in 'odd.cvpack' more than once"), std::string::npos) << sorted.err;

    const ToolRun raw = run("list-pack --raw odd.cvpack");
    EXPECT_EQ(raw.status, 0) << raw.err;
    // --raw prints entries in stored order, both "b"s included, with no warning.
    EXPECT_EQ(raw.out, "b\t1\t100\n\xEF\xBC\xA1\t2\t101\na\t3\t103\nb\t4\t106\n\xF0\x9F\x98\x80\t5\t110\n");
    EXPECT_EQ(raw.err, "");
}

TEST_F(FileTool, DamagedPacksNeverCrash)
{
    filetest::writeFile(mDir, L"src/one.txt", "first file");
    filetest::writeFile(mDir, L"src/dir/two.txt", "second");
    ASSERT_EQ(run("pack src good.cvpack").status, 0);
    const std::string good = filetest::readBytes(mDir / "good.cvpack");
    filetest::writeFile(mDir, L"data/data/packs.xml", R"(<Packs><Pack prefix="td/" archive="td.cvpack"/></Packs>)");

    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    struct Case
    {
        std::string what;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"wrong magic", u32(6) + "cvpacK" + good.substr(10)},
        {"magic length 7", u32(7) + "cvpack!" + good.substr(10)},
        {"name length 2^31", good.substr(0, 14) + u32(0x80000000u) + "abc"},
        {"offset past the end", good.substr(0, 14 + 4 + 30) + u32(0xFFFFFF00u) + good.substr(14 + 4 + 30 + 4)},
        {"size past the end", good.substr(0, 14 + 4 + 30 - 4) + u32(0x7FFFFFFFu) + good.substr(14 + 4 + 30)},
        {"empty file", ""},
    };
    // Cuts every 19 bytes from 1 upward land in the header, the directory and the data.
    for (std::size_t n = 1; n < good.size(); n += 19)
        cases.push_back({"truncated at " + std::to_string(n), good.substr(0, n)});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        filetest::writeBytes(mDir / "data/td.cvpack", c.bytes);
        ToolRun list = run("list-pack data/td.cvpack");
        // Only status 0 or 1 passes; a sanitizer report exits with 86 and a crash gives -1, and
        // both fail the check.
        EXPECT_TRUE(list.status == 0 || list.status == 1) << list.status << " " << list.err;
        for (const char* path : {"td/dir/two.txt", "td/one.txt"})
        {
            ToolRun cat = run(std::string("cat --data_path data ") + path);
            EXPECT_TRUE(cat.status == 0 || cat.status == 1) << cat.status << " " << cat.err;
            EXPECT_EQ(cat.err.find("Sanitizer"), std::string::npos) << cat.err;
        }
    }
}

} // namespace
