/*
 * A placed effect makes its own emitter and positions it directly rather than through the
 * transform. It ends only when every emitter reports Stopped, not when one leaves Playing, so its
 * particles can fade after finishEmitters. While it has an owner, each update moves it to the
 * owner plus the offset, until the owner is dying or removed.
 */
#include "td/Effects/TDPlacedParticle.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Particles/DrawParticlesParam.h"
#include "Core/Render/Particles/ParticleEmitter.h"
#include "Core/Render/Particles/ParticleSystem.h"
#include "td/Battle/TDUnit.h"

#include <cmath>

TDPlacedParticle::TDPlacedParticle(const std::string& effectName, float x, float y, float directionDegrees)
    : TDParticle(std::string())
{
    auto e = render::ParticleSystem::instance().CreateEmitter(effectName);
    if (!e)
        return;
    e->SetLoopMode(2);
    // The position is set on the emitter itself; draw passes no transform.
    e->SetPosition({x, y});
    e->SetDirection(directionDegrees);
    e->SetState(render::ParticleEmitter::Playing);
    emitters.push_back(std::move(e));
}

void TDPlacedParticle::follow(const TDUnit* unit, float dx, float dy)
{
    mOwner = unit;
    mDx = dx;
    mDy = dy;
    if (mOwner != nullptr)
        for (const auto& e : emitters)
            e->SetPosition({mOwner->x + mDx, mOwner->y + mDy});
}

void TDPlacedParticle::ownerRemoved()
{
    mOwner = nullptr;
    // Finishing stops new particles. ended() still waits for Stopped, so the existing particles
    // play out.
    finishEmitters();
}

void TDPlacedParticle::update(float dt)
{
    if (mOwner != nullptr)
    {
        // A dying owner is let go here: the effect finishes where the unit last was, and later
        // updates no longer read the unit.
        if (mOwner->isDying())
            ownerRemoved();
        else
            for (const auto& e : emitters)
                e->SetPosition({mOwner->x + mDx, mOwner->y + mDy});
    }
    // A non-finite rate gives a non-finite step (an infinite rate times a dt of 0 is NaN); that
    // frame then advances the emitters by 0.
    const float step = dt * mRate;
    for (const auto& e : emitters)
        e->Update(std::isfinite(step) ? step : 0.0f);
}

void TDPlacedParticle::draw(render::Graphics& g)
{
    for (const auto& e : emitters)
        render::DrawParticles(g, *e);
}

bool TDPlacedParticle::ended() const
{
    // With no emitters the loop does nothing and this returns true, so an unknown name ends at
    // once.
    for (const auto& e : emitters)
        if (e->GetState() != render::ParticleEmitter::Stopped)
            return false;
    return true;
}
