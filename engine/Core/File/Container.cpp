/*
 * Routes the lookups of a file container through its table of pack mounts. findMount matches a
 * request against each mount prefix and, for the first mount whose archive file exists, returns
 * the cached Archiver and the path inside it. open, listings and existence checks then go to that
 * archive, and otherwise to the container's own ...Here methods. Recursive file listings, folder
 * listings and folder checks above a mount point also merge in the mounts below through
 * mountsBelow. archiveFor creates Archivers on first use and keeps them in mArchives by archive
 * path; clearArchives and forgetArchive drop them.
 */
#include "Core/File/Container.h"

#include "Core/File/Archiver.h"
#include "Core/File/PathUtil.h"
#include "Core/File/TextEncoding.h"

#include <algorithm>

namespace file {
namespace {

bool startsWith(const std::wstring& s, const std::wstring& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

} // namespace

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
    // Every cached archive opened from that native path is removed, whatever prefix it was mounted
    // under.
    for (auto it = mArchives.begin(); it != mArchives.end();)
    {
        if (it->second->nativeArchivePath() == nativeArchivePath)
            it = mArchives.erase(it);
        else
            ++it;
    }
}

Archiver* FileContainer::archiveFor(const std::wstring& prefix, const std::wstring& archivePath)
{
    // Only an archive file present in this container is opened; a missing pack makes the caller
    // move on.
    if (!fileExistsHere(archivePath, {}, nullptr))
        return nullptr;
    // The cache is keyed by archive path, so a later prefix for the same pack reuses the Archiver
    // made with the first prefix.
    auto it = mArchives.find(archivePath);
    if (it == mArchives.end())
        it = mArchives.emplace(archivePath, std::make_unique<Archiver>(prefix, archivePath, this)).first;
    return it->second.get();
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
        const bool under = startsWith(request, prefix);
        // The mount point itself ("td" for the prefix "td/") is the archive's root.
        const bool isRoot = !under && request.size() + 1 == prefix.size() && startsWith(prefix, request);
        if (!under && !isRoot)
            continue;
        // Mounts are tried in table order; a mount whose pack is absent is skipped and the next
        // one is tried.
        if (Archiver* archive = archiveFor(prefix, archivePath))
        {
            rest = under ? request.substr(prefix.size()) : std::wstring();
            return archive;
        }
    }
    return nullptr;
}

std::vector<std::pair<std::wstring, Archiver*>> FileContainer::mountsBelow(const std::wstring& folder)
{
    std::vector<std::pair<std::wstring, Archiver*>> below;
    const MountTable* mounts = mountTable();
    if (!mounts)
        return below;
    for (const auto& [prefix, archivePath] : *mounts)
    {
        // Only mounts strictly below folder count: folder "data/" with the prefix "data/td/" gives
        // the pair ("td/", its archive), and an empty folder takes every non-empty prefix.
        if (prefix.size() > folder.size() && startsWith(prefix, folder))
        {
            if (Archiver* archive = archiveFor(prefix, archivePath))
                below.emplace_back(prefix.substr(folder.size()), archive);
        }
    }
    return below;
}

std::unique_ptr<FileInfo> FileContainer::open(const std::wstring& path, const ExtensionList& extensions, int* index)
{
    // A file found in a mounted pack is described by the path as requested, with this container
    // as its opener (whose openStream goes through the mounts again), so that names taken from it
    // are names of the data tree whether it is packed or not.
    int found = 0;
    std::wstring rest;
    // found stays 0 when extensions is empty, so chosen is then the path itself.
    if (Archiver* archive = findMount(path, rest))
    {
        if (!archive->fileExists(rest, extensions, &found))
            return nullptr;
    }
    else if (!fileExistsHere(path, extensions, &found))
        return nullptr;
    // index is written only when extensions were given.
    if (index && !extensions.empty())
        *index = found;
    std::wstring chosen = extensions.empty() ? path : path + extensions[static_cast<std::size_t>(found)];
    // The FileInfo keeps the path with the matching extension but takes its name from the
    // requested path.
    return std::make_unique<FileInfo>(fileNameOf(path), std::move(chosen), this);
}

CVResultEnum FileContainer::listFiles(const std::wstring& folder, std::vector<std::wstring>& out, bool recursive,
                                      bool relative)
{
    const std::wstring normal = normalizeFolder(folder);
    std::wstring rest;
    // A folder inside a mount is listed wholly from the pack, with normal as the output folder.
    if (Archiver* archive = findMount(normal, rest))
        return static_cast<FileContainer*>(archive)->listFilesHere(normal, rest, std::wstring(), recursive, out,
                                                                   relative);
    // Non-recursive listings never merge mounts below, because a mount's files lie at least one
    // folder deeper.
    const auto below = recursive ? mountsBelow(normal) : std::vector<std::pair<std::wstring, Archiver*>>();
    if (below.empty())
        return listFilesHere(normal, normal, std::wstring(), recursive, out, relative);

    // A recursive listing above a mount point shows the pack's files in place of the folder's.
    std::vector<std::wstring> names;
    // The disk listing is made relative and recursive so its names can be compared with each
    // mount's sub-prefix.
    CV_RETURN_IF_FAILED(listFilesHere(normal, normal, std::wstring(), true, names, true));
    for (const auto& [sub, archive] : below)
    {
        // Disk files under a mount point are removed; for example, sub "td/" drops "td/a.png" from
        // the folder's listing before the pack's files are added.
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&sub = sub](const std::wstring& n) { return startsWith(n, sub); }),
                    names.end());
        // The pack is listed non-relative with sub as its output folder, so its names come back
        // already starting with sub.
        CV_RETURN_IF_FAILED(static_cast<FileContainer*>(archive)->listFilesHere(sub, std::wstring(), std::wstring(),
                                                                                true, names, false));
    }
    // The merged names are sorted again in UTF-16 order, and normal is prepended last when
    // absolute names are asked for.
    std::sort(names.begin(), names.end(), utf16Less);
    for (std::wstring& name : names)
        out.push_back(relative ? std::move(name) : normal + name);
    return CV_OK;
}

CVResultEnum FileContainer::listFolders(const std::wstring& folder, std::vector<std::wstring>& out, bool relative)
{
    const std::wstring normal = normalizeFolder(folder);
    std::wstring rest;
    if (Archiver* archive = findMount(normal, rest))
        return static_cast<FileContainer*>(archive)->listFoldersHere(normal, rest, out, relative);
    const auto below = mountsBelow(normal);
    if (below.empty())
        return listFoldersHere(normal, normal, out, relative);

    // Mount points are folders of their parent even when the packed folder is not on disk.
    std::vector<std::wstring> names;
    CV_RETURN_IF_FAILED(listFoldersHere(normal, normal, names, true));
    for (const auto& entry : below)
        names.push_back(entry.first.substr(0, entry.first.find(L'/')));
    std::sort(names.begin(), names.end(), utf16Less);
    // Sorting followed by unique removes a mount point that is also a folder on disk, or one that
    // is named by several mounts.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (std::wstring& name : names)
        out.push_back(relative ? std::move(name) : normal + name);
    return CV_OK;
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
    if (folderExistsHere(path))
        return true;
    const std::wstring normal = normalizeFolder(path);
    // A folder missing here still exists when a longer mount prefix lies below it; the empty
    // folder is excluded from this test.
    return !normal.empty() && !mountsBelow(normal).empty();
}

} // namespace file
