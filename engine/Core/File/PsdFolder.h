#pragma once
// A layered image folder: "<path>/layers.xml" lists the layers (name, rectangle, opacity, stacking
// index, optionally a region of a texture atlas in the same folder), and each layer without an
// atlas has its own image file "<path>/<name>[.dds|.jpg|.gif|.png|.tga]".

#include "Core/File/ImageContainer.h"

#include <string>
#include <vector>

namespace file {

/// Parses a layers.xml document. Layers are read in order up to the first "Layer" without a name;
/// atlas paths are rootPath + the atlas name. CV_FAIL (logged with nameForLog) when the text is not
/// XML or has no "Layers" element; out then holds nothing.
CVResultEnum parseLayersXml(const std::string& utf8, const std::wstring& rootPath,
                            std::vector<base::ImageInfo>& out, const std::wstring& nameForLog);

class PsdFolder final : public ImageContainer
{
public:
    /// Reads "<path>/layers.xml" through source; a missing or unreadable description leaves the
    /// container without layers.
    PsdFolder(const std::wstring& path, FileContainer* source);

    std::unique_ptr<base::Stream> openStream(const std::wstring& path) override;
    std::unique_ptr<ImageFileInfo> openLayer(const std::wstring& name, const ExtensionList& extensions,
                                             int* index) override;
};

} // namespace file
