// Vertex formats and the per-frame buffer caches.

#include "Core/Render/BufferCache.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Render/VertexFormat.h"

#include <gtest/gtest.h>

using namespace render;

// Built-in formats must have consecutive indices from 0 in the order SVertex2D, SVertexGeom,
// SVertexRT, each with its own stride, device code and cache sizes. The RT format has zero
// capacity and page size, which matches the missing cache checked later.
TEST(VertexFormatTest, BuiltInFormatsAndTheirDeviceCodes)
{
    struct Case
    {
        std::uint32_t index;
        std::uint32_t stride;
        std::uint32_t code;
        std::uint32_t mainCapacity;
        std::uint32_t pageSize;
        std::size_t elements;
    };
    const Case cases[] = {
        {SVertex2D::formatIndex(), 32, 0x41C2, 40960, 10240, 4},
        {SVertexGeom::formatIndex(), 16, 0x0042, 5120, 1024, 2},
        {SVertexRT::formatIndex(), 24, 0x4102, 0, 0, 2},
    };
    std::uint32_t expectedIndex = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        // Each case's index must equal its position in the table, so any reordering of the formats
        // fails here.
        EXPECT_EQ(c.index, expectedIndex++);
        const VertexFormat& f = VertexFormatAt(c.index);
        EXPECT_EQ(f.index, c.index);
        EXPECT_EQ(f.stride, c.stride);
        EXPECT_EQ(f.deviceFormatCode, c.code);
        EXPECT_EQ(f.mainCapacity, c.mainCapacity);
        EXPECT_EQ(f.pageSize, c.pageSize);
        EXPECT_EQ(f.elements.size(), c.elements);
        EXPECT_EQ(f.position.name, "pos");
        // Only the geometry format is expected to have no texture coordinate set.
        EXPECT_EQ(f.texCoordSets.size(), c.index == SVertexGeom::formatIndex() ? 0u : 1u);
    }
}

class BufferCacheTest : public ::testing::Test
{
protected:
    // Every test starts from a freshly initialised 64 x 64 null renderer, and a failing InitRender
    // stops the test before any cache is used.
    void SetUp() override
    {
        RenderInitParam p;
        p.clientWidth = 64;
        p.clientHeight = 64;
        ASSERT_EQ(r.InitRender(nullptr, p), CV_OK);
    }
    RenderNull r;
};

TEST_F(BufferCacheTest, AllocationsBumpThroughTheMainBufferAndRestartEachFrame)
{
    auto* cache = r.vertexCacheOf<SVertex2D>();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(r.vertexCache(SVertexRT::formatIndex()), nullptr); // no cache for this format
    SVertex2D* v = nullptr;
    Allocation a;
    // Allocation is only accepted between BeginFrame and EndFrame; a second BeginFrame or a second
    // EndFrame in a row fails.
    EXPECT_EQ(cache->AllocateTyped(4, v, a), CV_FAIL); // outside a frame
    ASSERT_EQ(cache->BeginFrame(), CV_OK);
    EXPECT_EQ(cache->BeginFrame(), CV_FAIL);
    ASSERT_EQ(cache->AllocateTyped(4, v, a), CV_OK);
    // Allocations bump through the main buffer, so the second 4-vertex request starts at 4.
    EXPECT_EQ(a.first, 0u);
    ASSERT_EQ(cache->AllocateTyped(4, v, a), CV_OK);
    EXPECT_EQ(a.first, 4u);
    EXPECT_EQ(a.buffer, cache->mainBuffer());
    // The main buffer stays locked for the whole frame and is unlocked by EndFrame.
    EXPECT_TRUE(a.buffer->locked());
    ASSERT_EQ(cache->EndFrame(), CV_OK);
    EXPECT_FALSE(a.buffer->locked());
    EXPECT_EQ(cache->EndFrame(), CV_FAIL);
    ASSERT_EQ(cache->BeginFrame(), CV_OK);
    ASSERT_EQ(cache->AllocateTyped(4, v, a), CV_OK);
    // A new frame restarts allocation at offset 0.
    EXPECT_EQ(a.first, 0u);
    ASSERT_EQ(cache->EndFrame(), CV_OK);
}

TEST_F(BufferCacheTest, OverflowGoesToPagesAndOversizedRequestsFail)
{
    IndexCache16* cache = r.indexCache16();
    ASSERT_NE(cache, nullptr);
    unsigned short* p = nullptr;
    Allocation a;
    ASSERT_EQ(cache->BeginFrame(), CV_OK);
    // The main index buffer holds 10240 entries, so this leaves 4.
    ASSERT_EQ(cache->AllocateTyped(10240 - 4, p, a), CV_OK); // 4 entries left in the main buffer
    // Six entries do not fit in the remaining 4, so a 1024-entry page is created and the request
    // starts at its beginning.
    ASSERT_EQ(cache->AllocateTyped(6, p, a), CV_OK);
    EXPECT_NE(a.buffer, cache->mainBuffer());
    EXPECT_EQ(a.first, 0u);
    EXPECT_EQ(a.buffer->capacity(), 1024u);
    EXPECT_EQ(cache->pageCount(), 1u);
    ASSERT_EQ(cache->AllocateTyped(4, p, a), CV_OK); // still fits the main buffer
    EXPECT_EQ(a.buffer, cache->mainBuffer());
    // The tail of the main buffer is still handed out after a page exists: 10240 - 4 = 10236.
    EXPECT_EQ(a.first, 10236u);
    EXPECT_EQ(cache->AllocateTyped(2000, p, a), CV_FAIL); // larger than a page, fits nowhere
    // A request that fails creates no page.
    EXPECT_EQ(cache->pageCount(), 1u);
    ASSERT_EQ(cache->EndFrame(), CV_OK);
    // Pages stay for the next frames.
    ASSERT_EQ(cache->BeginFrame(), CV_OK);
    EXPECT_EQ(cache->pageCount(), 1u);
    ASSERT_EQ(cache->EndFrame(), CV_OK);
}

TEST_F(BufferCacheTest, BuffersReserveWhatIsLeft)
{
    std::unique_ptr<IndexBufferImpl> b;
    ASSERT_EQ(r.CreateIndexBuffer(2, 10, true, b), CV_OK);
    void* ptr = nullptr;
    std::uint32_t got = 0;
    EXPECT_EQ(b->Reserve(4, ptr, got), CV_FAIL); // not locked
    EXPECT_EQ(b->Create(2, 10, true), CV_FAIL);  // already has its device object
    ASSERT_EQ(b->Lock(), CV_OK);
    EXPECT_EQ(b->Lock(), CV_FAIL);
    // Reserve hands out what is left: 8, then only the remaining 2 of the asked 8, then 0 with a
    // null pointer once the buffer is full.
    ASSERT_EQ(b->Reserve(8, ptr, got), CV_OK);
    EXPECT_EQ(got, 8u);
    ASSERT_EQ(b->Reserve(8, ptr, got), CV_OK);
    EXPECT_EQ(got, 2u);
    ASSERT_EQ(b->Reserve(1, ptr, got), CV_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(ptr, nullptr);
    ASSERT_EQ(b->Unlock(), CV_OK);
    EXPECT_EQ(b->Unlock(), CV_FAIL);
    // A lost dynamic buffer cannot be locked until it is restored.
    b->Release();
    EXPECT_EQ(b->Lock(), CV_FAIL);
    // After Restore the buffer can be locked again.
    b->Restore();
    EXPECT_EQ(b->Lock(), CV_OK);
}
