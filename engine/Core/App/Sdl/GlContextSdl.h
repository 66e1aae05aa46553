#pragma once
// The OpenGL context every SDL window of the engine asks for; call before SDL_CreateWindow.

namespace app {

/// OpenGL 3.3 core, double-buffered, with a colour buffer only: the renderer draws in painter's
/// order and never needs a depth or stencil buffer on the window. (Without them Mesa's llvmpipe
/// can shade screen-aligned quads as rectangles, each pixel once.)
void requestGlContextSdl();

} // namespace app
