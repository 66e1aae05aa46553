#pragma once
// The input object of the null back end: there is no device, so no event ever arrives and every
// key and button stays up. Tests drive screens by calling the application's listener entry points
// (GameApplication::onPointerDown and the like) directly, in logical coordinates.

#include "Core/Input/Input.h"

namespace input {

class InputNull final : public Input
{
public:
    CVResultEnum Update() override { return CV_OK; }
    int keyState(int) const override { return 0; }
    int buttonState(int) const override { return 0; }
    std::int32_t modifiers() const override { return 0; }
    Point lastPosition() const override { return {}; }

    void pointerDown(float, float, int) override {}
    void pointerUp(float, float, int) override {}
    void pointerDoubleClick(float, float, int) override {}
    void pointerMove(float, float) override {}
    void wheel(float, float, int) override {}
    void pointerLeave(float, float) override {}
    void keyDown(int) override {}
    void keyUp(int) override {}
    void text(std::string_view) override {}
};

} // namespace input
