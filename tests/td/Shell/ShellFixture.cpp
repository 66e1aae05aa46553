/*
 * Gives each test a fresh GameShell on the test data folder, plus helpers that drive it as a
 * player would. A click is a pointer move, press and release at one spot. Buttons are found by
 * name on the top menu window and clicked at their centre, and frame() advances the shell by one
 * step. The drawn variant sets up the null renderer and the fonts before the shell is built and
 * releases them only after the shell is destroyed.
 */
#include "ShellFixture.h"

#include "Core/File/FileManager.h"
#include "Core/Input/KeyMap.h"
#include "Support/TestPaths.h"
#include "td/Battle/TDMap.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/ShellResources.h"

void ShellFixture::SetUpTestSuite()
{
    // The data folder belongs to the FileManager singleton, so setting it once per suite serves
    // every test.
    ASSERT_EQ(file::FileManager::instance().setDataFolder(testsupport::gameDir().wstring()), CV_OK);
}

void ShellFixture::SetUp() { shell = std::make_unique<GameShell>(std::make_unique<ShellProfiles>()); }

void ShellFixture::TearDown() { shell.reset(); }

void DrawnShellFixture::SetUp()
{
    render::RenderInitParam p;
    p.clientWidth = 1024;
    p.clientHeight = 768;
    ASSERT_EQ(renderer.InitRender(nullptr, p), CV_OK);
    ShellResources::setRenderer(&renderer);
    ShellResources::loadFonts();
    ASSERT_NE(ShellResources::font(L"main_32_2"), nullptr);
    ASSERT_NE(ShellResources::font(L"main_42_3"), nullptr);
    // Renderer and fonts are in place before the shell is created.
    ShellFixture::SetUp();
}

void DrawnShellFixture::TearDown()
{
    // The reverse order: the shell goes before the fonts and renderer it may use.
    ShellFixture::TearDown();
    ShellResources::releaseFonts();
    ShellResources::setRenderer(nullptr);
}

void ShellFixture::click(float x, float y)
{
    shell->pointerMove(x, y);
    shell->pointerDown(x, y, 1);
    shell->pointerUp(x, y, 1);
}

bool ShellFixture::buttonCentre(const std::wstring& name, float& x, float& y)
{
    auto* menu = dynamic_cast<HUDMenuWindow*>(top());
    HUDButtonOver* button = menu ? menu->findMenuButton(name) : nullptr;
    EXPECT_NE(button, nullptr) << "no button named " << std::string(name.begin(), name.end());
    if (!button)
        return false;
    const base::ImageRect& r = button->current().rect;
    // The centre adds xOffset to the rect's midpoint; for example, a rect at x 400 with width 200
    // and xOffset 12 gives x = 512.
    x = r.x + r.width / 2.0f + button->xOffset;
    y = r.y + r.height / 2.0f;
    return true;
}

void ShellFixture::clickButton(const std::wstring& name)
{
    float x = 0.0f;
    float y = 0.0f;
    if (buttonCentre(name, x, y))
        click(x, y);
}

void ShellFixture::toMainMenu()
{
    shell->openMainMenu();
    frame();
}

void ShellFixture::toFirstLevel()
{
    shell->map().episode = 0;
    shell->map().level = 0;
    shell->startLevel();
    frame();
    if (state() == ScreenState::UnlockMessage) // what the level brings is announced first
        shell->keyPressed(input::KEY_ESCAPE);
}

void ShellFixture::addProfile(const std::wstring& name) { shell->profiles().createProfile(name); }
