#pragma once
// The input object of the application, on the back end the application chose: the window hands
// it its events (app::WindowInput), it passes them on to one listener in logical coordinates, and
// Update advances the key states once per frame.
//
//   std::unique_ptr<input::Input> in = input::createInput(app::BackEnd::Platform, listener, converter);
//   window.create(...);     // the window feeds *in
//   in->Update();           // once per frame

#include "Core/App/BackEnd.h"
#include "Core/App/ResultCode.h"
#include "Core/App/WindowInput.h"
#include "Core/Input/InputListener.h"

#include <cstdint>
#include <memory>

namespace input {

class Input : public app::WindowInput
{
public:
    /// Advances the key states (0 up, 1 pressed, 2 held, 3 released) by one frame.
    virtual CVResultEnum Update() = 0;
    /// The state of a virtual key, or of a pointer button (1 left, 2 middle, 3 right).
    virtual int keyState(int virtualKey) const = 0;
    virtual int buttonState(int button) const = 0;
    /// The modifier mask (MOD_* bits) of the last Update.
    virtual std::int32_t modifiers() const = 0;
    /// The last pointer position, in logical coordinates.
    virtual Point lastPosition() const = 0;
};

/// The input object of a back end: InputSdl for the platform, InputNull for none.
std::unique_ptr<Input> createInput(app::BackEnd backEnd, InputListener* listener, CoordConverter* converter);

} // namespace input
