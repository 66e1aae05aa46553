#pragma once
// A window for GL work outside the application (tests, tools, benchmarks): SDL video is started,
// a window with a GL 3.3 core surface is made (hidden unless asked otherwise). Under
// SDL_VIDEODRIVER=offscreen this needs no display at all.

#include "Core/App/ResultCode.h"

namespace render {

/// Creates the window; out receives an SDL_Window* for RenderGL::InitRender.
CVResultEnum createGlWindowSdl(int width, int height, bool visible, void*& outWindow);
/// Destroys the window (after the renderer is gone). SDL video stays initialised for the process.
void destroyGlWindowSdl(void* window);

} // namespace render
