/*
 * Keeps the process-wide table of vertex formats. Each registration appends a format description
 * and its cache creator at the same position, and that position is the format's index. The table
 * is a function-local static, filled with the three built-in formats on the first call of any
 * accessor. So registered formats start at index 3, and the fixed formatIndex values of the vertex
 * structs match the registration order.
 */
#include "Core/Render/VertexFormat.h"

#include "Core/Render/BufferCache.h"
#include "Core/Render/BufferCacheImpl.h"

#include <memory>

namespace render {

BufferDoubleCacheCreator::~BufferDoubleCacheCreator() = default;

namespace {

// The two vectors run in parallel: entry i of creators belongs to format i and may be null.
struct FormatTable
{
    std::vector<VertexFormat> formats;
    std::vector<std::unique_ptr<BufferDoubleCacheCreator>> creators;
};

// texSet is the number of texture sets seen before this element, so each further set's size code
// sits two bits higher. Component counts above 4 and unknown semantics add no bits.
std::uint32_t elementBits(const VertexElementDecl& e, std::uint32_t texSet)
{
    switch (e.semantic)
    {
    case SemanticPosition3:
        return 0x002;
    case SemanticPosition4:
        return 0x4002;
    case SemanticNormal:
        return 0x010;
    case SemanticDiffuse:
        return 0x040;
    case SemanticSpecular:
        return 0x080;
    case SemanticTexCoord: {
        // Size code per set: 3 for one component, 0 for two, 1 for three, 2 for four.
        static const std::uint32_t kSizeCode[5] = {0, 3, 0, 1, 2};
        const std::uint32_t code = e.components <= 4 ? kSizeCode[e.components] : 0;
        return code << (16 + 2 * texSet);
    }
    }
    return 0;
}

std::uint32_t registerInto(FormatTable& table, std::uint32_t stride, std::uint32_t mainCapacity,
                           std::uint32_t pageSize, const std::vector<VertexElementDecl>& elements,
                           BufferDoubleCacheCreator* creator)
{
    VertexFormat f;
    f.index = static_cast<std::uint32_t>(table.formats.size());
    f.mainCapacity = mainCapacity;
    f.pageSize = pageSize;
    f.stride = stride;
    std::uint32_t code = 0;
    for (const VertexElementDecl& d : elements)
    {
        VertexElement e{d.name, d.components, d.size, d.offset, d.semantic};
        // Trace for format 0: 0x4002 | 0x040 | 0x080 | (0 << 16) gives 0x40C2, and its one texture
        // set then adds 0x100, so its code is 0x41C2.
        code |= elementBits(d, static_cast<std::uint32_t>(f.texCoordSets.size()));
        if (d.semantic == SemanticTexCoord)
            f.texCoordSets.push_back(TexCoordSet{d.components, d.offset});
        f.elements.push_back(e);
    }
    if (!f.elements.empty())
        f.position = f.elements.front();
    code += static_cast<std::uint32_t>(f.texCoordSets.size()) * 0x100;
    f.deviceFormatCode = code;
    table.formats.push_back(std::move(f));
    // The table takes ownership of creator here, even when it is null.
    table.creators.emplace_back(creator);
    return table.formats.back().index;
}

FormatTable& table()
{
    // The built-in formats register first, in this order, so their indices are 0, 1 and 2.
    static FormatTable t = [] {
        FormatTable init;
        registerInto(init, 32, 40960, 10240,
                     {{"pos", 4, 16, 0, SemanticPosition4},
                      {"diff", 4, 4, 16, SemanticDiffuse},
                      {"spec", 4, 4, 20, SemanticSpecular},
                      {"tutv", 2, 8, 24, SemanticTexCoord}},
                     new BufferDoubleCacheCreatorConcrete<SVertex2D>());
        registerInto(init, 16, 5120, 1024,
                     {{"pos", 3, 12, 0, SemanticPosition3}, {"diff", 4, 4, 12, SemanticDiffuse}},
                     new BufferDoubleCacheCreatorConcrete<SVertexGeom>());
        // A capacity and page size of 0 make wantsCache false for this format, which is why it has
        // no creator.
        registerInto(init, 24, 0, 0, {{"pos", 4, 16, 0, SemanticPosition4}, {"tutv", 2, 8, 16, SemanticTexCoord}},
                     nullptr);
        return init;
    }();
    return t;
}

} // namespace

std::uint32_t RegisterVertexFormat(std::uint32_t stride, std::uint32_t mainCapacity, std::uint32_t pageSize,
                                   const std::vector<VertexElementDecl>& elements,
                                   BufferDoubleCacheCreator* creator)
{
    return registerInto(table(), stride, mainCapacity, pageSize, elements, creator);
}

std::uint32_t VertexFormatCount()
{
    return static_cast<std::uint32_t>(table().formats.size());
}

const VertexFormat& VertexFormatAt(std::uint32_t index)
{
    // at() throws std::out_of_range for an index at or above the count.
    return table().formats.at(index);
}

const BufferDoubleCacheCreator* VertexFormatCreatorAt(std::uint32_t index)
{
    return table().creators.at(index).get();
}

std::uint32_t SVertex2D::formatIndex()
{
    // Each of these must match the registration order in table().
    return 0;
}

std::uint32_t SVertexGeom::formatIndex()
{
    return 1;
}

std::uint32_t SVertexRT::formatIndex()
{
    return 2;
}

} // namespace render
