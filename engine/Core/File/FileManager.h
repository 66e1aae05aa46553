#pragma once
// The file manager: the container of game content. Paths given to it are relative to the data
// folder ("td/towers_sheet.csv"); "/" and "\" both separate. Before touching the file system it
// consults its mount table: a path under a mounted prefix is served from that pack archive.
// The mount table is filled from the data folder's mount list "data/packs.xml" when the data folder
// is set (see PackMounts.h). One instance, created on first use.
//
//   auto& fm = file::FileManager::instance();
//   std::string text;
//   if (fm.readFile(L"td/towers_sheet.csv", text) != CV_OK) ...   // missing: CV_FAIL, nothing logged
//   std::unique_ptr<file::FileInfo> info = fm.open(L"td/data/loading", {L"", L".png"});
//
// Layered images are opened by the image containers' own entry (Core/File/ImageContainer.h) over
// folderExists / fileExists / openStream here, so mounted packs apply to them as well.

#include "Core/App/Singletone.h"
#include "Core/File/Posix/FileManagerPosix.h"

#include <string>
#include <vector>

namespace file {

class FileManager final : public base::Singletone<FileManager>, public FileManagerPosix
{
public:
    FileManager();
    ~FileManager() override;

    /// Makes the folder the data folder (relative folders are taken from the current directory),
    /// drops every mount and cached archive, then reads the folder's mount list "data/packs.xml"
    /// when it has one. CV_FAIL (logged) when the folder does not exist; the old folder then stays.
    CVResultEnum setDataPath(const std::wstring& folder);
    CVResultEnum setDataFolder(const std::wstring& folder) { return setDataPath(folder); }
    /// The data folder as an absolute path ending in "/", or empty when none was set.
    std::wstring dataFolder() const;
    /// Content paths are relative to the data folder: the root path is empty.
    std::wstring getRootPath() const override { return std::wstring(); }

    /// Opens a stream; a path under a mounted prefix is served from its archive.
    std::unique_ptr<base::Stream> openStream(const std::wstring& path) override;

    /// Mounts an archive (a path of this container) under a folder prefix such as L"td/".
    void mount(const std::wstring& prefix, const std::wstring& archivePath);
    /// Removes every mount and closes every cached archive.
    void unmountAll();
    const MountTable& mounts() const { return mMounts; }

    /// The whole content of a file, mounts included. CV_FAIL, without logging, when the file is
    /// missing or cannot be read completely.
    CVResultEnum readFile(const std::wstring& path, std::string& out);
    CVResultEnum readFile(const std::wstring& path, std::vector<std::uint8_t>& out);

protected:
    const MountTable* mountTable() const override { return &mMounts; }

private:
    MountTable mMounts;
};

/// The whole file through the file manager, or empty when it cannot be opened or read completely.
/// A leading UTF-8 byte-order mark is dropped from files longer than two bytes, and *bomRemoved
/// (when given) tells whether it was.
std::string readTextFile(const std::wstring& path, bool* bomRemoved = nullptr);

/// Creates the folder and every missing parent (paths of the file manager, or absolute).
CVResultEnum createFolderTree(const std::wstring& folder);

/// Writes a whole file so that a reader sees either the old content or the new one, never a mix:
/// the bytes go to a temporary file beside it, which is synced and then renamed over the target.
/// Returns CV_FAIL on any failure, the old file then staying as it was; the reason is logged, or
/// given in *why (not logged) when why is set.
CVResultEnum writeFileAtomic(const std::wstring& path, const void* data, std::size_t size, std::wstring* why = nullptr);
inline CVResultEnum writeFileAtomic(const std::wstring& path, const std::string& bytes, std::wstring* why = nullptr)
{
    return writeFileAtomic(path, bytes.data(), bytes.size(), why);
}

/// Deletes, with a log line each, the temporary files of writeFileAtomic that a killed or crashed
/// writer left in the folder (not its subfolders). Other files, and those of a writer still
/// running, are left alone.
void removeLeftoverTemporaries(const std::wstring& folder);

} // namespace file
