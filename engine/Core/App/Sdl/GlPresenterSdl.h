#pragma once
// Stand-in presenter until the renderer takes over the window: creates the window's OpenGL 3.3
// core context, clears the back buffer and swaps. The real renderer replaces it wholesale (the
// application's frame calls beginScene / clear / endScene at the same points).

#include "Core/App/ResultCode.h"

struct SDL_Window;

namespace app {

class GlPresenterSdl
{
public:
    GlPresenterSdl() = default;
    GlPresenterSdl(const GlPresenterSdl&) = delete;
    GlPresenterSdl& operator=(const GlPresenterSdl&) = delete;
    ~GlPresenterSdl();

    /// Creates the context on the window; CV_FAIL with a log line when the driver refuses.
    CVResultEnum init(SDL_Window* window);
    bool canDraw() const { return mContext != nullptr && mWindow != nullptr; }
    void beginScene(int width, int height);
    void clear(float r, float g, float b, float a);
    /// Swaps without waiting for the vertical blank.
    void endScene();
    void release();

private:
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    void (*mClearColor)(float, float, float, float) = nullptr;
    void (*mClear)(unsigned) = nullptr;
    void (*mViewport)(int, int, int, int) = nullptr;
};

} // namespace app
