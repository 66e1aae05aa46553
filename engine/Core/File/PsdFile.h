#pragma once
// A `.psd` file opened as a layered image. Layers are read from the top of the image down (the
// bottom-most record, the background, is not a layer); group names become folder prefixes of the
// layer names ("ui/play"). A layer whose name contains "|box" only marks its rectangle, one with
// "|center" only marks the centre point; neither has an image. A layer's stream holds its pixels as
// width x height little-endian ARGB values. An unreadable file gives a container without layers.

#include "Core/File/ImageContainer.h"
#include "Core/File/PsdReader.h"

#include <string>

namespace file {

/// One layer of a `.psd` file: its description plus its record in the parsed document.
class PsdFileLayer final : public base::ImageInfo
{
public:
    PsdFileLayer(std::wstring fullName, const PsdLayerRecord& record, int recordIndex);
    const PsdLayerRecord& record() const { return *mRecord; }

private:
    const PsdLayerRecord* mRecord;
};

class PsdFile final : public ImageContainer
{
public:
    /// Reads and parses path (the file itself, extension included) through source.
    PsdFile(const std::wstring& path, FileContainer* source);

    /// A new memory stream with a copy of the named layer's pixels; null for an unknown layer or
    /// pixels that cannot be decoded (logged).
    std::unique_ptr<base::Stream> openStream(const std::wstring& path) override;
    std::unique_ptr<ImageFileInfo> openLayer(const std::wstring& name, const ExtensionList& extensions,
                                             int* index) override;
    CVResultEnum listFiles(const std::wstring& prefix, bool recursive, std::vector<std::wstring>& out,
                           bool relative) const override;
    CVResultEnum listFolders(const std::wstring& prefix, std::vector<std::wstring>& out,
                             bool relative) const override;
    bool imageFileExists(const std::wstring& name) const override;
    bool folderExists(const std::wstring& prefix) const override;

    const PsdDocument& document() const { return mDocument; }

private:
    PsdDocument mDocument;
};

} // namespace file
