/*
 * Owns every battle effect through one vector of unique pointers. add, play and attach append to
 * it, update erases the effects that ended before updating the rest, and draw walks the list in
 * order. Placed effects read their owner's position on each update, so unitRemoved is what makes
 * beams and placed effects let go of a unit that leaves.
 */
#include "td/Effects/TDEffectList.h"

#include "td/Effects/TDBeamParticle.h"
#include "td/Effects/TDPlacedParticle.h"

TDEffectList::TDEffectList() = default;
TDEffectList::~TDEffectList() = default;

TDParticle* TDEffectList::add(std::unique_ptr<TDParticle> effect)
{
    if (!effect)
        return nullptr;
    mEffects.push_back(std::move(effect));
    return mEffects.back().get();
}

TDPlacedParticle* TDEffectList::play(const std::string& name, float x, float y, float directionDegrees)
{
    auto effect = std::make_unique<TDPlacedParticle>(name, x, y, directionDegrees);
    // An unknown name leaves the new effect without emitters; it is destroyed here and nothing is
    // added.
    if (effect->emitters.empty())
        return nullptr;
    TDPlacedParticle* p = effect.get();
    mEffects.push_back(std::move(effect));
    return p;
}

TDPlacedParticle* TDEffectList::attach(const std::string& name, const TDUnit& unit, float dx, float dy)
{
    // Created at the origin first; follow then moves the emitters onto the unit at once, so the
    // first draw is already at the unit.
    TDPlacedParticle* p = play(name, 0.0f, 0.0f);
    if (p != nullptr)
        p->follow(&unit, dx, dy);
    return p;
}

void TDEffectList::update(float dt)
{
    for (std::size_t i = 0; i < mEffects.size();)
    {
        if (mEffects[i]->ended())
        {
            // No ++i here: the next effect shifts into slot i. An ended effect is never updated
            // again and is destroyed in this same call.
            mEffects.erase(mEffects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        mEffects[i]->update(dt);
        ++i;
    }
}

void TDEffectList::draw(render::Graphics& g) const
{
    for (const auto& e : mEffects)
        e->draw(g);
}

void TDEffectList::unitRemoved(const TDUnit* unit)
{
    for (const auto& e : mEffects)
    {
        // The list holds base pointers, so each effect's kind is found by dynamic_cast; effects of
        // other kinds are left alone.
        if (auto* beam = dynamic_cast<TDBeamParticle*>(e.get()); beam != nullptr && beam->target() == unit)
            beam->targetRemoved();
        else if (auto* placed = dynamic_cast<TDPlacedParticle*>(e.get()); placed != nullptr && placed->owner() == unit)
            placed->ownerRemoved();
    }
}
