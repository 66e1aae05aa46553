/*
 * Turns window events into listener calls and tracks key and button states. keyDown and keyUp
 * record raw down or up in mPlatformKeys and then run Update at once, which steps every key's
 * state from that raw table; Update also runs once per frame. Pointer events convert pixels
 * through the converter, store the position and set the button state before notifying the
 * listener. Key events are reported with engine codes taken from the reverse map.
 */
#include "Core/Input/Sdl/InputSdl.h"

#include "Core/App/WideText.h"

namespace input {

InputSdl::InputSdl(InputListener* listener, CoordConverter* converter)
    : mListener(listener), mConverter(converter), mKeyMap(buildKeyMap()), mReverse(buildReverseKeyMap(mKeyMap))
{
}

CVResultEnum InputSdl::Update()
{
    mModifiers = 0;
    for (int vk = 0; vk < kVirtualKeyCount; ++vk)
    {
        std::int32_t& state = mKeys[static_cast<std::size_t>(vk)];
        // A released key goes from 2 to 3 and otherwise to 0; a down key becomes 2 if it was 1 or
        // 2, and 1 otherwise. One press therefore gives 1, then 2 on each later step, then 3 and 0
        // after release.
        if (mPlatformKeys[static_cast<std::size_t>(vk)] == 0)
            state = state == 2 ? 3 : 0;
        else
            state = (state == 1 || state == 2) ? 2 : 1;
    }
    const std::pair<int, std::int32_t> bits[] = {{VK_LSHIFT, MOD_LSHIFT},   {VK_RSHIFT, MOD_RSHIFT},
                                                  {VK_LCONTROL, MOD_LCTRL}, {VK_RCONTROL, MOD_RCTRL},
                                                  {VK_LMENU, MOD_LALT},     {VK_RMENU, MOD_RALT}};
    for (const auto& [vk, bit] : bits)
    {
        // Only held keys (state 2) set modifier bits, so a modifier pressed in this step is not
        // yet in the mask.
        if (mKeys[static_cast<std::size_t>(vk)] == 2)
            mModifiers |= bit;
    }
    return CV_OK;
}

void InputSdl::setPlatformKey(int virtualKey, bool down)
{
    if (virtualKey <= 0 || virtualKey >= kVirtualKeyCount)
        return;
    mPlatformKeys[static_cast<std::size_t>(virtualKey)] = down ? 0x80 : 0;
    // The generic Shift, Control and Alt entries are recomputed after every change as the OR of
    // their two sides.
    const auto either = [this](int generic, int left, int right) {
        mPlatformKeys[static_cast<std::size_t>(generic)] =
            (mPlatformKeys[static_cast<std::size_t>(left)] | mPlatformKeys[static_cast<std::size_t>(right)]);
    };
    either(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    either(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    either(VK_MENU, VK_LMENU, VK_RMENU);
}

// After this, the next Update moves held keys to 3 and every other key to 0.
void InputSdl::clearPlatformKeys() { mPlatformKeys.fill(0); }

int InputSdl::keyState(int virtualKey) const
{
    if (virtualKey < 0 || virtualKey >= kVirtualKeyCount)
        return 0;
    return mKeys[static_cast<std::size_t>(virtualKey)];
}

int InputSdl::buttonState(int button) const
{
    if (button < 0 || button > 3)
        return 0;
    return mButtons[static_cast<std::size_t>(button)];
}

int InputSdl::engineKey(int virtualKey) const
{
    if (virtualKey < 0 || virtualKey >= kVirtualKeyCount)
        return 0;
    return mReverse[static_cast<std::size_t>(virtualKey)];
}

void InputSdl::pointerDown(float px, float py, int button)
{
    if (button < 0 || button > 3)
        return;
    mPosition = mConverter->toLogical({px, py});
    mButtons[static_cast<std::size_t>(button)] = 1;
    (void)mListener->onPointerDown(mPosition, button);
}

void InputSdl::pointerUp(float px, float py, int button)
{
    if (button < 0 || button > 3)
        return;
    mPosition = mConverter->toLogical({px, py});
    mButtons[static_cast<std::size_t>(button)] = 0;
    (void)mListener->onPointerUp(mPosition, button);
}

void InputSdl::pointerDoubleClick(float px, float py, int button)
{
    if (button < 0 || button > 3)
        return;
    mPosition = mConverter->toLogical({px, py});
    // State 4 marks a double click, and pointerMove does not count it as a drag.
    mButtons[static_cast<std::size_t>(button)] = 4;
    (void)mListener->onPointerDoubleClick(mPosition, button);
}

void InputSdl::pointerMove(float px, float py)
{
    mPosition = mConverter->toLogical({px, py});
    bool dragging = false;
    for (std::int32_t state : mButtons)
        dragging = dragging || state == 1 || state == 2;
    if (dragging)
        (void)mListener->onPointerDrag(mPosition);
    else
        (void)mListener->onPointerMove(mPosition);
}

void InputSdl::wheel(float px, float py, int distance)
{
    (void)mListener->onWheel(mConverter->toLogical({px, py}), distance);
}

void InputSdl::pointerLeave(float px, float py) { (void)mListener->onPointerLeave(mConverter->toLogical({px, py})); }

void InputSdl::keyDown(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey >= kVirtualKeyCount)
        return;
    setPlatformKey(virtualKey, true);
    (void)Update();
    // The Update above steps every key, so pressing Shift and then A makes Shift 2 and sets
    // MOD_LSHIFT. onKeyDown fires only on the step to 1, so a repeated keyDown moves 1 to 2 and is
    // not reported.
    if (mKeys[static_cast<std::size_t>(virtualKey)] == 1)
        (void)mListener->onKeyDown(engineKey(virtualKey));
    // Keys that produce a control character rather than text: text input does not report them.
    switch (virtualKey)
    {
    // These characters are sent on every keyDown, repeats included, because the switch sits
    // outside the state test.
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        (void)mListener->onChar(static_cast<wchar_t>(virtualKey));
        break;
    default:
        break;
    }
}

void InputSdl::keyUp(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey >= kVirtualKeyCount)
        return;
    setPlatformKey(virtualKey, false);
    // The release counts at once: a press that follows before the next frame is a new press.
    (void)Update();
    (void)mListener->onKeyUp(engineKey(virtualKey));
}

void InputSdl::text(std::string_view utf8)
{
    // The listener gets one onChar per decoded code point.
    for (wchar_t c : app::wideFromUtf8(utf8))
        (void)mListener->onChar(c);
}

} // namespace input
