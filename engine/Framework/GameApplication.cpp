#include "Framework/GameApplication.h"

#include "Core/Render/Particles/ParticleSystem.h"

#include "Core/App/Log.h"
#include "Core/App/WideText.h"
#include "Core/App/Window.h"
#include "Core/File/FileManager.h"
#include "Core/File/PackMounts.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/File/XmlReader.h"
#include "Core/Input/Input.h"
#include "Core/Render/FrameRenderer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderBackEnd.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundSystem.h"
#include "Framework/GameWindow.h"
#include "Framework/Widget/FrameManager.h"
#include "Framework/Anim/DialogEffectsManager.h"
#include "Framework/Widget/Dialog.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>

namespace framework {
namespace {

/// How many missing files the start-up message names.
constexpr std::size_t kMissingFilesNamed = 5;

/// The monitor of a headless run: one 1920 x 1080 display.
app::Monitor headlessMonitor()
{
    app::Monitor monitor;
    monitor.monitor = {0, 0, 1920, 1080};
    monitor.workArea = {0, 0, 1920, 1080};
    monitor.primary = true;
    return monitor;
}

/// The task that stands in for the window on the null back ends: one application frame per
/// update, of a fixed length, until its frame count is reached or the program is asked to end.
class HeadlessFrames final : public base::Task
{
public:
    HeadlessFrames(GameApplication& application, std::uint32_t frames, float frameTime)
        : Task(true, false, true, false), mApplication(application), mFrames(frames), mFrameTime(frameTime)
    {
    }

protected:
    CVResultEnum taskUpdate(float) override
    {
        if (isFinishRequested())
            return CV_OK;
        if (render::Render* render = mApplication.render())
            render::forgetReplayedCommands(*render);
        const CVResultEnum result = mApplication.updateFrame(mFrameTime);
        ++mDone;
        if (result != CV_OK || (mFrames != 0 && mDone >= mFrames))
            finishAll();
        return result;
    }

private:
    GameApplication& mApplication;
    std::uint32_t mFrames;
    float mFrameTime;
    std::uint32_t mDone = 0;
};

/// A message as a message box shows it: one clause per line (the box does not wrap).
std::wstring boxText(std::wstring text)
{
    for (std::size_t at = text.find(L", "); at != std::wstring::npos; at = text.find(L", ", at + 2))
        text.replace(at, 2, L",\n");
    for (std::size_t at = text.find(L"; "); at != std::wstring::npos; at = text.find(L"; ", at + 2))
        text.replace(at, 2, L";\n");
    for (std::size_t at = text.find(L": "); at != std::wstring::npos; at = text.find(L": ", at + 2))
        text.replace(at, 2, L":\n");
    return text;
}

void writeTo(std::FILE* stream, const std::wstring& text)
{
    const std::string bytes = app::utf8FromWide(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

} // namespace

GameApplication::GameApplication()
{
    // The application goes before the resource manager at exit: its screens hold resources.
    base::registerSingletoneDependency(this, &resource::ResourceManager::instance());

    // Launchers written for earlier versions expect exit code 0 from a misused "--data_path" or
    // "--pack"; every other misuse ends with CommandLine::kUsageExitCode.
    mCommandLine.add({L"--data_path", 1, L"<folder>",
                      L"read the game data from this folder (default: the program's folder, or ../share/fenrow "
                      L"from it)",
                      false, 0});
    mCommandLine.add({L"--pack", 1, L"<mount list>", L"write the pack archives a mount list names, then end", false, 0});
    mCommandLine.add({L"--help", 0, L"", L"print this text and end"});
    mCommandLine.add({L"--version", 0, L"", L"print the version and end"});
    mCommandLine.add({L"--headless", 1, L"<frames>", L"run that many frames without a window, then end", true});
}

GameApplication::~GameApplication()
{
    flush();
    // The window is a child of the application task but owned here: unlink it first.
    clearChildren();
    mInput.reset();
    mFrameManager.reset();
    releaseRenderer();
    mWindow.reset();
    mMonitors.clear();
    mConfig.reset();
}

GameApplication& GameApplication::get() { return static_cast<GameApplication&>(app::Application::instance()); }

void GameApplication::setHeadless(std::uint32_t frames, float frameTime)
{
    mBackEnd = app::BackEnd::Null;
    mHeadlessFrames = frames;
    mHeadlessFrameTime = frameTime;
}

void GameApplication::setProgramInfo(std::wstring name, std::wstring version)
{
    mProgramName = std::move(name);
    mProgramVersion = std::move(version);
}

CVResultEnum GameApplication::Init()
{
    if (!readCommandLine())
        return CV_OK;
    CV_RETURN_IF_FAILED(openUserFolder());
    CV_RETURN_IF_FAILED(openDataFolder());

    CV_RETURN_IF_FAILED(app::Application::Init());
    CV_RETURN_IF_FAILED(onPreInit());
    mScreenRect = {(static_cast<float>(mWidth) - static_cast<float>(mMaxWidth)) * 0.5f, 0.0f,
                   static_cast<float>(mMaxWidth), static_cast<float>(mHeight)};

    // "--pack <mount list>" writes the pack archives instead of starting the game: no window.
    if (mCommandLine.has(L"--pack"))
        return startPackWriter();

    CV_RETURN_IF_FAILED(createBackEnds());
    if (mWindow && mWindow->anotherInstanceFound())
        return CV_OK;
    mFrameManager = std::make_unique<widget::FrameManager>();
    CV_RETURN_IF_FAILED(readEngineConfig());
    sound::SoundSystem::instance(); // opens the audio output (or logs that there is none)
    return onInit();
}

bool GameApplication::readCommandLine()
{
    std::wstring error;
    int exitCode = 0;
    if (!mCommandLine.parse(arguments(), error, exitCode))
    {
        writeTo(stderr, mProgramName + L": " + error + L"\n" + mCommandLine.usageLine(mProgramName));
        setExitCode(exitCode);
        finishAll();
        return false;
    }
    if (mCommandLine.has(L"--help") || mCommandLine.has(L"--version"))
    {
        writeTo(stdout, mCommandLine.has(L"--help") ? mCommandLine.helpText(mProgramName)
                                                    : mProgramName + L" " + mProgramVersion + L"\n");
        setExitCode(0);
        finishAll();
        return false;
    }
    if (mCommandLine.has(L"--headless"))
    {
        const std::wstring& frames = mCommandLine.values(L"--headless")[0];
        wchar_t* end = nullptr;
        const unsigned long count = std::wcstoul(frames.c_str(), &end, 10);
        if (frames.empty() || *end != L'\0' || count > 0xFFFFFFFFul)
        {
            writeTo(stderr, mProgramName + L": '--headless' takes a frame count, not '" + frames + L"'\n" +
                                mCommandLine.usageLine(mProgramName));
            setExitCode(CommandLine::kUsageExitCode);
            finishAll();
            return false;
        }
        setHeadless(static_cast<std::uint32_t>(count), mHeadlessFrameTime);
    }
    return true;
}

CVResultEnum GameApplication::openUserFolder()
{
    // The per-user folder holds the profiles and the log. When it cannot be made or written the
    // game still runs: the log goes to standard error only and nothing is saved.
    mUserDataFolder = userAppFolder().empty() ? std::wstring() : userAppFolder() + mVendorFolder + L"/" + mGameFolder + L"/";
    mUserDataWritable = !mUserDataFolder.empty() &&
                        file::UserDataFileContainer::instance().setPath(mUserDataFolder) == CV_OK;
    CV_RETURN_IF_FAILED(InitLogFile(mUserDataFolder));
    if (!mUserDataWritable)
    {
        const std::wstring where = mUserDataFolder.empty() ? std::wstring(L"No per-user folder is known")
                                                           : L"The folder '" + mUserDataFolder + L"' cannot be written";
        const std::wstring message = where + L": the game runs, but progress and settings will not be saved.";
        CV_LOG_ERROR(L"%s\n", message);
        onUserDataUnwritable(message);
    }
    return CV_OK;
}

CVResultEnum GameApplication::openDataFolder()
{
    // The executable's folder unless "--data_path <folder>" names another.
    const std::wstring dataFolder =
        mCommandLine.has(L"--data_path") ? mCommandLine.values(L"--data_path")[0] : executableFolder();
    if (file::FileManager::instance().setDataFolder(dataFolder) != CV_OK)
        return failStartup(L"Cannot start: the data folder '" + dataFolder + L"' does not exist.");
    if (!mStartupCheck || mCommandLine.has(L"--pack"))
        return CV_OK;
    std::vector<std::wstring> missing = mStartupCheck();
    if (!missing.empty() && !mCommandLine.has(L"--data_path"))
        missing = openInstalledDataFolder(missing);
    if (missing.empty())
        return CV_OK;
    std::wstring named;
    for (std::size_t i = 0; i < missing.size() && i < kMissingFilesNamed; ++i)
        named += (i == 0 ? L"" : L", ") + missing[i];
    if (missing.size() > kMissingFilesNamed)
        named += L" and " + std::to_wstring(missing.size() - kMissingFilesNamed) + L" more";
    return failStartup(L"Cannot start: the data folder '" + file::FileManager::instance().dataFolder() +
                       L"' is incomplete; missing: " + named + L".");
}

std::vector<std::wstring> GameApplication::openInstalledDataFolder(const std::vector<std::wstring>& missingBeside)
{
    // An installed program has nothing beside it: its data lie in "<prefix>/share/<program>/".
    file::FileManager& files = file::FileManager::instance();
    const std::wstring installed = file::FileManager::installedDataFolder(executableFolder(), mProgramName);
    if (installed.empty() || files.setDataFolder(installed) != CV_OK)
        return missingBeside;
    std::vector<std::wstring> missing = mStartupCheck();
    if (missing.empty())
    {
        CV_LOG(L"Data folder: '%s' (the installed data)\n", installed);
        return missing;
    }
    // Incomplete as well: the folder beside the program is the one named in the error.
    (void)files.setDataFolder(executableFolder());
    return missingBeside;
}

CVResultEnum GameApplication::failStartup(const std::wstring& message)
{
    CV_LOG_ERROR(L"%s\n", message);
    if (mBackEnd == app::BackEnd::Platform)
        (void)showErrorMessage(mCaption.empty() ? mProgramName : mCaption, boxText(message));
    setExitCode(1);
    finishAll();
    return CV_FAIL;
}

void GameApplication::onUserDataUnwritable(const std::wstring& message)
{
    if (mBackEnd == app::BackEnd::Platform)
        (void)showErrorMessage(mCaption.empty() ? mProgramName : mCaption, boxText(message));
}

CVResultEnum GameApplication::createBackEnds()
{
    mInput = input::createInput(mBackEnd, this, this);
    if (mBackEnd == app::BackEnd::Platform)
    {
        mWindow = std::make_unique<GameWindow>(mInput.get());
        if (!queryMonitors(mMonitors))
            return CV_FAIL;
    }
    else
    {
        mMonitors = {headlessMonitor()};
    }
    mLayout = app::ScreenLayout{};
    mRender = render::createRender(mBackEnd);
    mFrameRenderer = std::make_unique<render::FrameRenderer>();
    CV_RETURN_IF_FAILED(computeScreenLayout({mWidth, mHeight, mMaxWidth}, mMonitors, mWindowed != 0,
                                            &app::Window::outerSizeFor, mLayout));

    void* nativeWindow = nullptr;
    if (mWindow)
    {
        // A second start only shows the first instance's window and ends.
        CV_RETURN_IF_FAILED(mWindow->create(mLayout.x, mLayout.y, mLayout.outerSize, mLayout.render.clientSize,
                                            mLayout.render.windowed, mCaption));
        if (mWindow->anotherInstanceFound())
            return CV_OK;
        nativeWindow = mWindow->nativeHandle();
    }
    mWindowed = mLayout.render.windowed ? 1 : 0;
    applyLayout(mLayout);

    // The renderer on the window, and the offscreen target when the layout wants one.
    CV_RETURN_IF_FAILED(mFrameRenderer->Init(*mRender, nativeWindow, mLayout.render));
    if (mWindow)
        addChild(mWindow.get());
    else
        addChild(new HeadlessFrames(*this, mHeadlessFrames, mHeadlessFrameTime));
    return CV_OK;
}

CVResultEnum GameApplication::startPackWriter()
{
    const std::wstring& mountList = mCommandLine.values(L"--pack")[0];
    const CVResultEnum result = file::packFromMountList(mountList);
    if (result == CV_OK)
        CV_LOG(L"Pack archives written from '%s'\n", mountList);
    else
        CV_LOG_ERROR(L"Writing the pack archives from '%s' failed\n", mountList);
    setExitCode(result == CV_OK ? 0 : 1);
    // Nothing else runs: the task tree is empty and the loop ends at once.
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
    // The document stays available through config(); its "DialogEffects" section says which
    // dialogs animate (a problem is logged and those dialogs show without animation).
    mConfig = std::move(document);
    configureDialogEffects();
    return CV_OK;
}

void GameApplication::configureDialogEffects()
{
    widget::DialogEffectsManager& effects = widget::DialogEffectsManager::instance();
    effects.setRender(mRender.get());
    // The dialogs' animations (and their mesh textures) load when the first dialog shows.
    effects.setPreloadDeferred(true);
    widget::Dialog::setEffectsFactory(&widget::DialogEffectsManager::effectsFor);
    const tinyxml2::XMLElement* root = mConfig ? mConfig->FirstChildElement("Game") : nullptr;
    const tinyxml2::XMLElement* section = root ? root->FirstChildElement("DialogEffects") : nullptr;
    if (section && effects.Configure(*section) != CV_OK)
        CV_LOG_ERROR(L"data/game.xml: \"DialogEffects\" read only up to the first problem\n");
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
                                            &app::Window::outerSizeFor, layout));
    if (layout.render.fellBackToFullScreen)
        return CV_OK; // the window would not fit: stay as we are

    CV_LOG_DEBUG(L"mRender->PrepareSwitchScreenMode()\n");
    CV_RETURN_IF_FAILED(mFrameRenderer->PrepareSwitchScreenMode());
    if (windowedNow)
    {
        CV_LOG_DEBUG(L"SwitchWindowMode(false)\n");
        CV_RETURN_IF_FAILED(mWindow->SwitchWindowMode(layout.outerSize, false));
        CV_LOG_DEBUG(L"mRender->SwitchScreenMode()\n");
        CV_RETURN_IF_FAILED(mFrameRenderer->SwitchScreenMode(layout.render));
    }
    else
    {
        CV_LOG_DEBUG(L"mWindow->SetWindowedSize()\n");
        mWindow->setWindowedPosition(layout.x, layout.y);
        mWindow->SetWindowedSize(layout.outerSize);
        CV_LOG_DEBUG(L"mRender->SwitchScreenMode()\n");
        CV_RETURN_IF_FAILED(mFrameRenderer->SwitchScreenMode(layout.render));
        CV_LOG_DEBUG(L"SwitchWindowMode(true)\n");
        CV_RETURN_IF_FAILED(mWindow->SwitchWindowMode(layout.outerSize, true));
    }
    mLayout = layout;
    mWindowed = layout.render.windowed ? 1 : 0;
    applyLayout(mLayout);
    return CV_OK;
}

bool GameApplication::windowedFits() const
{
    if (!mWindow)
        return true;
    app::ScreenLayout layout;
    if (computeScreenLayout({mWidth, mHeight, mMaxWidth}, mMonitors, true, &app::Window::outerSizeFor, layout) != CV_OK)
        return false;
    return !layout.render.fellBackToFullScreen;
}

void GameApplication::onWindowDestroying()
{
    // The GL context goes with the window: the target and the renderer's device objects must go
    // first. Nothing draws after this (updateFrame needs the frame renderer).
    releaseRenderer();
}

void GameApplication::releaseRenderer()
{
    // Particle textures are device objects of the renderer: they go first, and so do the
    // preloaded dialog animations with their mesh textures.
    render::ParticleSystem::instance().Release();
    if (widget::DialogEffectsManager* effects = widget::DialogEffectsManager::instancePtr())
        effects->clear();
    if (mFrameRenderer)
        mFrameRenderer->Release();
    mFrameRenderer.reset();
    mRender.reset();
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
