#pragma once
// The portable window: the SDL window plus its outer size.

#include "Core/App/Sdl/WindowSdl.h"

namespace app {

class Window : public WindowSdl
{
public:
    using WindowSdl::WindowSdl;

    virtual std::int32_t width() const { return outerSize().width; }
    virtual std::int32_t height() const { return outerSize().height; }
};

} // namespace app
