#pragma once
// One emitter instance made from a template of the effect library (ParticleSystem::CreateEmitter).
// It starts stopped; SetState(1) plays it, SetState(2) lets it finish (no new particles; it stops
// when the last one dies), SetState(0) stops it at once. Update advances the simulation and
// answers whether the emitter has just finished; drawing goes through render::DrawParticles.
//
//   auto e = render::ParticleSystem::instance().CreateEmitter("hit_fire");
//   if (e) { e->SetPosition({x, y}); e->SetState(render::ParticleEmitter::Playing); }
//   ...
//   if (e && e->Update(dt)) e.reset();     // a one-shot effect that has played out
//
// Positions are in the caller's coordinates; the draw request's transform maps them further.
// Angles are degrees, 0 along +x and 90 up the screen (towards -y).

#include "Core/Render/MathTypes.h"
#include "Core/Render/Particles/EffectLibrary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

class ParticleSystem;

/// One corner of a particle quad.
struct ParticleCorner
{
    float x, y, u, v;
};

/// A drawn particle: four corners clockwise from the top-left, and its colour 0xAARRGGBB.
struct ParticleQuad
{
    ParticleCorner corner[4];
    std::uint32_t color;
};

/// A run of quads that share a texture (a slot of the particle system) and a blend mode.
struct ParticleList
{
    int texture = -1;
    bool intense = false; // additive blending
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

class ParticleEmitter
{
public:
    enum State : int
    {
        Stopped = 0,
        Playing = 1,
        Finishing = 2,
    };

    /// Longest time one Update call simulates; the rest of a longer step is dropped.
    static constexpr float kMaxUpdate = 5.0f;
    /// Longest simulation step: longer updates run as several steps of at most this length.
    static constexpr float kMaxStep = 1.0f / 30.0f;
    /// The step of an emitter that does not interpolate (time is carried between updates).
    static constexpr float kFixedStep = 1.0f / 60.0f;

    /// textureSlots: the particle system's texture slot of every stream (-1 for none).
    ParticleEmitter(std::shared_ptr<const EmitterTemplate> tmpl, std::vector<int> textureSlots,
                    const ParticleSystem* owner);
    ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    const std::string& name() const { return mTemplate->name; }
    const EmitterTemplate& emitterTemplate() const { return *mTemplate; }
    const ParticleSystem* owner() const { return mOwner; }

    /// 0 stop, 1 play, 2 finish; other values are stored without further action.
    void SetState(int state);
    int GetState() const { return mState; }
    /// Back to the start of the interval with no particles, playing.
    void Restart();
    /// Mode 1 carries the live particles along with the emitter; mode 0 leaves them where they are
    /// (new ones are spread along the way the emitter moved, so trails stay continuous).
    void SetPosition(const math::Point2& position, int mode = 0);
    math::Point2 GetPosition() const { return {mX, mY}; }
    /// Rotates the emission (angles, areas and offsets) by degrees.
    void SetDirection(float degrees);
    float GetDirection() const { return mDirection; }
    /// 1 loops the interval, 2 plays it once, anything else keeps the template's setting.
    void SetLoopMode(int mode);
    bool loops() const { return mLoop; }
    /// On: every update advances by its own elapsed time; off: by whole fixed steps.
    void SetInterpolation(bool on) { mInterpolate = on; }
    bool interpolates() const { return mInterpolate; }

    /// Advances a playing or finishing emitter by seconds (negative and non-finite steps count as
    /// 0; at most kMaxUpdate, in steps of at most kMaxStep). True when the emitter finished during
    /// this update; its state is then Stopped.
    bool Update(float seconds);

    /// Seconds into the current interval.
    float intervalTime() const { return mTime; }
    /// Live particles over all streams (never above EffectLimits::kMaxParticlesPerEmitter).
    std::uint32_t particleCount() const;

    /// Appends the particles as quads, one list per stream with live particles, in stream order.
    void buildLists(std::vector<ParticleList>& lists, std::vector<ParticleQuad>& quads) const;

private:
    struct Particle
    {
        float x, y, vx, vy;
        float age, life;
        float sizeScale;
        float rotation, spin; // degrees, degrees per second
    };
    struct StreamState
    {
        std::vector<Particle> live;
        float carry = 0.0f; // fractional particles owed by the rate
        bool burstDone = false;
    };

    void start();
    /// One simulation step; new particles appear along the way from (ax, ay) to (bx, by).
    void step(float dt, float ax, float ay, float bx, float by);
    void emit(const ParticleStream& s, StreamState& st, std::uint32_t count, float ax, float ay, float bx, float by);
    void clearParticles();
    float random01();

    std::shared_ptr<const EmitterTemplate> mTemplate;
    std::vector<int> mTextureSlots;
    const ParticleSystem* mOwner;
    std::vector<StreamState> mStreams;
    int mState = Stopped;
    bool mLoop = false;
    bool mInterpolate = true;
    bool mIntervalOver = false;
    float mTime = 0.0f;
    float mCarry = 0.0f; // fixed-step time not yet simulated
    float mX = 0.0f;
    float mY = 0.0f;
    float mPrevX = 0.0f;
    float mPrevY = 0.0f;
    float mDirection = 0.0f;
    float mDirCos = 1.0f;
    float mDirSin = 0.0f;
    std::uint32_t mRandom;
};

} // namespace render
