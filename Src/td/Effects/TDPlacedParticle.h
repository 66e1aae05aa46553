#pragma once
// A named effect played at a place in the battle: impacts, explosions, portals and markers. It
// plays its emitter's interval once (looping templates too, for their duration), lets the last
// particles fade and then ends. It can follow a unit: it moves with it every update and, when the
// unit dies or leaves the battle, stops emitting and ends once its particles are gone.

#include "td/Effects/TDParticle.h"

class TDUnit;

class TDPlacedParticle final : public TDParticle
{
public:
    /// No emitter for an unknown name (ended() is then true at once).
    TDPlacedParticle(const std::string& effectName, float x, float y, float directionDegrees = 0.0f);

    /// Keeps the effect at the unit's position plus (dx, dy) from now on.
    void follow(const TDUnit* unit, float dx = 0.0f, float dy = 0.0f);
    /// The followed unit leaves the battle: the effect finishes where it is.
    void ownerRemoved();
    const TDUnit* owner() const { return mOwner; }
    /// Playback speed: update(dt) advances the emitters by rate x dt.
    void setRate(float rate) { mRate = rate; }

    void update(float dt) override;
    void draw(render::Graphics& g) override;
    /// Ended once every emitter has stopped.
    bool ended() const override;

private:
    const TDUnit* mOwner = nullptr;
    float mDx = 0.0f;
    float mDy = 0.0f;
    float mRate = 1.0f;
};
