#pragma once
// Particle draw requests: the live particles of one emitter as textured quads, one indexed draw
// per list (a stream's texture and blend mode). Intense lists draw additively; every particle
// colour is multiplied by the context colour. The context's blend mode is restored afterwards.
//
//   render::DrawParticles(g, *emitter);                           // in the context's coordinates
//   render::DrawParticles(g, *emitter).Transform(t);              // through a 2D transform
//   auto r = render::DrawParticles(g, *emitter);
//   r.mParam.drawnOut = &n;                                       // particles drawn

#include "Core/App/ResultCode.h"
#include "Core/Render/DrawParam.h"

#include <cstdint>

namespace render {

class Graphics;
class ParticleEmitter;
class Render;
struct RenderStateBlock;

struct DrawParticlesParam
{
    Graphics* context = nullptr;
    Render* render = nullptr;
    RenderStateBlock* state = nullptr;
    const ParticleEmitter* emitter = nullptr;
    std::uint32_t* drawnOut = nullptr;
    /// min x, min y, min z, max x, max y, max z of the particle corners before the request's
    /// transform, and after it (untouched when nothing is drawn).
    float* boxBeforeOut = nullptr;
    float* boxAfterOut = nullptr;

    // Image-only chain operations; they do nothing for particles.
    void SetAnchor(int, int) {}
    void SetFlip(bool, bool) {}
    void SetSourceRect(const math::Rect&) {}

    /// Draws a playing or finishing emitter; a stopped one draws nothing. Lists whose texture is
    /// missing are skipped. Fails when the renderer's buffers cannot be had.
    CVResultEnum Execute(DrawParam& transform);
};

using DrawParticlesRequest = DrawParamInterface<TagUntransformed, DrawParticlesParam>;

DrawParticlesRequest DrawParticles(Graphics& g, const ParticleEmitter& emitter);

} // namespace render
