#pragma once
// The receiver of input events: pointer positions in logical coordinates, button numbers (left 1,
// right 3), engine key codes and characters. The game application implements it and hands the
// events to the frame manager.

#include "Core/App/ResultCode.h"

namespace input {

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

class InputListener
{
public:
    virtual ~InputListener() = default;
    virtual CVResultEnum onPointerDown(const Point& position, int button) = 0;
    virtual CVResultEnum onPointerUp(const Point& position, int button) = 0;
    virtual CVResultEnum onPointerDoubleClick(const Point& position, int button) = 0;
    virtual CVResultEnum onPointerMove(const Point& position) = 0;
    virtual CVResultEnum onPointerDrag(const Point& position) = 0;
    virtual CVResultEnum onWheel(const Point& position, int delta) = 0;
    virtual CVResultEnum onPointerLeave(const Point& position) = 0;
    virtual CVResultEnum onKeyDown(int key) = 0;
    virtual CVResultEnum onKeyUp(int key) = 0;
    virtual CVResultEnum onChar(wchar_t character) = 0;
    // Point-list notifications (several pointers at once); the desktop input never raises them.
    virtual CVResultEnum onPointsDown(const Point*, int) { return CV_OK; }
    virtual CVResultEnum onPointsMove(const Point*, int) { return CV_OK; }
    virtual CVResultEnum onPointsUp(const Point*, int) { return CV_OK; }
};

/// Turns window pixels into logical coordinates.
class CoordConverter
{
public:
    virtual ~CoordConverter() = default;
    virtual Point toLogical(const Point& pixel) const = 0;
    /// Orientation 1: (window width − y, x); 3: (y, window height − x); else unchanged.
    Point rotate(const Point& point, int orientation, float windowWidth, float windowHeight) const
    {
        if (orientation == 1)
            return {windowWidth - point.y, point.x};
        if (orientation == 3)
            return {point.y, windowHeight - point.x};
        return point;
    }
};

} // namespace input
