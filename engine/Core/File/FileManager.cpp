/*
 * Content reads start at the file manager's mount table: setDataPath fills it from the data
 * folder's mount list, and openStream sends any path under a mounted prefix to that prefix's
 * cached archive. Paths with no mount fall through to the FileManagerPosix primitives. The free
 * helpers all work through the single instance. createFolderTree builds folder chains parent
 * first. writeFileAtomic writes to a temporary file beside the target and renames it over the
 * target. removeLeftoverTemporaries deletes temporaries from writes that never reached the rename.
 */
#include "Core/File/FileManager.h"

#include "Core/App/Log.h"
#include "Core/File/Archiver.h"
#include "Core/File/PackMounts.h"
#include "Core/File/PathUtil.h"
#include "Core/File/TextEncoding.h"


namespace file {

FileManager::FileManager() = default;
// Cached archives are closed explicitly here, while the derived object is still complete.
FileManager::~FileManager() { clearArchives(); }

CVResultEnum FileManager::setDataPath(const std::wstring& folder)
{
    const std::string native = absoluteFolder(folder);
    if (!isFolderNative(native))
    {
        CV_LOG_ERROR(L"Data folder '%s' does not exist\n", folder);
        return CV_FAIL;
    }
    // The new root is set before the mount list is looked up, so the lookup below resolves against
    // the new folder.
    setRootFolder(native);
    unmountAll();
    // The mount list is read before the first content read, so that every path under a mounted
    // prefix is served from its pack from the start.
    std::string list;
    // The mount list is opened through the Posix primitive rather than the overridden openStream,
    // so it is read from disk and not from a pack.
    if (folderExistsOnDisk(L"data") && fileExistsHere(kMountListPath, {}, nullptr))
    {
        auto stream = FileManagerPosix::openStream(kMountListPath);
        if (!stream || base::readWhole(*stream, list) != CV_OK)
            CV_LOG_ERROR(L"Cannot read the mount list '%s'\n", std::wstring(kMountListPath));
        else if (parseMountList(list, kMountListPath, mMounts) == CV_OK && !mMounts.empty())
            CV_LOG(L"Mounted %d pack(s) from '%s'\n", mMounts.size(), std::wstring(kMountListPath));
    }
    return CV_OK;
}

std::wstring FileManager::dataFolder() const { return toWide(rootFolder()); }

std::unique_ptr<base::Stream> FileManager::openStream(const std::wstring& path)
{
    std::wstring rest;
    // findMount splits the path into the archive and the remainder after the prefix; for example,
    // "td/a.csv" under the prefix "td/" is read as "a.csv" inside that archive.
    if (Archiver* archive = findMount(path, rest))
        return archive->openStream(rest);
    return FileManagerPosix::openStream(path);
}

void FileManager::mount(const std::wstring& prefix, const std::wstring& archivePath)
{
    // The prefix is normalized to the "/"-ending folder form the mount table uses for its keys,
    // and mounting the same prefix again replaces the earlier archive path.
    const std::wstring folder = normalizeFolder(prefix);
    // A cached archive opened earlier from this file is dropped, so the next lookup reopens it and
    // sees its current content.
    forgetArchive(nativePath(archivePath));
    mMounts[folder] = archivePath;
}

void FileManager::unmountAll()
{
    mMounts.clear();
    clearArchives();
}

CVResultEnum FileManager::readFile(const std::wstring& path, std::string& out)
{
    std::unique_ptr<base::Stream> stream = openStream(path);
    if (!stream)
    {
        // The output is emptied so that a missing file never leaves earlier content in out.
        out.clear();
        return CV_FAIL;
    }
    return base::readWhole(*stream, out);
}

CVResultEnum FileManager::readFile(const std::wstring& path, std::vector<std::uint8_t>& out)
{
    std::unique_ptr<base::Stream> stream = openStream(path);
    if (!stream)
    {
        out.clear();
        return CV_FAIL;
    }
    return base::readWhole(*stream, out);
}

std::string readTextFile(const std::wstring& path, bool* bomRemoved)
{
    if (bomRemoved)
        *bomRemoved = false;
    std::string text;
    // open resolves the path, and the stream is then opened through the container that found the
    // file.
    std::unique_ptr<FileInfo> info = FileManager::instance().open(path);
    std::unique_ptr<base::Stream> stream = info ? info->openStream() : nullptr;
    if (!stream || base::readWhole(*stream, text) != CV_OK)
        return std::string();
    // Only the three-byte UTF-8 byte-order mark is removed; other leading bytes stay.
    if (text.size() > 2 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
    {
        text.erase(0, 3);
        if (bomRemoved)
            *bomRemoved = true;
    }
    return text;
}

CVResultEnum createFolderTree(const std::wstring& folder)
{
    FileManager& fm = FileManager::instance();
    // The trailing separator is removed so that directoryOf yields the parent; for example, "a/b/"
    // becomes "a/b", whose parent is "a". The recursion ends at an empty path or at a folder that
    // exists.
    const std::wstring path = stripTrailingSeparators(normalizeFolder(folder));
    if (path.empty() || fm.folderExistsOnDisk(path))
        return CV_OK;
    const std::wstring parent = stripTrailingSeparators(directoryOf(path));
    if (!parent.empty())
        CV_RETURN_IF_FAILED(createFolderTree(parent));
    if (fm.createDirectory(path) == CV_OK)
        return CV_OK;
    // Another process may have made it meanwhile.
    return fm.folderExistsOnDisk(path) ? CV_OK : CV_FAIL;
}

CVResultEnum writeFileAtomic(const std::wstring& path, const void* data, std::size_t size, std::wstring* why)
{
    FileManager& fm = FileManager::instance();
    const auto fail = [&](const std::wstring& reason) {
        if (why)
            *why = reason;
        else
            CV_LOG_ERROR(L"Cannot write '%s': %s; the previous file is kept\n", path, reason);
        return CV_FAIL;
    };
    // The stream writes at most a 32-bit byte count at a time, so a larger size is rejected before
    // any temporary file is created.
    if (size > 0xFFFFFFFFu)
        return fail(std::to_wstring(size) + L" bytes is too large");
    const std::wstring temp = fm.temporaryPathBeside(path);
    base::FileStream out;
    if (out.open(toWide(fm.nativePath(temp)), AccessWrite, CreateOrTruncate) != CV_OK)
        return fail(L"cannot create a file in its folder (" + FileManager::lastErrorText() + L")");
    const auto count = static_cast<std::uint32_t>(size);
    // An empty buffer skips the write but is still synced, so a zero-byte file still replaces the
    // target.
    const bool written = (count == 0 || out.write(data, count) == count) && out.sync() == CV_OK;
    // The error text is taken before close, which could replace it.
    const std::wstring reason = FileManager::lastErrorText();
    out.close();
    if (!written || fm.renameFile(temp, path) != CV_OK)
    {
        const std::wstring failure = written ? L"cannot replace it (" + FileManager::lastErrorText() + L")"
                                             : L"the disk took only part of it (" + reason + L")";
        (void)fm.deleteFile(temp);
        return fail(failure);
    }
    return CV_OK;
}

void removeLeftoverTemporaries(const std::wstring& folder)
{
    FileManager& fm = FileManager::instance();
    const std::wstring root = normalizeFolder(folder);
    std::vector<std::wstring> names;
    (void)fm.listFiles(root, names, false, true);
    for (const std::wstring& name : names)
    {
        if (!FileManager::isLeftoverTemporary(name))
            continue;
        if (fm.deleteFile(root + name) == CV_OK)
            CV_LOG(L"Removed '%s%s', left by a save that did not finish\n", root, name);
        else
            CV_LOG_ERROR(L"Cannot remove '%s%s', left by a save that did not finish (%s)\n", root, name,
                         FileManager::lastErrorText());
    }
}

} // namespace file
