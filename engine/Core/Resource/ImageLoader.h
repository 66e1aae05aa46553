#pragma once
// Chooses the decoder for an image: the raw pixels of a `.psd` layer when the layer info says so,
// otherwise the decoder of the format the file's extension declares (".dds", ".bmp", ".gif", ".jpg",
// ".png", ".tga", compared exactly). An image file is screened before its decoder sees it (see
// ImageHeader.h): bytes without the declared format's signature, or announcing a size beyond the
// limits, are refused with a log line naming the file. Stateless; the singleton exists for symmetry
// with the other engine services.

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

    /// Makes the decoder for the extension (or for the layer), screens and opens the stream with it
    /// and returns it. Returns null for an unknown extension; a decoder whose open failed (or whose
    /// file was refused) is returned with openResult set to its code so the caller can tell the two
    /// apart. source names the file in log lines.
    std::unique_ptr<ImageData> create(base::Stream& stream, const std::wstring& extension,
                                      const base::ImageInfo* info, CVResultEnum* openResult = nullptr,
                                      const std::wstring& source = std::wstring()) const;

    /// The decoder for the extension or layer, not yet opened; null for an unknown extension.
    static std::unique_ptr<ImageData> makeDecoder(const std::wstring& extension, const base::ImageInfo* info);

    /// The screening of an image file's bytes for the format the extension declares: CV_OK when the
    /// decoder may see them, otherwise CV_FAIL after a log line naming source.
    static CVResultEnum admit(const std::vector<std::uint8_t>& bytes, const std::wstring& extension,
                              const std::wstring& source);
};

} // namespace render
