#pragma once
// The application's window task: pumps the window's events, then either switches the screen mode
// (after Alt+Enter) or runs the application's frame. Activation changes go to the application.

#include "Core/App/Window.h"

namespace framework {

class GameWindow final : public app::Window
{
public:
    using app::Window::Window;

    void onActivate() override;
    void onDeactivate() override;
    void onDestroying() override;

protected:
    CVResultEnum taskUpdate(float dt) override;
};

} // namespace framework
