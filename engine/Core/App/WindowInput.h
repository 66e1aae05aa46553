#pragma once
// What the window hands its input events to (the input object implements it). Positions are
// window pixels; keys are virtual-key codes.

#include <string_view>

namespace app {

class WindowInput
{
public:
    virtual ~WindowInput() = default;
    virtual void pointerDown(float px, float py, int button) = 0;
    virtual void pointerUp(float px, float py, int button) = 0;
    virtual void pointerDoubleClick(float px, float py, int button) = 0;
    virtual void pointerMove(float px, float py) = 0;
    virtual void wheel(float px, float py, int distance) = 0;
    virtual void pointerLeave(float px, float py) = 0;
    virtual void keyDown(int virtualKey) = 0;
    virtual void keyUp(int virtualKey) = 0;
    virtual void text(std::string_view utf8) = 0;
};

} // namespace app
