#pragma once
// The battle map object: one per game window, reloaded for every level. It owns the level's points,
// links, spots, path cache, waves, units, towers and ground effects, and runs the battle frame in a
// fixed order; the work of each step lives in the classes it calls. It is constructible without a
// window, renderer or audio, so tools and tests run battles headless.

#include "td/Battle/PathCache.h"
#include "td/Battle/Purse.h"
#include "td/Battle/ScreenState.h"
#include "td/Battle/TDLevel.h"
#include "td/Battle/TDPaths.h"
#include "td/Battle/TDWaves.h"
#include "td/Data/EpisodeSetup.h"
#include "td/Data/TDProtoStore.h"
#include "td/Effects/TDEffectList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDModifier;
class TDTower;
class TDUnit;

/// The level's picture: its layered folder and the spot pictures placed on it.
struct LevelScene
{
    std::string pictureFolder;
};

/// Counters of one battle, for tools and tests.
struct BattleStats
{
    int spawned = 0;
    int killed = 0;
    int escaped = 0;
};

class TDMap
{
public:
    TDMap();
    ~TDMap();
    TDMap(const TDMap&) = delete;
    TDMap& operator=(const TDMap&) = delete;

    /// Headless creation: reads the game tables and marks the battle ready to run. The screens,
    /// sounds and sprites of a windowed game are attached by the shell.
    void createHeadless();
    /// Re-reads the game tables from the data folder (unless reloadTables is off).
    void loadGameTables();

    /// Builds the current level's file path from episode, level and mode and loads it.
    void startLevel();
    /// Resets the battle and loads levelFile with its path cache.
    void loadLevel();
    /// The same with the level's text and cache bytes (null: no cache) already read.
    void loadLevelFrom(const std::string& levelText, const std::vector<uint8_t>* cacheBytes);
    /// Parses a level file into points, links, spots, waves, budget and scene. False when the file
    /// cannot be read or parsed (the map is then empty).
    bool loadLevelFile(const std::wstring& path);
    /// The same from the file's text (used by loadLevelFile, tools and tests).
    bool loadLevelText(const std::string& xmlText, const std::wstring& nameForLog);
    /// Builds the path cache: reads cacheBytes when given, else computes it.
    void buildPathCache(const std::vector<uint8_t>* cacheBytes);
    /// Computes the cache from the routes of every spawn point and the lanes of its waves.
    void computePathCache();

    /// One battle frame with the frame time dt in seconds.
    void update(float dt);

    // ---- Paths ----
    PathGraph graph() const { return PathGraph{&points, &links}; }
    const TDPoint* findPoint(int id) const { return graph().findPoint(id); }
    const TDPoint* firstSpawnPoint() const;
    const TDPoint* goalPoint() const;
    const TDLink* linkBetween(int a, int b) const { return graph().linkBetween(a, b); }
    std::vector<const TDPoint*> neighbours(const TDPoint& p) const { return graph().neighbours(p); }
    std::vector<int> findRoute(const TDPoint& start, const TDPoint& goal) const;
    /// linkLength of the link between two route points (0 when they are not linked).
    float linkLengthBetween(int a, int b) const;
    /// The lane polyline of the link between two route points, sampled on demand when the cache
    /// has none. Null when the points are not linked.
    const Polyline* lanePolyline(int fromId, int toId, int lane, int* linkIndexOut = nullptr);

    // ---- Units ----
    TDUnit* spawnUnit(WaveEntry* entry, const TDPoint* point);
    void reachGoal(TDUnit& unit);
    void spawnChildren(TDUnit& unit, int count);
    /// Removes a unit from everything that refers to it and deletes it.
    void removeUnit(size_t index);
    float modeFactor() const;

    // ---- Economy and result ----
    void winLevel();
    void loseLevel();
    void dropGem(float x, float y);
    int stars() const;

    // ---- Seams to the screens, sounds and effects (no-ops when headless) ----
    std::function<void(const std::string&)> onTutorialEvent;
    std::function<void(const std::string&)> onSound;
    std::function<void(const std::string&)> onMusic;
    std::function<void(const std::string&, float, float)> onEffect;
    /// Frames of a row's animation ("walk", "death", "special"); 0 when the row has no art.
    std::function<int(const TDProto&, const char*)> animationFrames;
    /// The sprite set of a table row, given to the game tables when they are read (none headless).
    TDArtResolver artResolver;
    void sendTutorialEvent(const std::string& name);
    void playSound(const std::string& tag);
    void playEffect(const std::string& name, float px, float py);
    int framesOf(const TDProto& row, const char* animation) const;

    // ---- Members ----
    std::vector<TDPoint> points;
    std::vector<TDLink> links;
    std::vector<BuildSpot> spots;
    LevelScene scene;
    PathCache pathCache;
    int budget = 0;
    float lives = 0.0f;
    float maxLives = 0.0f;
    std::wstring levelFile;
    float sellRatio = 0.5f;
    float gameTime = 0.0f;
    float gameSpeed = 1.0f;
    ScreenState screenState = ScreenState::None;
    int episode = 0;
    int level = 0;
    int mode = 1;
    int levelOutcome = -1;
    float dropChanceOverride = 0.0f;
    bool artLoaded = false;

    // Values of the player's bought game-wide upgrades (fractions; 0 without upgrades).
    float upgradeMaxHP = 0.0f;
    float enemyCostBonus = 0.0f;
    float startBudgetFraction = 0.0f;

    TDProtoStore protoStore;
    EpisodeSetupMap episodeSetup;
    /// Level loads re-read the game tables from the data folder; tests that fill protoStore
    /// themselves turn this off.
    bool reloadTables = true;
    Purse purse;
    WaveManager waveManager;
    std::vector<std::unique_ptr<TDUnit>> units;
    std::vector<std::unique_ptr<TDTower>> towers;
    std::vector<std::unique_ptr<TDModifier>> groundEffects;
    std::vector<std::unique_ptr<TDCrystallSpecial>> gemPickups;
    TDUnit* selectedUnit = nullptr;
    BattleStats stats;
    /// Beams, impacts and effects that follow units; the view draws them (effects.draw).
    TDEffectList effects;

private:
    void clearBattleObjects();
    void updateTowers(float dt2);
    void updateUnits(float dt2);
    void updateGems(float dt2);
};
