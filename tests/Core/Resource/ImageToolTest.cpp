// fenrow-tool layers and decode run as a program: listings, decoded pictures, and damaged input that
// must end with exit status 1, never a crash.

#include "Support/PsdWriter.h"
#include "Support/RunCommand.h"
#include "Core/Resource/ImageTestPaths.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

namespace fs = std::filesystem;

using ToolRun = testsupport::CommandRun;

// Runs fenrow-tool; out gets its standard output, and its standard error too when withLog is set.
ToolRun runTool(const std::string& args, bool withLog = false)
{
    // The arguments are pasted into a shell command line unquoted, so any argument holding spaces
    // or quotes must carry its own quoting. With withLog, standard error is merged into out so log
    // lines can be searched; otherwise it is thrown away.
    return testsupport::runCommand((imagetest::gameDir() / "fenrow-tool").string() + " " + args +
                                   (withLog ? " 2>&1" : " 2>/dev/null"));
}

class ImageToolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own temporary data folder holding copies of the fixtures, so tests
        // can add or overwrite files freely.
        mDir = testsupport::makeTempDir("image-tool");
        for (const char* f : {"blocks.png", "blocks.gif", "blocks_dxt5.dds", "blocks.tga"})
            fs::copy_file(imagetest::fixtures() / f, mDir / f);
        // The listing expects x 2, y 3, width 2, height 1 for this layer, which matches these
        // arguments.
        auto dot = testsupport::psdLayer("dot", 2, 3, 2, 1);
        // One pixel for each cell of the 2x1 layer; decoding it prints "2 1 1", so one of the two
        // counts toward the mask.
        dot.pixels = {0xFF102030u, 0x05000000u};
        // The enclosing group's name holds a double quote. This checks JSON escaping in the
        // listing and shell quoting in decode.
        const auto psd = testsupport::writePsd(
            16, 16, {testsupport::psdLayer("bg", 0, 0, 16, 16), testsupport::psdGroupEnd(), dot,
                     testsupport::psdGroupStart("g\"q")});
        std::ofstream(mDir / "sprite.psd", std::ios::binary).write(reinterpret_cast<const char*>(psd.data()),
                                                                     std::streamsize(psd.size()));
        fs::create_directories(mDir / "menu");
        // "a/b" is a plain layer, while "cell" points into an atlas. The listing expects atlasRect
        // [0.25,0,0.25,0.5]: x = tu1 = 0.25, y = 1 - tv2 = 0, width = tu2 - tu1 = 0.25, height =
        // tv2 - tv1 = 0.5.
        std::ofstream(mDir / "menu/layers.xml")
            << R"(<Layers><Layer name="a/b" x="1" y="2" width="3" height="4" opacity="255" ind="7"/>)"
            << R"(<Layer name="cell" x="0" y="0" width="16" height="16" opacity="255" ind="1" atlas="blocks.png")"
            << R"( tu1="0.25" tv1="0.5" tu2="0.5" tv2="1"/></Layers>)";
        // The atlas is looked up next to layers.xml, so the listing reports it as
        // "menu/blocks.png".
        fs::copy_file(mDir / "blocks.png", mDir / "menu/blocks.png");
    }

    std::string data() const { return "--data_path " + mDir.string(); }

    fs::path mDir;
};

TEST_F(ImageToolTest, LayersPrintsOneObjectPerLayer)
{
    // "sprite" has no extension, yet it resolves to sprite.psd. Only the dot layer is printed,
    // named with its group as a prefix.
    ToolRun psd = runTool("layers " + data() + " sprite");
    EXPECT_EQ(psd.status, 0);
    EXPECT_EQ(psd.out, "{\"name\":\"g\\\"q/dot\",\"x\":2,\"y\":3,\"width\":2,\"height\":1,\"order\":2,\"position\":0,"
                       "\"opacity\":255,\"hasImage\":true,\"fromLayeredFile\":true}\n");
    ToolRun folder = runTool("layers " + data() + " menu");
    EXPECT_EQ(folder.status, 0);
    EXPECT_NE(folder.out.find("{\"name\":\"a/b\",\"x\":1,\"y\":2,\"width\":3,\"height\":4,\"order\":7,\"position\":0"),
              std::string::npos);
    EXPECT_NE(folder.out.find("\"atlas\":\"menu/blocks.png\",\"atlasRect\":[0.25,0,0.25,0.5]"), std::string::npos);
    // An unknown picture name must end with status 1, not an empty listing.
    EXPECT_EQ(runTool("layers " + data() + " missing").status, 1);
}

TEST_F(ImageToolTest, DecodeWritesThePictureAndCountsMaskBits)
{
    struct Case
    {
        std::string what;
        std::string printed;
    };
    // Each printed line is width, height and mask-bit count.
    const Case cases[] = {
        {"blocks.png", "64 32 1792\n"},
        {"blocks", "64 32 1536\n"},          // found as blocks.gif: ".gif" comes before ".png" in the search
        {"blocks_dxt5.dds", "64 32 1792\n"},
        {"sprite:g\\\"q/dot", "2 1 1\n"},    // a .psd layer
        {"menu:cell", "16 16 256\n"},        // an atlas layer: the lime block
    };
    for (const Case& c : cases)
    {
        const fs::path out = mDir / "out.png";
        // The old output is removed so the exists check proves this run wrote it.
        fs::remove(out);
        // The name is wrapped in double quotes for the shell. The C++ text sprite:g\"q/dot reaches
        // the tool as sprite:g"q/dot.
        ToolRun run = runTool("decode " + data() + " \"" + c.what + "\" " + out.string());
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(run.out, c.printed) << c.what;
        EXPECT_TRUE(fs::exists(out)) << c.what;
    }
    // A name that matches no file fails with status 1.
    EXPECT_EQ(runTool("decode " + data() + " nothing.png " + (mDir / "x.png").string()).status, 1);
}

// Files of another format (or one the game never decodes) under an image extension are refused by
// their signature, with a log line naming them.
TEST_F(ImageToolTest, DisguisedImagesAreRefusedWithALogLine)
{
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000"/>)";
    std::string gif = "GIF89a";
    gif += std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B", 23);
    struct Case
    {
        std::string name;
        std::string bytes;
        std::string said;
    };
    // Each file's content contradicts its extension, except huge.gif, whose content is refused for
    // the size it announces.
    const Case cases[] = {
        {"screen.jpg", gif, "is not a JPEG file"},
        {"screen.bmp", gif, "is not a BMP file"},
        {"vector.jpg", svg, "is not a JPEG file"},
        {"vector.bmp", svg, "is not a BMP file"},
        {"paint.jpg", std::string("gimp xcf v011\0\0\0\x75\x30\0\0\x75\x30", 22), "is not a JPEG file"},
        {"paint.tga", std::string("gimp xcf v011\0\0\0\x75\x30\0\0\x75\x30", 22), "is not a TGA file"},
        {"huge.gif", gif, "announces 65535 x 65535 pixels"},
    };
    for (const Case& c : cases)
    {
        std::ofstream(mDir / c.name, std::ios::binary) << c.bytes;
        // The log is captured because the refusal is only visible as a log line.
        const ToolRun run = runTool("decode " + data() + " " + c.name + " " + (mDir / "out.png").string(), true);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.out.find("image '" + c.name + "' " + c.said), std::string::npos) << c.name << ": " << run.out;
    }
}

// check-data names each layer picture that the game does not load because another file of the same
// name comes first, and says what the game does instead: load the first file, skip a first file it
// refuses, or show nothing when no file decodes.
TEST_F(ImageToolTest, CheckDataReportsShadowedLayerPictures)
{
    // This replaces the layers.xml from SetUp, adding the "gif" and "junk" layers that the files
    // below shadow.
    std::ofstream(mDir / "menu/layers.xml")
        << R"(<Layers><Layer name="a/b" x="1" y="2" width="3" height="4" opacity="255" ind="7"/>)"
        << R"(<Layer name="gif" x="0" y="0" width="64" height="32" opacity="255"/>)"
        << R"(<Layer name="junk" x="0" y="0" width="64" height="32" opacity="255"/>)"
        << R"(<Layer name="cell" x="0" y="0" width="16" height="16" opacity="255" ind="1" atlas="blocks.png")"
        << R"( tu1="0.25" tv1="0.5" tu2="0.5" tv2="1"/></Layers>)";
    fs::create_directories(mDir / "menu/a");
    // The unreadable a/b.jpg is searched before a/b.png, so the game skips it.
    fs::copy_file(mDir / "blocks.png", mDir / "menu/a/b.png");
    std::ofstream(mDir / "menu/a/b.jpg") << "stray";
    // Both files are valid, and gif.gif comes first in the search, so gif.png is reported as
    // shadowed.
    fs::copy_file(mDir / "blocks.png", mDir / "menu/gif.png");
    fs::copy_file(mDir / "blocks.gif", mDir / "menu/gif.gif");
    // Neither junk file decodes, so each gets its own "shows nothing" line.
    std::ofstream(mDir / "menu/junk.jpg") << "stray";
    std::ofstream(mDir / "menu/junk.png") << "stray";
    const ToolRun run = runTool("check-data " + data());
    for (const char* line : {
             "error: menu: layer \"a/b\": \"a/b.jpg\" is found first but cannot be decoded; the game skips it and "
             "loads \"a/b.png\"\n",
             "error: menu: layer \"gif\": \"gif.png\" is shadowed by \"gif.gif\", which the game loads instead\n",
             "error: menu: layer \"junk\": \"junk.jpg\" cannot be decoded, and no other file of this picture can be "
             "used; the game shows nothing for it\n",
             "error: menu: layer \"junk\": \"junk.png\" cannot be decoded, and no other file of this picture can be "
             "used; the game shows nothing for it\n",
         })
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    EXPECT_EQ(run.out.find("\"a/b.png\" is shadowed"), std::string::npos) << "the game loads a/b.png";
    EXPECT_EQ(run.out.find("is shadowed by \"blocks"), std::string::npos) << "an atlas is not a layer picture";
}

// Damaged inputs of every kind end with status 1 (or 0 when the damage left a readable file).
TEST_F(ImageToolTest, DamagedFilesNeverCrashTheTool)
{
    // A fixed seed makes every run damage the files the same way.
    std::mt19937 rng(5);
    const char* files[] = {"blocks.png", "blocks.gif", "blocks_dxt5.dds", "blocks.tga", "sprite.psd"};
    for (const char* name : files)
    {
        std::ifstream in(mDir / name, std::ios::binary);
        const std::vector<char> good((std::istreambuf_iterator<char>(in)), {});
        for (int i = 0; i < 4; ++i)
        {
            std::vector<char> bytes = good;
            // Even rounds truncate to a random length below the original, possibly zero. Odd
            // rounds keep the length and overwrite four random bytes.
            if (i % 2 == 0)
                bytes.resize(rng() % bytes.size());
            else
                for (int f = 0; f < 4; ++f)
                    bytes[rng() % bytes.size()] = static_cast<char>(rng());
            const std::string ext = fs::path(name).extension().string();
            // Every round rewrites the same bad file, keeping the original extension so the same
            // decoder is chosen.
            std::ofstream(mDir / ("bad" + ext), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
            // A .psd is only reachable through layers by base name; the other formats go through
            // decode.
            const std::string cmd = ext == ".psd" ? "layers " + data() + " bad" : "decode " + data() + " bad" + ext + " " +
                                                                                     (mDir / "bad-out.png").string();
            const ToolRun run = runTool(cmd);
            // Any status other than 0 or 1 counts as a failure.
            EXPECT_TRUE(run.status == 0 || run.status == 1) << name << " round " << i << " status " << run.status;
        }
    }
}

} // namespace
