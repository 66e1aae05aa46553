/*
 * Keeps the carousel's position as a plate index plus a pixel offset from it; a positive offset
 * means the row is pulled towards the next plate. startDrag, drag and release follow the pointer,
 * and release and the arrow steps set a settling state that update moves back to an offset of 0.
 * The callbacks fire as the selection changes, a drag or step starts, and the row settles. update
 * must run each frame, since it also advances the dragTime that release reads as the flick test.
 */
#include "td/Campaign/EpisodeCarousel.h"

#include <algorithm>
#include <cmath>

void EpisodeCarousel::startDrag(float x, float y)
{
    state = Dragging;
    dragTime = 0.0f;
    lastX = x;
    lastY = y;
    if (onDragStarted)
        onDragStarted();
}

void EpisodeCarousel::drag(float x, float y)
{
    // Moving the pointer left raises the offset, pulling the next plate in.
    offset += lastX - x;
    lastX = x;
    lastY = y;
    const float limit = static_cast<float>(std::max(0, count - 1)) * kSpacing;
    offset = std::clamp(offset, -limit, limit);
    // At the first plate the row cannot be pulled further back, and at the last it cannot be
    // pulled further on.
    if (index <= 0 && offset < 0.0f)
        offset = 0.0f;
    if (index >= count - 1 && offset > 0.0f)
        offset = 0.0f;
}

void EpisodeCarousel::moveTo(int newIndex)
{
    newIndex = std::clamp(newIndex, 0, std::max(0, count - 1));
    if (newIndex == index)
        return;
    // The plates go on from where they are: the offset now counts from the new plate.
    offset += newIndex > index ? -kSpacing : kSpacing;
    index = newIndex;
    if (onSelectionChanged)
        onSelectionChanged(index);
}

void EpisodeCarousel::release()
{
    if (offset == 0.0f)
    {
        state = Idle;
        if (onSettled)
            onSettled();
        return;
    }
    state = offset > 0.0f ? SettlingRight : SettlingLeft;
    // A quarter of kSpacing is 80: an offset of 100 moves on one plate, leaving -220, which
    // settles up to 0 in about 0.28 s at 800 px/s.
    if (offset > kSpacing * 0.25f)
        moveTo(index + 1);
    else if (offset < -kSpacing * 0.25f)
        moveTo(index - 1);
    else if (dragTime < kFlickTime)
        moveTo(offset > 0.0f ? index + 1 : index - 1);
    // The move may have turned the offset's sign: settle towards 0 from where it now is.
    if (offset != 0.0f)
        state = offset > 0.0f ? SettlingRight : SettlingLeft;
}

void EpisodeCarousel::update(float dt)
{
    dragTime += dt;
    if (state != SettlingRight && state != SettlingLeft)
        return;
    const float before = offset;
    offset += state == SettlingRight ? -kSettleSpeed * dt : kSettleSpeed * dt;
    // Stops once the offset reaches or crosses 0, so a frame's step never carries past the plate.
    if (before == 0.0f || (before > 0.0f) != (offset > 0.0f) || offset == 0.0f)
    {
        offset = 0.0f;
        state = Idle;
        if (onSettled)
            onSettled();
    }
}

void EpisodeCarousel::stepBack()
{
    if (!idle() || index <= 0)
        return;
    state = SettlingRight;
    if (onDragStarted)
        onDragStarted();
    moveTo(index - 1); // the offset becomes +spacing and settles down
}

void EpisodeCarousel::stepOn()
{
    if (!idle() || index >= count - 1)
        return;
    state = SettlingLeft;
    if (onDragStarted)
        onDragStarted();
    moveTo(index + 1); // the offset becomes -spacing and settles up
}

// The selected plate sits at x 512; each neighbour is kSpacing further along, and all are shifted
// by the offset.
float EpisodeCarousel::plateX(int i) const { return 512.0f + static_cast<float>(i - index) * kSpacing - offset; }

// Shrinks linearly to 1 - kShrink (0.55) at 120 px from the centre and stays there further out.
float EpisodeCarousel::plateScale(float x) { return 1.0f - kShrink * std::min(std::fabs(512.0f - x), 120.0f) / 120.0f; }

float EpisodeCarousel::plateAlpha(float x)
{
    // Fully opaque up to one spacing (320) from the centre, fading to 0 at 480.
    const float beyond = std::fabs(512.0f - x) - kSpacing;
    return std::clamp(1.0f - beyond / (0.5f * kSpacing), 0.0f, 1.0f);
}
