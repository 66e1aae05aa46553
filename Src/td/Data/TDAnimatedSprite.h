#pragma once
// Short-lived map sprites. TDSprite is the base the battle keeps in its sprite lists;
// TDAnimatedSprite plays the unnamed animation of a layered image once (or looping), optionally
// after a delay and following a map object, and fades out over its last 0.2 seconds. Spells and
// map effects create them; TDSpriteList owns them and deletes those that have ended.

#include "td/Data/TDSpriteClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDFrameEntry;

/// A map object a sprite can follow (units, towers).
class TDSpriteTarget
{
public:
    virtual float spriteTargetX() const = 0;
    virtual float spriteTargetY() const = 0;

protected:
    ~TDSpriteTarget() = default;
};

class TDSprite
{
public:
    TDSprite() = default;
    TDSprite(const TDSprite&) = delete;
    TDSprite& operator=(const TDSprite&) = delete;
    virtual ~TDSprite();

    virtual bool isAlive() const { return alive != 0; }
    virtual void draw(render::Graphics& g);
    /// Adds the sprite's frame to the frames drawn with the battle scene.
    virtual void queue(std::vector<TDFrameEntry*>& battleFrames);
    virtual void update(float dt);

    std::int32_t kind = -1;
    std::wstring name;
    float x = 0.0f;
    float y = 0.0f;
    std::uint8_t alive = 1;
    std::int32_t value = 0;
    float elapsed = 0.0f;
};

class TDAnimatedSprite final : public TDSprite
{
public:
    /// The unnamed animation of the layered image at path, at 20 frames per second.
    explicit TDAnimatedSprite(const std::wstring& path);
    TDAnimatedSprite(TDResources& resources, const std::wstring& path);
    ~TDAnimatedSprite() override;

    bool isAlive() const override { return alive != 0; }
    /// Fades out over the last 0.2 s; draws only once the delay is over.
    void draw(render::Graphics& g) override;
    void queue(std::vector<TDFrameEntry*>& battleFrames) override;
    void update(float dt) override;

    /// Follows target's position from now on; null leaves the current target.
    void follow(const TDSpriteTarget* target);
    /// Seconds of one play of the animation.
    float length() const;

    std::unique_ptr<TDSpriteClip> clip;
    std::int32_t loop = 0;
    float delay = 0.0f;
    const TDSpriteTarget* target = nullptr; // not owned
};

/// The sprites of the map, in insertion order. Owns them.
class TDSpriteList
{
public:
    /// Takes ownership; null is ignored.
    void add(std::unique_ptr<TDSprite> sprite);
    /// Updates every sprite, then deletes those no longer alive (the rest keep their order).
    void update(float dt);
    void draw(render::Graphics& g);
    void clear() { mSprites.clear(); }
    const std::vector<std::unique_ptr<TDSprite>>& sprites() const { return mSprites; }

private:
    std::vector<std::unique_ptr<TDSprite>> mSprites;
};
