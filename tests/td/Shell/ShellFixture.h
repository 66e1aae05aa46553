#pragma once
// A game shell on the build's generated data folder, without a window or renderer: windows get
// their layouts (positions, buttons, texts) but no pictures, and input goes straight to the shell.

#include "Core/Render/Null/RenderNull.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/HUD.h"
#include "td/Shell/HUDMenuWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ShellFixture : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    void frame(float dt = 1.0f / 60.0f) { shell->update(dt); }
    /// Press and release of the left button at (x, y), with the pointer moved there first.
    void click(float x, float y);
    /// The centre of the top window's menu button with that name (fails the test when missing).
    bool buttonCentre(const std::wstring& name, float& x, float& y);
    /// Clicks the top window's menu button with that name.
    void clickButton(const std::wstring& name);
    HUDWindow* top() { return shell->hud().top(); }
    template <class T> T* topAs() { return dynamic_cast<T*>(top()); }
    ScreenState state() const { return shell->state(); }
    /// The main menu, on screen.
    void toMainMenu();
    /// The first level of the first episode, running (its announcement, if any, closed).
    void toFirstLevel();
    /// A profile with that name, created through the profile store.
    void addProfile(const std::wstring& name);

    std::unique_ptr<GameShell> shell;
};

/// A shell whose screens draw: the null renderer at 1024 x 768, with the game's fonts loaded.
class DrawnShellFixture : public ShellFixture
{
public:
    void SetUp() override;
    void TearDown() override;

    render::RenderNull renderer;
};
