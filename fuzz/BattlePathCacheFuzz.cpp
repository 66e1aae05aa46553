// Path caches: any bytes are read whole or refused; what was read can be written back.

#include "td/Battle/PathCache.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PathCache cache;
    std::vector<uint8_t> bytes(data, data + size);
    if (cache.read(bytes, 64, L"fuzz"))
    {
        std::vector<uint8_t> again = cache.write();
        PathCache copy;
        if (!copy.read(again, 64, L"again") || copy.write() != again)
            __builtin_trap();
    }
    return 0;
}
