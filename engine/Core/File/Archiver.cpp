/*
 * Reads and writes pack archives and serves one opened pack as a container. Reading goes through
 * DirectoryReader, which buffers the stream in blocks of up to 64 KiB and decodes little-endian
 * fields. readPackEntries turns them into entries, which fill a sorted PackDirectory that every
 * lookup and listing of an Archiver searches by prefix. Writing lists a folder from disk, sorts
 * the entries by UTF-16 units, computes each offset from the directory size, and writes the
 * directory and then the data to a temporary file. That file is renamed over the target, after
 * which cached Archivers for that path are dropped.
 */
#include "Core/File/Archiver.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/PathUtil.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace file {
namespace {

// The magic is compared and written as exactly kMagicLength bytes; the string's terminating zero
// is never part of the file.
constexpr char kMagic[] = "cvpack";
constexpr std::uint32_t kMagicLength = 6;
// Entry data is copied in chunks of 1 MiB, reusing one buffer for the whole pack.
constexpr std::uint32_t kCopyChunk = 1u << 20;

// Buffered little-endian reading of the directory: the directory is read once per archive, and a
// system call per 16-bit name unit would make opening a large pack slow.
class DirectoryReader
{
public:
    explicit DirectoryReader(base::Stream& stream) : mStream(stream)
    {
        const std::uint32_t size = stream.size();
        const std::uint32_t pos = stream.tell();
        // The byte budget is what lies between the current position and the end; a position at or
        // past the end gives 0, so every read fails at once.
        mRemaining = size > pos ? size - pos : 0;
    }

    /// Bytes the stream still holds (buffered or not).
    std::uint64_t remaining() const { return mRemaining + (mBuffer.size() - mPos); }

    bool bytes(void* dest, std::size_t n)
    {
        auto* out = static_cast<std::uint8_t*>(dest);
        while (n > 0)
        {
            // The buffer is refilled only when it is used up; a failed refill means the stream has
            // nothing more, and the bytes already copied stay in dest.
            if (mPos == mBuffer.size() && !refill())
                return false;
            const std::size_t take = std::min(n, mBuffer.size() - mPos);
            std::memcpy(out, mBuffer.data() + mPos, take);
            mPos += take;
            out += take;
            n -= take;
        }
        return true;
    }

    bool u32(std::uint32_t& v)
    {
        std::uint8_t b[4];
        if (!bytes(b, 4))
            return false;
        // Little-endian: the bytes 06 00 00 00 give 6, and 00 01 00 00 give 256.
        v = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
        return true;
    }

    bool u8(std::uint8_t& v) { return bytes(&v, 1); }

private:
    bool refill()
    {
        if (mRemaining == 0)
            return false;
        // Reads at most 64 KiB at a time; for example, 100 000 remaining bytes are read as 65 536
        // and then 34 464.
        const auto want = static_cast<std::uint32_t>(std::min<std::uint64_t>(mRemaining, 64 * 1024));
        mBuffer.resize(want);
        const std::uint32_t got = mStream.read(mBuffer.data(), want);
        mBuffer.resize(got);
        mPos = 0;
        // A short read ends the budget: the bytes it did get are still used, and the next refill
        // returns false.
        mRemaining = got == want ? mRemaining - got : 0;
        return got > 0;
    }

    base::Stream& mStream;
    std::vector<std::uint8_t> mBuffer;
    std::size_t mPos = 0;
    std::uint64_t mRemaining = 0;
};

// Appends v as four little-endian bytes, the inverse of DirectoryReader::u32.
void putU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool startsWith(const std::wstring& s, const std::wstring& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

} // namespace

bool readPackEntries(base::Stream& stream, std::vector<std::pair<std::wstring, PackEntry>>& out)
{
    DirectoryReader in(stream);
    std::uint32_t magicLength = 0;
    char magic[kMagicLength];
    // The directory must start with the length 6 followed by the six magic bytes; anything else
    // rejects the stream before any entry is added.
    if (!in.u32(magicLength) || magicLength != kMagicLength || !in.bytes(magic, kMagicLength) ||
        std::memcmp(magic, kMagic, kMagicLength) != 0)
        return false;
    std::uint32_t count = 0;
    if (!in.u32(count))
        return false;
    std::u16string units;
    std::vector<std::uint8_t> raw;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::uint32_t length = 0;
        // A name longer than the rest of the file is damage; checking first keeps a huge length
        // from becoming a huge allocation.
        if (!in.u32(length) || std::uint64_t(length) * 2 > in.remaining())
            return false;
        raw.resize(std::size_t(length) * 2);
        if (!in.bytes(raw.data(), raw.size()))
            return false;
        units.resize(length);
        for (std::uint32_t k = 0; k < length; ++k)
            units[k] = static_cast<char16_t>(raw[2 * k] | raw[2 * k + 1] << 8);
        PackEntry entry;
        // The reserved fields are read to step over them; their values are kept in the entry
        // without being checked.
        if (!in.u32(entry.size) || !in.u32(entry.offset) || !in.u8(entry.reserved1) || !in.u32(entry.reserved2))
            return false;
        // An entry is appended only once all its fields are read, so a failure leaves out exactly
        // the damaged entry and everything after it.
        out.emplace_back(fromUtf16(units), entry);
    }
    return true;
}

std::size_t readPackDirectory(base::Stream& stream, PackDirectory& out)
{
    std::vector<std::pair<std::wstring, PackEntry>> entries;
    // The completeness flag is dropped: a damaged directory still yields the entries read before
    // the damage.
    static_cast<void>(readPackEntries(stream, entries));
    for (auto& [name, entry] : entries)
        out.emplace(std::move(name), entry); // a name already present keeps its first entry
    // The count includes repeated names, so it can exceed the number of names that reached out.
    return entries.size();
}

Archiver::Archiver(const std::wstring& prefix, const std::wstring& archivePath, FileContainer* parent)
    : mParent(parent), mPrefix(prefix), mArchivePath(archivePath)
{
    // When the parent is the disk file manager, the archive path is mapped through it to a native
    // path; with any other parent the path is only narrowed.
    const auto* onDisk = dynamic_cast<const FileManagerPosix*>(parent);
    mNativeArchivePath = onDisk ? onDisk->nativePath(archivePath) : toNarrow(archivePath);
    base::FileStream stream;
    // A pack that cannot be opened leaves the directory empty, so the archive answers as an empty
    // folder.
    if (stream.open(toWide(mNativeArchivePath), AccessRead, OpenExisting) == CV_OK)
        readPackDirectory(stream, mDirectory);
}

std::unique_ptr<base::Stream> Archiver::openStream(const std::wstring& name)
{
    const auto it = mDirectory.find(name);
    if (it == mDirectory.end())
        return nullptr;
    auto file = std::make_unique<base::FileStream>();
    // Each opened entry gets its own handle on the archive file, so two open entries never share a
    // file position; the FrameStream is bounded by the entry's offset and size.
    if (file->open(toWide(mNativeArchivePath), AccessRead, OpenExisting) != CV_OK)
        return nullptr;
    return std::make_unique<base::FrameStream>(file.release(), true, it->second.offset, it->second.size);
}

std::wstring Archiver::getRootPath() const { return (mParent ? mParent->getRootPath() : std::wstring()) + mPrefix; }

bool Archiver::fileExistsHere(const std::wstring& path, const ExtensionList& extensions, int* index)
{
    // With no extensions, only the exact name counts. Otherwise extensions are tried in list order
    // and the first match is reported through index: for "img" with {".png", ".jpg"}, where only
    // "img.jpg" is packed, index is 1.
    if (extensions.empty())
        return mDirectory.count(path) != 0;
    for (std::size_t i = 0; i < extensions.size(); ++i)
    {
        if (mDirectory.count(path + extensions[i]) != 0)
        {
            if (index)
                *index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool Archiver::folderExistsHere(const std::wstring& path)
{
    // The archive's root is the folder it is mounted as.
    if (path.empty())
        return true;
    // A folder exists when some name starts with path plus "/". lower_bound finds the first name
    // ordered at or after that prefix, and names sharing it follow one another, so checking that
    // one name is enough. For example, "ui" matches "ui/a.png" but not "uix.png".
    const std::wstring prefix = path + L"/";
    const auto it = mDirectory.lower_bound(prefix);
    return it != mDirectory.end() && startsWith(it->first, prefix);
}

CVResultEnum Archiver::listFilesHere(const std::wstring& outputFolder, const std::wstring& folder,
                                     const std::wstring& subPath, bool recursive, std::vector<std::wstring>& out,
                                     bool relative)
{
    // folder selects the names while subPath is kept in each output name. With folder "ui/", an
    // empty subPath and the names "ui/a" and "ui/b/c", a non-recursive listing gives only "a", and
    // a recursive one gives both "a" and "b/c".
    const std::wstring prefix = folder + subPath;
    for (auto it = mDirectory.lower_bound(prefix); it != mDirectory.end() && startsWith(it->first, prefix); ++it)
    {
        const std::wstring rest = it->first.substr(prefix.size());
        if (!recursive && rest.find(L'/') != std::wstring::npos)
            continue;
        out.push_back(relative ? subPath + rest : outputFolder + subPath + rest);
    }
    return CV_OK;
}

CVResultEnum Archiver::listFoldersHere(const std::wstring& outputFolder, const std::wstring& folder,
                                       std::vector<std::wstring>& out, bool relative)
{
    std::set<std::wstring, Utf16Less> segments;
    for (auto it = mDirectory.lower_bound(folder); it != mDirectory.end() && startsWith(it->first, folder); ++it)
    {
        // Only the segment up to the next slash is kept, and the set removes repeats: folder "ui/"
        // with "ui/b/c", "ui/b/d" and "ui/e" gives the single folder "b".
        const std::size_t slash = it->first.find(L'/', folder.size());
        if (slash != std::wstring::npos)
            segments.insert(it->first.substr(folder.size(), slash - folder.size()));
    }
    for (const std::wstring& segment : segments)
        out.push_back(relative ? segment : outputFolder + segment);
    return CV_OK;
}

namespace {

// name is the path as listed, relative to the packed folder; utf16 is the same path in UTF-16
// units, used for sorting and for the directory; entry holds the size measured at listing and the
// offset set when the directory is built.
struct PendingEntry
{
    std::wstring name;
    std::u16string utf16;
    PackEntry entry;
};

// Copies exactly size bytes from the start of source; false when the source runs short.
bool copyEntry(base::Stream& source, base::FileStream& pack, std::uint32_t size, std::vector<char>& chunk)
{
    // Reading starts from the beginning of the source whatever its position; 2.5 MiB is copied as
    // 1 MiB, 1 MiB, then 0.5 MiB.
    source.seek(0, base::SeekBegin);
    std::uint32_t left = size;
    while (left > 0)
    {
        const std::uint32_t want = std::min(left, kCopyChunk);
        const std::uint32_t got = source.read(chunk.data(), want);
        // A source that shrank since it was measured would leave the directory wrong: stop.
        if (got != want || pack.write(chunk.data(), got) != got)
            return false;
        left -= got;
    }
    return true;
}

CVResultEnum writePackFile(const std::string& nativeFolder, std::vector<PendingEntry>& entries,
                           const std::string& nativeTemp, const std::wstring& packPathForLog)
{
    FileManager& fm = FileManager::instance();
    std::string header;
    // The data starts after the whole directory. That is 14 bytes of header, then per entry 4 for
    // the name length, 2 per name unit and 13 for size, offset and the reserved fields. One entry
    // named "a.txt" puts its data at 14 + 4 + 10 + 13 = 41.
    std::uint64_t position = 4 + kMagicLength + 4;
    for (const PendingEntry& e : entries)
        position += 4 + 2 * std::uint64_t(e.utf16.size()) + 13;
    putU32(header, kMagicLength);
    header.append(kMagic, kMagicLength);
    putU32(header, static_cast<std::uint32_t>(entries.size()));
    for (PendingEntry& e : entries)
    {
        // The check comes before the offset is stored because each offset must fit in a u32; an
        // entry that starts below 4 GiB but runs past it is caught by the check after the loop.
        if (position > 0xFFFFFFFFu)
        {
            CV_LOG_ERROR(L"Cannot write pack '%s': its content passes 4 GiB\n", packPathForLog);
            return CV_FAIL;
        }
        e.entry.offset = static_cast<std::uint32_t>(position);
        position += e.entry.size;
        putU32(header, static_cast<std::uint32_t>(e.utf16.size()));
        for (char16_t u : e.utf16)
        {
            header += static_cast<char>(u & 0xFF);
            header += static_cast<char>(u >> 8);
        }
        putU32(header, e.entry.size);
        putU32(header, e.entry.offset);
        header += static_cast<char>(e.entry.reserved1);
        putU32(header, e.entry.reserved2);
    }
    // The end of the data may be exactly 2^32, so the last entry can reach the 4 GiB boundary but
    // not cross it.
    if (position > 0xFFFFFFFFu + std::uint64_t(1))
    {
        CV_LOG_ERROR(L"Cannot write pack '%s': its content passes 4 GiB\n", packPathForLog);
        return CV_FAIL;
    }

    base::FileStream pack;
    if (pack.open(toWide(nativeTemp), AccessWrite, CreateOrTruncate) != CV_OK)
    {
        CV_LOG_ERROR(L"Cannot create pack '%s'\n", toWide(nativeTemp));
        return CV_FAIL;
    }
    // The directory is written whole before any data, and the data follows in the order the
    // offsets were computed, so each entry lands where the directory says.
    if (pack.write(header.data(), static_cast<std::uint32_t>(header.size())) != header.size())
    {
        CV_LOG_ERROR(L"Cannot write the directory of pack '%s'\n", packPathForLog);
        return CV_FAIL;
    }
    std::vector<char> chunk(kCopyChunk);
    for (const PendingEntry& e : entries)
    {
        // Sources are reopened through the disk file manager's own openStream with the native
        // path, so mounts play no part.
        std::unique_ptr<base::Stream> source = fm.FileManagerPosix::openStream(toWide(nativeFolder) + e.name);
        if (!source)
        {
            CV_LOG_ERROR(L"Cannot open '%s' for pack '%s'\n", e.name, packPathForLog);
            return CV_FAIL;
        }
        if (!copyEntry(*source, pack, e.entry.size, chunk))
        {
            CV_LOG_ERROR(L"Cannot copy '%s' into pack '%s': it changed or could not be read or written\n", e.name,
                         packPathForLog);
            return CV_FAIL;
        }
    }
    // Success requires sync to report success, so writePack renames the file only after that.
    if (pack.sync() != CV_OK)
    {
        CV_LOG_ERROR(L"Cannot finish pack '%s'\n", packPathForLog);
        return CV_FAIL;
    }
    return CV_OK;
}

} // namespace

CVResultEnum writePack(const std::wstring& folder, const std::wstring& packPath)
{
    FileManager& fm = FileManager::instance();
    // An empty normalized folder means the current folder, which is checked as ".".
    const std::wstring source = normalizeFolder(folder);
    if (!fm.folderExistsOnDisk(source.empty() ? L"." : source))
    {
        CV_LOG_ERROR(L"Cannot pack '%s': no such folder\n", folder);
        return CV_FAIL;
    }
    const std::string nativeFolder = fm.nativePath(source);
    const std::string nativePack = fm.nativePath(packPath);
    // The temporary pack sits beside the target with the suffix ".part".
    const std::string nativeTemp = nativePack + ".part";

    std::vector<std::wstring> names;
    fm.listFilesOnDisk(source, names);
    std::vector<PendingEntry> entries;
    entries.reserve(names.size());
    for (std::wstring& name : names)
    {
        // A pack written into the folder it packs does not hold itself.
        const std::string nativeName = nativeFolder + toNarrow(name);
        // The comparison is made on native paths, so the target and its temporary file are skipped
        // whatever form packPath was given in.
        if (nativeName == nativePack || nativeName == nativeTemp)
            continue;
        std::unique_ptr<base::Stream> file = fm.FileManagerPosix::openStream(toWide(nativeName));
        if (!file)
        {
            CV_LOG_ERROR(L"Cannot open '%s' for pack '%s'\n", name, packPath);
            return CV_FAIL;
        }
        PendingEntry e;
        e.utf16 = toUtf16(name);
        // The size is fixed into the directory now; copyEntry later fails if the file no longer
        // delivers exactly this many bytes.
        e.entry.size = file->size();
        e.name = std::move(name);
        entries.push_back(std::move(e));
    }
    // Listings are already in UTF-16 order, the order of the directory and of the data.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PendingEntry& a, const PendingEntry& b) { return a.utf16 < b.utf16; });

    // On failure the temporary file is removed and the target is left untouched.
    if (writePackFile(nativeFolder, entries, nativeTemp, packPath) != CV_OK)
    {
        static_cast<void>(fm.deleteFile(toWide(nativeTemp)));
        return CV_FAIL;
    }
    if (fm.renameFile(toWide(nativeTemp), toWide(nativePack)) != CV_OK)
    {
        CV_LOG_ERROR(L"Cannot replace pack '%s'\n", packPath);
        static_cast<void>(fm.deleteFile(toWide(nativeTemp)));
        return CV_FAIL;
    }
    // Cached archives of this native path are dropped so that the next lookup reads the new
    // directory.
    fm.forgetArchive(nativePack);
    return CV_OK;
}

} // namespace file
