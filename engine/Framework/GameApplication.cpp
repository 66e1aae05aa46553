#include "Framework/GameApplication.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/PackMounts.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/File/XmlReader.h"
#include "Core/Input/Sdl/InputSdl.h"
#include "Core/Render/FrameRenderer.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundSystem.h"
#include "Framework/GameWindow.h"
#include "Framework/Widget/FrameManager.h"

#include <tinyxml2.h>

namespace framework {
namespace {

const wchar_t* const kUsage = L"usage: [--data_path <folder>] | [--pack <mount list>]\n";

} // namespace

GameApplication::GameApplication()
{
    // The application goes before the resource manager at exit: its screens hold resources.
    base::registerSingletoneDependency(this, &resource::ResourceManager::instance());
}

GameApplication::~GameApplication()
{
    flush();
    // The window is a child of the application task but owned here: unlink it first.
    clearChildren();
    delete mInput;
    mInput = nullptr;
    delete mFrameManager;
    mFrameManager = nullptr;
    if (mFrameRenderer)
        mFrameRenderer->Release();
    delete mFrameRenderer;
    mFrameRenderer = nullptr;
    delete mRender;
    mRender = nullptr;
    delete mWindow;
    mWindow = nullptr;
    mMonitors.clear();
    mConfig.reset();
}

GameApplication& GameApplication::get() { return static_cast<GameApplication&>(app::Application::instance()); }

CVResultEnum GameApplication::Init()
{
    const std::vector<std::wstring>& args = arguments();

    // A malformed "--pack" is refused before anything is created: once the window exists, a
    // failing start-up would leave it open with nothing in it.
    if (!args.empty() && args[0] == L"--pack" && args.size() != 2)
    {
        CV_LOG_ERROR(L"'--pack' takes exactly one mount list (%d arguments given); %s", args.size() - 1, kUsage);
        return CV_FAIL;
    }

    // 1. The data folder: the executable's folder unless "--data_path <folder>" names another.
    std::wstring dataFolder = executableFolder();
    if (!args.empty() && args[0] == L"--data_path")
    {
        if (args.size() != 2)
        {
            CV_LOG_ERROR(L"'--data_path' takes exactly one folder (%d arguments given); %s", args.size() - 1, kUsage);
            return CV_FAIL;
        }
        dataFolder = args[1];
    }
    CV_RETURN_IF_FAILED(file::FileManager::instance().setDataFolder(dataFolder));

    // 2.-3. The per-user folder for profiles and the log.
    mUserDataFolder = userAppFolder() + mVendorFolder + L"/" + mGameFolder + L"/";
    CV_RETURN_IF_FAILED(file::UserDataFileContainer::instance().setPath(mUserDataFolder));
    CV_RETURN_IF_FAILED(InitLogFile(mUserDataFolder));

    // 4.-6.
    CV_RETURN_IF_FAILED(app::Application::Init());
    CV_RETURN_IF_FAILED(onPreInit());
    mScreenRect = {(static_cast<float>(mWidth) - static_cast<float>(mMaxWidth)) * 0.5f, 0.0f,
                   static_cast<float>(mMaxWidth), static_cast<float>(mHeight)};

    // 7.-8. Input and the window task.
    mInput = new input::InputSdl(this, this);
    mWindow = new GameWindow(mInput);

    // 9.-11. Monitors, renderer, layout.
    if (!queryMonitors(mMonitors))
        return CV_FAIL;
    mLayout = app::ScreenLayout{};
    mRender = new render::RenderGL();
    mFrameRenderer = new render::FrameRenderer();
    CV_RETURN_IF_FAILED(computeScreenLayout({mWidth, mHeight, mMaxWidth}, mMonitors, mWindowed != 0,
                                            &app::WindowSdl::outerSizeFor, mLayout));

    // 12. The window; a second start only shows the first instance's window and ends.
    CV_RETURN_IF_FAILED(mWindow->create(mLayout.x, mLayout.y, mLayout.outerSize, mLayout.render.clientSize,
                                        mLayout.render.windowed, mCaption));
    if (mWindow->anotherInstanceFound())
        return CV_OK;
    mWindowed = mLayout.render.windowed ? 1 : 0;
    applyLayout(mLayout);

    // 13.-14. The renderer on the window, and the offscreen target when the layout wants one.
    CV_RETURN_IF_FAILED(mFrameRenderer->Init(*mRender, mWindow->nativeHandle(), mLayout.render));

    // 15.-16.
    addChild(mWindow);
    mFrameManager = new widget::FrameManager();

    // 17. "--pack <mount list>" writes the pack archives instead of starting the game.
    if (!args.empty() && args[0] == L"--pack")
        return startPackWriter();

    // 18.-19.
    CV_RETURN_IF_FAILED(readEngineConfig());
    sound::SoundSystem::instance(); // opens the audio output (or logs that there is none)
    return onInit();
}

CVResultEnum GameApplication::startPackWriter()
{
    const std::wstring& mountList = arguments()[1];
    const CVResultEnum result = file::packFromMountList(mountList);
    if (result == CV_OK)
        CV_LOG(L"Pack archives written from '%s'\n", mountList);
    else
        CV_LOG_ERROR(L"Writing the pack archives from '%s' failed\n", mountList);
    setExitCode(result == CV_OK ? 0 : 1);
    // Nothing else runs: the window closes at its next update and the loop ends.
    finishAll();
    return result;
}

CVResultEnum GameApplication::readEngineConfig()
{
    std::string text;
    if (file::FileManager::instance().readFile(L"data/game.xml", text) != CV_OK)
        return CV_OK; // optional
    auto document = std::make_unique<tinyxml2::XMLDocument>();
    if (!xml::parse(*document, text, L"data/game.xml"))
        return CV_OK; // the reader has logged it; the defaults stay
    mConfig = std::move(document);
    const tinyxml2::XMLElement* root = mConfig->FirstChildElement("Game");
    const tinyxml2::XMLElement* effects = root ? root->FirstChildElement("DialogEffects") : nullptr;
    if (effects)
    {
        // The dialog-effects manager reads this section once it exists; until then it is kept in
        // the configuration document.
    }
    return CV_OK;
}

bool GameApplication::queryMonitors(app::MonitorList& monitors) { return app::enumerateMonitors(monitors); }

void GameApplication::applyLayout(const app::ScreenLayout& layout)
{
    mVisibleArea = layout.visibleArea;
}

input::Point GameApplication::toLogical(const input::Point& pixel) const
{
    return {mLayout.converterScaleX * (pixel.x + mLayout.converterOffsetX),
            mLayout.converterScaleY * (pixel.y + mLayout.converterOffsetY)};
}

CVResultEnum GameApplication::setScreen(widget::BaseBoard* frame)
{
    if (!mFrameManager)
        return CV_FAIL;
    if (mCurrentScreen)
        CV_RETURN_IF_FAILED(mFrameManager->RemoveFrame(mCurrentScreen, false, false));
    mCurrentScreen = frame;
    if (!frame)
        return CV_OK;
    frame->setRect({mScreenRect.x, mScreenRect.y, mScreenRect.width, mScreenRect.height});
    CV_RETURN_IF_FAILED(frame->Init());
    return mFrameManager->AddFrame(frame, false, true, false);
}

CVResultEnum GameApplication::updateFrame(float dt)
{
    if (!mFrameRenderer || !mFrameRenderer->CanDraw())
        return CV_OK;
    (void)mInput->Update();
    CV_RETURN_IF_FAILED(onUpdate(dt));
    sound::SoundSystem::pump(); // the next track after a fade or a track's end
    CV_RETURN_IF_FAILED(mFrameManager->update(dt));
    // The safe point: nothing of the frame's update is on the stack any more.
    flush();
    drawFrame();
    return CV_OK;
}

void GameApplication::drawFrame()
{
    // Begin scene, clear to black, the frame manager (into the offscreen target when there is one,
    // which is then drawn scaled onto the back buffer), the bars, end scene and present.
    (void)mFrameRenderer->DrawFrame([this](render::Graphics& g) { return mFrameManager->Draw(&g); },
                                    [this](render::Graphics& g) { return drawBorders(&g); }, mLayout.barsEnabled);
}

CVResultEnum GameApplication::drawBorders(render::Graphics* graphics)
{
    if (!graphics)
        return CV_OK;
    graphics->SetColor(Color4(0, 0, 0, 1));
    for (const app::FloatRect& bar : mLayout.bars)
        graphics->FillRect({bar.x, bar.y, bar.width, bar.height});
    return CV_OK;
}

CVResultEnum GameApplication::SwitchScreenMode()
{
    if (!mWindow)
        return CV_OK;
    const bool windowedNow = mWindow->windowed();
    app::ScreenLayout layout;
    CV_RETURN_IF_FAILED(computeScreenLayout({mWidth, mHeight, mMaxWidth}, mMonitors, !windowedNow,
                                            &app::WindowSdl::outerSizeFor, layout));
    if (layout.render.fellBackToFullScreen)
        return CV_OK; // the window would not fit: stay as we are

    CV_LOG(L"mRender->PrepareSwitchScreenMode()\n");
    CV_RETURN_IF_FAILED(mFrameRenderer->PrepareSwitchScreenMode());
    if (windowedNow)
    {
        CV_LOG(L"SwitchWindowMode(false)\n");
        CV_RETURN_IF_FAILED(mWindow->SwitchWindowMode(layout.outerSize, false));
        CV_LOG(L"mRender->SwitchScreenMode()\n");
        CV_RETURN_IF_FAILED(mFrameRenderer->SwitchScreenMode(layout.render));
    }
    else
    {
        CV_LOG(L"mWindow->SetWindowedSize()\n");
        mWindow->setWindowedPosition(layout.x, layout.y);
        mWindow->SetWindowedSize(layout.outerSize);
        CV_LOG(L"mRender->SwitchScreenMode()\n");
        CV_RETURN_IF_FAILED(mFrameRenderer->SwitchScreenMode(layout.render));
        CV_LOG(L"SwitchWindowMode(true)\n");
        CV_RETURN_IF_FAILED(mWindow->SwitchWindowMode(layout.outerSize, true));
    }
    mLayout = layout;
    mWindowed = layout.render.windowed ? 1 : 0;
    applyLayout(mLayout);
    return CV_OK;
}

void GameApplication::onWindowDestroying()
{
    // The GL context goes with the window: the target and the renderer's device objects must go
    // first. Nothing draws after this (updateFrame needs the frame renderer).
    if (mFrameRenderer)
        mFrameRenderer->Release();
    delete mFrameRenderer;
    mFrameRenderer = nullptr;
    delete mRender;
    mRender = nullptr;
}

CVResultEnum GameApplication::onPointerDown(const input::Point& position, int button)
{
    return mFrameManager ? mFrameManager->PointerDown(position, button) : CV_OK;
}
CVResultEnum GameApplication::onPointerUp(const input::Point& position, int button)
{
    return mFrameManager ? mFrameManager->PointerUp(position, button) : CV_OK;
}
CVResultEnum GameApplication::onPointerDoubleClick(const input::Point& position, int button)
{
    return mFrameManager ? mFrameManager->PointerDoubleClick(position, button) : CV_OK;
}
CVResultEnum GameApplication::onPointerMove(const input::Point& position)
{
    return mFrameManager ? mFrameManager->PointerMove(position) : CV_OK;
}
CVResultEnum GameApplication::onPointerDrag(const input::Point& position)
{
    return mFrameManager ? mFrameManager->PointerDrag(position) : CV_OK;
}
CVResultEnum GameApplication::onWheel(const input::Point& position, int delta)
{
    return mFrameManager ? mFrameManager->Wheel(position, delta) : CV_OK;
}
CVResultEnum GameApplication::onPointerLeave(const input::Point&) { return CV_OK; }
CVResultEnum GameApplication::onKeyDown(int key) { return mFrameManager ? mFrameManager->KeyDown(key) : CV_OK; }
CVResultEnum GameApplication::onKeyUp(int key) { return mFrameManager ? mFrameManager->KeyUp(key) : CV_OK; }
CVResultEnum GameApplication::onChar(wchar_t character)
{
    return mFrameManager ? mFrameManager->Char(character) : CV_OK;
}

} // namespace framework
