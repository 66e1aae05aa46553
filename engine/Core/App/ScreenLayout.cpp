/*
 * Places the window first: centred in the chosen monitor's work area when windowed and it fits,
 * else covering the monitor. Then it compares the reduced ratios W:H, Wmax:H and client width to
 * height to choose letterbox, pillarbox or neither. From that it derives the visible logical width
 * V, the picture size pw × ph, the bars and the converter. Last it chooses an offscreen target or
 * a direct view transform.
 */
#include "Core/App/ScreenLayout.h"

#include "Core/App/Log.h"

#include <numeric>

namespace app {
namespace {

struct Ratio
{
    std::uint32_t w = 0;
    std::uint32_t h = 0;
};

// Reduces to lowest terms, e.g. 1024:768 gives 4:3 and 1366:768 gives 683:384; only 0:0 has gcd 0
// and gives 0:0.
Ratio ratio(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t g = std::gcd(a, b);
    if (g == 0)
        return {};
    return {a / g, b / g};
}

} // namespace

Affine2D Affine2D::translation(float x, float y) { return Affine2D{{1, 0, 0, 0, 1, 0, x, y, 1}}; }

Affine2D Affine2D::scaling(float x, float y) { return Affine2D{{x, 0, 0, 0, y, 0, 0, 0, 1}}; }

Affine2D Affine2D::then(const Affine2D& next) const
{
    Affine2D out;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += m[r * 3 + k] * next.m[k * 3 + c];
            out.m[r * 3 + c] = sum;
        }
    }
    return out;
}

void Affine2D::apply(float x, float y, float& outX, float& outY) const
{
    outX = x * m[0] + y * m[3] + m[6];
    outY = x * m[1] + y * m[4] + m[7];
}

const Monitor* layoutMonitor(const MonitorList& monitors)
{
    for (const Monitor& monitor : monitors)
    {
        if (monitor.primary)
            return &monitor;
    }
    return monitors.empty() ? nullptr : &monitors.front();
}

CVResultEnum computeScreenLayout(const LogicalScreen& screen, const MonitorList& monitors, bool windowed,
                                 const OuterSizeFn& outerSizeFor, ScreenLayout& layout)
{
    const Monitor* monitor = layoutMonitor(monitors);
    if (!monitor)
    {
        CV_LOG_ERROR(L"Screen layout: no monitor to place the window on\n");
        return CV_FAIL;
    }
    // These checks keep the ratios below free of zero terms, which the aspect comparisons divide
    // by.
    if (screen.width == 0 || screen.height == 0 || screen.maxWidth == 0)
    {
        CV_LOG_ERROR(L"Screen layout: the logical screen %ux%u (max width %u) is empty\n", screen.width,
                     screen.height, screen.maxWidth);
        return CV_FAIL;
    }

    RenderInitParam& render = layout.render;
    render.fellBackToFullScreen = false;
    bool placedWindowed = false;
    if (windowed)
    {
        const IntSize client{static_cast<std::int32_t>(screen.maxWidth), static_cast<std::int32_t>(screen.height)};
        const IntSize outer = outerSizeFor ? outerSizeFor(client) : client;
        const IntRect& work = monitor->workArea;
        if (outer.width <= work.width && outer.height <= work.height)
        {
            render.clientSize = client;
            layout.outerSize = outer;
            // Example: a 1920 × 1040 work area at (0, 40) and a 1380 × 800 outer size give x =
            // 270, y = 160.
            layout.x = (work.width - outer.width) / 2 + work.x;
            layout.y = (work.height - outer.height) / 2 + work.y;
            render.windowed = true;
            placedWindowed = true;
        }
        else
        {
            render.fellBackToFullScreen = true;
        }
    }
    if (!placedWindowed)
    {
        render.clientSize = {monitor->monitor.width, monitor->monitor.height};
        layout.outerSize = render.clientSize;
        layout.x = monitor->monitor.x;
        layout.y = monitor->monitor.y;
        render.windowed = false;
    }

    if (render.clientSize.width <= 0 || render.clientSize.height <= 0)
    {
        CV_LOG_ERROR(L"Screen layout: the monitor reports an empty size %dx%d\n", render.clientSize.width,
                     render.clientSize.height);
        return CV_FAIL;
    }

    const std::uint32_t W = screen.width;
    const std::uint32_t H = screen.height;
    const std::uint32_t cw = static_cast<std::uint32_t>(render.clientSize.width);
    const std::uint32_t ch = static_cast<std::uint32_t>(render.clientSize.height);
    const Ratio A = ratio(W, H);
    const Ratio B = ratio(screen.maxWidth, H);
    const Ratio D = ratio(cw, ch);

    std::uint32_t pw = cw;
    std::uint32_t ph = ch;
    std::uint32_t visible = 0;
    layout.barsEnabled = false;
    layout.sideBars = false;
    layout.bars[0] = {};
    layout.bars[1] = {};
    const float fcw = static_cast<float>(cw);
    const float fch = static_cast<float>(ch);
    if (A.h * D.w / D.h < A.w || D.w < A.w * D.h / A.h)
    {
        // Narrower than the design area: letterbox.
        ph = A.h * cw / A.w;
        // Example: a 1280 × 1024 client with the default sizes gives D = 5:4; 3 × 5 / 4 = 3 < 4,
        // so ph = 960, bars of 32 pixels, visible = 1024.
        layout.barsEnabled = true;
        const float barHeight = (fch - static_cast<float>(ph)) * 0.5f;
        layout.bars[0] = {0.0f, 0.0f, fcw, barHeight};
        layout.bars[1] = {0.0f, fch - barHeight, fcw, barHeight};
        visible = A.w * H / A.h;
    }
    else if (D.h * B.w / B.h < D.w || B.w < B.h * D.w / D.h)
    {
        // Wider than the widest logical screen: pillarbox.
        pw = B.w * ch / B.h;
        // Example: a 2560 × 1080 client gives D = 64:27; 27 × 683 / 384 = 48 < 64, so pw = 1920,
        // bars of 320 pixels, visible = 1366.
        layout.barsEnabled = true;
        layout.sideBars = true;
        const float barWidth = (fcw - static_cast<float>(pw)) * 0.5f;
        layout.bars[0] = {0.0f, 0.0f, barWidth, fch};
        layout.bars[1] = {fcw - barWidth, 0.0f, barWidth, fch};
        visible = B.w * H / B.h;
    }
    else
    {
        // Example: 1920 × 1080 gives D = 16:9, which passes neither test, and visible = 16 × 768 /
        // 9 = 1365 after integer division.
        visible = D.w * H / D.h;
    }

    const float V = static_cast<float>(visible);
    const float fH = static_cast<float>(H);
    const float fpw = static_cast<float>(pw);
    const float fph = static_cast<float>(ph);
    // The visible area is centred on the design area, so leftX is negative when V exceeds W: 1365
    // gives -170.5.
    const float leftX = (static_cast<float>(W) - V) * 0.5f;
    layout.visibleArea = {leftX, 0.0f, V, fH};

    // With these values, (pixelX + converterOffsetX) × converterScaleX equals (pixelX − (cw −
    // pw)/2) × V/pw + leftX, so the picture's left edge maps to leftX.
    layout.converterScaleX = V / fpw;
    layout.converterScaleY = fH / fph;
    layout.converterOffsetX = (fpw - fcw) * 0.5f + leftX / layout.converterScaleX;
    layout.converterOffsetY = (fph - fch) * 0.5f;

    // A picture taller than H pixels is drawn at V × H into a target, then scaled by pw/V and ph/H
    // and centred in the window; 1920 × 1080 takes this path since 1080 > 768.
    if (H < ph)
    {
        render.useOffscreenTarget = true;
        render.targetSize = {static_cast<std::int32_t>(visible), static_cast<std::int32_t>(H)};
        render.targetView = Affine2D::translation(-leftX, 0.0f);
        render.targetDrawScaleX = fpw / V;
        render.targetDrawScaleY = fph / fH;
        render.targetCentreX = fcw * 0.5f;
        render.targetCentreY = fch * 0.5f;
        render.view = Affine2D{};
        render.projection = render.clientSize;
        render.pictureScaleX = 1.0f;
        render.pictureScaleY = 1.0f;
        render.pictureOffsetX = 0.0f;
        render.pictureOffsetY = 0.0f;
    }
    else
    {
        render.useOffscreenTarget = false;
        render.targetSize = {};
        render.targetView = Affine2D{};
        render.targetDrawScaleX = 1.0f;
        render.targetDrawScaleY = 1.0f;
        render.targetCentreX = 0.0f;
        render.targetCentreY = 0.0f;
        const float sx = fpw / V;
        const float sy = fph / fH;
        const float tx = (fcw - fpw) * 0.5f;
        const float ty = (fch - fph) * 0.5f;
        // The view shifts leftX to 0, scales to picture pixels and centres the picture; a 1024 ×
        // 768 client gives sx = sy = 1 and no offset.
        render.view = Affine2D::translation(-leftX, 0.0f).then(Affine2D::scaling(sx, sy)).then(Affine2D::translation(tx, ty));
        render.projection = render.clientSize;
        render.pictureScaleX = sx;
        render.pictureScaleY = sy;
        render.pictureOffsetX = tx / sx - leftX;
        render.pictureOffsetY = ty / sy;
        // Bars go back through the inverse of the view into logical units, so they are drawn
        // through the same view.
        if (layout.barsEnabled)
        {
            for (FloatRect& bar : layout.bars)
                bar = {(bar.x - tx) / sx + leftX, (bar.y - ty) / sy, bar.width / sx, bar.height / sy};
        }
    }
    return CV_OK;
}

} // namespace app
