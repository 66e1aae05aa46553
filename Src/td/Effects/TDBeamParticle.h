#pragma once
// A beam from a fixed point to a moving unit, drawn as a chain of particle segments ("t_line" for
// the teleporting tower). Each segment emitter sits at its origin and draws along its local +y
// axis, about segmentLength units long; the draw moves and turns it into place. The beam grows
// out of its start during the first tenth of a second and follows its target on every update.

#include "td/Effects/TDParticle.h"

class TDUnit;

class TDBeamParticle final : public TDParticle
{
public:
    TDBeamParticle(float startX, float startY, const TDUnit* target, const std::string& effectName);

    void draw(render::Graphics& g) override;
    void update(float dt) override;
    /// Also ends once its target has been taken away (targetRemoved).
    bool ended() const override;

    /// The target leaves the battle: the beam stops following it and ends on the next frame.
    void targetRemoved();
    const TDUnit* target() const { return mTarget; }

    /// Distance along the beam at which segment i of the current emitters is drawn.
    float segmentDistance(std::size_t i) const;
    /// The stored direction angle in degrees (0 along +y, 90 along +x).
    float directionDegrees() const;
    float growth() const { return mGrowth; }

    static constexpr float kSegmentLength = 30.0f;

private:
    /// Direction of the target from the start as the transform's rotation.
    void aimAtTarget();
    float targetDistance() const;
    std::size_t segmentsNeeded() const;

    std::string mEffectName;
    float mGrowth = 0.0f;
    float mStartX;
    float mStartY;
    const TDUnit* mTarget;
    float mTargetX = 0.0f; // the target's last known position
    float mTargetY = 0.0f;
};
