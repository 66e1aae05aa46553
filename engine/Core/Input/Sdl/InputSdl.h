#pragma once
// The input object: turns the window's events into engine input events for one listener.
// Positions arrive in window pixels and leave in logical coordinates through the converter; keys
// arrive as virtual-key codes and leave as engine key codes; characters come from text input.
//
// Key states (per virtual key): 0 up, 1 pressed since the last Update, 2 held, 3 released since
// the last Update. They advance only in Update, which runs once per frame and once per key press.

#include "Core/App/ResultCode.h"
#include "Core/Input/Input.h"
#include "Core/Input/KeyMap.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace input {

class InputSdl final : public Input
{
public:
    InputSdl(InputListener* listener, CoordConverter* converter);

    /// Advances the key states from the platform keyboard state and rebuilds the modifier mask.
    CVResultEnum Update() override;

    // Event entry points, called by the window for its own events.
    void pointerDown(float px, float py, int button) override;
    void pointerUp(float px, float py, int button) override;
    void pointerDoubleClick(float px, float py, int button) override;
    void pointerMove(float px, float py) override;
    void wheel(float px, float py, int distance) override;
    void pointerLeave(float px, float py) override;
    /// A key press (or an auto-repeat) of a virtual key.
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;
    /// UTF-8 text typed by the user: one onChar per character.
    void text(std::string_view utf8) override;

    /// The platform keyboard state the next Update reads (also sets the generic shift, control
    /// and alt keys from their left and right keys).
    void setPlatformKey(int virtualKey, bool down);
    void clearPlatformKeys();

    int keyState(int virtualKey) const override;
    int buttonState(int button) const override;
    std::int32_t modifiers() const override { return mModifiers; }
    Point lastPosition() const override { return mPosition; }
    int engineKey(int virtualKey) const;

private:
    InputListener* mListener;
    CoordConverter* mConverter;
    Point mPosition;
    std::array<std::int32_t, 4> mButtons{};
    std::array<std::int32_t, kVirtualKeyCount> mKeys{};
    std::array<std::uint8_t, kVirtualKeyCount> mPlatformKeys{};
    KeyMap mKeyMap;
    ReverseKeyMap mReverse;
    std::int32_t mModifiers = 0;
};

} // namespace input
