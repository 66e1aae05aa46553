#pragma once
// A null renderer initialised for a 1366 x 768 back buffer, with helpers to run one frame and to
// read back what it replayed.

#include "Core/Render/Graphics.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace rendertest {

class RenderNullTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        render::RenderInitParam p;
        p.clientWidth = 1366;
        p.clientHeight = 768;
        ASSERT_EQ(r.InitRender(nullptr, p), CV_OK);
        texA = makeTexture(64, 32);
        texB = makeTexture(64, 32);
    }

    std::unique_ptr<render::Texture> makeTexture(int w, int h)
    {
        std::unique_ptr<render::Texture> t;
        EXPECT_EQ(r.CreateTexture(t), CV_OK);
        EXPECT_EQ(t->CreateDynamic(w, h), CV_OK);
        return t;
    }

    static render::TextureImage image(const std::unique_ptr<render::Texture>& t)
    {
        render::TextureImage i;
        i.texture = t.get();
        i.width = static_cast<float>(t->width());
        i.height = static_cast<float>(t->height());
        return i;
    }

    /// Records one frame in which draw() runs, replays it and returns the replayed opcodes.
    std::vector<std::uint32_t> frame(const std::function<void()>& draw)
    {
        r.clearLog();
        EXPECT_TRUE(r.BeginFrame());
        EXPECT_EQ(r.RecordBeginScene(), CV_OK);
        draw();
        EXPECT_EQ(r.RecordEndScene(), CV_OK);
        EXPECT_EQ(r.RecordPresent(), CV_OK);
        EXPECT_EQ(r.Playback(), CV_OK);
        return r.opcodes();
    }

    std::vector<const render::NullCommand*> commands(std::uint32_t op) const
    {
        std::vector<const render::NullCommand*> out;
        for (const auto& c : r.log())
            if (c.op == op)
                out.push_back(&c);
        return out;
    }

    /// The 2D vertices the last indexed draw of the frame used.
    std::vector<render::SVertex2D> lastQuadVertices() const
    {
        // A buffer bound in an earlier frame stays bound when the stream elides it.
        const render::VertexBufferImpl* vb = r.emittedState().vertexBuffer;
        const render::NullCommand* draw = nullptr;
        for (const auto& c : r.log())
        {
            if (c.op == render::OpDrawIndexed)
                draw = &c;
        }
        std::vector<render::SVertex2D> out;
        if (vb == nullptr || draw == nullptr)
            return out;
        const auto* v = reinterpret_cast<const render::SVertex2D*>(vb->data());
        out.assign(v + draw->u[4], v + draw->u[4] + draw->u[5]);
        return out;
    }

    render::RenderNull r;
    std::unique_ptr<render::Texture> texA;
    std::unique_ptr<render::Texture> texB;
};

inline long countOf(const std::vector<std::uint32_t>& ops, std::uint32_t op)
{
    return std::count(ops.begin(), ops.end(), op);
}

/// Records one frame on r in which draw(g) runs, and replays it.
inline void recordFrame(render::RenderNull& r, const std::function<void(render::Graphics&)>& draw)
{
    r.clearLog();
    EXPECT_TRUE(r.BeginFrame());
    EXPECT_EQ(r.RecordBeginScene(), CV_OK);
    {
        render::Graphics g(r);
        draw(g);
    }
    EXPECT_EQ(r.RecordEndScene(), CV_OK);
    EXPECT_EQ(r.RecordPresent(), CV_OK);
    EXPECT_EQ(r.Playback(), CV_OK);
}

/// One 2D quad of a replayed frame: its centre and size in pixels, its first corner's colour and
/// the blend mode it was drawn with.
struct DrawnQuad
{
    float cx = 0.0f;
    float cy = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    std::uint32_t diffuse = 0;
    std::uint32_t blend = 0;
};

/// Every 2D quad of the frame r last replayed, in drawing order.
inline std::vector<DrawnQuad> drawnQuads(const render::RenderNull& r)
{
    std::vector<DrawnQuad> out;
    // A buffer bound in an earlier frame stays bound when the stream elides it.
    const render::VertexBufferImpl* vb = nullptr;
    std::uint32_t blend = BlendAlpha;
    const float off = r.PixelAlignmentOffset();
    for (const render::NullCommand& c : r.log())
    {
        if (c.op == render::OpSetVertexBuffer)
            vb = static_cast<const render::VertexBufferImpl*>(c.object);
        if (c.op == render::OpSetBlendMode)
            blend = c.u[0];
        if (c.op != render::OpDrawIndexed)
            continue;
        const render::VertexBufferImpl* buffer = vb != nullptr ? vb : r.emittedState().vertexBuffer;
        const auto* v = reinterpret_cast<const render::SVertex2D*>(buffer->data()) + c.u[4];
        for (std::uint32_t q = 0; q + 3 < c.u[5]; q += 4)
            out.push_back({(v[q].x + v[q + 2].x) / 2.0f + off, (v[q].y + v[q + 2].y) / 2.0f + off,
                           std::fabs(v[q + 2].x - v[q].x), std::fabs(v[q + 2].y - v[q].y), v[q].diffuse, blend});
    }
    return out;
}

} // namespace rendertest
