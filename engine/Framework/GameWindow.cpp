#include "Framework/GameWindow.h"

#include "Framework/GameApplication.h"
#include "Framework/Widget/FrameManager.h"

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

void GameWindow::onDeactivate()
{
    // A press that was going on when the focus left never gets its release: drop the capture so
    // the next press does not go to a widget that may be gone by then.
    if (widget::FrameManager* frames = GameApplication::get().frameManager())
        frames->OnFocusLost();
    GameApplication::get().onDeactivate();
}

void GameWindow::onDestroying() { GameApplication::get().onWindowDestroying(); }

} // namespace framework
