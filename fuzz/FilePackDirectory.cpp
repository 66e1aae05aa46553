// Fuzzes the pack directory reader: any bytes must read as a (possibly empty) directory without
// reading out of bounds, allocating beyond the input, or crashing; entries' windows must read
// short, never past their archive.

#include "Core/File/Archiver.h"
#include "Core/File/Stream.h"

#include <cstddef>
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
    return 0;
}
