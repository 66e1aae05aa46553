#include "Core/Resource/ImageLoader.h"

#include "Core/File/ImageInfo.h"
#include "Core/Resource/DdsImage.h"
#include "Core/Resource/GifImage.h"
#include "Core/Resource/PsdLayerImage.h"
#include "Core/Resource/Sdl/ImageDataSdl.h"

namespace render {

std::unique_ptr<ImageData> ImageLoader::makeDecoder(const std::wstring& extension, const base::ImageInfo* info)
{
    if (info && info->fromLayeredFile)
        return std::make_unique<ImageDataRaw>(info->rect.width, info->rect.height);
    if (extension == L".dds")
        return std::make_unique<ImageDataDDS>();
    // GIF has its own decoder: SDL2_image's crashes on damaged GIF data.
    if (extension == L".gif")
        return std::make_unique<ImageDataGif>();
    if (extension == L".bmp" || extension == L".jpg" || extension == L".png" || extension == L".tga")
        return std::make_unique<ImageDataSdl>();
    return nullptr;
}

std::unique_ptr<ImageData> ImageLoader::create(base::Stream& stream, const std::wstring& extension,
                                               const base::ImageInfo* info, CVResultEnum* openResult) const
{
    std::unique_ptr<ImageData> image = makeDecoder(extension, info);
    if (!image)
        return nullptr;
    const CVResultEnum result = image->open(stream, extension);
    if (openResult)
        *openResult = result;
    return image;
}

} // namespace render
