/*
 * Builds a plain effect from at most one looping emitter. draw applies the shared transform to
 * each emitter, and update advances each one. The effect counts as ended when it has no emitters
 * or any emitter has left Playing, so after finishEmitters the list destroys it on its next
 * update.
 */
#include "td/Effects/TDParticle.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Particles/DrawParticlesParam.h"
#include "Core/Render/Particles/ParticleEmitter.h"
#include "Core/Render/Particles/ParticleSystem.h"

TDParticle::TDParticle(const std::string& effectName)
{
    // Subclasses pass an empty name so that they can build their own emitters instead.
    if (effectName.empty())
        return;
    if (auto e = makeLoopingEmitter(effectName))
        emitters.push_back(std::move(e));
}

TDParticle::~TDParticle() = default;

std::unique_ptr<render::ParticleEmitter> TDParticle::makeLoopingEmitter(const std::string& name)
{
    auto e = render::ParticleSystem::instance().CreateEmitter(name);
    if (!e)
        return nullptr;
    e->SetLoopMode(1);
    e->SetState(render::ParticleEmitter::Playing);
    return e;
}

void TDParticle::draw(render::Graphics& g)
{
    for (const auto& e : emitters)
        render::DrawParticles(g, *e).Transform(transform);
}

void TDParticle::update(float dt)
{
    for (const auto& e : emitters)
        e->Update(dt);
}

bool TDParticle::ended() const { return !allPlaying(); }

bool TDParticle::allPlaying() const
{
    // With no emitters this returns false, so ended() is true at once for an effect whose name was
    // unknown.
    if (emitters.empty())
        return false;
    for (const auto& e : emitters)
        if (e->GetState() != render::ParticleEmitter::Playing)
            return false;
    return true;
}

void TDParticle::finishEmitters()
{
    for (const auto& e : emitters)
        e->SetState(render::ParticleEmitter::Finishing);
}
