#pragma once
// Vertex structures and their descriptions. Formats are registered once at start-up (the three
// built-in ones register themselves on first use of the table); a format's index is its number in
// draw commands and in the renderer's cache table.

#include "Core/App/ResultCode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace render {

enum ElementSemantic : std::uint32_t
{
    SemanticPosition3 = 0,
    SemanticPosition4 = 1,
    SemanticNormal = 2,
    SemanticDiffuse = 3,
    SemanticSpecular = 4,
    SemanticTexCoord = 5,
};

struct VertexElement
{
    std::string name; // "pos", "diff", "spec" or "tutv"
    std::uint32_t components = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    ElementSemantic semantic = SemanticPosition3;
};

struct TexCoordSet
{
    std::uint32_t components = 0;
    std::uint32_t offset = 0;
};

class Render;
class BufferDoubleCacheBase;

/// Makes the per-frame vertex cache of one format. One creator per registered format.
class BufferDoubleCacheCreator
{
public:
    virtual ~BufferDoubleCacheCreator();
    /// A capacity or page size of 0 takes the format's own value.
    virtual CVResultEnum CreateCache(Render& render, std::uint32_t mainCapacity, std::uint32_t pageSize,
                                     BufferDoubleCacheBase*& outCache) const = 0;
};

struct VertexFormat
{
    std::uint32_t index = 0;
    std::uint32_t mainCapacity = 0; // 0 = no cache
    std::uint32_t pageSize = 0;     // 0 = no cache
    std::uint32_t stride = 0;
    std::uint32_t deviceFormatCode = 0; // flexible-vertex-format bits, built from the elements
    VertexElement position;
    std::vector<VertexElement> elements;
    std::vector<TexCoordSet> texCoordSets;

    bool wantsCache() const { return mainCapacity != 0 || pageSize != 0; }
};

/// Textured 2D vertex: position (x, y, z, w), diffuse and specular 0xAARRGGBB, texture (u, v).
struct SVertex2D
{
    float x, y, z, w;
    std::uint32_t diffuse;
    std::uint32_t specular;
    float u, v;

    static std::uint32_t formatIndex();
};

/// Untextured geometry vertex: position (x, y, z), diffuse 0xAARRGGBB.
struct SVertexGeom
{
    float x, y, z;
    std::uint32_t diffuse;

    static std::uint32_t formatIndex();
};

/// Position (x, y, z, w) and texture (u, v); no cache, no draw of the game uses it.
struct SVertexRT
{
    float x, y, z, w;
    float u, v;

    static std::uint32_t formatIndex();
};

static_assert(sizeof(SVertex2D) == 32 && sizeof(SVertexGeom) == 16 && sizeof(SVertexRT) == 24);

/// Element description used to register a format.
struct VertexElementDecl
{
    const char* name;
    std::uint32_t components;
    std::uint32_t size;
    std::uint32_t offset;
    ElementSemantic semantic;
};

/// Registers a format and returns its index. The creator (owned by the table from then on) may be
/// null for formats without a cache.
std::uint32_t RegisterVertexFormat(std::uint32_t stride, std::uint32_t mainCapacity, std::uint32_t pageSize,
                                   const std::vector<VertexElementDecl>& elements,
                                   BufferDoubleCacheCreator* creator);

/// Number of registered formats (the built-in three register on the first call of any of these).
std::uint32_t VertexFormatCount();
/// The format with that index; the index must be below VertexFormatCount().
const VertexFormat& VertexFormatAt(std::uint32_t index);
/// The cache creator of a format, or null.
const BufferDoubleCacheCreator* VertexFormatCreatorAt(std::uint32_t index);

} // namespace render
