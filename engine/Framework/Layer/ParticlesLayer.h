#pragma once
// A layer that draws a particle emitter. It has no content area, so it is never hit. The particle
// system plugs in through ParticleSource (an emitter that can draw itself into a context) or by
// deriving from ParticlesLayer and overriding DrawParticles. The layer sets the context state
// (transform, colour with the effective alpha, blend mode 1) before DrawParticles runs.
//
//   auto* sparks = new layer::ParticlesLayer(emitter, true);   // emitter: a layer::ParticleSource
//   sparks->SetPosition(401, 263);

#include "Framework/Layer/Layer.h"

namespace layer {

/// Something that draws particles into a context (the particle system's emitters).
class ParticleSource
{
public:
    virtual ~ParticleSource() = default;
    virtual CVResultEnum DrawParticles(render::Graphics& graphics) = 0;
};

class ParticlesLayer : public Layer
{
public:
    ParticlesLayer() : ParticlesLayer(nullptr, false) {}
    /// owns: the source is deleted with the layer (or when replaced).
    ParticlesLayer(ParticleSource* source, bool owns);
    ~ParticlesLayer() override;

    CVResultEnum Draw(render::Graphics* graphics) override;

    void SetSource(ParticleSource* source, bool owns);
    ParticleSource* source() const { return mSource; }

protected:
    /// Whether there is anything to draw; the base asks for a source.
    virtual bool HasParticles() const { return mSource != nullptr; }
    /// Draws the particles with the layer's state set on the context; the base draws the source.
    virtual CVResultEnum DrawParticles(render::Graphics& graphics);

private:
    ParticleSource* mSource = nullptr;
    bool mOwnsSource = false;
};

} // namespace layer
