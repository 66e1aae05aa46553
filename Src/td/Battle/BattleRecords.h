#pragma once
// Plain records the battle hands to the drawing, sound and result side: floating texts over the
// map, one-shot effects asked for this frame, the result of a level and the pending gem offer.

#include <string>

/// A text rising over the map (money, immunity mark, upgrade information). The drawing side shows
/// kind 2 with "ui/immune", kind 4 with "ui/money", kind 5 as text only; opacity fades during the
/// last quarter second (opacity()).
struct FloatingText
{
    enum Kind : int
    {
        Immune = 2,
        Money = 4,
        TextOnly = 5,
    };

    bool alive = true;
    std::wstring text;
    float x = 0.0f, y = 0.0f;
    int kind = Money;
    float lifetime = 0.75f;
    float time = 0.0f;
    float velocityX = 0.0f, velocityY = -1.0f;

    void update(float dt)
    {
        time += dt;
        x += velocityX * 15.0f * dt;
        y += velocityY * 15.0f * dt;
        alive = lifetime > time;
    }
    float opacity() const
    {
        float left = lifetime - time;
        return left < 0.25f ? (left > 0.0f ? left * 4.0f : 0.0f) : 1.0f;
    }
};

/// A one-shot effect the battle asked for (build, upgrade, hits, portals, spells). The particle
/// side plays them by name; headless runs only count them. angle: emitter direction in degrees
/// (muzzle flashes); rate: playback rate (spell effects follow the spell's length); delay: seconds
/// before it shows; sprite: an animated picture (a spell's "psd") rather than a particle effect.
struct BattleEffect
{
    std::string name;
    float x = 0.0f, y = 0.0f;
    float angle = 0.0f;
    float rate = 1.0f;
    float delay = 0.0f;
    bool sprite = false;
};

/// The result of one level as the profile stores it and the result window shows it.
struct LevelResult
{
    int kills = 0;       // kill money of the level
    int combo = 0;       // combo bonuses of the level
    int healthBonus = 0; // lives x 100
    int stars = 0;       // 0 on defeat
    int gems = 0;        // gems are added to the profile as they come; 0 here
    int mode = 0;
};

/// A build or upgrade waiting for the player's answer to the gem-to-money offer.
struct GemOffer
{
    bool pending = false;
    int gems = 0;       // gems asked for
    float price = 0.0f; // the whole price, upgraded
    // A build: the row and spot. An upgrade: the spot of the tower and the tier. An improvement: the spot.
    bool isUpgrade = false;
    bool isImprove = false; // an improvement step of the tower on spotIndex
    int rowId = 0;
    int spotIndex = -1;
    int levelId = 0;
};
