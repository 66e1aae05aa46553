#pragma once
// Battle particle effects: a group of emitters updated and drawn together. A plain effect made from
// a name loops and plays until someone finishes it; the effect list (TDEffectList) destroys it on
// the next battle frame once any of its emitters is no longer playing.
//
//   auto fx = std::make_unique<TDParticle>("hammer");   // no emitter when the name is unknown
//   fx->transform.Translate(x, y);

#include "Core/Render/Transform2D.h"

#include <memory>
#include <string>
#include <vector>

namespace render {
class Graphics;
class ParticleEmitter;
} // namespace render

class TDParticle
{
public:
    /// One looping, playing emitter of that name; none for an empty or unknown name.
    explicit TDParticle(const std::string& effectName);
    virtual ~TDParticle();
    TDParticle(const TDParticle&) = delete;
    TDParticle& operator=(const TDParticle&) = delete;

    /// Every emitter through (a copy of) the transform, in list order.
    virtual void draw(render::Graphics& g);
    /// Every emitter advanced by dt seconds, in list order.
    virtual void update(float dt);
    /// Whether the effect list destroys this effect now: it has no emitter, or one of them is not
    /// playing any more.
    virtual bool ended() const;

    /// False without emitters; otherwise true when every emitter is playing.
    bool allPlaying() const;
    /// Lets every emitter finish (no new particles).
    void finishEmitters();

    std::vector<std::unique_ptr<render::ParticleEmitter>> emitters;
    Transform2D transform;

protected:
    /// A looping, playing emitter of that name, or null for an unknown name.
    static std::unique_ptr<render::ParticleEmitter> makeLoopingEmitter(const std::string& name);
};
