// The game application end to end in one process: start-up into a window, frames, input reaching
// the screen, Alt+Enter both ways with its log lines, and closing the window ending the loop.

#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"
#include "Framework/Widget/FrameManager.h"

#include "Support/TestPaths.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Screen board that records init, key, char and pointer-move callbacks into the vector that log
// points at; onInit sets log before the board is handed to setScreen.
class RecordingBoard : public widget::BaseBoard
{
public:
    std::vector<std::string>* log = nullptr;
    CVResultEnum Init() override
    {
        log->push_back("init");
        return CV_OK;
    }
    CVResultEnum OnKeyDown(int key) override
    {
        log->push_back("key " + std::to_string(key));
        return CV_OK;
    }
    CVResultEnum OnChar(wchar_t c) override
    {
        log->push_back("char " + std::to_string(static_cast<int>(c)));
        return CV_OK;
    }
    CVResultEnum OnPointerMove(const input::Point& p) override
    {
        log->push_back("move " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
        return CV_OK;
    }
};

class TestGame final : public framework::GameApplication
{
public:
    TestGame()
    {
        // The log file is later read from home/TestVendor/TestGame, under the XDG_DATA_HOME that
        // the test sets.
        mVendorFolder = L"TestVendor";
        mGameFolder = L"TestGame";
    }

    // Called from onUpdate with the 1-based count of frames, so the test can act on chosen frames.
    std::function<void(TestGame&, int)> script;
    std::vector<std::string> screenLog;
    int frames = 0;
    int activations = 0;

    void onActivate() override { ++activations; }

protected:
    // The base call still reads the platform's monitors, and then the list is replaced by one
    // primary 1920x1080 monitor with a 1040-high work area, so the window layout does not depend
    // on the machine.
    bool queryMonitors(app::MonitorList& monitors) override
    {
        // The platform list is read for real; the layout then sees a monitor the window fits on.
        if (!GameApplication::queryMonitors(monitors))
            return false;
        app::Monitor monitor;
        monitor.monitor = {0, 0, 1920, 1080};
        monitor.workArea = {0, 0, 1920, 1040};
        monitor.primary = true;
        monitors = {monitor};
        return true;
    }
    CVResultEnum onPreInit() override
    {
        // The process id makes the window caption differ from one test process to the next.
        mCaption = L"Corvane test " + std::to_wstring(getpid());
        return CV_OK;
    }
    CVResultEnum onInit() override
    {
        auto* board = new RecordingBoard();
        board->log = &screenLog;
        return setScreen(board);
    }
    CVResultEnum onUpdate(float) override
    {
        ++frames;
        if (script)
            script(*this, frames);
        return CV_OK;
    }
};

// Queues a key event with only the scancode set; the application reads it from the SDL queue on a
// later frame, not inside this call.
void pushKey(Uint32 window, SDL_Scancode scancode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

void pushWindowEvent(Uint32 window, SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&event);
}

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GameApplicationTest, RunsFramesSwitchesModesAndEndsWhenTheWindowCloses)
{
    const std::filesystem::path home = testsupport::makeTempDir("apphome");
    const std::filesystem::path data = testsupport::makeTempDir("appdata");
    // Set before platformInit, so the log file is written under the temporary home.
    setenv("XDG_DATA_HOME", home.c_str(), 1);

    // Constructing the game registers it as the instance that get() returns.
    auto* game = new TestGame(); // the registry deletes it at exit
    ASSERT_EQ(&framework::GameApplication::get(), game);
    game->setArguments({L"--data_path", data.wstring()});
    ASSERT_EQ(game->platformInit(), CV_OK);

    std::vector<bool> windowedAt;
    std::vector<float> pixelToLogical;
    // The steps come three frames apart (2, 5, 8, 11), leaving frames for each mode switch to take
    // effect before the next state is read.
    game->script = [&](TestGame& g, int frame) {
        const Uint32 id = SDL_GetWindowID(g.window()->nativeHandle());
        switch (frame)
        {
        case 2:
        {
            windowedAt.push_back(g.window()->windowed());
            const input::Point origin = g.toLogical({0.0f, 0.0f});
            pixelToLogical = {origin.x, origin.y};
            // The B press, the Alt press and the swallowed Enter give "key 98" and "key 307". The
            // second Enter at frame 5 gives "key 271" and "char 13", and the right Alt at frame 8
            // gives "key 308".
            pushKey(id, SDL_SCANCODE_B, true);
            pushKey(id, SDL_SCANCODE_B, false);
            pushKey(id, SDL_SCANCODE_LALT, true);
            pushKey(id, SDL_SCANCODE_RETURN, true); // Alt+Enter: to full screen
            break;
        }
        case 5:
            windowedAt.push_back(g.window()->windowed());
            pushKey(id, SDL_SCANCODE_RETURN, false);
            pushKey(id, SDL_SCANCODE_RETURN, true); // Alt still held, but only one switch per Alt press
            pushKey(id, SDL_SCANCODE_RETURN, false);
            pushKey(id, SDL_SCANCODE_LALT, false);
            break;
        case 8:
            windowedAt.push_back(g.window()->windowed());
            pushKey(id, SDL_SCANCODE_RALT, true);
            pushKey(id, SDL_SCANCODE_RETURN, true); // Alt+Enter again: back to the window
            pushKey(id, SDL_SCANCODE_RETURN, false);
            pushKey(id, SDL_SCANCODE_RALT, false);
            break;
        case 11:
            windowedAt.push_back(g.window()->windowed());
            pushWindowEvent(id, SDL_WINDOWEVENT_MINIMIZED);
            pushWindowEvent(id, SDL_WINDOWEVENT_RESTORED);
            pushWindowEvent(id, SDL_WINDOWEVENT_CLOSE);
            break;
        default:
            break;
        }
    };
    EXPECT_EQ(game->run(), CV_OK);

    EXPECT_EQ(game->exitCode(), 0);
    EXPECT_TRUE(game->isFinished());
    EXPECT_TRUE(game->isDone());
    // The close is queued at frame 11, and the loop must end within three frames of it.
    EXPECT_GE(game->frames, 11);
    EXPECT_LE(game->frames, 14);
    // Windowed at frame 2, full screen at 5 and still at 8 (the second Enter did not switch),
    // windowed again at 11.
    EXPECT_EQ(windowedAt, (std::vector<bool>{true, false, false, true}));
    ASSERT_EQ(pixelToLogical.size(), 2u);
    // The asserted pixel-to-logical offset at the window's pixel origin.
    EXPECT_FLOAT_EQ(pixelToLogical[0], -171.0f);
    EXPECT_FLOAT_EQ(pixelToLogical[1], 0.0f);
    EXPECT_EQ(game->activations, 1); // restored after the minimise
    // Alt itself is an ordinary key; the Enter of Alt+Enter is swallowed, a second one is not.
    EXPECT_EQ(game->screenLog,
              (std::vector<std::string>{"init", "key 98", "key 307", "key 271", "char 13", "key 308"}));

    const std::string log = readAll(home / "TestVendor" / "TestGame" / "log.html");
    // The switch lines come in this order; the renderer may log its own lines between them.
    const std::vector<std::string> toFull = {"mRender->PrepareSwitchScreenMode()", "SwitchWindowMode(false)",
                                             "mRender->SwitchScreenMode()"};
    const std::vector<std::string> toWindow = {"mRender->PrepareSwitchScreenMode()", "mWindow->SetWindowedSize()",
                                               "mRender->SwitchScreenMode()", "SwitchWindowMode(true)"};
    // Finds each line, wrapped in its log div, after the previous match, stepping one past each
    // hit. It returns npos if any line is missing, or else one past the start of the last match,
    // so toWindow is searched only after toFull.
    auto findInOrder = [&log](const std::vector<std::string>& lines, std::size_t from) {
        std::size_t at = from;
        for (const std::string& line : lines)
        {
            at = log.find("<div class=\"\">" + line + "\n</div>", at);
            if (at == std::string::npos)
                return at;
            ++at;
        }
        return at;
    };
    const std::size_t afterFull = findInOrder(toFull, 0);
    ASSERT_NE(afterFull, std::string::npos) << log;
    const std::size_t afterWindow = findInOrder(toWindow, afterFull);
    EXPECT_NE(afterWindow, std::string::npos) << log;
    // Searching from one past the first SwitchWindowMode(false) must find no second one.
    EXPECT_EQ(log.find("SwitchWindowMode(false)", log.find("SwitchWindowMode(false)") + 1), std::string::npos)
        << "one switch per Alt+Enter";
    // Only the data folder is removed; the temporary home with the log stays.
    std::filesystem::remove_all(data);
}

} // namespace
