// fenrow-tool draw-layers run as a program on the generated main menu: the picture it writes and
// the layer it names at points inside, on the edges of and outside the buttons.

#include "Support/RunCommand.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using ToolRun = testsupport::CommandRun;

// Runs the tool binary from the game directory with its draw-layers subcommand and a data path of
// that same directory, then appends the test's arguments; stderr goes to /dev/null, so only stdout
// is compared.
ToolRun runTool(const std::string& args)
{
    const fs::path game = testsupport::gameDir();
    return testsupport::runCommand((game / "fenrow-tool").string() + " draw-layers --data_path " + game.string() +
                                   " " + args + " 2>/dev/null");
}

TEST(DrawLayersToolTest, DrawsTheMainMenuAndNamesTheLayerHit)
{
    // The tool needs the generated menu data, so without its layers.xml the test skips rather than
    // fails.
    if (!fs::exists(testsupport::gameDir() / "td" / "main_menu" / "layers.xml"))
        GTEST_SKIP() << "no generated data folder";
    const fs::path out = testsupport::makeTempDir("draw-layers") / "menu.png";

    const ToolRun plain = runTool("td/main_menu " + out.string());
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "20 layers\n");
    std::ifstream png(out, std::ios::binary);
    // Reads the first 24 bytes: the 8-byte PNG signature, whose bytes 1 to 3 spell PNG, and then
    // the IHDR chunk, whose big-endian width and height end at bytes 19 and 23.
    std::string header(24, '\0');
    png.read(header.data(), 24);
    ASSERT_EQ(header.substr(1, 3), "PNG");
    // Only the low two bytes of each 32-bit size are combined; 1024 is 0x0400, so byte 18 is 4 and
    // byte 19 is 0, giving 4 * 256 + 0.
    EXPECT_EQ(static_cast<unsigned char>(header[18]) * 256 + static_cast<unsigned char>(header[19]), 1024);
    EXPECT_EQ(static_cast<unsigned char>(header[22]) * 256 + static_cast<unsigned char>(header[23]), 768);

    // The play button's label area is (382, 246) to (642, 336), its pos area 6 units taller.
    const struct
    {
        const char* at;
        const char* layer;
    } cases[] = {
        {"450,290", "button/b2_play/label"}, {"382,246", "button/b2_play/label"}, {"641.9,300", "button/b2_play/label"},
        {"642,300", "board"},                {"500,338", "button/b2_play/pos"},    {"500,342", "board"},
        {"20,20", "bg"},                     {"-100,20", "none"},                  {"1023.9,767.9", "bg"},
    };
    // All points go to one run, and the expected output is one layer name per point in the same
    // order; with --at given, the "20 layers" line is not expected.
    std::string args = "td/main_menu " + out.string();
    std::string expected;
    for (const auto& c : cases)
    {
        args += std::string(" --at ") + c.at;
        expected += std::string(c.layer) + "\n";
    }
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);

    // An unknown folder and an --at holding only one number both make the tool exit with status 1.
    EXPECT_EQ(runTool("td/no_such_folder " + out.string()).status, 1);
    EXPECT_EQ(runTool("td/main_menu " + out.string() + " --at 5").status, 1);
}

} // namespace
