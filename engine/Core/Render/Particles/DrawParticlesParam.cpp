/*
 * Draws the particles of one emitter. The emitter fills reused scratch lists of quads grouped by
 * texture and blend. Each list is written into the renderer's vertex and index caches as four
 * vertices and six indices per quad. The vertices then pass through the request's transform and
 * are finished by the context. Each list is queued as one indexed triangle-list draw. The code
 * reaches Graphics internals through GraphicsFriend and tints colours by the context colour. It
 * can also report the number of particles drawn and bounding boxes before and after the transform.
 */
#include "Core/Render/Particles/DrawParticlesParam.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Particles/ParticleEmitter.h"
#include "Core/Render/Particles/ParticleSystem.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Resource/Image.h"

#include <algorithm>
#include <vector>

namespace render {
namespace {

// Multiplies each 8-bit channel of an ARGB colour by its factor and clamps the result to 0..255.
// mul is ordered r, g, b, a, so alpha (bits 24-31) takes mul[3]. For example, 0x80FF0000 with an
// alpha factor of 0.5 gets alpha 64.
std::uint32_t modulate(std::uint32_t argb, const float mul[4])
{
    const auto ch = [](std::uint32_t v, int shift, float m) {
        const float f = static_cast<float>((v >> shift) & 0xFFu) * m;
        return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 255.0f)) << shift;
    };
    return ch(argb, 24, mul[3]) | ch(argb, 16, mul[0]) | ch(argb, 8, mul[1]) | ch(argb, 0, mul[2]);
}

// box holds min x, y, z and then max x, y, z, and this loop only widens it.
void extendBox(float* box, const SVertex2D* v, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        box[0] = std::min(box[0], v[i].x);
        box[1] = std::min(box[1], v[i].y);
        box[2] = std::min(box[2], v[i].z);
        box[3] = std::max(box[3], v[i].x);
        box[4] = std::max(box[4], v[i].y);
        box[5] = std::max(box[5], v[i].z);
    }
}

void resetBox(float* box)
{
    if (box == nullptr)
        return;
    // Starts the box empty with min above max, so the first vertex sets both bounds; a box that no
    // list extends keeps these values.
    box[0] = box[1] = box[2] = 1e30f;
    box[3] = box[4] = box[5] = -1e30f;
}

/// A request that leaves vertices where they are (the draw applies the real one itself first).
class KeepVertices final : public DrawParam
{
};

class ParticleDraw : private GraphicsFriend
{
public:
    static CVResultEnum run(DrawParticlesParam& p, DrawParam& request);
};

CVResultEnum ParticleDraw::run(DrawParticlesParam& p, DrawParam& request)
{
    if (p.drawnOut != nullptr)
        *p.drawnOut = 0;
    const ParticleEmitter* emitter = p.emitter;
    // A missing emitter, a missing context or a stopped emitter is not an error: nothing is drawn
    // and CV_OK is returned.
    if (emitter == nullptr || p.context == nullptr || emitter->GetState() == ParticleEmitter::Stopped)
        return CV_OK;
    const ParticleSystem* owner = emitter->owner();
    // Scratch lists reused by every draw of the (single) drawing thread.
    static std::vector<ParticleList> lists;
    static std::vector<ParticleQuad> quads;
    // clear keeps the capacity, so steady frames reuse the same storage.
    lists.clear();
    quads.clear();
    emitter->buildLists(lists, quads);
    if (lists.empty())
        return CV_OK;

    Graphics& g = *p.context;
    p.state = &stateOf(g);
    Render& r = renderOf(g);
    ShaderTextured* shader = texturedShaderOf(g);
    auto* vcache = r.vertexCacheOf<SVertex2D>();
    IndexCache32* icache = r.indexCache32();
    if (shader == nullptr || shader->impl() == nullptr || vcache == nullptr || icache == nullptr)
        return CV_FAIL;
    const VertexFormat& format = VertexFormatAt(SVertex2D::formatIndex());
    const Color4& cc = g.color();
    const float mul[4] = {cc.r, cc.g, cc.b, cc.a};
    // A white, opaque context colour would leave every colour unchanged, so modulation is skipped
    // for it.
    const bool modulated = cc.r != 1.0f || cc.g != 1.0f || cc.b != 1.0f || cc.a != 1.0f;
    resetBox(p.boxBeforeOut);
    resetBox(p.boxAfterOut);
    // Remembered because each list sets its own blend mode; it is restored after the loop,
    // including after a break.
    const BlendMode before = g.blendMode();
    KeepVertices keep;
    std::uint32_t drawn = 0;
    CVResultEnum result = CV_OK;
    for (const ParticleList& list : lists)
    {
        const Image* image = owner != nullptr ? owner->texture(list.texture) : nullptr;
        Texture* texture = image != nullptr ? image->texture() : nullptr;
        // Lists with no loaded texture or with no quads are skipped without failing the draw.
        if (texture == nullptr || list.count == 0)
            continue;
        const std::uint32_t n = list.count;
        SVertex2D* v = nullptr;
        unsigned int* idx = nullptr;
        Allocation va;
        Allocation ia;
        // A list of n quads needs 4n vertices and 6n indices. If either cache cannot supply them,
        // the draw fails and the remaining lists are not drawn.
        if (vcache->AllocateTyped(4 * n, v, va) != CV_OK || icache->AllocateTyped(6 * n, idx, ia) != CV_OK)
        {
            result = CV_FAIL;
            break;
        }
        const bool sub = image->isSubImage();
        const ParticleQuad* q = quads.data() + list.first;
        for (std::uint32_t k = 0; k < n; ++k, ++q)
        {
            const std::uint32_t color = modulated ? modulate(q->color, mul) : q->color;
            for (int c = 0; c < 4; ++c)
            {
                const ParticleCorner& pc = q->corner[c];
                float u = pc.u;
                float w = pc.v;
                // Sub-images map the quad's coordinates into the image's region; with uScale 0.5
                // and uOffset 0.25, u = 1 becomes 0.75.
                if (sub)
                {
                    u = u * image->uScale() + image->uOffset();
                    w = w * image->vScale() + image->vOffset();
                }
                v[4 * k + static_cast<std::uint32_t>(c)] = SVertex2D{pc.x, pc.y, 0.0f, 1.0f, color, 0xFFFFFFFFu, u, w};
            }
            // Indices are absolute within the vertex buffer, so va.first is added. With va.first =
            // 100, quad k = 1 uses 104, 105, 106 and 104, 106, 107, which forms two triangles
            // sharing the 0-2 diagonal.
            const unsigned int b = va.first + 4 * k;
            unsigned int* i = idx + 6 * k;
            i[0] = b;
            i[1] = b + 1;
            i[2] = b + 2;
            i[3] = b;
            i[4] = b + 2;
            i[5] = b + 3;
        }
        if (p.boxBeforeOut != nullptr)
            extendBox(p.boxBeforeOut, v, 4 * n);
        // boxBeforeOut covers the corners before this transform and boxAfterOut covers them after
        // it. finishVerticesOf then gets keep, so the transform is not applied a second time.
        if ((result = request.TransformVertices(v, format, 4 * n)) != CV_OK)
            break;
        if (p.boxAfterOut != nullptr)
            extendBox(p.boxAfterOut, v, 4 * n);
        if ((result = finishVerticesOf(g, keep, v, format, 4 * n)) != CV_OK)
            break;
        // Intense lists blend additively, and all other lists use alpha blending.
        g.SetBlendMode(list.intense ? BlendAdditive : BlendAlpha);
        setDrawStateOf(g, shader->impl(), static_cast<VertexBufferImpl*>(va.buffer),
                       static_cast<IndexBufferImpl*>(ia.buffer));
        if ((result = applyStateOf(g)) != CV_OK)
            break;
        shader->SetTexture(texture);
        shader->SetProjection(g.projection());
        // Queues 2n triangles over 4n vertices, starting at the first index and first vertex of
        // the allocations.
        if ((result = r.QueueDrawIndexed(PrimTriangleList, ia.first, 2 * n, va.first, 4 * n)) != CV_OK)
            break;
        // drawn counts only the lists that were queued without error.
        drawn += n;
    }
    g.SetBlendMode(before);
    if (p.drawnOut != nullptr)
        *p.drawnOut = drawn;
    return result;
}

} // namespace

// Runs the particle draw with the request's transform.
CVResultEnum DrawParticlesParam::Execute(DrawParam& transform) { return ParticleDraw::run(*this, transform); }

DrawParticlesRequest DrawParticles(Graphics& g, const ParticleEmitter& emitter)
{
    // The param holds only pointers, so g and emitter must outlive the returned request.
    DrawParticlesParam p;
    p.context = &g;
    p.render = &g.render();
    p.emitter = &emitter;
    return DrawParticlesRequest(p);
}

} // namespace render
