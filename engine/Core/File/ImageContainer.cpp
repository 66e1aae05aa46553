/*
 * Layered images are exposed as containers whose files are layers. Layers are held in a
 * name-sorted map for lookup and prefix listing, and in a vector that keeps the order in which
 * they were added. openImageContainer picks the folder form or the .psd form for a path. Existence
 * checks for image files go back through the source container, so its mounts apply to them as
 * well.
 */
#include "Core/File/ImageContainer.h"

#include "Core/File/PathUtil.h"
#include "Core/File/PsdFile.h"
#include "Core/File/PsdFolder.h"

#include <set>
#include <utility>

namespace file {

const ExtensionList& imageExtensions()
{
    // The empty entry comes first, so a name that already carries its extension matches before any
    // suffix is tried.
    static const ExtensionList list = {L"", L".dds", L".jpg", L".gif", L".png", L".tga"};
    return list;
}

ImageFileInfo::ImageFileInfo(std::wstring name, std::wstring path, Container* container, const base::ImageInfo& info)
    : FileInfo(std::move(name), std::move(path), container), base::ImageInfo(info)
{
}

ImageContainer::ImageContainer(std::wstring path, FileContainer* source) : mPath(std::move(path)), mSource(source) {}

ImageContainer::~ImageContainer() = default;

std::unique_ptr<FileInfo> ImageContainer::open(const std::wstring& path, const ExtensionList& extensions, int* index)
{
    return openLayer(path, extensions, index);
}

std::wstring ImageContainer::getRootPath() const
{
    // With the file manager as the source, whose root is empty, "td/ui/menu" gives "td/ui/menu/".
    return (mSource ? mSource->getRootPath() : std::wstring()) + mPath + L"/";
}

const base::ImageInfo* ImageContainer::layerInfo(const std::wstring& name) const
{
    auto it = mByName.find(name);
    return it == mByName.end() ? nullptr : it->second;
}

const base::ImageInfo* ImageContainer::layerAt(int index) const
{
    if (index < 0 || index >= layerCount())
        return nullptr;
    return mOrder[static_cast<std::size_t>(index)];
}

void ImageContainer::addLayer(std::unique_ptr<base::ImageInfo> layer)
{
    // A duplicate name is not stored again. The order gets a second pointer to the first layer,
    // and the new layer is freed when the function returns.
    auto it = mByName.find(layer->name);
    if (it != mByName.end())
    {
        mOrder.push_back(it->second);
        return;
    }
    const base::ImageInfo* raw = layer.get();
    mOwned.push_back(std::move(layer));
    mByName.emplace(raw->name, raw);
    mOrder.push_back(raw);
}

CVResultEnum ImageContainer::listFiles(const std::wstring& prefix, bool recursive, std::vector<std::wstring>& out,
                                       bool relative) const
{
    // In the sorted map, names that start with the prefix are contiguous from lower_bound, so the
    // loop stops at the first name that does not match.
    for (auto it = mByName.lower_bound(prefix); it != mByName.end(); ++it)
    {
        const std::wstring& name = it->first;
        if (name.compare(0, prefix.size(), prefix) != 0)
            break;
        std::wstring rest = name.substr(prefix.size());
        // With the prefix "ui/", the names "ui/a" and "ui/b/c" give only "a" when the listing is
        // not recursive.
        if (!recursive && rest.find(L'/') != std::wstring::npos)
            continue;
        out.push_back(relative ? rest : name);
    }
    return CV_OK;
}

CVResultEnum ImageContainer::listFolders(const std::wstring& prefix, std::vector<std::wstring>& out,
                                         bool relative) const
{
    // A set is needed because names under one segment need not be adjacent; for example, "ui/b.x"
    // sorts between "ui/b/c" and "ui/b/d", since "." comes before "/".
    std::set<std::wstring> seen;
    for (auto it = mByName.lower_bound(prefix); it != mByName.end(); ++it)
    {
        const std::wstring& name = it->first;
        if (name.compare(0, prefix.size(), prefix) != 0)
            break;
        const std::size_t slash = name.find(L'/', prefix.size());
        if (slash == std::wstring::npos)
            continue;
        std::wstring segment = name.substr(prefix.size(), slash - prefix.size());
        if (seen.insert(segment).second)
            out.push_back(relative ? segment : prefix + segment);
    }
    return CV_OK;
}

bool ImageContainer::imageFileExists(const std::wstring& name) const
{
    return mSource && mSource->fileExists(mPath + L"/" + name, imageExtensions());
}

bool ImageContainer::folderExists(const std::wstring& prefix) const
{
    // The appended "/" keeps "ui" from matching a name like "uix/a". Only the first name at or
    // after the folder needs checking.
    const std::wstring folder = prefix + L"/";
    auto it = mByName.lower_bound(folder);
    return it != mByName.end() && it->first.compare(0, folder.size(), folder) == 0;
}

std::unique_ptr<ImageContainer> openImageContainer(FileContainer& source, const std::wstring& path)
{
    // A folder is checked first, so it takes precedence over a .psd file of the same name.
    if (source.folderExists(path))
        return std::make_unique<PsdFolder>(path, &source);
    int index = 0;
    const ExtensionList psdFirst = {L".psd", L""};
    // index selects the suffix that matched; for example, "td/ui/menu.psd" gives index 0, while a
    // bare file "td/ui/menu" gives index 1, which keeps the path unchanged.
    if (source.fileExists(path, psdFirst, &index))
        return std::make_unique<PsdFile>(path + psdFirst[static_cast<std::size_t>(index)], &source);
    return nullptr;
}

} // namespace file
