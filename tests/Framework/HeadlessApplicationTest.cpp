// The application frame on the null back ends: start-up, frames through the task tree, the
// screen's update and drawing, input reaching the screen, and a clean end, with no window and no
// display.

#include "Core/Render/Graphics.h"
#include "Core/Render/Null/RenderNull.h"
#include "Framework/GameApplication.h"
#include "Framework/Widget/FrameManager.h"

#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class CountingBoard : public widget::BaseBoard
{
public:
    int inits = 0;
    int updates = 0;
    int draws = 0;
    std::vector<int> keys;

    CVResultEnum Init() override
    {
        ++inits;
        return CV_OK;
    }
    CVResultEnum Update(float) override
    {
        ++updates;
        return CV_OK;
    }
    CVResultEnum Draw(render::Graphics* g) override
    {
        ++draws;
        g->SetColor(Color4(1, 0, 0, 1));
        g->FillRect({0.0f, 0.0f, 100.0f, 100.0f});
        return CV_OK;
    }
    CVResultEnum OnKeyDown(int key) override
    {
        keys.push_back(key);
        return CV_OK;
    }
};

class HeadlessGame final : public framework::GameApplication
{
public:
    HeadlessGame()
    {
        mVendorFolder = L"TestVendor";
        mGameFolder = L"Headless";
    }

    CountingBoard* board = nullptr;
    int frames = 0;
    float time = 0.0f;

protected:
    CVResultEnum onInit() override
    {
        board = new CountingBoard();
        return setScreen(board);
    }
    CVResultEnum onUpdate(float dt) override
    {
        ++frames;
        time += dt;
        if (frames == 3)
            (void)onKeyDown(65); // what the input object would pass on
        if (frames == 12)
            requestQuit();
        return CV_OK;
    }
};

TEST(HeadlessApplicationTest, RunsTheFrameOnTheNullBackEndsUntilAskedToQuit)
{
    // No display may be used: a window or a GL context would fail the run.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const std::filesystem::path home = testsupport::makeTempDir("headlesshome");
    const std::filesystem::path data = testsupport::makeTempDir("headlessdata");

    auto* game = new HeadlessGame(); // the singleton registry deletes it at exit
    game->setFolders(data.wstring(), home.wstring());
    game->setHeadless(0); // until requestQuit
    EXPECT_EQ(game->backEnd(), app::BackEnd::Null);
    EXPECT_EQ(game->run(), CV_OK);

    EXPECT_EQ(game->exitCode(), 0);
    EXPECT_TRUE(game->isFinished());
    EXPECT_TRUE(game->isDone());
    EXPECT_EQ(game->window(), nullptr);
    EXPECT_EQ(game->frames, 12);
    EXPECT_NEAR(game->time, 12.0f * framework::GameApplication::kHeadlessFrameTime, 1e-5f);
    ASSERT_NE(game->board, nullptr);
    EXPECT_EQ(game->board->inits, 1);
    EXPECT_EQ(game->board->updates, 12);
    EXPECT_EQ(game->board->draws, 12);
    EXPECT_EQ(game->board->keys, std::vector<int>{65});
    EXPECT_TRUE(game->userDataWritable());
    EXPECT_TRUE(std::filesystem::exists(home / "TestVendor" / "Headless" / "log.html"));

    // The renderer keeps the last frame's commands only, and that frame drew something.
    auto* render = dynamic_cast<render::RenderNull*>(game->render());
    ASSERT_NE(render, nullptr);
    EXPECT_FALSE(render->log().empty());
    EXPECT_LT(render->log().size(), 200u);
    std::filesystem::remove_all(data);
}

} // namespace
