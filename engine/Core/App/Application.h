#pragma once
// The one application object. The first call of app::Application::instance() creates the game's
// class through the factory the game sets with app::Application::setFactory() before that call.
//
//   process entry: instance() → setArguments → platformInit (exit 1 on failure) → run → exitCode()
//   run: Init (result not examined), then the run loop unless a finish was already requested.

#include "Core/App/Sdl/ApplicationSdl.h"
#include "Core/App/Singletone.h"

namespace app {

class Application : public base::Singletone<Application>, public ApplicationSdl
{
public:
    Application();
    ~Application() override;

    /// The start-up sequence; the base does nothing beyond the platform hook.
    virtual CVResultEnum Init();
    /// Init, then the run loop.
    virtual CVResultEnum run();
};

} // namespace app
