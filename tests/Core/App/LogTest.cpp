/*
 * Tests the log in four parts. The first is LogRecord, which formats typed values printf-style and
 * collects LogBlock decorations. The second is Log, which sends each record to its text and HTML
 * outputs. The third is LogUtf8File, which truncates its file on open, keeps text while the file
 * cannot be written and reports records it had to drop. The fourth is the shortening of source
 * paths. Formatting tests compare complete() with expected strings. Output tests capture writes
 * with CaptureOutput or read the file back, and they compare the final text only after the Log
 * leaves its scope, because the closing output is written then.
 */
#include "Core/App/LogFormat.h"
#include "Core/App/MainLog.h"
#include "Core/App/WideText.h"

#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One formatting case: the format, its values in order, and the complete text expected.
struct FormatCase
{
    const wchar_t* format;
    std::vector<base::LogArg> args;
    std::wstring expected;
};

// The values are added in order. complete() then gives the formatted text, without the block
// prefix and suffix, which are kept apart.
std::wstring format(const FormatCase& c)
{
    base::LogRecord record(c.format);
    for (const base::LogArg& arg : c.args)
        record.addValue(arg);
    return record.complete();
}

TEST(LogFormatTest, ConversionsFollowPrintfRules)
{
    using I = std::int64_t;
    using U = std::uint64_t;
    // Worked cases: %x of -1 gives 32 bits (ffffffff), while %llx gives 64. %hd of 70000 gives
    // 70000 - 65536 = 4464. %d of 2.9 gives 2. %c takes integer codes. A value of the wrong kind
    // is written as text.
    const FormatCase cases[] = {
        {L"Layers count: %d\n", {I{12}}, L"Layers count: 12\n"},
        {L"%5d|%-5d|%05d", {I{42}, I{42}, I{42}}, L"   42|42   |00042"},
        {L"%+d %i", {I{7}, I{-7}}, L"+7 -7"},
        {L"%u %x %X %o", {U{3000000000u}, I{255}, I{255}, I{8}}, L"3000000000 ff FF 10"},
        {L"%x", {I{-1}}, L"ffffffff"},
        {L"%llx", {I{-1}}, L"ffffffffffffffff"},
        {L"%hd", {I{70000}}, L"4464"},
        {L"%g %.2f %e", {2.5, 3.14159, 1000.0}, L"2.5 3.14 1.000000e+03"},
        {L"new td point (%g, %g)#%d!", {10.5, -3.0, I{4}}, L"new td point (10.5, -3)#4!"},
        {L"%s and %s", {std::wstring(L"wide \u00e9"), std::string("narrow \xc3\xa9")}, L"wide \u00e9 and narrow \u00e9"},
        {L"[%6s][%-6s][%.2s]", {std::string("ab"), std::string("ab"), std::string("abcdef")}, L"[    ab][ab    ][ab]"},
        {L"%c%c", {I{'O'}, I{'K'}}, L"OK"},
        {L"100%% sure %d%%", {I{5}}, L"100% sure 5%"},
        {L"%s", {I{-12}}, L"-12"},      // a number under %s is written as text
        {L"%d", {std::string("x")}, L"x"}, // and a string under %d too
        {L"%d", {2.9}, L"2"},
        {L"<b>&amp;</b> %s", {std::string("<&>")}, L"<b>&amp;</b> <&>"}, // no escaping
        {L"%y %d", {I{1}}, L"%y 1"},     // not a conversion: copied as it stands
        {L"tail %", {}, L"tail %"},
    };
    for (const FormatCase& c : cases)
    {
        // Narrows the wide format by copying each character, which is enough for these ASCII
        // formats.
        SCOPED_TRACE(testing::Message() << "format: " << std::string(c.format, c.format + std::wcslen(c.format)));
        EXPECT_EQ(format(c), c.expected);
    }
}

TEST(LogFormatTest, MissingArgumentsLeaveTheRestVerbatim)
{
    using I = std::int64_t;
    // The first conversion without a value writes nothing, and everything after it is copied
    // verbatim with %% not collapsed: "a=%d b=%d c=%d" with the single value 1 gives "a=1 b=
    // c=%d".
    const FormatCase cases[] = {
        {L"a=%d b=%d c=%d\n", {I{1}}, L"a=1 b= c=%d\n"},
        {L"%s(0): %d%%\n", {}, L"(0): %d%%\n"},
        {L"x=%d y=%5.1f", {I{3}}, L"x=3 y="},
        {L"no conversions", {I{1}, I{2}}, L"no conversions"}, // extra values are ignored
    };
    for (const FormatCase& c : cases)
    {
        // The case index is the pointer distance from the start of the array.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(format(c), c.expected);
    }
}

TEST(LogFormatTest, BlocksWrapInOrderAndDoNotConsumeConversions)
{
    // Blocks consume no conversion, so the values 1 and 2 still fill "%d-%d". The prefixes open in
    // the order the blocks were added, and the suffixes close in reverse.
    base::LogRecord record(L"%d-%d");
    record.addValue(base::LogBlock{L"<a>", L"</a>"});
    record.addValue(std::int64_t{1});
    record.addValue(base::LogBlock{L"<b>", L"</b>"});
    record.addValue(std::int64_t{2});
    record.addValue(base::LogBlock{L"<c>", L"</c>"}); // after the last conversion: still applies
    EXPECT_EQ(record.complete(), L"1-2");
    EXPECT_EQ(record.prefix(), L"<a><b><c>");
    EXPECT_EQ(record.suffix(), L"</c></b></a>");
}

// An output that keeps what it was given.
class CaptureOutput final : public base::LogOutput
{
public:
    explicit CaptureOutput(std::vector<std::wstring>* writes) : mWrites(writes) {}
    void write(const std::wstring& text) override { mWrites->push_back(text); }

private:
    std::vector<std::wstring>* mWrites;
};

TEST(LogTest, HtmlOutputsGetDecorationsTextOutputsTheBareText)
{
    std::vector<std::wstring> html;
    std::vector<std::wstring> text;
    {
        // The Log lives in an inner scope so that its closing writes are made before the
        // comparison.
        base::Log log;
        log.addTextOutput(new CaptureOutput(&text));
        log.addHtmlOutput(new CaptureOutput(&html));
        log.write(L"plain %d\n", CV_LOG_SOURCE_HERE, {base::plainBlock(), std::int64_t{1}});
        log.write(L"error %s\n", CV_LOG_SOURCE_HERE, {base::errorBlock(), std::string("x")});
        log.writeText(L"line 1\nline 2\n", CV_LOG_SOURCE_HERE, base::errorBlock());
        // A developer's detail reaches log.html but never the console.
        log.write(L"link loaded!\n", CV_LOG_SOURCE_HERE, {base::debugBlock()});
        log.writeText(L"detail\n", CV_LOG_SOURCE_HERE, base::debugBlock());
    }
    // HTML gets the header, one div per record with class "block" for error blocks and "" for
    // plain and debug blocks, and then the closing tags. Text gets start and end lines but no
    // debug records.
    const std::vector<std::wstring> expectedHtml = {
        base::kLogHtmlHeader,
        L"<div class=\"\">plain 1\n</div>",
        L"<div class=\"block\">error x\n</div>",
        L"<div class=\"block\">line 1\nline 2\n</div>",
        L"<div class=\"\">link loaded!\n</div>",
        L"<div class=\"\">detail\n</div>",
        L"</body></html>",
    };
    const std::vector<std::wstring> expectedText = {L"log initialized\n", L"plain 1\n", L"error x\n",
                                                    L"line 1\nline 2\n", L"log terminated\n"};
    EXPECT_EQ(html, expectedHtml);
    EXPECT_EQ(text, expectedText);
}

TEST(LogTest, HeaderIsTheExact589Characters)
{
    const std::wstring header = base::kLogHtmlHeader;
    // The header length is pinned exactly, and both of its ends are checked.
    EXPECT_EQ(header.size(), 589u);
    EXPECT_TRUE(header.starts_with(L"<html><head><meta http-equiv=Content-Type content=\"text/html;"));
    EXPECT_TRUE(header.ends_with(L"background:#DDDDDD;}\n</style></head>\n<body>\n"));
}

std::string readAll(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are in the file, with no newline translation, so they
    // can be compared with the UTF-8 text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LogTest, FileIsTruncatedOnOpenAndHoldsOnlyRecordsAfterAttaching)
{
    const std::filesystem::path dir = testsupport::makeTempDir("log");
    const std::wstring path = (dir / "log.html").wstring();
    {
        // Old content is written first, so the expected result proves that opening truncates the
        // file.
        std::ofstream old(dir / "log.html");
        old << "an earlier run's log";
    }
    {
        base::Log log;
        // Written before any HTML output exists, so this record must not reach the file.
        log.write(L"before\n", CV_LOG_SOURCE_HERE, {base::plainBlock()});
        log.addHtmlOutput(new base::LogUtf8File(path));
        log.write(L"after \u00e9 %s\n", CV_LOG_SOURCE_HERE, {base::plainBlock(), std::string("<&>")});
    }
    // The header is converted to UTF-8, é becomes the bytes C3 A9, and <&> is left unescaped.
    const std::string expected = app::utf8FromWide(base::kLogHtmlHeader) +
                                 "<div class=\"\">after \xc3\xa9 <&>\n</div></body></html>";
    EXPECT_EQ(readAll(dir / "log.html"), expected);
    std::filesystem::remove_all(dir);
}

TEST(LogTest, UnwritableFileDropsTextSilently)
{
    base::Log log;
    // The folder does not exist, so the file starts out not good. The write must not fail, and the
    // output stays attached.
    auto* file = new base::LogUtf8File(L"/nonexistent-folder/log.html");
    EXPECT_FALSE(file->good());
    log.addHtmlOutput(file);
    log.write(L"dropped\n", CV_LOG_SOURCE_HERE, {base::plainBlock()});
    EXPECT_EQ(log.htmlOutputCount(), 1u);
}

// A log file that fails for a while (a full disk, a folder that is not there yet) keeps its text
// and writes it once the file can be written again: the file ends up whole, in order.
TEST(LogTest, FileThatFailsForAWhileIsWrittenWholeOnceItWorksAgain)
{
    struct Case
    {
        const char* name;
        bool folderMissing; // else the path leads to a full device at first
    };
    for (const Case c : {Case{"full device", false}, Case{"missing folder", true}})
    {
        const std::filesystem::path dir = testsupport::makeTempDir("logfail");
        const std::filesystem::path folder = dir / "user";
        const std::filesystem::path path = folder / "log.html";
        if (!c.folderMissing)
        {
            std::filesystem::create_directories(folder);
            // A symlink to /dev/full lets the path be opened while writes fail because the device
            // is full. Removing the link later lets a regular file be created there.
            std::filesystem::create_symlink("/dev/full", path);
        }
        std::string expected = app::utf8FromWide(base::kLogHtmlHeader);
        {
            base::Log log;
            auto* file = new base::LogUtf8File(path.wstring());
            log.addHtmlOutput(file);
            EXPECT_FALSE(file->good()) << c.name;
            for (int i = 0; i < 3; ++i)
                log.write(L"while failing %d\n", CV_LOG_SOURCE_HERE, {base::plainBlock(), std::int64_t{i}});
            // The three records written while failing must appear in the file first and in order.
            expected += "<div class=\"\">while failing 0\n</div><div class=\"\">while failing 1\n</div>"
                        "<div class=\"\">while failing 2\n</div>";
            if (c.folderMissing)
                std::filesystem::create_directories(folder);
            else
                std::filesystem::remove(path);
            // Retries come with later records, a few records apart at most after a short failure.
            for (int i = 0; i < 4; ++i)
            {
                log.write(L"later %d\n", CV_LOG_SOURCE_HERE, {base::plainBlock(), std::int64_t{i}});
                expected += "<div class=\"\">later " + std::to_string(i) + "\n</div>";
            }
            // The file is expected to have recovered and flushed everything after these four
            // writes, before the Log is destroyed.
            EXPECT_TRUE(file->good()) << c.name;
            EXPECT_EQ(readAll(path), expected) << c.name;
        }
        EXPECT_EQ(readAll(path), expected + "</body></html>") << c.name;
        std::filesystem::remove_all(dir);
    }
}

// Text beyond what a failing file keeps is counted, and the file says how much was lost.
TEST(LogTest, FileFailingLongSaysHowManyRecordsWereLost)
{
    const std::filesystem::path dir = testsupport::makeTempDir("loglost");
    const std::filesystem::path path = dir / "log.html";
    std::filesystem::create_symlink("/dev/full", path);
    const std::wstring record(1023, L'x');
    // Each record is 1023 'x' plus a newline, which is 1024 UTF-8 bytes, so kept records fill
    // kMaxKept. Writing kept + 40 of them should leave exactly 40 lost.
    const std::size_t kept = base::LogUtf8File::kMaxKept / 1024;
    {
        base::LogUtf8File file(path.wstring());
        for (std::size_t i = 0; i < kept + 40; ++i)
            file.write(record + L"\n");
        // Removing the link while the file object is still alive lets its final write create a
        // real file, which receives the kept text and the notice.
        std::filesystem::remove(path);
    }
    const std::string text = readAll(path);
    // The first two kept records must arrive intact at the start of the file.
    EXPECT_EQ(text.substr(0, 2048), std::string(1023, 'x') + "\n" + std::string(1023, 'x') + "\n");
    EXPECT_NE(text.find("\n(40 log records were lost: the file could not be written)\n"), std::string::npos);
    // The file stays within its limit, plus room for the notice.
    EXPECT_LE(text.size(), base::LogUtf8File::kMaxKept + 100);
    std::filesystem::remove_all(dir);
}

TEST(LogTest, RecordKeepsItsShortSource)
{
    base::Log log;
    log.write(L"x", CV_LOG_SOURCE_HERE, {});
    // The source file is relative to the source tree, without its extension, and the function name
    // comes from the test body.
    EXPECT_EQ(log.lastSource().file, "tests/Core/App/LogTest");
    EXPECT_GT(log.lastSource().line, 0);
    EXPECT_NE(log.lastSource().function.find("TestBody"), std::string::npos);
}

TEST(LogTest, SourcePathsAreShortenedToTheSourceRoot)
{
    // In these cases, an "engine/" folder under the root is dropped while "Src/" is kept. Leading
    // "../" and "./" are removed, extensions are cut, and a dot in a folder name is left alone.
    const std::string root = CV_SOURCE_ROOT;
    const struct
    {
        std::string file;
        const char* expected;
    } cases[] = {
        {root + "engine/Core/App/Sdl/ApplicationSdl.cpp", "Core/App/Sdl/ApplicationSdl"},
        {root + "engine/Framework/GameApplication.cpp", "Framework/GameApplication"},
        {root + "Src/td/TDMap.cpp", "Src/td/TDMap"},
        {root + "engine/Core/Render/Render.h", "Core/Render/Render"},
        {"elsewhere/x.v2/file", "elsewhere/x.v2/file"},
        {"../../../engine/Core/App/MainLog.cpp", "Core/App/MainLog"},
        {"./Src/td/TDMap.cpp", "Src/td/TDMap"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::shortSourcePath(c.file.c_str()), c.expected) << c.file;
}

} // namespace
