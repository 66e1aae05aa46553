#pragma once
// Writes small layered `.psd` files for tests: RGB, 8 bits per channel, layer records with bounds,
// opacity, Pascal and Unicode names and group dividers, channel data raw, PackBits or zip. Layers
// are given bottom to top, the way the file stores them.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

enum class PsdCompression
{
    Raw = 0,
    PackBits = 1,
    Zip = 2,
};

struct PsdTestLayer
{
    enum class Kind
    {
        Layer,
        GroupStart, // the record that names a group; it follows the group's layers in the file
        GroupEnd,   // the hidden divider that precedes a group's layers in the file
    };

    std::string name;             // Pascal name, stored as given
    std::u16string unicodeName;   // written as a "luni" block when not empty
    Kind kind = Kind::Layer;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t opacity = 255;
    std::vector<std::uint32_t> pixels; // ARGB, width * height; empty means a fill of `fill`
    std::uint32_t fill = 0xFF808080u;
    bool writeAlpha = true;
    PsdCompression compression = PsdCompression::Raw;
};

/// A whole `.psd` file of the given canvas size holding the layers (bottom first).
std::vector<std::uint8_t> writePsd(std::int32_t width, std::int32_t height, const std::vector<PsdTestLayer>& layers);

/// Convenience: a plain layer.
PsdTestLayer psdLayer(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                      std::int32_t height, std::uint32_t fill = 0xFF808080u);
PsdTestLayer psdGroupStart(const std::string& name);
PsdTestLayer psdGroupEnd();

} // namespace testsupport
