// SDL video start-up and the monitor list.

#include "Core/App/Log.h"
#include "Core/App/Monitor.h"
#include "Core/App/Sdl/WindowSdl.h"

#include <SDL.h>

namespace app {

CVResultEnum initVideo()
{
    // Once video is up, later calls return at once; enumerateMonitors relies on this to start SDL
    // on demand.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return CV_OK;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        CV_LOG_ERROR(L"Cannot open the display: %s\n", SDL_GetError());
        return CV_FAIL;
    }
    return CV_OK;
}

// The list is cleared first, so a false result always leaves it empty; true with zero displays is
// possible.
bool enumerateMonitors(MonitorList& monitors)
{
    monitors.clear();
    if (initVideo() != CV_OK)
        return false;
    const int count = SDL_GetNumVideoDisplays();
    if (count < 0)
    {
        CV_LOG_ERROR(L"Cannot list the displays: %s\n", SDL_GetError());
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        SDL_Rect bounds{};
        SDL_Rect usable{};
        // A display whose bounds cannot be read ends the list there; the displays before it are
        // kept and true is still returned.
        if (SDL_GetDisplayBounds(i, &bounds) != 0)
            break;
        // Without a usable area, the work area is the full display.
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0)
            usable = bounds;
        Monitor monitor;
        monitor.monitor = {bounds.x, bounds.y, bounds.w, bounds.h};
        monitor.workArea = {usable.x, usable.y, usable.w, usable.h};
        // SDL numbers the primary display 0.
        monitor.primary = i == 0;
        monitors.push_back(monitor);
    }
    return true;
}

} // namespace app
