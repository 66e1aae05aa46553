#include "Framework/GameWindow.h"

#include "Framework/GameApplication.h"

namespace framework {

CVResultEnum GameWindow::taskUpdate(float dt)
{
    CV_RETURN_IF_FAILED(app::Window::taskUpdate(dt));
    // Nothing to draw into before creation or once the window is gone.
    if (!created() || destroyed())
        return CV_OK;
    if (modeSwitchRequested())
    {
        clearModeSwitchRequest();
        return GameApplication::get().SwitchScreenMode();
    }
    return GameApplication::get().updateFrame(dt);
}

void GameWindow::onActivate() { GameApplication::get().onActivate(); }

void GameWindow::onDeactivate() { GameApplication::get().onDeactivate(); }

void GameWindow::onDestroying() { GameApplication::get().onWindowDestroying(); }

} // namespace framework
