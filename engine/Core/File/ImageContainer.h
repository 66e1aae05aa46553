#pragma once
// Layered images opened as containers whose files are layers. Two forms exist:
//   - a layered image folder: "<path>/layers.xml" describes the layers, each with its own image file
//     in the folder or a region of a shared texture atlas (file::PsdFolder);
//   - a `.psd` file read by our own reader (file::PsdFile).
// `file::openImageContainer` decides which one a path names. Containers are built completely when
// constructed and are read-only afterwards; the caller owns them, and they keep a pointer to the
// container they were opened from, which must outlive them.
//
//   std::unique_ptr<file::ImageContainer> menu =
//       file::openImageContainer(file::FileManager::instance(), L"td/ui/menu");
//   if (menu) for (int i = 0; i < menu->layerCount(); ++i) use(*menu->layerAt(i));

#include "Core/File/Container.h"
#include "Core/File/ImageInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace file {

/// The search list for layer and texture image files: the name as given, then ".dds", ".jpg",
/// ".gif", ".png", ".tga".
const ExtensionList& imageExtensions();

/// What opening a layer gives: the file name (base name of the layer name), the path of the data
/// to load (relative to the container), the container, and a copy of the layer's description.
class ImageFileInfo final : public FileInfo, public base::ImageInfo
{
public:
    ImageFileInfo(std::wstring name, std::wstring path, Container* container, const base::ImageInfo& info);

    /// name() is the file name; the layer's full name is layerName().
    using FileInfo::name;
    const std::wstring& layerName() const { return base::ImageInfo::name; }
};

class ImageContainer : public Container
{
public:
    ImageContainer(std::wstring path, FileContainer* source);
    ImageContainer(const ImageContainer&) = delete;
    ImageContainer& operator=(const ImageContainer&) = delete;
    ~ImageContainer() override;

    /// Same as openLayer.
    std::unique_ptr<FileInfo> open(const std::wstring& path, const ExtensionList& extensions = {},
                                   int* index = nullptr) override;
    /// The source container's root + the image's path + "/".
    std::wstring getRootPath() const override;

    /// Opens a layer by its full name: null when there is no such layer (or, for a folder layer with
    /// its own image file, when no image file exists with any of the extensions). index receives
    /// the position of the extension that matched.
    virtual std::unique_ptr<ImageFileInfo> openLayer(const std::wstring& name, const ExtensionList& extensions,
                                                     int* index) = 0;
    /// The layer named name (exact, case-sensitive), or null.
    const base::ImageInfo* layerInfo(const std::wstring& name) const;
    /// The layer at position index of the container's order, or null outside it.
    const base::ImageInfo* layerAt(int index) const;
    int layerCount() const { return static_cast<int>(mOrder.size()); }

    /// Layer names starting with prefix (normally a folder ending in "/"); when not recursive, only
    /// those without a further "/" after it. Whole names or, with relative, without the prefix.
    virtual CVResultEnum listFiles(const std::wstring& prefix, bool recursive, std::vector<std::wstring>& out,
                                   bool relative) const;
    /// The distinct next name segments after prefix.
    virtual CVResultEnum listFolders(const std::wstring& prefix, std::vector<std::wstring>& out,
                                     bool relative) const;
    bool layerExists(const std::wstring& name) const { return layerInfo(name) != nullptr; }
    /// Whether an image file for name exists in the folder with one of the image extensions.
    virtual bool imageFileExists(const std::wstring& name) const;
    /// Whether some layer name starts with prefix + "/".
    virtual bool folderExists(const std::wstring& prefix) const;

    const std::wstring& path() const { return mPath; }
    FileContainer* source() const { return mSource; }
    /// False when the description or file could not be read or parsed (the container then has
    /// no layers).
    bool isValid() const { return !mLoadFailed; }

protected:
    /// Adds a layer; a name already present is not added again, but the order gets a second
    /// reference to the first layer of that name.
    void addLayer(std::unique_ptr<base::ImageInfo> layer);

    std::wstring mPath;
    FileContainer* mSource;
    bool mLoadFailed = false;

private:
    std::vector<std::unique_ptr<base::ImageInfo>> mOwned;
    std::map<std::wstring, const base::ImageInfo*> mByName;
    std::vector<const base::ImageInfo*> mOrder;
};

/// Opens the layered image that path names in source: a folder gives a folder container, otherwise
/// path + ".psd" or path itself gives a `.psd` container. Null when neither exists.
std::unique_ptr<ImageContainer> openImageContainer(FileContainer& source, const std::wstring& path);

} // namespace file
