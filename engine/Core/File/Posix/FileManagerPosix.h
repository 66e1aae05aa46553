#pragma once
// The file manager's primitives on a POSIX file system. Relative paths are resolved against the
// data folder (when one is set; otherwise against the process's current directory), absolute paths
// are used as they are; "\" is read as "/". Names reach the system as UTF-8.

#include "Core/File/Container.h"

#include <string>

namespace file {

class FileManagerPosix : public FileContainer
{
public:
    /// Opens a file for reading (existing files only); null when it is missing or is a folder.
    std::unique_ptr<base::Stream> openStream(const std::wstring& path) override;

    /// The system path (UTF-8) a path of this container names.
    std::string nativePath(const std::wstring& path) const;

    CVResultEnum deleteFile(const std::wstring& path);
    /// Creates one folder (its parent must exist). CV_OK when it was created.
    CVResultEnum createDirectory(const std::wstring& path);
    /// Replaces `to` by `from` in one step (both on the same file system).
    CVResultEnum renameFile(const std::wstring& from, const std::wstring& to);
    /// Every file under a folder on disk (mounts are not consulted), recursively, as sorted names
    /// relative to the folder with "/" separators.
    void listFilesOnDisk(const std::wstring& folder, std::vector<std::wstring>& out) const;
    bool folderExistsOnDisk(const std::wstring& path) const;
    /// Whether new files can be made in the folder (it exists and the process may write there).
    bool folderWritable(const std::wstring& path) const;
    /// A name beside path that no other writer of this process or another one picks, for a file
    /// that is written whole and then renamed over path.
    std::wstring temporaryPathBeside(const std::wstring& path) const;
    /// Whether a file name is one of temporaryPathBeside's whose writer has ended: a save cut off
    /// by a kill or a crash. Names of other forms, and those of a process still running, are not.
    static bool isLeftoverTemporary(const std::wstring& fileName);
    /// The system's text for the last failed call (errno), for log lines.
    static std::wstring lastErrorText();
    /// The data folder of an installed program: "<prefix>/share/<program>/" for an executable in
    /// "<prefix>/bin/" (any folder name: the one above the executable's counts), absolute and
    /// without "." or ".." parts; empty when that folder does not exist.
    static std::wstring installedDataFolder(const std::wstring& executableFolder, const std::wstring& program);

protected:
    CVResultEnum listFilesHere(const std::wstring& outputFolder, const std::wstring& folder,
                               const std::wstring& subPath, bool recursive, std::vector<std::wstring>& out,
                               bool relative) override;
    CVResultEnum listFoldersHere(const std::wstring& outputFolder, const std::wstring& folder,
                                 std::vector<std::wstring>& out, bool relative) override;
    bool fileExistsHere(const std::wstring& path, const ExtensionList& extensions, int* index) override;
    bool folderExistsHere(const std::wstring& path) override;

    /// Sets the folder relative paths resolve against: an absolute system path ending in "/", or
    /// empty for the current directory.
    void setRootFolder(const std::string& nativeFolder) { mRoot = nativeFolder; }
    const std::string& rootFolder() const { return mRoot; }
    /// The absolute form of a system path (against the current directory), ending in "/".
    static std::string absoluteFolder(const std::wstring& folder);
    static bool isFolderNative(const std::string& nativePath);

private:
    std::string mRoot;
};

} // namespace file
