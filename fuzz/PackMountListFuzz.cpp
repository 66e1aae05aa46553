// libFuzzer target: the mount list "data/packs.xml", parsed on its own and read by the file manager
// when the data folder is set, then lookups under the prefixes it mounted (whose archives are
// missing or are the list itself).

#include "Core/File/FileManager.h"
#include "Core/File/PackMounts.h"
#include "Core/File/TextEncoding.h"
#include "FuzzScratch.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool hasParentSegment(const std::wstring& path)
{
    const std::wstring wrapped = L"/" + path + L"/";
    return wrapped.find(L"/../") != std::wstring::npos;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mkdir((fuzz::scratchFolder() + "data").c_str(), 0700);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string xml(reinterpret_cast<const char*>(data), size);
    file::MountTable table;
    if (file::parseMountList(xml, L"data/packs.xml", table) == CV_OK)
    {
        for (const auto& [prefix, archive] : table)
            if (prefix.empty() || prefix.back() != L'/' || archive.empty() || archive[0] == L'/' ||
                hasParentSegment(prefix) || hasParentSegment(archive))
                __builtin_trap(); // only folder prefixes and archives inside the data folder are mounted
    }

    fuzz::writeScratch("data/packs.xml", data, size);
    file::FileManager& files = file::FileManager::instance();
    if (files.setDataPath(toWide(fuzz::scratchFolder())) != CV_OK)
        std::abort();
    for (const auto& [prefix, archive] : files.mounts())
    {
        (void)files.fileExists(prefix + L"x.png", {L"", L".png"});
        (void)files.folderExists(prefix);
        std::unique_ptr<base::Stream> stream = files.openStream(prefix + L"data/packs.xml");
        std::vector<std::wstring> listed;
        (void)files.listFiles(prefix, listed, true, true);
    }
    return 0;
}
