/*
 * Checks that the data-folder check notices particle effects the game needs. The first test copies
 * the generated particle library into a scratch folder with the "t_line" emitter cut out and
 * copies every PNG except spark.png. It then expects required issues naming the removed emitter
 * and a missing texture, but none for an emitter that is still present. The second test runs the
 * check on the generated folder itself and expects no issue of any kind about emitters or
 * particles. Both tests skip when no generated data folder exists.
 */
#include "td/Manifest/TDDataCheck.h"
#include "td/Manifest/TDDataManifest.h"

#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Counts only required issues whose text contains the given words; warnings never match.
bool reported(const td::DataCheckReport& r, const std::string& what)
{
    for (const td::DataIssue& i : r.issues)
        if (i.required && i.what.find(what) != std::string::npos)
            return true;
    return false;
}

// The generated library, copied into a scratch folder with one emitter taken out and one texture
// missing: the data check names both.
TEST(EffectCheck, ReportsARemovedEmitterAndAMissingTexture)
{
    const fs::path shipped = testsupport::gameDir() / td::manifest::kParticleLibrary;
    if (!fs::exists(shipped))
        GTEST_SKIP() << "no generated data folder";
    std::string text = readAll(shipped);
    const size_t from = text.find("<emitter name=\"t_line\"");
    ASSERT_NE(from, std::string::npos);
    const std::string end = "</emitter>";
    const size_t to = text.find(end, from);
    ASSERT_NE(to, std::string::npos);
    // Erases from the opening tag through the end of its closing tag: to + end.size() - from
    // characters, so the whole emitter goes.
    text.erase(from, to + end.size() - from);
    const fs::path root = testsupport::makeTempDir("effectcheck");
    const fs::path fx = root / td::manifest::kParticleLibrary;
    fs::create_directories(fx.parent_path());
    std::ofstream(fx, std::ios::binary) << text;
    // Every PNG beside the library is copied except spark.png, which gives the "particle texture
    // is missing" report below.
    for (const auto& e : fs::directory_iterator(shipped.parent_path()))
        if (e.path().extension() == ".png" && e.path().filename() != "spark.png")
            fs::copy_file(e.path(), fx.parent_path() / e.path().filename());

    const td::DataCheckReport r = td::checkDataFolder(root);
    EXPECT_TRUE(reported(r, "emitter \"t_line\" is missing"));
    // Guards against the check reporting every emitter once one is gone; only the removed one may
    // be named.
    EXPECT_FALSE(reported(r, "emitter \"portal_1\" is missing"));
    EXPECT_TRUE(reported(r, "particle texture is missing"));
    fs::remove_all(root);
}

TEST(EffectCheck, ShippedLibraryHasEveryEmitterTheGameNames)
{
    const fs::path game = testsupport::gameDir();
    if (!fs::exists(game / td::manifest::kParticleLibrary))
        GTEST_SKIP() << "no generated data folder";
    const td::DataCheckReport r = td::checkDataFolder(game);
    // Any issue counts here, warnings included, if its text mentions an emitter or a particle.
    for (const td::DataIssue& i : r.issues)
        EXPECT_TRUE(i.what.find("emitter") == std::string::npos && i.what.find("particle") == std::string::npos)
            << i.where << ": " << i.what;
}

} // namespace
