// libFuzzer target: the layers.xml reader.

#include "Core/File/PsdFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<base::ImageInfo> layers;
    // The return value is discarded. Any bytes must parse or be refused without faults, whatever
    // is left in layers.
    static_cast<void>(file::parseLayersXml(std::string(reinterpret_cast<const char*>(data), size), L"fuzz/",
                                           layers, L"fuzz/layers.xml"));
    return 0;
}
