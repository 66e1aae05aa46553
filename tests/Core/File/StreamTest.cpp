/*
 * Covers memory streams, file streams and FrameStream windows over a file. Reads, seeks and window
 * ranges are clamped to the data that exists instead of failing, and seek returns the resulting
 * position. The file tests run on a ten-byte file "0123456789" written by the fixture. Several
 * windows may share one file, each keeping its own position, and a flag decides whether the window
 * owns the file.
 */
#include "Core/File/Stream.h"

#include "FileTestUtil.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using base::FileStream;
using base::FrameStream;
using base::MemoryStream;

// Wraps the string's bytes, with the size narrowed to 32 bits.
MemoryStream memoryOf(const std::string& bytes)
{
    return MemoryStream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

TEST(MemoryStream, ReadsAreClampedToWhatIsLeft)
{
    MemoryStream s = memoryOf("abcd");
    EXPECT_EQ(s.seek(1, base::SeekBegin), 1u);
    char buf[10] = {};
    EXPECT_EQ(s.read(buf, 10), 3u);
    EXPECT_EQ(std::string(buf, 3), "bcd");
    EXPECT_TRUE(s.isEof());
    EXPECT_EQ(s.read(buf, 10), 0u);
}

TEST(MemoryStream, SeekIsClampedToTheStream)
{
    struct Case
    {
        std::int32_t offset;
        int origin;
        std::uint32_t start;
        std::uint32_t expected;
    };
    // The expected position is clamped to 0..4. SeekCurrent -1 from 2 gives 1, -9 gives 0 and +9
    // gives 4. The most negative int32 from the end gives 0.
    const Case cases[] = {
        {-5, base::SeekBegin, 2, 0}, {7, base::SeekBegin, 0, 4},  {3, base::SeekBegin, 0, 3},
        {-1, base::SeekCurrent, 2, 1}, {-9, base::SeekCurrent, 2, 0}, {9, base::SeekCurrent, 2, 4},
        {-1, base::SeekEnd, 0, 3},     {1, base::SeekEnd, 0, 4},     {-2147483647 - 1, base::SeekEnd, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " origin " << c.origin);
        MemoryStream s = memoryOf("abcd");
        s.seek(static_cast<std::int32_t>(c.start), base::SeekBegin);
        EXPECT_EQ(s.seek(c.offset, c.origin), c.expected);
        EXPECT_EQ(s.tell(), c.expected);
    }
}

// Writing overwrites in place and grows the stream only by the bytes that go past the end.
TEST(MemoryStream, WritesGrowTheStreamOnlyPastItsEnd)
{
    MemoryStream s;
    EXPECT_EQ(s.write("xyz", 3), 3u);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.tell(), 3u);
    s.seek(1, base::SeekBegin);
    EXPECT_EQ(s.write("AB", 2), 2u);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.tell(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()), s.size()), "xAB");
    EXPECT_EQ(s.write("!!", 2), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()), s.size()), "xAB!!");
}

TEST(MemoryStream, ResizeKeepsOrDropsContentAndClampsThePosition)
{
    MemoryStream s = memoryOf("abcdef");
    s.seek(5, base::SeekBegin);
    // Shrinking below the position (5) moves it to the new size, 3.
    s.resize(3, true);
    EXPECT_EQ(s.tell(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()), 3), "abc");
    s.resize(5, true);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()), 5), std::string("abc\0\0", 5));
    s.resize(2, false);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()), 2), std::string("\0\0", 2));
}

class FileStreams : public testing::Test
{
protected:
    void SetUp() override
    {
        mDir = testsupport::makeTempDir("stream");
        filetest::writeFile(mDir, L"data.bin", "0123456789");
    }
    std::wstring path(const std::wstring& name) const { return filetest::wide(mDir) + L"/" + name; }
    std::unique_ptr<FileStream> openData()
    {
        auto s = std::make_unique<FileStream>();
        EXPECT_EQ(s->open(path(L"data.bin"), file::AccessRead, file::OpenExisting), CV_OK);
        return s;
    }

    std::filesystem::path mDir;
};

TEST_F(FileStreams, ReadSeekAndSize)
{
    auto s = openData();
    EXPECT_EQ(s->size(), 10u);
    EXPECT_FALSE(s->isEof());
    EXPECT_EQ(s->seek(-3, base::SeekEnd), 7u);
    char buf[8] = {};
    EXPECT_EQ(s->read(buf, 8), 3u);
    EXPECT_EQ(std::string(buf, 3), "789");
    // A rejected seek leaves the position where it was.
    EXPECT_EQ(s->seek(-100, base::SeekBegin), 10u);
    EXPECT_EQ(s->write("x", 1), 0u) << "opened for reading";
}

TEST_F(FileStreams, OpenModes)
{
    FileStream s;
    // After a failed open the stream reads as empty: size 0 and no bytes.
    EXPECT_NE(s.open(path(L"missing"), file::AccessRead, file::OpenExisting), CV_OK);
    EXPECT_EQ(s.size(), 0u);
    char c;
    EXPECT_EQ(s.read(&c, 1), 0u);
    EXPECT_NE(s.open(filetest::wide(mDir), file::AccessRead, file::OpenExisting), CV_OK) << "a folder";
    // CreateIfAbsent with write access fails on a file that already exists.
    EXPECT_NE(s.open(path(L"data.bin"), file::AccessWrite, file::CreateIfAbsent), CV_OK);

    ASSERT_EQ(s.open(path(L"new.bin"), file::AccessReadWrite, file::CreateIfAbsent), CV_OK);
    EXPECT_EQ(s.write("hello", 5), 5u);
    EXPECT_EQ(s.seek(0, base::SeekBegin), 0u);
    char buf[5];
    EXPECT_EQ(s.read(buf, 5), 5u);
    s.close();
    // CreateOrTruncate empties the existing five-byte file.
    ASSERT_EQ(s.open(path(L"new.bin"), file::AccessWrite, file::CreateOrTruncate), CV_OK);
    EXPECT_EQ(s.size(), 0u);
}

TEST_F(FileStreams, FrameWindowsReadTheirRangeOnly)
{
    // Released and passed with true, while the other tests keep ownership in a unique_ptr and pass
    // false; the flag decides which side deletes the file.
    FileStream* file = openData().release();
    // The window starts at file offset 3 and is 4 bytes long, so it sees "3456".
    FrameStream frame(file, true, 3, 4);
    EXPECT_EQ(frame.size(), 4u);
    char buf[10] = {};
    EXPECT_EQ(frame.read(buf, 10), 4u);
    EXPECT_EQ(std::string(buf, 4), "3456");
    EXPECT_TRUE(frame.isEof());
    EXPECT_EQ(frame.seek(-1, base::SeekCurrent), 3u);
    EXPECT_EQ(frame.read(buf, 10), 1u);
    EXPECT_EQ(buf[0], '6');
    // Seeks are clamped to the window size, not the file size, and writes through a window are
    // refused.
    EXPECT_EQ(frame.seek(99, base::SeekBegin), 4u);
    EXPECT_EQ(frame.write("x", 1), 0u);
}

TEST_F(FileStreams, FrameEdgeWindows)
{
    auto file = openData();
    FrameStream empty(file.get(), false, 2, 0);
    char buf[4];
    EXPECT_TRUE(empty.isEof());
    EXPECT_EQ(empty.read(buf, 4), 0u);

    // A window past the end of its file reads short instead of failing or reading beyond.
    FrameStream past(file.get(), false, 8, 100);
    char big[100];
    EXPECT_EQ(past.read(big, 100), 2u);
    EXPECT_EQ(std::string(big, 2), "89");
    // An offset near the 32-bit limit plus length 0xF reads nothing instead of wrapping round to
    // the start of the file.
    FrameStream far(file.get(), false, 0xFFFFFFF0u, 0xF);
    EXPECT_EQ(far.read(big, 15), 0u);
}

TEST_F(FileStreams, TwoWindowsOnOneFileReadIndependently)
{
    auto file = openData();
    // Interleaved one-byte reads alternate between 0..4 and 5..9, which shows each window seeks on
    // its own.
    FrameStream a(file.get(), false, 0, 5);
    FrameStream b(file.get(), false, 5, 5);
    std::string got;
    for (int i = 0; i < 5; ++i)
    {
        char ca, cb;
        ASSERT_EQ(a.read(&ca, 1), 1u);
        ASSERT_EQ(b.read(&cb, 1), 1u);
        got += ca;
        got += cb;
    }
    EXPECT_EQ(got, "0516273849");
}

TEST(StreamHelpers, ReadWholeNeedsEveryByte)
{
    MemoryStream s = memoryOf("payload");
    s.seek(3, base::SeekBegin);
    std::string out;
    EXPECT_EQ(base::readWhole(s, out), CV_OK);
    EXPECT_EQ(out, "payload");
    s.seek(3, base::SeekBegin);
    EXPECT_EQ(base::readAll(s), "load");
}

} // namespace
