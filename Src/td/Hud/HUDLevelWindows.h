#pragma once
// The three windows of a level: the in-level menu (pause menu), the banner that names the level
// as it begins, and the result window, which grows in and counts the score up line by line.

#include "td/Shell/HUDMenuWindow.h"

#include <string>

class TDMap;

class HUDIngameMenu final : public HUDMenuWindow
{
public:
    HUDIngameMenu();
    /// The base draw, the buttons, then the crest icon over them.
    void draw(render::Graphics& g) override;
};

class HUDLevelName final : public HUDWindow
{
public:
    /// Reads the episode, level and mode of the map.
    explicit HUDLevelName(const TDMap& map);
    /// Stages: fade in 0.5 s, stay 2 s, fade out 0.5 s, then the banner closes itself.
    void update(float dt) override;
    void draw(render::Graphics& g) override;
    /// Opacity of the texts now (0 before the first fade starts).
    float opacity() const;

    std::wstring title;
    std::wstring subtitle;
    float timer = 0.5f;
    int stage = 0;
    float centreX = 512.0f;
    float centreY = 384.0f;
};

/// The score lines the result window counts up, from the battle's result.
struct LevelScoreLines
{
    int kills = 0;
    int combo = 0;
    int lifeBonus = 0; // floor(lives x 100)
};

class HUDLevelResultWindow final : public HUDWindow
{
public:
    /// Builds from "td/ui_levelresult" and dresses itself for a victory or a defeat.
    HUDLevelResultWindow(const TDMap& map, bool won, int bestScore);
    void update(float dt) override;
    /// Writes the line being counted and moves to the next one after a second (drawing does it).
    void countUp();
    void draw(render::Graphics& g) override;

    /// The integer part of (v x min(age, 1) + 0.5): the counting-up number.
    static int counted(int v, float age);
    /// Stars by lives kept: 3 with all, 2 from half, 1 above none.
    static int starsFor(float lives, float maxLives);

    LevelScoreLines score;
    int stars = 0;

private:
    void closeComboLine();
};

/// "episode" (or "episodeHardcore" in hardcore) + the episode index: the key of an episode's name.
std::wstring episodeNameKey(int episode, int mode);
