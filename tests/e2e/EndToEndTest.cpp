// The game played from a script, as a player would, on the generated data: the pictures it draws
// are checked loosely and what it saves is read back.

#include "Support/GameProcess.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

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

PictureStats statsOf(const fs::path& png)
{
    PictureStats s;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded)
        return s;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return s;
    s.width = rgba->w;
    s.height = rgba->h;
    double sum = 0.0;
    double sum2 = 0.0;
    const auto* bytes = static_cast<const unsigned char*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
        {
            const unsigned char* p = bytes + y * rgba->pitch + x * 4;
            const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += l;
            sum2 += l * l;
        }
    const double n = static_cast<double>(rgba->w) * rgba->h;
    s.meanLuma = sum / n;
    s.spread = std::sqrt(std::max(0.0, sum2 / n - s.meanLuma * s.meanLuma));
    SDL_FreeSurface(rgba);
    return s;
}

TEST(EndToEndTest, SplashToTheFirstLevelWithANewProfile)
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
    ASSERT_EQ(game.waitFor(120s), 0) << testsupport::readAll(out / "err.txt");

    // The main menu, the battle and the pause menu were drawn, each a full picture.
    for (const char* name : {"menu.png", "level.png", "paused.png"})
    {
        SCOPED_TRACE(name);
        const PictureStats s = statsOf(out / name);
        EXPECT_EQ(s.width, 1024);
        EXPECT_EQ(s.height, 768);
        EXPECT_GT(s.meanLuma, 40.0);  // not a black screen
        EXPECT_GT(s.spread, 20.0);    // not one flat colour
    }
    // The pause menu dims nothing away: it lies over the battle, darker than the battle alone is
    // not required, but it must differ from it.
    EXPECT_NE(testsupport::readAll(out / "level.png"), testsupport::readAll(out / "paused.png"));

    // The name typed became the profile's, saved in the per-user folder.
    const std::string profiles = testsupport::readAll(home / "Brackwen" / "Fenrow" / "profiles.xml");
    EXPECT_NE(profiles.find("currentProfile=\"Mira\""), std::string::npos) << profiles;
    // The tutorial was skipped for good.
    EXPECT_NE(profiles.find("<tutorial avail=\"false\""), std::string::npos) << profiles;
    fs::remove_all(home);
    fs::remove_all(out);
}

} // namespace
