/*
 * Draws a beam from a fixed start point to a target that may move, as a chain of looping particle
 * emitters, one for each kSegmentLength of distance. The constructor and update both aim the
 * particle's transform at the target and set the number of emitters from the current distance.
 * draw places emitter i along that direction, scaled by a growth factor that reaches full length
 * 0.1 s after creation. When the target is removed, the beam finishes its emitters and counts as
 * ended.
 */
#include "td/Effects/TDBeamParticle.h"

#include "Core/App/Random.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Particles/DrawParticlesParam.h"
#include "Core/Render/Particles/ParticleEmitter.h"
#include "td/Battle/TDUnit.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kMaxHeadStart = 3.5f; // seconds a new segment is advanced so segments differ

} // namespace

TDBeamParticle::TDBeamParticle(float startX, float startY, const TDUnit* target, const std::string& effectName)
    : TDParticle(std::string()), mEffectName(effectName), mStartX(startX), mStartY(startY), mTarget(target)
{
    if (mTarget != nullptr)
    {
        mTargetX = mTarget->x;
        mTargetY = mTarget->y;
    }
    else
    {
        mTargetX = startX;
        mTargetY = startY;
    }
    aimAtTarget();
    const std::size_t n = segmentsNeeded();
    for (std::size_t i = 0; i < n; ++i)
    {
        // One value of the shared sequence per segment even when the effect is missing, so a
        // battle runs the same with and without its effect library.
        const float headStart = random01(0) * kMaxHeadStart;
        auto e = makeLoopingEmitter(mEffectName);
        if (!e)
            continue;
        e->Update(0.0f);
        e->Update(headStart);
        emitters.push_back(std::move(e));
    }
}

float TDBeamParticle::targetDistance() const
{
    const float dx = mTargetX - mStartX;
    const float dy = mTargetY - mStartY;
    return std::sqrt(dx * dx + dy * dy);
}

std::size_t TDBeamParticle::segmentsNeeded() const
{
    const float n = std::ceil(targetDistance() / kSegmentLength);
    // Example: a distance of 2.5 segment lengths needs 3 segments. A target at the start point, or
    // a NaN or infinite distance, needs none, and the count is capped at 1000.
    return std::isfinite(n) && n > 0.0f ? static_cast<std::size_t>(std::min(n, 1000.0f)) : 0;
}

void TDBeamParticle::aimAtTarget()
{
    const float dx = mTargetX - mStartX;
    const float dy = mTargetY - mStartY;
    float degrees = std::atan2(dx, dy) * 180.0f / kPi + 90.0f;
    // Example: a target straight along +y has dx 0, so atan2 gives 0, then 90, then 0 degrees. A
    // target along +x gives 90, then 180, then 90 degrees. This matches draw, which steps x by sin
    // and y by cos.
    degrees = degrees >= 90.0f ? degrees - 90.0f : degrees + 270.0f;
    transform = Transform2D();
    transform.RotateDegrees(degrees);
}

float TDBeamParticle::directionDegrees() const { return transform.angle * 180.0f / kPi; }

void TDBeamParticle::update(float dt)
{
    // Growth rises by 10 per second, so the beam reaches full length 0.1 s after creation.
    mGrowth = std::min(1.0f, mGrowth + dt * 10.0f);
    transform = Transform2D();
    if (mTarget != nullptr)
    {
        mTargetX = mTarget->x;
        mTargetY = mTarget->y;
    }
    const std::size_t n = segmentsNeeded();
    if (n < emitters.size())
    {
        emitters.back()->SetState(render::ParticleEmitter::Finishing);
        emitters.pop_back(); // at most one per update: a shrinking beam loses a segment a frame
    }
    // Missing segments are all added in one update, stopping early if the effect cannot be made;
    // removal, by contrast, takes one segment per update.
    for (std::size_t i = emitters.size(); i < n; ++i)
    {
        auto e = makeLoopingEmitter(mEffectName);
        if (!e)
            break;
        emitters.push_back(std::move(e));
    }
    aimAtTarget();
    for (const auto& e : emitters)
        e->Update(dt);
}

float TDBeamParticle::segmentDistance(std::size_t i) const
{
    // The last emitter sits one segment short of the target, and every other emitter sits i
    // segment lengths from the start. Example: at 2.5 segment lengths, three emitters sit at 0, 1
    // and 1.5 segment lengths.
    const float d = i + 1 == emitters.size() ? targetDistance() - kSegmentLength
                                             : kSegmentLength * static_cast<float>(i);
    return d * mGrowth;
}

void TDBeamParticle::draw(render::Graphics& g)
{
    const float r = transform.angle;
    for (std::size_t i = 0; i < emitters.size(); ++i)
    {
        const float d = segmentDistance(i);
        Transform2D t;
        t.Rotate(r);
        t.Translate(mStartX + std::sin(r) * d, mStartY + std::cos(r) * d);
        render::DrawParticles(g, *emitters[i]).Transform(t);
    }
}

// Once the target is gone, the beam reports ended even while its finishing emitters still play.
bool TDBeamParticle::ended() const { return mTarget == nullptr || TDParticle::ended(); }

void TDBeamParticle::targetRemoved()
{
    mTarget = nullptr;
    finishEmitters();
}
