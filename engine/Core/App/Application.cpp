/*
 * Starts the application: run calls the Init hook, ignores its result, and skips the loop if a
 * finish was already requested.
 */
#include "Core/App/Application.h"

namespace app {

Application::Application() { adoptInstance(this); }

Application::~Application() = default;

CVResultEnum Application::Init() { return CV_OK; }

CVResultEnum Application::run()
{
    (void)Init();
    if (isFinishRequested())
        return CV_OK;
    runLoop();
    return CV_OK;
}

} // namespace app
