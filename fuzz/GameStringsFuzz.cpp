// libFuzzer target: the strings table ("td/strings.csv") as the game reads it from the data folder,
// then lookups of the keys it holds and of one it lacks (which appends that key to the file).

#include "Core/File/FileManager.h"
#include "Core/File/TextEncoding.h"
#include "FuzzScratch.h"
#include "td/Data/LocalStrings.h"
#include "td/Data/TextSplitter.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mkdir((fuzz::scratchFolder() + "td").c_str(), 0700);
    if (file::FileManager::instance().setDataPath(toWide(fuzz::scratchFolder())) != CV_OK)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::writeScratch("td/strings.csv", data, size);
    LocalStrings table(L"td/strings.csv");

    // The keys of the first lines, as the screens ask for them.
    TextSplitter lines(std::string(reinterpret_cast<const char*>(data), size), '\n', true);
    std::string line;
    for (int i = 0; i < 8 && lines.next(line); ++i)
    {
        TextSplitter fields(line, ';', false);
        std::string key;
        (void)fields.next(key);
        const std::wstring wideKey = toWide(key);
        const bool known = table.has(wideKey);
        const std::wstring text = table.get(wideKey);
        if (!table.has(wideKey) || (!known && text != LocalStrings::kPlaceholder))
            __builtin_trap(); // a key asked for is in the table afterwards
    }
    if (table.get(L"fuzz_missing_key") != LocalStrings::kPlaceholder && table.size() == 0)
        __builtin_trap();
    return 0;
}
