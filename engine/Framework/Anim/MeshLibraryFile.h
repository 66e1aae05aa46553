#pragma once
// The mesh library file beside a dialog animation (format in AnimFormat.md): one index and one
// vertex array shared by named meshes, each with its texture file name and its ranges of the two
// arrays, closed by an end marker (2011 or 2012). Reading checks every count and range: a mesh's
// indices must point into its own vertices.

#include <cstdint>
#include <string>
#include <vector>

namespace lightwave {

struct MeshVertex
{
    float x, y, z, u, v;
};

struct MeshRecord
{
    std::string name;
    std::string texture;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct MeshLibraryFileData
{
    std::vector<std::uint32_t> indices;
    std::vector<MeshVertex> vertices;
    std::vector<MeshRecord> meshes;
    std::uint32_t endMarker = 2012;
};

/// False with a reason for short data, counts the data cannot hold, ranges past the arrays,
/// indices outside their mesh's vertices, vertices that are not finite, or a wrong end marker.
bool readMeshLibraryFile(const std::vector<std::uint8_t>& bytes, MeshLibraryFileData& out, std::string& why);
std::vector<std::uint8_t> writeMeshLibraryFile(const MeshLibraryFileData& data);

} // namespace lightwave
