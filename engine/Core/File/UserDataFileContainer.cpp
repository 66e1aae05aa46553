/*
 * Provides a file container rooted at one folder. full() puts mRoot in front of each path, and
 * most of the work is handed to the FileManager singleton. Reads open a FileStream on the native
 * path, and writes go through writeFileAtomic. Until setPath runs, mRoot is empty and paths are
 * used as given.
 */
#include "Core/File/UserDataFileContainer.h"

#include "Core/File/FileManager.h"
#include "Core/File/PathUtil.h"
#include "Core/File/TextEncoding.h"

namespace file {

UserDataFileContainer::UserDataFileContainer() = default;
UserDataFileContainer::~UserDataFileContainer() = default;

CVResultEnum UserDataFileContainer::setPath(const std::wstring& folder)
{
    mRoot = normalizeFolder(folder);
    // A failed creation returns before the leftover temporaries are removed or the write test
    // runs.
    if (createFolderTree(mRoot) != CV_OK)
        return CV_FAIL;
    removeLeftoverTemporaries(mRoot);
    // The result reports only whether the folder is writable; the cleanup above does not affect
    // it.
    return FileManager::instance().folderWritable(mRoot) ? CV_OK : CV_FAIL;
}

std::unique_ptr<FileInfo> UserDataFileContainer::open(const std::wstring& path, const ExtensionList& extensions,
                                                      int* index)
{
    return FileManager::instance().open(full(path), extensions, index);
}

std::unique_ptr<base::Stream> UserDataFileContainer::openStream(const std::wstring& path)
{
    auto stream = std::make_unique<base::FileStream>();
    // The stream opens read-only and only on an existing file; the native path is narrow and is
    // decoded as UTF-8 before opening.
    if (stream->open(toWide(FileManager::instance().nativePath(full(path))), AccessRead, OpenExisting) != CV_OK)
        return nullptr;
    return stream;
}

CVResultEnum UserDataFileContainer::listFiles(const std::wstring& folder, std::vector<std::wstring>& out,
                                              bool recursive, bool relative)
{
    return FileManager::instance().listFiles(full(folder), out, recursive, relative);
}

CVResultEnum UserDataFileContainer::listFolders(const std::wstring& folder, std::vector<std::wstring>& out,
                                                bool relative)
{
    return FileManager::instance().listFolders(full(folder), out, relative);
}

bool UserDataFileContainer::fileExists(const std::wstring& path, const ExtensionList& extensions, int* index)
{
    return FileManager::instance().fileExists(full(path), extensions, index);
}

bool UserDataFileContainer::folderExists(const std::wstring& path)
{
    return FileManager::instance().folderExists(full(path));
}

CVResultEnum UserDataFileContainer::readFile(const std::wstring& path, std::string& out)
{
    std::unique_ptr<base::Stream> stream = openStream(path);
    if (!stream)
    {
        // Clearing out keeps a caller from seeing stale bytes when the file cannot be opened.
        out.clear();
        return CV_FAIL;
    }
    return base::readWhole(*stream, out);
}

CVResultEnum UserDataFileContainer::writeFile(const std::wstring& path, const std::string& bytes, std::wstring* why)
{
    return writeFileAtomic(full(path), bytes, why);
}

CVResultEnum UserDataFileContainer::deleteFile(const std::wstring& path)
{
    return FileManager::instance().deleteFile(full(path));
}

// The operations above never fall back to these: everything goes to the file manager.
CVResultEnum UserDataFileContainer::listFilesHere(const std::wstring&, const std::wstring& folder,
                                                  const std::wstring& subPath, bool recursive,
                                                  std::vector<std::wstring>& out, bool relative)
{
    // The output-folder argument is ignored, and folder and subPath are joined with no separator,
    // so subPath must bring its own; listFiles then prepends the root.
    return listFiles(folder + subPath, out, recursive, relative);
}

CVResultEnum UserDataFileContainer::listFoldersHere(const std::wstring&, const std::wstring& folder,
                                                    std::vector<std::wstring>& out, bool relative)
{
    return listFolders(folder, out, relative);
}

bool UserDataFileContainer::fileExistsHere(const std::wstring& path, const ExtensionList& extensions, int* index)
{
    // This forwards through the public method, so the path is taken relative to the root here as
    // well.
    return fileExists(path, extensions, index);
}

bool UserDataFileContainer::folderExistsHere(const std::wstring& path) { return folderExists(path); }

} // namespace file
