/*
 * Draws a particle source under a LayerDrawScope; an ownership flag decides whether the source is
 * deleted with the layer or when it is replaced.
 */
#include "Framework/Layer/ParticlesLayer.h"

#include "Framework/Layer/LayerDrawScope.h"

namespace layer {

ParticlesLayer::ParticlesLayer(ParticleSource* source, bool owns) : mSource(source), mOwnsSource(owns) {}

ParticlesLayer::~ParticlesLayer()
{
    if (mOwnsSource)
        delete mSource;
}

void ParticlesLayer::SetSource(ParticleSource* source, bool owns)
{
    // Setting the same source again never deletes it; only the ownership flag is updated.
    if (source != mSource && mOwnsSource)
        delete mSource;
    mSource = source;
    mOwnsSource = owns;
}

CVResultEnum ParticlesLayer::Draw(render::Graphics* graphics)
{
    if (!graphics || !HasParticles())
        return CV_OK;
    // The particle draw picks the blend mode of each particle list itself.
    LayerDrawScope scope(*graphics, *this, BlendAlpha);
    // The scope restores the context state after DrawParticles returns.
    return DrawParticles(*graphics);
}

CVResultEnum ParticlesLayer::DrawParticles(render::Graphics& graphics)
{
    return mSource ? mSource->DrawParticles(graphics) : CV_OK;
}

} // namespace layer
