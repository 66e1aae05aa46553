// The game played from a script, as a player would, on the generated data: the pictures it draws
// are checked loosely and what it saves is read back.

#include "Support/GameProcess.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct PictureStats
{
    int width = 0;
    int height = 0;
    double meanLuma = 0.0;
    double spread = 0.0; // standard deviation of the luma
};

/// A picture as 8-bit RGBA rows (empty when it cannot be read).
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    double luma(int x, int y) const
    {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
};

Picture load(const fs::path& png)
{
    Picture pic;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded)
        return pic;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return pic;
    pic.width = rgba->w;
    pic.height = rgba->h;
    pic.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    const auto* bytes = static_cast<const unsigned char*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(bytes + y * rgba->pitch, rgba->w * 4, &pic.rgba[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4]);
    SDL_FreeSurface(rgba);
    return pic;
}

PictureStats statsOf(const fs::path& png)
{
    PictureStats s;
    const Picture pic = load(png);
    s.width = pic.width;
    s.height = pic.height;
    if (pic.rgba.empty())
        return s;
    double sum = 0.0;
    double sum2 = 0.0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
        {
            const double l = pic.luma(x, y);
            sum += l;
            sum2 += l * l;
        }
    const double n = static_cast<double>(pic.width) * pic.height;
    s.meanLuma = sum / n;
    s.spread = std::sqrt(std::max(0.0, sum2 / n - s.meanLuma * s.meanLuma));
    return s;
}

/// The mean difference of luma between two pictures of one size inside a rectangle (-1 when they
/// cannot be compared).
double meanDifference(const Picture& a, const Picture& b, int x0, int y0, int w, int h)
{
    if (a.rgba.empty() || a.width != b.width || a.height != b.height || x0 + w > a.width || y0 + h > a.height)
        return -1.0;
    double sum = 0.0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            sum += std::fabs(a.luma(x, y) - b.luma(x, y));
    return sum / (static_cast<double>(w) * h);
}

/// The value of an attribute in the first element that starts with `opening` ("" when absent).
std::string attributeOf(const std::string& xml, const std::string& opening, const std::string& name)
{
    const size_t at = xml.find(opening);
    if (at == std::string::npos)
        return {};
    const size_t end = xml.find('>', at);
    const std::string element = xml.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::string key = " " + name + "=\"";
    const size_t v = element.find(key);
    if (v == std::string::npos)
        return {};
    const size_t from = v + key.size();
    return element.substr(from, element.find('"', from) - from);
}

TEST(EndToEndTest, SplashToAWonFirstLevelWithANewProfile)
{
    const fs::path home = testsupport::makeTempDir("e2e_home");
    const fs::path out = testsupport::makeTempDir("e2e_out");
    std::string script = testsupport::readAll(testsupport::sourceDir() / "tests/e2e/scripts/first_level.txt");
    ASSERT_FALSE(script.empty());
    for (std::size_t at = script.find("@OUT@"); at != std::string::npos; at = script.find("@OUT@"))
        script.replace(at, 5, out.string());
    std::ofstream(out / "script.txt") << script;

    testsupport::GameProcess game({"--script", (out / "script.txt").string()}, {home, out / "err.txt"});
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.waitFor(600s), 0) << testsupport::readAll(out / "err.txt");

    // Every step was drawn, each a full picture.
    for (const char* name : {"menu.png", "level.png", "paused.png", "spell.png", "result.png"})
    {
        SCOPED_TRACE(name);
        const PictureStats s = statsOf(out / name);
        EXPECT_EQ(s.width, 1024);
        EXPECT_EQ(s.height, 768);
        EXPECT_GT(s.meanLuma, 40.0); // not a black screen
        EXPECT_GT(s.spread, 20.0);   // not one flat colour
    }
    // The pause menu lies over the battle, and the result window over the middle of the map.
    const Picture level = load(out / "level.png");
    EXPECT_GT(meanDifference(level, load(out / "paused.png"), 312, 184, 400, 400), 10.0);
    EXPECT_GT(meanDifference(level, load(out / "result.png"), 312, 184, 400, 400), 10.0);

    // The name typed became the profile's, and the won level is saved in it with its stars.
    const std::string profiles = testsupport::readAll(home / "Brackwen" / "Fenrow" / "profiles.xml");
    EXPECT_NE(profiles.find("currentProfile=\"Mira\""), std::string::npos) << profiles;
    // The tutorial was skipped for good.
    EXPECT_NE(profiles.find("<tutorial avail=\"false\""), std::string::npos) << profiles;
    // (A new profile plays the mode its settings hold; the record names it.)
    const std::string record = "<level n=\"0\" episode=\"0\"";
    ASSERT_NE(profiles.find(record), std::string::npos) << profiles;
    const std::string stars = attributeOf(profiles, record, "stars");
    EXPECT_TRUE(stars == "2" || stars == "3") << profiles;
    EXPECT_NE(attributeOf(profiles, record, "kills"), "0");
    EXPECT_NE(attributeOf(profiles, record, "high"), "0");
    const std::string log = testsupport::readAll(home / "Brackwen" / "Fenrow" / "log.html");
    EXPECT_NE(log.find("Level 1-1 won with " + stars + " stars"), std::string::npos);
    fs::remove_all(home);
    fs::remove_all(out);
}

} // namespace
