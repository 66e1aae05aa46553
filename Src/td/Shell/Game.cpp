#include "td/Shell/Game.h"

#include "td/Shell/GameWindow.h"

namespace {

app::Application* createGame() { return new Game(); }

} // namespace

Game::Game()
{
    mVendorFolder = L"Brackwen";
    mGameFolder = L"Fenrow";
    mWidth = 1024;
    mHeight = 768;
    mMaxWidth = 1366;
}

void Game::registerFactory() { app::Application::setFactory(&createGame); }

CVResultEnum Game::onPreInit()
{
    mCaption = L"Fenrow";
    return CV_OK;
}

CVResultEnum Game::onInit() { return setScreen(new GameWindow()); }

CVResultEnum Game::onUpdate(float) { return CV_OK; }
