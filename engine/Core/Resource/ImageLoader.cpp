/*
 * Turns an image stream into an opened decoder. makeDecoder picks the decoder type, admit screens
 * a file's whole bytes and logs why it is refused, and create reads the stream, screens it and
 * hands the bytes to the decoder. Layers of a layered file skip the read and the screening and
 * open straight from the stream.
 */
#include "Core/Resource/ImageLoader.h"

#include "Core/App/Log.h"
#include "Core/File/ImageInfo.h"
#include "Core/File/Stream.h"
#include "Core/Resource/DdsImage.h"
#include "Core/Resource/GifImage.h"
#include "Core/Resource/ImageHeader.h"
#include "Core/Resource/PsdLayerImage.h"
#include "Core/Resource/Sdl/ImageDataSdl.h"

namespace render {

std::unique_ptr<ImageData> ImageLoader::makeDecoder(const std::wstring& extension, const base::ImageInfo* info)
{
    // Layer info takes precedence over the extension, so a layer is always raw pixels whatever its
    // name says.
    if (info && info->fromLayeredFile)
        return std::make_unique<ImageDataRaw>(info->rect.width, info->rect.height);
    switch (imageFormatOf(extension))
    {
    case ImageFormat::Dds:
        return std::make_unique<ImageDataDDS>();
    // GIF has its own decoder: SDL2_image's crashes on damaged GIF data.
    case ImageFormat::Gif:
        return std::make_unique<ImageDataGif>();
    case ImageFormat::Bmp:
    case ImageFormat::Jpeg:
    case ImageFormat::Png:
    case ImageFormat::Tga:
        return std::make_unique<ImageDataSdl>();
    case ImageFormat::None:
        break;
    }
    return nullptr;
}

CVResultEnum ImageLoader::admit(const std::vector<std::uint8_t>& bytes, const std::wstring& extension,
                                const std::wstring& source)
{
    const ImageFormat format = imageFormatOf(extension);
    const ImageScreen screen = screenImage(format, bytes.data(), bytes.size());
    // Each verdict gets one log line naming source. Only Accepted returns CV_OK; every other case
    // falls through to CV_FAIL.
    switch (screen.verdict)
    {
    case ImageVerdict::Accepted:
        return CV_OK;
    case ImageVerdict::NoDecoder:
        CV_LOG_ERROR(L"image '%s': no decoder for the extension '%s'; refused\n", source, extension);
        break;
    case ImageVerdict::WrongSignature:
        CV_LOG_ERROR(L"image '%s' is not a %s file; refused\n", source, imageFormatName(format));
        break;
    case ImageVerdict::NoSize:
        CV_LOG_ERROR(L"image '%s': the %s header gives no picture size; refused\n", source, imageFormatName(format));
        break;
    case ImageVerdict::TooLarge:
        CV_LOG_ERROR(L"image '%s' announces %d x %d pixels, outside 1 to %d per side and %d in all; refused\n",
                     source, screen.width, screen.height, kMaxImageDimension, kMaxImagePixels);
        break;
    case ImageVerdict::TooLittleData:
        CV_LOG_ERROR(L"image '%s' announces %d x %d pixels, more than its %d bytes can hold; refused\n", source,
                     screen.width, screen.height, bytes.size());
        break;
    case ImageVerdict::Inconsistent:
        CV_LOG_ERROR(L"image '%s': %s; refused\n", source, screen.problem);
        break;
    }
    return CV_FAIL;
}

std::unique_ptr<ImageData> ImageLoader::create(base::Stream& stream, const std::wstring& extension,
                                               const base::ImageInfo* info, CVResultEnum* openResult,
                                               const std::wstring& source) const
{
    std::unique_ptr<ImageData> image = makeDecoder(extension, info);
    if (!image)
        return nullptr;
    CVResultEnum result = CV_FAIL;
    // Set only once the bytes reach openBytes, so read and screening failures never get the
    // decoding log line below. Screening failures were logged in admit.
    bool decoded = false;
    if (info && info->fromLayeredFile)
    {
        result = image->open(stream, extension);
    }
    else
    {
        std::vector<std::uint8_t> bytes;
        result = base::readWhole(stream, bytes);
        if (result == CV_OK)
            result = admit(bytes, extension, source);
        if (result == CV_OK)
        {
            decoded = true;
            // The bytes are moved into the decoder and not touched here afterwards.
            result = image->openBytes(std::move(bytes), extension);
        }
    }
    // A refusal by the screening has been logged; one by the decoder is logged here, with its reason.
    if (decoded && result != CV_OK)
        CV_LOG_ERROR(L"image '%s' cannot be decoded: %s; refused\n", source,
                     image->failure().empty() ? std::wstring(L"its data are damaged") : image->failure());
    if (openResult)
        *openResult = result;
    // The decoder is returned even after a failed open, so callers tell an unknown extension
    // (null) from a refusal by openResult.
    return image;
}

} // namespace render
