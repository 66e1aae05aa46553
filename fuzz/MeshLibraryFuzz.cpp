// libFuzzer target: the mesh library reader. An accepted library must keep every mesh's ranges
// inside its arrays and every index inside its own vertices.

#include "Framework/Anim/MeshLibraryFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    lightwave::MeshLibraryFileData lib;
    std::string why;
    if (!lightwave::readMeshLibraryFile(bytes, lib, why))
        return 0;
    for (const lightwave::MeshRecord& m : lib.meshes)
    {
        if (static_cast<std::size_t>(m.firstVertex) + m.vertexCount > lib.vertices.size() ||
            static_cast<std::size_t>(m.firstIndex) + m.indexCount > lib.indices.size())
            __builtin_trap();
        for (std::uint32_t i = 0; i < m.indexCount; ++i)
        {
            const std::uint32_t index = lib.indices[m.firstIndex + i];
            if (index < m.firstVertex || index - m.firstVertex >= m.vertexCount)
                __builtin_trap();
        }
    }
    return 0;
}
