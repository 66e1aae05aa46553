// libFuzzer target: the PSD reader (records, then every layer's pixels).

#include "Core/File/PsdReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    file::PsdDocument doc;
    if (doc.parse(std::vector<std::uint8_t>(data, data + size)) != CV_OK)
        return 0;
    for (const file::PsdLayerRecord& layer : doc.layers())
    {
        std::vector<std::uint32_t> pixels;
        static_cast<void>(doc.decodeLayer(layer, pixels));
    }
    return 0;
}
