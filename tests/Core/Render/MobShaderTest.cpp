// The mob shader resource: loading from a folder, its variables and their constants.

#include "Core/File/FileManager.h"
#include "Core/Render/MobShader.h"
#include "Core/Render/RenderNullFixture.h"
#include "Support/TestPaths.h"

#include <fstream>

using namespace render;
using rendertest::RenderNullTest;

namespace {

// Creates the missing parent folders and then overwrites the file with text.
void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class MobShaderTest : public RenderNullTest
{
protected:
    // Builds a temporary data root with a complete shader folder (both stages) and a broken one
    // that has only the vertex stage, then sets it as the data path with a trailing slash; the
    // loads below pass paths relative to that root.
    void SetUp() override
    {
        RenderNullTest::SetUp();
        mRoot = testsupport::makeTempDir("mobshader");
        writeFile(mRoot / "td/Shaders/MobShader/DX/VS.hlsl", "vertex text");
        writeFile(mRoot / "td/Shaders/MobShader/DX/PS.hlsl", "pixel text");
        writeFile(mRoot / "td/Shaders/Broken/DX/VS.hlsl", "vertex text"); // no pixel stage
        ASSERT_EQ(file::FileManager::instance().setDataPath(mRoot.wstring() + L"/"), CV_OK);
    }
    // Deletes the whole temporary tree.
    void TearDown() override { std::filesystem::remove_all(mRoot); }
    std::filesystem::path mRoot;
};

} // namespace

TEST_F(MobShaderTest, LoadsBindsItsVariablesAndSendsThemInIndexOrder)
{
    MobShaderHandle shader;
    ASSERT_EQ(LoadMobShader(r, L"td/Shaders/MobShader/DX/", shader), CV_OK);
    ASSERT_TRUE(shader);
    ASSERT_NE(shader->impl(), nullptr);
    ASSERT_EQ(shader->impl()->variables().size(), 3u);

    shader->SetColor2({1, 0.5f, 0.25f, 1});
    frame([&] {
        Graphics g(r);
        g.SetShader(shader.get());
        g.DrawImage(image(texA));
    });
    // The constants recorded during that frame come out in index order: color2 first, then Proj,
    // then TextureSampler.
    const auto applied = commands(OpShaderConstants);
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[0]->name, "color2");
    EXPECT_EQ(applied[0]->color, Color4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(applied[1]->name, "Proj");
    EXPECT_EQ(applied[2]->name, "TextureSampler");

    // The same colour again marks nothing: the next draw sends no constants.
    shader->SetColor2({1, 0.5f, 0.25f, 1});
    EXPECT_FALSE(shader->impl()->constantsDirty());
    shader->SetColor2({0, 0, 0, 1});
    EXPECT_TRUE(shader->impl()->constantsDirty());

    // A second request shares the loaded resource.
    MobShaderHandle again;
    ASSERT_EQ(LoadMobShader(r, L"td/Shaders/MobShader/DX/", again), CV_OK);
    EXPECT_EQ(again.get(), shader.get());
    EXPECT_EQ(shader.useCount(), 2);
}

TEST_F(MobShaderTest, AFolderWithoutBothStagesLeavesTheHandleAlone)
{
    MobShaderHandle shader;
    // The broken folder fails because it has no pixel stage, and the missing folder fails because
    // it does not exist; in both cases the handle stays empty.
    EXPECT_EQ(LoadMobShader(r, L"td/Shaders/Broken/DX/", shader), CV_FAIL);
    EXPECT_FALSE(shader);
    EXPECT_EQ(LoadMobShader(r, L"td/Shaders/Missing/DX/", shader), CV_FAIL);
    EXPECT_FALSE(shader);
    // Drawing without it falls back to the textured-multiply shader.
    frame([&] {
        Graphics g(r);
        g.SetShader(shader.get());
        g.DrawImage(image(texA));
    });
    ASSERT_FALSE(commands(OpSetShader).empty());
    EXPECT_EQ(commands(OpSetShader)[0]->object, r.texturedMultShader()->impl());
}

// The handle inside the block is the only one, so leaving the block releases the shader right
// after the frame that bound it; the next frame must fall back to the textured-multiply shader.
TEST_F(MobShaderTest, UnloadingWhileBoundForgetsTheShader)
{
    {
        MobShaderHandle shader;
        ASSERT_EQ(LoadMobShader(r, L"td/Shaders/MobShader/DX/", shader), CV_OK);
        frame([&] {
            Graphics g(r);
            g.SetShader(shader.get());
            g.DrawImage(image(texA));
        });
    } // last handle: unloaded and deleted while it is the emitted shader
    frame([&] {
        Graphics g(r);
        g.DrawImage(image(texA));
    });
    ASSERT_FALSE(commands(OpSetShader).empty());
    EXPECT_EQ(commands(OpSetShader)[0]->object, r.texturedMultShader()->impl());
}
