#pragma once
// The monitor list the screen layout reads: one record per display, in the platform's order.

#include <cstdint>
#include <vector>

namespace app {

struct IntRect
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct Monitor
{
    IntRect monitor;  // the whole display, in desktop pixels
    IntRect workArea; // the part not covered by panels and docks
    bool primary = false;
};

using MonitorList = std::vector<Monitor>;

/// Clears the list and appends every display. A display whose bounds cannot be read ends the
/// walk with the displays read so far. Returns false when the platform could not be asked at all.
bool enumerateMonitors(MonitorList& monitors);

} // namespace app
