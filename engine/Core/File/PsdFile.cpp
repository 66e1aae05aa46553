/*
 * Opens a layered image file as an image container whose entries are its layers. The constructor
 * reads the whole file through the source container, parses it, and creates one PsdFileLayer per
 * record, named after the groups that enclose it. Each layer keeps a pointer to its record in
 * mDocument. openStream decodes a layer's pixels on demand and returns them as a memory stream.
 * The file and folder queries all report nothing: layers are reached by name through layerInfo.
 */
#include "Core/File/PsdFile.h"

#include "Core/App/Log.h"
#include "Core/File/PathUtil.h"
#include "Core/File/Stream.h"
#include "Core/File/TextEncoding.h"

#include <algorithm>

namespace file {
namespace {

// The Unicode name is preferred. The Pascal name is read in the system's ANSI code page.
std::wstring recordName(const PsdLayerRecord& record)
{
    if (record.hasUnicodeName)
        return fromUtf16(record.unicodeName);
    return toWide(record.pascalName, TextEncoding::Ansi);
}

} // namespace

// mRecord points into mDocument's layer list, so a layer is valid only while its PsdFile and that
// document live.
PsdFileLayer::PsdFileLayer(std::wstring fullName, const PsdLayerRecord& record, int recordIndex) : mRecord(&record)
{
    name = std::move(fullName);
    const std::int32_t w = record.width();
    const std::int32_t h = record.height();
    rect = {float(record.left), float(record.top), float(w), float(h)};
    opacity = record.opacity;
    // "|box" is checked first, so a name containing both markers is treated as a box.
    if (name.find(L"|box") != std::wstring::npos)
    {
        hasImage = 0;
    }
    else if (name.find(L"|center") != std::wstring::npos)
    {
        // The layer marks a point: the centre of its bounds.
        rect = {float(record.left + w / 2), float(record.top + h / 2), 0.0f, 0.0f};
        hasImage = 0;
    }
    else
    {
        hasImage = 1;
    }
    fromLayeredFile = 1;
    // The index counts records from the bottom, where the background is 0.
    index = recordIndex;
    scale = 1.0f;
}

PsdFile::PsdFile(const std::wstring& path, FileContainer* source) : ImageContainer(path, source)
{
    // A null source takes the same failure path as an unreadable file.
    std::unique_ptr<base::Stream> stream = source ? source->openStream(path) : nullptr;
    std::vector<std::uint8_t> bytes;
    if (!stream || base::readWhole(*stream, bytes) != CV_OK)
    {
        CV_LOG_ERROR(L"cannot read layered image '%s'\n", path);
        // Returning before the layer loop leaves the container with no layers.
        mLoadFailed = true;
        return;
    }
    std::string reason;
    if (mDocument.parse(std::move(bytes), &reason) != CV_OK)
    {
        CV_LOG_ERROR(L"cannot read layered image '%s': %s\n", path, reason);
        mLoadFailed = true;
        return;
    }
    const auto& records = mDocument.layers();
    CV_LOG_DEBUG(L"Layers count: %d\n", static_cast<int>(records.size()));

    // Records run from the bottom of the image up; layers are listed from the top down. The first
    // record is the background and is not a layer.
    std::vector<std::wstring> groups;
    // i starts at the top record and stops before record 0. An empty list never enters the loop,
    // because 0 > 1 fails before the wrap-around matters.
    for (std::size_t i = records.size(); i-- > 1;)
    {
        const PsdLayerRecord& record = records[i];
        // Read from the top down, a group's start record comes before its contents and its end
        // record after them, so groups behaves as a stack of open groups.
        if (record.section == PsdSection::GroupStart)
        {
            groups.push_back(recordName(record));
            continue;
        }
        if (record.section == PsdSection::GroupEnd)
        {
            // An end record with no open group is ignored instead of failing.
            if (!groups.empty())
                groups.pop_back();
            continue;
        }
        std::wstring fullName;
        // With open groups "ui" and "menu", a layer "play" becomes "ui/menu/play".
        for (const std::wstring& group : groups)
            fullName += group + L"/";
        fullName += recordName(record);
        addLayer(std::make_unique<PsdFileLayer>(std::move(fullName), record, static_cast<int>(i)));
    }
}

std::unique_ptr<base::Stream> PsdFile::openStream(const std::wstring& path)
{
    // The dynamic_cast yields null for a name that exists but is not a PsdFileLayer, as well as
    // for an unknown name.
    const auto* layer = dynamic_cast<const PsdFileLayer*>(layerInfo(path));
    if (!layer)
        return nullptr;
    std::vector<std::uint32_t> pixels;
    std::string reason;
    if (mDocument.decodeLayer(layer->record(), pixels, &reason) != CV_OK)
    {
        CV_LOG_ERROR(L"cannot decode layer '%s' of '%s': %s\n", path, mPath, reason);
        return nullptr;
    }
    // Each 32-bit value is written low byte first, whatever the host's byte order: 0xAARRGGBB
    // becomes BB GG RR AA.
    std::vector<std::uint8_t> bytes(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        const std::uint32_t v = pixels[i];
        bytes[4 * i + 0] = static_cast<std::uint8_t>(v);
        bytes[4 * i + 1] = static_cast<std::uint8_t>(v >> 8);
        bytes[4 * i + 2] = static_cast<std::uint8_t>(v >> 16);
        bytes[4 * i + 3] = static_cast<std::uint8_t>(v >> 24);
    }
    return std::make_unique<base::MemoryStream>(std::move(bytes));
}

std::unique_ptr<ImageFileInfo> PsdFile::openLayer(const std::wstring& name, const ExtensionList& extensions, int* index)
{
    const base::ImageInfo* layer = layerInfo(name);
    if (!layer)
        return nullptr;
    // Layer names carry no extension, so the index reported is the position of the empty extension
    // in the list. If there is none, index is left as it was.
    if (index && !extensions.empty())
    {
        auto it = std::find(extensions.begin(), extensions.end(), std::wstring());
        if (it != extensions.end())
            *index = static_cast<int>(it - extensions.begin());
    }
    // The short name drops the group prefix and anything from the last dot: "ui/play" gives
    // "play".
    return std::make_unique<ImageFileInfo>(baseNameOf(name), name, this, *layer);
}

// A `.psd` container has no files or folders of its own.
CVResultEnum PsdFile::listFiles(const std::wstring&, bool, std::vector<std::wstring>&, bool) const { return CV_OK; }
CVResultEnum PsdFile::listFolders(const std::wstring&, std::vector<std::wstring>&, bool) const { return CV_OK; }
// These always report false, even for names that are layers.
bool PsdFile::imageFileExists(const std::wstring&) const { return false; }
bool PsdFile::folderExists(const std::wstring&) const { return false; }

} // namespace file
