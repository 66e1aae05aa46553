#pragma once
// Containers: objects that open a path, tell whether a file or folder exists and list a folder,
// each for one tree of files (the data folder, the per-user folder, a pack archive, a layered
// image). A file container first consults its mount table (pack archives mounted under path
// prefixes; only the file manager has one) and otherwise answers from its own primitives.

#include "Core/App/ResultCode.h"
#include "Core/File/Stream.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace file {

class Archiver;
class Container;

/// Extensions tried in order by open/fileExists: {L".psd", L""} prefers "x.psd" and falls back to
/// "x". An empty list means the path as given.
using ExtensionList = std::vector<std::wstring>;

/// What open() found: the file's name, the path to open (the request plus the chosen extension),
/// and the container that found it (not owned).
class FileInfo
{
public:
    FileInfo(std::wstring name, std::wstring path, Container* container);
    virtual ~FileInfo() = default;

    /// Opens the file through the container that found it.
    std::unique_ptr<base::Stream> openStream() const;

    const std::wstring& name() const { return mName; }
    const std::wstring& path() const { return mPath; }
    Container* container() const { return mContainer; }

private:
    std::wstring mName;
    std::wstring mPath;
    Container* mContainer;
};

class Container
{
public:
    virtual ~Container() = default;
    /// Finds a file, trying the extensions in order; index receives the position of the one that
    /// matched. Returns null when nothing matches.
    virtual std::unique_ptr<FileInfo> open(const std::wstring& path, const ExtensionList& extensions = {},
                                           int* index = nullptr) = 0;
    /// Opens a file for reading; null when it does not exist or cannot be opened.
    virtual std::unique_ptr<base::Stream> openStream(const std::wstring& path) = 0;
    virtual std::wstring getRootPath() const = 0;
};

/// Mount table: path prefix (a folder, ending in "/") -> archive file path.
using MountTable = std::map<std::wstring, std::wstring>;

class FileContainer : public Container
{
public:
    FileContainer();
    ~FileContainer() override;
    FileContainer(const FileContainer&) = delete;
    FileContainer& operator=(const FileContainer&) = delete;

    std::unique_ptr<FileInfo> open(const std::wstring& path, const ExtensionList& extensions = {},
                                   int* index = nullptr) override;
    /// Files of a folder (with sub-folders when recursive), as names relative to the folder or as
    /// folder + name. Listings are sorted by UTF-16 code units. A folder that cannot be read gives
    /// an empty list and CV_OK.
    virtual CVResultEnum listFiles(const std::wstring& folder, std::vector<std::wstring>& out, bool recursive,
                                   bool relative);
    /// Direct sub-folders of a folder, sorted, by name or as folder + name.
    virtual CVResultEnum listFolders(const std::wstring& folder, std::vector<std::wstring>& out, bool relative);
    /// True when a file (not a folder) exists at path + one of the extensions.
    virtual bool fileExists(const std::wstring& path, const ExtensionList& extensions = {}, int* index = nullptr);
    virtual bool folderExists(const std::wstring& path);

    /// Drops the cached archive opened from this system path (after it was rewritten on disk).
    void forgetArchive(const std::string& nativeArchivePath);

protected:
    // The primitives the operations above fall back to when no mount applies. outputFolder is the
    // folder as requested (used for non-relative names); folder + subPath is what is enumerated.
    virtual CVResultEnum listFilesHere(const std::wstring& outputFolder, const std::wstring& folder,
                                       const std::wstring& subPath, bool recursive, std::vector<std::wstring>& out,
                                       bool relative) = 0;
    virtual CVResultEnum listFoldersHere(const std::wstring& outputFolder, const std::wstring& folder,
                                         std::vector<std::wstring>& out, bool relative) = 0;
    virtual bool fileExistsHere(const std::wstring& path, const ExtensionList& extensions, int* index) = 0;
    virtual bool folderExistsHere(const std::wstring& path) = 0;

    /// The mounts of this container; none by default. A container with mounts must let its
    /// openStream go through findMount too: files found in a pack are opened through it by name.
    virtual const MountTable* mountTable() const { return nullptr; }
    /// The mount lookup: the archive serving path (opened and cached on first use) and the rest of
    /// the path after its prefix, or null when no mounted archive applies.
    Archiver* findMount(const std::wstring& path, std::wstring& rest);
    void clearArchives();

private:
    /// The archive of one mount, opened and cached on first use; null when its file is missing.
    Archiver* archiveFor(const std::wstring& prefix, const std::wstring& archivePath);
    /// Mounted archives whose prefix lies strictly below the folder (a normalized folder).
    std::vector<std::pair<std::wstring, Archiver*>> mountsBelow(const std::wstring& folder);

protected:

    friend class Archiver;

private:
    std::map<std::wstring, std::unique_ptr<Archiver>> mArchives;
};

} // namespace file
