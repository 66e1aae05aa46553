// libFuzzer target: the DDS reader and the S3TC decoder behind its hit mask.

#include "Core/Resource/DdsImage.h"
#include "Core/Resource/Null/TextureNull.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    render::ImageDataDDS image;
    if (image.openBytes(std::vector<std::uint8_t>(data, data + size), L".dds") != CV_OK)
        return 0;
    render::TextureNull texture;
    static_cast<void>(texture.CreateFromImage(image));
    return 0;
}
