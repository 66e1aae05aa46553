#pragma once
// A null renderer initialised for a 1366 x 768 back buffer, with helpers to run one frame and to
// read back what it replayed.

#include "Core/Render/Graphics.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace rendertest
