/*
 * Owns one OpenGL context on an SDL window and drives a frame with it: init creates the context
 * and loads three GL entry points, beginScene sets the viewport, clear fills the back buffer and
 * endScene swaps. Each drawing call does nothing unless canDraw() holds, so calls before init or
 * after release have no effect.
 */
#include "Core/App/Sdl/GlPresenterSdl.h"

#include "Core/App/Log.h"

#include <SDL.h>

namespace app {
namespace {

constexpr unsigned kColorBufferBit = 0x00004000; // GL_COLOR_BUFFER_BIT

// Looks up a GL entry point by name; SDL_GL_CreateContext makes the new context current, which the
// lookups in init depend on.
template <class F> F glFunction(const char* name) { return reinterpret_cast<F>(SDL_GL_GetProcAddress(name)); }

} // namespace

GlPresenterSdl::~GlPresenterSdl() { release(); }

CVResultEnum GlPresenterSdl::init(SDL_Window* window)
{
    // A second init first deletes any earlier context.
    release();
    if (!window)
        return CV_FAIL;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        CV_LOG_ERROR(L"Cannot create the OpenGL 3.3 context: %s\n", SDL_GetError());
        return CV_FAIL;
    }
    mWindow = window;
    mContext = context;
    SDL_GL_SetSwapInterval(0);
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    using Viewport = void (*)(int, int, int, int);
    mClearColor = glFunction<ClearColor>("glClearColor");
    mClear = glFunction<Clear>("glClear");
    mViewport = glFunction<Viewport>("glViewport");
    // If any entry point is missing, the context is deleted again, so canDraw() turns false.
    if (!mClearColor || !mClear || !mViewport)
    {
        CV_LOG_ERROR(L"The OpenGL driver lacks glClear, glClearColor or glViewport\n");
        release();
        return CV_FAIL;
    }
    return CV_OK;
}

void GlPresenterSdl::beginScene(int width, int height)
{
    if (canDraw())
        mViewport(0, 0, width, height);
}

void GlPresenterSdl::clear(float r, float g, float b, float a)
{
    if (!canDraw())
        return;
    mClearColor(r, g, b, a);
    mClear(kColorBufferBit);
}

void GlPresenterSdl::endScene()
{
    if (canDraw())
        SDL_GL_SwapWindow(mWindow);
}

void GlPresenterSdl::release()
{
    if (mContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    mContext = nullptr;
    mWindow = nullptr;
}

} // namespace app
