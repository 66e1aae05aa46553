// The generated battle maps: each is a place of its own. Two maps whose grounds are painted in
// nearly the same colours (ground, roads, rivers, snow and light together) read as one map twice.
#include "Core/Resource/ImageData.h"
#include "Core/Resource/ImageLoader.h"
#include "Core/Resource/Texture.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kBins = 6; // a channel's range in six steps
using Signature = std::array<double, kBins * kBins * kBins>;

fs::path dataDir()
{
    const fs::path fromEnv = testsupport::gameDir();
    return fromEnv.empty() ? fs::path(FENROW_GAME_DIR_DEFAULT) : fromEnv;
}

/// How much of the picture falls into each of kBins^3 boxes of colour (the shares add up to 1).
bool signatureOf(const fs::path& png, Signature& out)
{
    std::ifstream in(png, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<render::ImageData> image = render::ImageLoader::makeDecoder(L".png", nullptr);
    if (bytes.empty() || !image || image->openBytes(std::move(bytes), L".png") != CV_OK)
        return false;
    std::vector<std::uint32_t> px;
    render::AlphaMask mask;
    if (render::decodeToArgb32(*image, px, mask) != CV_OK || px.empty())
        return false;
    out.fill(0.0);
    auto bin = [](std::uint32_t v) { return static_cast<int>(v * kBins / 256); };
    for (const std::uint32_t p : px)
        out[(bin((p >> 16) & 255) * kBins + bin((p >> 8) & 255)) * kBins + bin(p & 255)] += 1.0 / px.size();
    return true;
}

/// The share of the colours two pictures do not have in common (0 the same colours, 1 none alike).
double distance(const Signature& a, const Signature& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return sum / 2;
}

TEST(BattleMapsTest, NoTwoBattleMapsLookAlike)
{
    std::vector<std::pair<std::string, Signature>> maps;
    for (const auto& e : fs::directory_iterator(dataDir() / "td/data"))
    {
        const std::string name = e.path().filename().string();
        if (name.rfind("level_", 0) != 0 || !fs::exists(e.path() / "ground.png"))
            continue;
        Signature s{};
        ASSERT_TRUE(signatureOf(e.path() / "ground.png", s)) << name;
        maps.emplace_back(name, s);
    }
    std::sort(maps.begin(), maps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(maps.size(), 27u) << "24 campaign maps and 3 hardcore ones";
    // Measured on the maps as drawn: the closest two share about 88% of their colours (0.12
    // apart); two snow maps that differed only in their roads stood 0.07 apart, two meadows 0.08.
    constexpr double kApart = 0.11;
    for (std::size_t i = 0; i < maps.size(); ++i)
        for (std::size_t j = i + 1; j < maps.size(); ++j)
            EXPECT_GE(distance(maps[i].second, maps[j].second), kApart) << maps[i].first << " and " << maps[j].first;
}

} // namespace
