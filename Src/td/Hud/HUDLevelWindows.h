#pragma once
// The three windows of a level: the in-level menu (pause menu), the banner that names the level
// as it begins, and the result window, which grows in and counts the score up line by line.

#include "Core/File/ImageInfo.h"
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
    /// Reads the episode, level and mode of the map, and the level's hint (none when the strings
    /// table lacks it: the banner then shows no hint line, and the missing key is logged once).
    explicit HUDLevelName(const TDMap& map);
    /// Stages: fade in 0.5 s, stay 2 s, fade out 0.5 s, then the banner closes itself.
    void update(float dt) override;
    void draw(render::Graphics& g) override;
    /// Opacity of the texts now (0 before the first fade starts).
    float opacity() const;
    /// The dark band behind the texts (logical units): 140 high, grown under a hint, centred on
    /// the banner's centre.
    base::ImageRect band() const;

    std::wstring title;
    std::wstring subtitle;
    std::wstring hint;
    float timer = 0.5f;
    int stage = 0;
    float centreX = 512.0f;
    float centreY = 384.0f;

    /// The hint wraps to this width (logical units) and shrinks to at most two lines' height, so
    /// the longest hint stays inside the 1024-wide screen.
    static constexpr float kHintWrapWidth = 840.0f;
    static constexpr float kHintMaxHeight = 76.0f;

private:
    /// The scale the hint is drawn at (smaller when its lines would pass kHintMaxHeight) and its
    /// height as drawn (0 without a hint).
    float hintScale() const;
    float hintHeight() const;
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
/// The key of a level's hint, episode and level counted from 0: "level_hint_<episode>_<level>",
/// both from 1, or "level_hint_hc_<episode>" for a hardcore level (mode 3).
std::wstring levelHintKey(int episode, int level, int mode);
