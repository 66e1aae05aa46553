#pragma once
// Chooses the decoder for an image: the raw pixels of a `.psd` layer when the layer info says so,
// otherwise by the file's extension (".dds", ".bmp", ".gif", ".jpg", ".png", ".tga", compared
// exactly). Stateless; the singleton exists for symmetry with the other engine services.

#include "Core/App/ResultCode.h"
#include "Core/App/Singletone.h"
#include "Core/Resource/ImageData.h"

#include <memory>
#include <string>

namespace base {
class ImageInfo;
class Stream;
} // namespace base

namespace render {

class ImageLoader final : public base::Singletone<ImageLoader>
{
public:

    /// Makes the decoder for the extension (or for the layer), opens the stream with it and returns
    /// it. Returns null for an unknown extension; a decoder whose open failed is returned with
    /// openResult set to its code so the caller can tell the two apart.
    std::unique_ptr<ImageData> create(base::Stream& stream, const std::wstring& extension,
                                      const base::ImageInfo* info, CVResultEnum* openResult = nullptr) const;

    /// The decoder for the extension or layer, not yet opened; null for an unknown extension.
    static std::unique_ptr<ImageData> makeDecoder(const std::wstring& extension, const base::ImageInfo* info);
};

} // namespace render
