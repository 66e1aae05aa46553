#pragma once
// The battle map's effect list: beams, placed effects and effects that follow units. Every battle
// frame it destroys the effects that ended and updates the rest with the battle time step; every
// draw pass draws them in list order (through the view transform the caller has set).
//
//   map.effects.play("hit_fire", x, y);                 // an impact where a bullet landed
//   map.effects.attach("portal_1", unit, 0, -15);        // moves with the unit, ends with it
//   map.effects.add(std::make_unique<TDBeamParticle>(tx, ty, unit, "t_line"));
//   map.effects.draw(g);

#include "td/Effects/TDParticle.h"

#include <memory>
#include <string>
#include <vector>

class TDUnit;
class TDPlacedParticle;

class TDEffectList
{
public:
    TDEffectList();
    ~TDEffectList();
    TDEffectList(const TDEffectList&) = delete;
    TDEffectList& operator=(const TDEffectList&) = delete;

    /// Takes an effect (null is ignored); returns it.
    TDParticle* add(std::unique_ptr<TDParticle> effect);
    /// A named effect played once at (x, y); null when the name is unknown (nothing is added).
    TDPlacedParticle* play(const std::string& name, float x, float y, float directionDegrees = 0.0f);
    /// A named effect that follows the unit at an offset and ends when the unit dies or leaves.
    TDPlacedParticle* attach(const std::string& name, const TDUnit& unit, float dx = 0.0f, float dy = 0.0f);

    /// Destroys the effects that ended, then updates the others by dt (battle seconds).
    void update(float dt);
    void draw(render::Graphics& g) const;
    /// A unit leaves the battle: effects that follow or aim at it let go of it.
    void unitRemoved(const TDUnit* unit);
    /// Destroys every effect (level load, end of the battle).
    void clear() { mEffects.clear(); }

    std::size_t size() const { return mEffects.size(); }
    const std::vector<std::unique_ptr<TDParticle>>& effects() const { return mEffects; }

private:
    std::vector<std::unique_ptr<TDParticle>> mEffects;
};
