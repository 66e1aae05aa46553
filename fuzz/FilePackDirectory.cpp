// Fuzzes the pack directory reader and the archive built on it: any bytes must read as a (possibly
// empty) directory without reading out of bounds, allocating beyond the input, or crashing; every
// entry's window must read what the archive holds of it, never past it, and cost no allocation
// beyond that; lookups and listings must not fail.

#include "Core/File/Archiver.h"
#include "Core/File/Stream.h"
#include "Core/File/TextEncoding.h"
#include "FuzzScratch.h"

#include <cstddef>
#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    base::MemoryStream stream(data, static_cast<std::uint32_t>(size));
    std::vector<std::pair<std::wstring, file::PackEntry>> entries;
    const bool complete = file::readPackEntries(stream, entries);
    stream.seek(0, base::SeekBegin);
    file::PackDirectory directory;
    const std::size_t count = file::readPackDirectory(stream, directory);
    if (count != entries.size() || directory.size() > count || (complete && entries.empty() && size < 14))
        __builtin_trap();

    // The same bytes as an archive file: open every entry's window and read it to its end.
    const std::string path = fuzz::writeScratch("fuzz.cvpack", data, size);
    file::Archiver archive(L"pack/", toWide(path), nullptr);
    if (archive.directory().size() != directory.size())
        __builtin_trap();
    for (const auto& [name, entry] : archive.directory())
    {
        std::unique_ptr<base::Stream> window = archive.openStream(name);
        const std::uint64_t held = entry.offset >= size ? 0 : std::min<std::uint64_t>(entry.size, size - entry.offset);
        if (!window || window->size() != entry.size)
            __builtin_trap();
        if (base::readAll(*window).size() != held)
            __builtin_trap(); // a window reads what the archive holds of it, nothing beyond
        window->seek(-1, base::SeekEnd);
        (void)archive.fileExists(name);
    }
    std::vector<std::wstring> listed;
    archive.listFiles(L"", listed, true, true);
    archive.listFolders(L"", listed, false);
    return 0;
}
