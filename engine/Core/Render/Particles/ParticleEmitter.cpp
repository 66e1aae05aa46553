/*
 * Simulates one emitter instance. Each stream keeps its own vector of live particles, which step
 * ages, moves and culls, then refills with bursts and rate emission while the emitter plays its
 * interval. Update splits elapsed time into steps: even sub-steps when interpolating, or whole
 * fixed steps with the remainder carried. It spreads spawn points along the path from the previous
 * position to the current one. SetState, Restart and start manage the interval clock and the
 * clearing of particles, and buildLists turns live particles into quads using the stream's baked
 * size and colour tables. All randomness here comes from a per-emitter xorshift state seeded by
 * nextSeed.
 */
#include "Core/Render/Particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;

/// Every emitter draws its own sequence, seeded from a counter, so effects never disturb the
/// battle's shared random sequence and a run replays the same particles.
std::uint32_t nextSeed()
{
    // The counter advances once per constructed emitter, so seeds depend only on creation order;
    // the multiply and xor-shift steps scatter consecutive counter values.
    static std::uint32_t counter = 0;
    std::uint32_t x = ++counter * 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    // An xorshift state of zero stays zero forever, so a zero hash is replaced by a fixed nonzero
    // seed.
    return x != 0 ? x : 0x12345u;
}

} // namespace

ParticleEmitter::ParticleEmitter(std::shared_ptr<const EmitterTemplate> tmpl, std::vector<int> textureSlots,
                                 const ParticleSystem* owner)
    : mTemplate(std::move(tmpl)), mTextureSlots(std::move(textureSlots)), mOwner(owner), mRandom(nextSeed())
{
    mStreams.resize(mTemplate->streams.size());
    // Padding with -1 lets buildLists index a slot for every stream even when the caller passed
    // fewer slots; extra slots are dropped.
    mTextureSlots.resize(mTemplate->streams.size(), -1);
    mLoop = mTemplate->loop;
}

ParticleEmitter::~ParticleEmitter() = default;

// One xorshift32 step (13, 17, 5). The top 24 bits are scaled by 2^-24, which a float holds
// exactly, giving [0, 1); the largest value 16777215 maps to 0.99999994.
float ParticleEmitter::random01()
{
    mRandom ^= mRandom << 13;
    mRandom ^= mRandom >> 17;
    mRandom ^= mRandom << 5;
    return static_cast<float>(mRandom >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::clearParticles()
{
    for (StreamState& st : mStreams)
    {
        st.live.clear();
        st.carry = 0.0f;
        st.burstDone = false;
    }
}

void ParticleEmitter::start()
{
    // Only a start from Stopped clears old particles and runs prewarm; restarting after a finished
    // interval keeps the survivors.
    const bool fromScratch = mState == Stopped;
    if (fromScratch)
        clearParticles();
    mTime = 0.0f;
    mCarry = 0.0f;
    mIntervalOver = false;
    for (StreamState& st : mStreams)
    {
        st.burstDone = false;
        st.carry = 0.0f;
    }
    if (fromScratch && mTemplate->prewarm > 0.0f)
    {
        // Prewarm needs Playing so that step emits; the caller then sets the real state. Prewarm
        // 0.1 runs as steps of 1/30 with the last step trimmed to the remainder. Spawns all land
        // at the current position because both path ends are (mX, mY).
        mState = Playing;
        for (float done = 0.0f; done < mTemplate->prewarm; done += kMaxStep)
            step(std::min(kMaxStep, mTemplate->prewarm - done), mX, mY, mX, mY);
    }
}

void ParticleEmitter::SetState(int state)
{
    if (state == mState)
        return;
    switch (state)
    {
    case Stopped:
        if (mState != Finishing)
            clearParticles();
        mState = Stopped;
        break;
    case Playing:
        // Play and finish restart the clock only from Stopped or after a one-shot interval ended;
        // switching between Playing and Finishing mid-interval keeps the clock.
        if (mState == Stopped || mIntervalOver)
            start();
        mState = Playing;
        break;
    case Finishing:
        if (mState == Stopped || mIntervalOver)
            start();
        mState = Finishing;
        break;
    default:
        mState = state;
        break;
    }
}

void ParticleEmitter::Restart()
{
    // Forcing Stopped first makes start clear particles and run prewarm whatever the current state
    // was.
    mState = Stopped;
    start();
    mState = Playing;
}

void ParticleEmitter::SetPosition(const math::Point2& position, int mode)
{
    // Non-finite coordinates fall back to 0 so they cannot spread into particle positions.
    const float x = std::isfinite(position.x) ? position.x : 0.0f;
    const float y = std::isfinite(position.y) ? position.y : 0.0f;
    // Mode 1 shifts every particle by the move and also moves the previous position, so the next
    // Update spawns only at the new spot instead of along the jump.
    if (mode == 1)
    {
        const float dx = x - mX;
        const float dy = y - mY;
        for (StreamState& st : mStreams)
            for (Particle& p : st.live)
            {
                p.x += dx;
                p.y += dy;
            }
        mPrevX = x;
        mPrevY = y;
    }
    // While stopped, the previous position follows too, so the first update after starting does
    // not smear spawns from a stale position.
    if (mState == Stopped)
    {
        mPrevX = x;
        mPrevY = y;
    }
    mX = x;
    mY = y;
}

void ParticleEmitter::SetDirection(float degrees)
{
    if (!std::isfinite(degrees))
        return;
    mDirection = degrees;
    // Cosine and sine are cached here for emit, which rotates every spawn offset.
    mDirCos = std::cos(degrees * kDegToRad);
    mDirSin = std::sin(degrees * kDegToRad);
}

void ParticleEmitter::SetLoopMode(int mode)
{
    if (mode == 1)
        mLoop = true;
    else if (mode == 2)
        mLoop = false;
    else
        mLoop = mTemplate->loop;
}

std::uint32_t ParticleEmitter::particleCount() const
{
    std::uint32_t n = 0;
    for (const StreamState& st : mStreams)
        n += static_cast<std::uint32_t>(st.live.size());
    return n;
}

void ParticleEmitter::emit(const ParticleStream& s, StreamState& st, std::uint32_t count, float ax, float ay,
                           float bx, float by)
{
    // The count is capped by the stream's free room: with max 64 and 60 live, a request for 10
    // emits 4.
    const std::size_t room = s.max > st.live.size() ? s.max - st.live.size() : 0;
    const std::size_t n = std::min<std::size_t>(count, room);
    if (n == 0)
        return;
    if (st.live.capacity() == 0)
    {
        // The first emission reserves the expected peak, capped at max. For example burst 0, rate
        // 20, life 1 and lifeSpread 0.5 give 0 + 30 + 4 = 34.
        const float expected = static_cast<float>(s.burst) + s.rate * s.life * (1.0f + s.lifeSpread) + 4.0f;
        st.live.reserve(std::min<std::size_t>(s.max, static_cast<std::size_t>(expected)));
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        Particle p{};
        // Local spawn point in the emitter's frame, then rotated by the direction.
        float lx = s.offsetX;
        float ly = s.offsetY;
        switch (s.area)
        {
        case EmitArea::Ellipse:
        case EmitArea::Ring: {
            // For the ellipse the radius is the square root of a uniform value, which spreads
            // spawns evenly over the area; the ring uses radius 1. Width and height are full axes,
            // hence the halves.
            const float r = s.area == EmitArea::Ring ? 1.0f : std::sqrt(random01());
            const float a = random01() * 6.2831853f;
            lx += 0.5f * s.width * r * std::cos(a);
            ly += 0.5f * s.height * r * std::sin(a);
            break;
        }
        case EmitArea::Box:
            lx += (random01() - 0.5f) * s.width;
            ly += (random01() - 0.5f) * s.height;
            break;
        case EmitArea::Point:
            break;
        }
        // With direction 90 (cos 0, sin 1), the local point (1, 0) becomes (0, -1): up the screen,
        // matching the angle convention.
        const float rx = lx * mDirCos + ly * mDirSin;
        const float ry = -lx * mDirSin + ly * mDirCos;
        // A random point along this step's path segment, so a moving emitter leaves a continuous
        // trail.
        const float along = random01();
        p.x = ax + (bx - ax) * along + rx;
        p.y = ay + (by - ay) * along + ry;

        const float speed = s.speed + (random01() * 2.0f - 1.0f) * s.speedSpread;
        const float radial = std::sqrt(rx * rx + ry * ry);
        // Radial velocity follows the rotated spawn offset; a spawn within 1e-4 of the origin has
        // no direction and falls back to the angle.
        if (s.radial && radial > 1e-4f)
        {
            p.vx = rx / radial * speed;
            p.vy = ry / radial * speed;
        }
        else
        {
            const float a = (s.angle + mDirection + (random01() - 0.5f) * s.spread) * kDegToRad;
            p.vx = std::cos(a) * speed;
            // y is negated because 90 degrees points towards -y.
            p.vy = -std::sin(a) * speed;
        }
        // The 0.01 s floor keeps life positive, and buildLists divides by it.
        p.life = std::max(0.01f, s.life * (1.0f + (random01() * 2.0f - 1.0f) * s.lifeSpread));
        p.sizeScale = 1.0f + (random01() * 2.0f - 1.0f) * s.sizeSpread;
        p.rotation = s.randomRotation ? random01() * 360.0f : 0.0f;
        p.spin = s.spin + (random01() * 2.0f - 1.0f) * s.spinSpread;
        st.live.push_back(p);
    }
}

void ParticleEmitter::step(float dt, float ax, float ay, float bx, float by)
{
    const EmitterTemplate& t = *mTemplate;
    for (std::size_t i = 0; i < mStreams.size(); ++i)
    {
        const ParticleStream& s = t.streams[i];
        std::vector<Particle>& live = mStreams[i].live;
        // Gravity is added first, then the velocity is damped; drag 2 at dt 1/30 gives a factor of
        // 0.933, and drag times dt of 1 or more stops the particle.
        const float damp = std::max(0.0f, 1.0f - s.drag * dt);
        const float gx = s.gravityX * dt;
        const float gy = s.gravityY * dt;
        for (std::size_t k = 0; k < live.size();)
        {
            Particle& p = live[k];
            p.age += dt;
            if (p.age >= p.life)
            {
                // Swap-with-last removal; k stays put so the moved particle is processed next.
                // Stream order is not preserved.
                p = live.back();
                live.pop_back();
                continue;
            }
            p.vx = (p.vx + gx) * damp;
            p.vy = (p.vy + gy) * damp;
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            p.rotation += p.spin * dt;
            ++k;
        }
    }

    // Emission comes after the update loop, so newborns start at age 0 and do not move in their
    // birth step. A Finishing emitter only ages what it has.
    if (mState == Playing && !mIntervalOver)
    {
        const float t0 = mTime;
        const float t1 = mTime + dt;
        for (std::size_t i = 0; i < mStreams.size(); ++i)
        {
            const ParticleStream& s = t.streams[i];
            StreamState& st = mStreams[i];
            // The burst fires once per interval, in the first step that reaches the stream's start
            // time.
            if (!st.burstDone && t1 >= s.start)
            {
                st.burstDone = true;
                emit(s, st, s.burst, ax, ay, bx, by);
            }
            // Only the part of the step inside [start, end] counts. With start 0.5 and a step from
            // 0.48 to 0.52, 0.02 s of rate is due.
            const float overlap = std::min(t1, s.end) - std::max(t0, s.start);
            if (overlap > 0.0f && s.rate > 0.0f)
            {
                // Fractions carry over between steps: rate 50 at dt 1/60 owes 0.833 per step,
                // giving 0, 1, 1, 1, 1, 1, so 5 particles in 6 steps.
                st.carry += s.rate * overlap;
                const float whole = std::floor(st.carry);
                st.carry -= whole;
                // Capping before the cast keeps a huge count within uint32 range.
                emit(s, st, static_cast<std::uint32_t>(std::min(whole, 1.0e6f)), ax, ay, bx, by);
            }
        }
    }
    mTime += dt;
    if (mTime >= t.duration)
    {
        if (mLoop)
        {
            // A looping interval wraps the clock and re-arms the bursts. A one-shot clamps at the
            // duration and ends emission for good until the next start.
            mTime = std::fmod(mTime, t.duration);
            for (StreamState& st : mStreams)
                st.burstDone = false;
        }
        else
        {
            mTime = t.duration;
            mIntervalOver = true;
        }
    }
}

bool ParticleEmitter::Update(float seconds)
{
    if (mState != Playing && mState != Finishing)
        return false;
    if (!std::isfinite(seconds) || seconds < 0.0f)
        seconds = 0.0f;
    seconds = std::min(seconds, kMaxUpdate);
    const float fromX = mPrevX;
    const float fromY = mPrevY;
    std::uint32_t steps = 0;
    float dt = 0.0f;
    if (mInterpolate)
    {
        // Interpolation splits into equal steps: 0.1 s gives ceil(3.0) = 3 steps of 1/30. A
        // zero-length update runs none.
        steps = static_cast<std::uint32_t>(std::ceil(seconds / kMaxStep));
        dt = steps > 0 ? seconds / static_cast<float>(steps) : 0.0f;
    }
    else
    {
        // The fixed mode carries the leftover: 0.04 s from an empty carry runs 2 steps and keeps
        // 0.00667.
        mCarry += seconds;
        steps = static_cast<std::uint32_t>(mCarry / kFixedStep);
        mCarry -= static_cast<float>(steps) * kFixedStep;
        dt = kFixedStep;
    }
    for (std::uint32_t k = 0; k < steps; ++k)
    {
        // Step k spawns along the fraction k/steps to (k+1)/steps of the move since the last
        // update.
        const float f0 = static_cast<float>(k) / static_cast<float>(steps);
        const float f1 = static_cast<float>(k + 1) / static_cast<float>(steps);
        step(dt, fromX + (mX - fromX) * f0, fromY + (mY - fromY) * f0, fromX + (mX - fromX) * f1,
             fromY + (mY - fromY) * f1);
    }
    mPrevX = mX;
    mPrevY = mY;
    // A looping emitter never sets mIntervalOver, so only Finishing can end it; a one-shot ends
    // itself once its last particle dies.
    if ((mState == Finishing || mIntervalOver) && particleCount() == 0)
    {
        mState = Stopped;
        return true;
    }
    return false;
}

void ParticleEmitter::buildLists(std::vector<ParticleList>& lists, std::vector<ParticleQuad>& quads) const
{
    constexpr float kLast = static_cast<float>(ParticleStream::kTableSize - 1);
    for (std::size_t i = 0; i < mStreams.size(); ++i)
    {
        const std::vector<Particle>& live = mStreams[i].live;
        if (live.empty())
            continue;
        const ParticleStream& s = mTemplate->streams[i];
        ParticleList list;
        list.texture = mTextureSlots[i];
        list.intense = s.additive;
        // first is an offset into the shared quads vector, so several emitters can append to the
        // same buffers.
        list.first = static_cast<std::uint32_t>(quads.size());
        list.count = static_cast<std::uint32_t>(live.size());
        lists.push_back(list);
        quads.resize(quads.size() + live.size());
        ParticleQuad* q = quads.data() + list.first;
        for (const Particle& p : live)
        {
            // Life fraction mapped to table index 0..63 and rounded: age 0.5 of life 1 gives 0.5 ×
            // 63 + 0.5 = 32. The min guards the index.
            const auto idx = static_cast<std::size_t>(std::min(p.age / p.life, 1.0f) * kLast + 0.5f);
            const float size = s.sizeTable[idx] * p.sizeScale;
            const float hw = 0.5f * size * s.aspect;
            const float hh = 0.5f * size;
            float c = 1.0f;
            float sn = 0.0f;
            // Aligned particles take their velocity's direction, and a near-zero velocity leaves
            // them unrotated. Otherwise the stored rotation in degrees applies.
            if (s.alignToVelocity)
            {
                const float len = std::sqrt(p.vx * p.vx + p.vy * p.vy);
                if (len > 1e-5f)
                {
                    c = p.vx / len;
                    sn = p.vy / len;
                }
            }
            else if (p.rotation != 0.0f)
            {
                c = std::cos(p.rotation * kDegToRad);
                sn = std::sin(p.rotation * kDegToRad);
            }
            // Corners (-hw,-hh), (hw,-hh), (hw,hh), (-hw,hh) rotated and moved to the particle.
            const float ax = hw * c;
            const float ay = hw * sn;
            const float bx = -hh * sn;
            const float by = hh * c;
            q->corner[0] = {p.x - ax - bx, p.y - ay - by, 0.0f, 0.0f};
            q->corner[1] = {p.x + ax - bx, p.y + ay - by, 1.0f, 0.0f};
            q->corner[2] = {p.x + ax + bx, p.y + ay + by, 1.0f, 1.0f};
            q->corner[3] = {p.x - ax + bx, p.y - ay + by, 0.0f, 1.0f};
            q->color = s.colorTable[idx];
            ++q;
        }
    }
}

} // namespace render
