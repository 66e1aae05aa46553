#pragma once
// Pack archives ("cvpack"): one file holding a tree of content files. Layout, little-endian, no
// padding: u32 magic length (6), "cvpack", u32 entry count, then per entry in ascending order of the
// names' UTF-16 code units: u32 name length in UTF-16 units, the name in UTF-16LE ("/" separated,
// relative to the packed folder), u32 size, u32 offset from the start of the file, u8 0, u32 0;
// then the entries' bytes in directory order.
//
// An Archiver is a pack opened as a container. The file manager opens one on the first lookup
// under its mount prefix and keeps it until the data folder changes; each opened entry is a
// read-only window onto the archive file with its own file handle.

#include "Core/File/Container.h"
#include "Core/File/TextEncoding.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace file {

struct PackEntry
{
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    std::uint8_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
};

using PackDirectory = std::map<std::wstring, PackEntry, Utf16Less>;

/// Reads the entries of a pack directory from the start of a stream, in the order they are stored.
/// Stops at the first short read or damage (wrong magic, a name longer than what is left of the
/// stream); entries read before stay. Returns true when the whole directory was read. Never reads
/// past the stream's end and allocates only what the stream holds.
bool readPackEntries(base::Stream& stream, std::vector<std::pair<std::wstring, PackEntry>>& out);
/// The same, into a directory: a name that appears twice keeps its first entry. Returns the number
/// of entries read.
std::size_t readPackDirectory(base::Stream& stream, PackDirectory& out);

class Archiver final : public FileContainer
{
public:
    /// Reads the directory of the archive at archivePath (a path of parent) at once. A missing or
    /// damaged archive gives an archive with fewer or no entries; nothing is logged.
    Archiver(const std::wstring& prefix, const std::wstring& archivePath, FileContainer* parent);

    std::unique_ptr<base::Stream> openStream(const std::wstring& name) override;
    /// The parent's root followed by the mount prefix.
    std::wstring getRootPath() const override;

    const PackDirectory& directory() const { return mDirectory; }
    const std::wstring& archivePath() const { return mArchivePath; }
    const std::string& nativeArchivePath() const { return mNativeArchivePath; }

protected:
    CVResultEnum listFilesHere(const std::wstring& outputFolder, const std::wstring& folder,
                               const std::wstring& subPath, bool recursive, std::vector<std::wstring>& out,
                               bool relative) override;
    CVResultEnum listFoldersHere(const std::wstring& outputFolder, const std::wstring& folder,
                                 std::vector<std::wstring>& out, bool relative) override;
    bool fileExistsHere(const std::wstring& path, const ExtensionList& extensions, int* index) override;
    bool folderExistsHere(const std::wstring& path) override;

private:
    FileContainer* mParent;
    std::wstring mPrefix;
    std::wstring mArchivePath;
    std::string mNativeArchivePath;
    PackDirectory mDirectory;
};

/// Writes every file under folder (recursively; paths of the file manager or absolute, read from
/// disk, never through mounts) into a new pack at packPath. The pack is written beside its target
/// and renamed over it only when complete, so a failure leaves an earlier pack as it was. A source
/// that delivers fewer bytes than its size fails the write. Logs and returns CV_FAIL on failure.
CVResultEnum writePack(const std::wstring& folder, const std::wstring& packPath);

} // namespace file
