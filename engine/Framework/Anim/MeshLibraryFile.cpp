/*
 * Reads and writes the mesh library's binary layout: an index count with its 32-bit indices, a
 * vertex count with five floats per vertex, a mesh count with two strings and four 32-bit numbers
 * per mesh, and the end marker. Reading stops at the first problem with why set; writing puts the
 * same fields in the same order without checks.
 */
#include "Framework/Anim/MeshLibraryFile.h"

#include "Framework/Anim/ByteReader.h"

#include <cmath>

namespace lightwave {

namespace {

using animation::putF32;
using animation::putString;
using animation::putU32;

bool inRange(std::uint32_t first, std::uint32_t count, std::size_t size)
{
    // Comparing count with size - first avoids the sum first + count, which could wrap. First 10,
    // count 0xFFFFFFFF and size 20 is rejected; an empty range ending exactly at size is accepted.
    return first <= size && count <= size - first;
}

} // namespace

bool readMeshLibraryFile(const std::vector<std::uint8_t>& bytes, MeshLibraryFileData& out, std::string& why)
{
    // out starts empty on each call; after a failure it holds what was read up to the problem.
    out = MeshLibraryFileData();
    animation::ByteReader in(bytes);
    std::uint32_t count = 0;
    // The second argument is the least number of bytes one element takes (4 per index, 20 per
    // five-float vertex), so an impossible count fails before resize allocates.
    if (!in.count(count, 4))
        return why = "index count exceeds the file", false;
    out.indices.resize(count);
    for (std::uint32_t& i : out.indices)
        if (!in.u32(i))
            return why = "indices cut short", false;
    if (!in.count(count, 20))
        return why = "vertex count exceeds the file", false;
    out.vertices.resize(count);
    for (MeshVertex& v : out.vertices)
    {
        if (!in.f32(v.x) || !in.f32(v.y) || !in.f32(v.z) || !in.f32(v.u) || !in.f32(v.v))
            return why = "vertices cut short", false;
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.u) ||
            !std::isfinite(v.v))
            return why = "vertex that is not finite", false;
    }
    // A mesh is at least two empty strings and four counts.
    if (!in.count(count, 24))
        return why = "mesh count exceeds the file", false;
    out.meshes.resize(count);
    for (std::uint32_t m = 0; m < count; ++m)
    {
        MeshRecord& r = out.meshes[m];
        if (!in.string(r.name) || !in.string(r.texture) || !in.u32(r.firstVertex) || !in.u32(r.vertexCount) ||
            !in.u32(r.firstIndex) || !in.u32(r.indexCount))
            return why = "mesh " + std::to_string(m) + " cut short", false;
        if (!inRange(r.firstVertex, r.vertexCount, out.vertices.size()) ||
            !inRange(r.firstIndex, r.indexCount, out.indices.size()))
            return why = "mesh '" + r.name + "' reaches past the arrays", false;
        for (std::uint32_t i = 0; i < r.indexCount; ++i)
        {
            const std::uint32_t index = out.indices[r.firstIndex + i];
            // The left test runs first, so the unsigned subtraction never wraps; firstVertex 8
            // with vertexCount 4 accepts indices 8 to 11.
            if (index < r.firstVertex || index - r.firstVertex >= r.vertexCount)
                return why = "mesh '" + r.name + "' has an index outside its vertices", false;
        }
    }
    if (!in.u32(out.endMarker))
        return why = "end marker missing", false;
    if (out.endMarker != 2011 && out.endMarker != 2012)
        return why = "bad end marker " + std::to_string(out.endMarker), false;
    return true;
}

std::vector<std::uint8_t> writeMeshLibraryFile(const MeshLibraryFileData& data)
{
    std::vector<std::uint8_t> out;
    putU32(out, static_cast<std::uint32_t>(data.indices.size()));
    for (std::uint32_t i : data.indices)
        putU32(out, i);
    putU32(out, static_cast<std::uint32_t>(data.vertices.size()));
    for (const MeshVertex& v : data.vertices)
    {
        putF32(out, v.x);
        putF32(out, v.y);
        putF32(out, v.z);
        putF32(out, v.u);
        putF32(out, v.v);
    }
    putU32(out, static_cast<std::uint32_t>(data.meshes.size()));
    for (const MeshRecord& r : data.meshes)
    {
        putString(out, r.name);
        putString(out, r.texture);
        putU32(out, r.firstVertex);
        putU32(out, r.vertexCount);
        putU32(out, r.firstIndex);
        putU32(out, r.indexCount);
    }
    putU32(out, data.endMarker);
    return out;
}

} // namespace lightwave
