#pragma once
// Engine key codes and the platform's virtual-key codes (the numbering the key states use, 0-255).
// keyMap[engine key] gives the virtual key (0 = none); reverseKeyMap[virtual key] gives the engine
// key, built by walking the engine codes upwards so that a later code wins: the main Enter key
// reports 271, virtual key 186 reports 59, and virtual key 0 reports 323.

#include <array>
#include <cstdint>

namespace input {

constexpr int kEngineKeyCount = 324;
constexpr int kVirtualKeyCount = 256;

// Engine key codes the code refers to by name.
enum EngineKey : int
{
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_RETURN = 13,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_DELETE = 127,
    KEY_KP_ENTER = 271,
    KEY_UP = 273,
    KEY_DOWN = 274,
    KEY_RIGHT = 275,
    KEY_LEFT = 276,
    KEY_F1 = 282,
};

// Virtual-key codes used by the engine itself.
enum VirtualKey : int
{
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18, // Alt
    VK_ESCAPE = 27,
    VK_LSHIFT = 160,
    VK_RSHIFT = 161,
    VK_LCONTROL = 162,
    VK_RCONTROL = 163,
    VK_LMENU = 164,
    VK_RMENU = 165,
};

// Modifier mask bits for held keys.
enum ModifierBit : std::int32_t
{
    MOD_LSHIFT = 0x1,
    MOD_RSHIFT = 0x2,
    MOD_LCTRL = 0x40,
    MOD_RCTRL = 0x80,
    MOD_LALT = 0x100,
    MOD_RALT = 0x200,
};

using KeyMap = std::array<std::uint8_t, kEngineKeyCount>;
using ReverseKeyMap = std::array<std::int32_t, kVirtualKeyCount>;

KeyMap buildKeyMap();
ReverseKeyMap buildReverseKeyMap(const KeyMap& keyMap);

} // namespace input
