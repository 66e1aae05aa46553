// libFuzzer target: the whole image loading path as the game takes it. The first byte declares the
// file's extension and how it is found: as an image file by its name, as a layer of a layered
// folder, or as such a layer with a second file of the same name behind it. The rest is the file's
// bytes, loaded through resource::loadImage into a null texture.

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/TextEncoding.h"
#include "Core/Resource/Image.h"
#include "Core/Resource/ImageData.h"
#include "Core/Resource/Null/TextureNull.h"
#include "Core/Resource/ResourceTexture.h"
#include "FuzzScratch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The game's image extensions, formats it never decodes, and none.
const char* const kExtensions[] = {".jpg", ".png", ".bmp", ".tga", ".gif", ".dds", ".svg", ".xcf", ""};
constexpr std::size_t kExtensionCount = sizeof kExtensions / sizeof kExtensions[0];

const char* const kLayers = R"(<Layers><Layer name="l" x="0" y="0" width="8" height="8" opacity="255"/></Layers>)";

void removeLayerFiles()
{
    for (const char* ext : kExtensions)
        unlink((fuzz::scratchFolder() + "layered/l" + ext).c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string folder = fuzz::scratchFolder();
    mkdir((folder + "layered").c_str(), 0700);
    fuzz::writeScratch("layered/layers.xml", reinterpret_cast<const std::uint8_t*>(kLayers), std::strlen(kLayers));
    if (file::FileManager::instance().setDataPath(toWide(folder)) != CV_OK)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string ext = kExtensions[data[0] % kExtensionCount];
    const int how = (data[0] / kExtensionCount) % 3;
    render::TextureFactoryNull factory;
    std::unique_ptr<render::Image> image;
    CVResultEnum result = CV_FAIL;
    if (how == 0)
    {
        fuzz::writeScratch("image" + ext, data + 1, size - 1);
        result = resource::loadImage(&factory, toWide("image" + ext), nullptr, image);
    }
    else
    {
        removeLayerFiles();
        fuzz::writeScratch("layered/l" + ext, data + 1, size - 1);
        if (how == 2 && ext != ".png")
            fuzz::writeScratch("layered/l.png", data + 1, size - 1);
        std::unique_ptr<file::ImageContainer> layered =
            file::openImageContainer(file::FileManager::instance(), L"layered");
        if (!layered)
            __builtin_trap();
        result = resource::loadImage(&factory, L"l", layered.get(), image);
    }
    if (result == CV_OK)
    {
        const render::Texture* texture = image ? image->texture() : nullptr;
        if (!texture || !render::imageSizeAcceptable(texture->width(), texture->height()) ||
            texture->alphaMask().width() != texture->width())
            __builtin_trap(); // a loaded picture has a sane size and a mask of that size
    }
    return 0;
}
