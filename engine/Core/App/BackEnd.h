#pragma once
// Which back ends the application frame runs on: the platform's (an SDL window, GL rendering, SDL
// input) or none at all (no window, render::RenderNull, input::InputNull), for tests and tools that
// run screens without a display. The dispatch headers (Window.h, Input.h, RenderBackEnd.h) create
// the matching objects.

namespace app {

enum class BackEnd
{
    Platform,
    Null,
};

} // namespace app
