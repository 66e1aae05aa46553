/*
 * Implements the do-nothing TDSprite base, the animated sprite and the list that owns sprites.
 * TDAnimatedSprite builds its clip from the resources at 20 frames per second. Its update advances
 * time, then rewinds or ends the sprite, and steps the clip only once the delay has run out. Its
 * draw fades the sprite and places it at its target or at its own coordinates. TDSpriteList
 * updates every sprite before erasing the dead ones, so a sprite that ends during an update is
 * gone after that same call.
 */
#include "td/Data/TDAnimatedSprite.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "td/Data/TDResources.h"

#include <algorithm>

TDSprite::~TDSprite() = default;

void TDSprite::draw(render::Graphics&) {}

void TDSprite::queue(std::vector<TDFrameEntry*>&) {}

void TDSprite::update(float) {}

TDAnimatedSprite::TDAnimatedSprite(const std::wstring& path) : TDAnimatedSprite(TDResources::instance(), path) {}

TDAnimatedSprite::TDAnimatedSprite(TDResources& resources, const std::wstring& path)
    : clip(std::make_unique<TDSpriteClip>(resources, path, L""))
{
    clip->fps = 20.0f;
}

TDAnimatedSprite::~TDAnimatedSprite() = default;

// Frames divided by fps, e.g. 30 frames at 20 fps give 1.5 s.
float TDAnimatedSprite::length() const { return static_cast<float>(clip->frameCount()) / clip->fps; }

void TDAnimatedSprite::follow(const TDSpriteTarget* newTarget)
{
    if (newTarget)
        target = newTarget;
}

void TDAnimatedSprite::update(float dt)
{
    elapsed += dt;
    delay -= dt;
    // Ends when the last frame has been reached, measured from creation: a delay cuts the
    // animation short rather than lengthening the sprite's life.
    if (static_cast<float>(clip->frameCount() - 1) < elapsed * clip->fps)
    {
        // With 10 frames at 20 fps this branch is reached once elapsed passes 0.45 s, before the
        // 0.5 s length. A looping sprite subtracts one length to keep the overshoot and clears the
        // delay so frames keep advancing.
        if (loop)
        {
            elapsed -= length();
            delay = 0.0f;
        }
        else
        {
            // Only marks the sprite as dead; TDSpriteList::update deletes it after its update
            // pass.
            alive = 0;
        }
    }
    if (delay <= 0.0f)
        clip->advance(dt);
}

void TDAnimatedSprite::draw(render::Graphics& g)
{
    // Alpha is remaining / 0.2, so 0.1 s left draws at half opacity, and a negative remaining
    // clamps to 0.
    const float remaining = length() - elapsed;
    if (remaining < 0.2f)
        g.SetColor(1.0f, 1.0f, 1.0f, std::max(0.0f, remaining / 0.2f));
    if (delay < 0.0f)
    {
        // The target's position is read on every draw, so a followed sprite moves with it without
        // x and y changing.
        const float px = target ? target->spriteTargetX() : x;
        const float py = target ? target->spriteTargetY() : y;
        clip->drawAt(g, px, py, nullptr);
    }
    // Restores opaque white so later drawing is not tinted by the fade.
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void TDAnimatedSprite::queue(std::vector<TDFrameEntry*>& battleFrames)
{
    // Queues the clip's current frame at the sprite's own x and y; a null frame adds nothing.
    if (TDFrameEntry* frame = clip->currentFrame(x, y, nullptr))
        battleFrames.push_back(frame);
}

void TDSpriteList::add(std::unique_ptr<TDSprite> sprite)
{
    if (sprite)
        mSprites.push_back(std::move(sprite));
}

void TDSpriteList::update(float dt)
{
    for (const auto& sprite : mSprites)
        sprite->update(dt);
    // erase_if keeps the survivors in insertion order.
    std::erase_if(mSprites, [](const std::unique_ptr<TDSprite>& s) { return !s->isAlive(); });
}

void TDSpriteList::draw(render::Graphics& g)
{
    for (const auto& sprite : mSprites)
        sprite->draw(g);
}
