#include "Core/Render/GL/GlWindowSdl.h"

#include "Core/App/Log.h"
#include "Core/App/Sdl/GlContextSdl.h"

#include <SDL.h>

namespace render {

CVResultEnum createGlWindowSdl(int width, int height, bool visible, void*& outWindow)
{
    outWindow = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        CV_LOG_ERROR(L"SDL video cannot start: %s\n", SDL_GetError());
        return CV_FAIL;
    }
    // One extra reference keeps the GL driver loaded when the last GL window goes, so that its
    // remaining allocations stay reachable (the sanitizer build reports them otherwise).
    static const bool pinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)pinned;
    app::requestGlContextSdl();
    SDL_Window* window = SDL_CreateWindow("Corvane", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN));
    if (window == nullptr)
    {
        CV_LOG_ERROR(L"Cannot create a %d x %d GL window: %s\n", width, height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return CV_FAIL;
    }
    outWindow = window;
    return CV_OK;
}

void destroyGlWindowSdl(void* window)
{
    // SDL video stays up: quitting it unloads the GL driver, whose remaining allocations then show
    // up as leaks in the sanitizer build.
    if (window != nullptr)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window));
}

} // namespace render
