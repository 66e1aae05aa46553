/*
 * Fills the engine-to-virtual-key table by hand and derives the reverse table from it; engine
 * codes that are not listed stay 0.
 */
#include "Core/Input/KeyMap.h"

namespace input {

KeyMap buildKeyMap()
{
    KeyMap map{};
    for (int key : {8, 9, 12, 13, 19, 27, 32})
        map[static_cast<std::size_t>(key)] = static_cast<std::uint8_t>(key);
    for (int key = 48; key <= 57; ++key)
        map[static_cast<std::size_t>(key)] = static_cast<std::uint8_t>(key);
    map[58] = 186;
    map[59] = 186;
    // Lowercase letter codes map 32 lower; for example, 97 gives 65.
    for (int key = 97; key <= 122; ++key)
        map[static_cast<std::size_t>(key)] = static_cast<std::uint8_t>(key - 32);
    map[127] = 46;
    // Ten consecutive engine codes map onto a consecutive run: 256 gives 96 and 265 gives 105.
    for (int key = 256; key <= 265; ++key)
        map[static_cast<std::size_t>(key)] = static_cast<std::uint8_t>(96 + key - 256);
    const std::uint8_t keypad[] = {110, 111, 106, 109, 107, 13};
    for (int i = 0; i < 6; ++i)
        map[static_cast<std::size_t>(266 + i)] = keypad[i];
    const std::uint8_t arrows[] = {38, 40, 39, 37};
    for (int i = 0; i < 4; ++i)
        map[static_cast<std::size_t>(273 + i)] = arrows[i];
    const std::uint8_t navigation[] = {45, 36, 35, 33, 34};
    for (int i = 0; i < 5; ++i)
        map[static_cast<std::size_t>(277 + i)] = navigation[i];
    // In the same way, 282-296 give 112-126.
    for (int key = 282; key <= 296; ++key)
        map[static_cast<std::size_t>(key)] = static_cast<std::uint8_t>(112 + key - 282);
    map[300] = 144;
    map[301] = 20;
    map[302] = 145;
    const std::uint8_t modifiers[] = {161, 160, 163, 162, 164, 165};
    for (int i = 0; i < 6; ++i)
        map[static_cast<std::size_t>(303 + i)] = modifiers[i];
    map[311] = 91;
    map[312] = 92;
    map[315] = 47;
    map[316] = 42;
    map[317] = 44;
    return map;
}

ReverseKeyMap buildReverseKeyMap(const KeyMap& keyMap)
{
    ReverseKeyMap reverse{};
    for (int code = 0; code < kEngineKeyCount; ++code)
        reverse[keyMap[static_cast<std::size_t>(code)]] = code;
    return reverse;
}

} // namespace input
