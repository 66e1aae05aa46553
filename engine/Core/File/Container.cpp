#include "Core/File/Container.h"

#include "Core/File/Archiver.h"
#include "Core/File/PathUtil.h"

namespace file {

FileInfo::FileInfo(std::wstring name, std::wstring path, Container* container)
    : mName(std::move(name)), mPath(std::move(path)), mContainer(container)
{
}

std::unique_ptr<base::Stream> FileInfo::openStream() const
{
    return mContainer ? mContainer->openStream(mPath) : nullptr;
}

FileContainer::FileContainer() = default;
FileContainer::~FileContainer() = default;

void FileContainer::clearArchives() { mArchives.clear(); }

void FileContainer::forgetArchive(const std::string& nativeArchivePath)
{
    for (auto it = mArchives.begin(); it != mArchives.end();)
    {
        if (it->second->nativeArchivePath() == nativeArchivePath)
            it = mArchives.erase(it);
        else
            ++it;
    }
}

Archiver* FileContainer::findMount(const std::wstring& path, std::wstring& rest)
{
    const MountTable* mounts = mountTable();
    if (!mounts || mounts->empty())
        return nullptr;
    // Prefixes are compared on the "/" form, so "td\x" is served from the pack just as "td/x" is
    // served from the folder.
    const std::wstring request = toForwardSlashes(path);
    for (const auto& [prefix, archivePath] : *mounts)
    {
        const bool under = request.compare(0, prefix.size(), prefix) == 0;
        // The mount point itself ("td" for the prefix "td/") is the archive's root.
        const bool isRoot = !under && request.size() + 1 == prefix.size() && prefix.compare(0, request.size(), request) == 0;
        if (!under && !isRoot)
            continue;
        if (!fileExistsHere(archivePath, {}, nullptr))
            continue;
        auto it = mArchives.find(archivePath);
        if (it == mArchives.end())
            it = mArchives.emplace(archivePath, std::make_unique<Archiver>(prefix, archivePath, this)).first;
        rest = under ? request.substr(prefix.size()) : std::wstring();
        return it->second.get();
    }
    return nullptr;
}

std::unique_ptr<FileInfo> FileContainer::open(const std::wstring& path, const ExtensionList& extensions, int* index)
{
    std::wstring rest;
    if (Archiver* archive = findMount(path, rest))
        return archive->open(rest, extensions, index);
    int found = 0;
    if (!fileExistsHere(path, extensions, &found))
        return nullptr;
    if (index && !extensions.empty())
        *index = found;
    std::wstring chosen = extensions.empty() ? path : path + extensions[static_cast<std::size_t>(found)];
    return std::make_unique<FileInfo>(fileNameOf(path), std::move(chosen), this);
}

CVResultEnum FileContainer::listFiles(const std::wstring& folder, std::vector<std::wstring>& out, bool recursive,
                                      bool relative)
{
    const std::wstring normal = normalizeFolder(folder);
    std::wstring rest;
    if (Archiver* archive = findMount(normal, rest))
        return static_cast<FileContainer*>(archive)->listFilesHere(normal, rest, std::wstring(), recursive, out,
                                                                   relative);
    return listFilesHere(normal, normal, std::wstring(), recursive, out, relative);
}

CVResultEnum FileContainer::listFolders(const std::wstring& folder, std::vector<std::wstring>& out, bool relative)
{
    const std::wstring normal = normalizeFolder(folder);
    std::wstring rest;
    if (Archiver* archive = findMount(normal, rest))
        return static_cast<FileContainer*>(archive)->listFoldersHere(normal, rest, out, relative);
    return listFoldersHere(normal, normal, out, relative);
}

bool FileContainer::fileExists(const std::wstring& path, const ExtensionList& extensions, int* index)
{
    std::wstring rest;
    if (Archiver* archive = findMount(path, rest))
        return archive->fileExists(rest, extensions, index);
    return fileExistsHere(path, extensions, index);
}

bool FileContainer::folderExists(const std::wstring& path)
{
    std::wstring rest;
    if (Archiver* archive = findMount(path, rest))
        return archive->folderExists(rest);
    return folderExistsHere(path);
}

} // namespace file
