#pragma once
// Maps the game's logical screen (H units high, W to Wmax units wide, a W × H design area centred
// in it) onto a window or a monitor: window placement, picture size, bars where the aspect ratio
// does not fit, the pixel → logical converter, and either direct drawing through a view transform
// or drawing into an offscreen target that is then scaled onto the window.
//
// computeScreenLayout is a pure function of the logical sizes, the monitor list and the requested
// mode, so every monitor shape can be checked without a display.

#include "Core/App/Monitor.h"
#include "Core/App/ResultCode.h"

#include <array>
#include <cstdint>
#include <functional>

namespace app {

struct LogicalScreen
{
    std::uint32_t width = 1024;   // W: the design width
    std::uint32_t height = 768;   // H
    std::uint32_t maxWidth = 1366; // Wmax: the widest logical screen shown
};

struct IntSize
{
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct FloatRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// Row-vector 2D affine transform, p' = [x y 1] × m (the last row holds the translation).
struct Affine2D
{
    std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    static Affine2D translation(float x, float y);
    static Affine2D scaling(float x, float y);
    /// this, then `next`.
    Affine2D then(const Affine2D& next) const;
    void apply(float x, float y, float& outX, float& outY) const;
};

/// What the renderer needs to start drawing into a window.
struct RenderInitParam
{
    IntSize clientSize;      // Cw, Ch: the back buffer size
    bool windowed = true;
    bool useOffscreenTarget = true;
    Affine2D view;           // logical → window pixels when drawing directly
    IntSize projection;      // the area the projection covers (Cw × Ch)
    float pictureScaleX = 1.0f; // sx, sy
    float pictureScaleY = 1.0f;
    float pictureOffsetX = 0.0f;
    float pictureOffsetY = 0.0f;
    bool fellBackToFullScreen = false;
    IntSize targetSize;      // V × H when a target is used
    Affine2D targetView;     // logical → target pixels
    float targetDrawScaleX = 1.0f; // target pixels → window pixels
    float targetDrawScaleY = 1.0f;
    float targetCentreX = 0.0f;    // where the target's centre lands in the window
    float targetCentreY = 0.0f;
};

struct ScreenLayout
{
    std::int32_t x = 0; // window position
    std::int32_t y = 0;
    IntSize outerSize;
    RenderInitParam render;

    // Derived values the application keeps.
    FloatRect visibleArea;   // logical: left x, 0, V, H
    bool barsEnabled = false;
    bool sideBars = false;   // bars left and right instead of top and bottom
    FloatRect bars[2];       // window pixels with a target, logical units when drawing directly
    float converterScaleX = 1.0f;
    float converterScaleY = 1.0f;
    float converterOffsetX = 0.0f;
    float converterOffsetY = 0.0f;
};

/// The outer window size whose client area has the given size, for the windowed style.
using OuterSizeFn = std::function<IntSize(IntSize client)>;

/// The monitor a layout uses: the first primary one, else the first; nullptr for an empty list.
const Monitor* layoutMonitor(const MonitorList& monitors);

/// Fills `layout` for the requested mode. A windowed request whose window does not fit into the
/// work area falls back to full screen (render.fellBackToFullScreen). Fails (with a log line)
/// when there is no monitor or a size is zero.
CVResultEnum computeScreenLayout(const LogicalScreen& screen, const MonitorList& monitors, bool windowed,
                                 const OuterSizeFn& outerSizeFor, ScreenLayout& layout);

} // namespace app
