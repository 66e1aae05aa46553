#pragma once
// The battle map object: one per game window, reloaded for every level. It owns the level's points,
// links, spots, path cache, waves, units, towers, bullets, spells and ground effects, and runs the
// battle frame in a fixed order; the work of each step lives in the classes it calls. It is
// constructible without a window, renderer or audio, so tools and tests run battles headless.
//
// Seams to the rest of the game (the battle itself draws nothing and reads no input):
//   Player actions  buildTower, upgradeTower, improveTower, sellTower, openSpot, castSpell /
//                   armSpell, callWave, focusUnit, pickupGemAt / pickupAllGems, answerGemOffer. A click calls these;
//                   fenrow-tool sim's action script calls the same. Each returns an ActionResult.
//   Menus           buildMenu(spot), upgradeMenu(tower), canImprove / improvePrice(tower),
//                   sellValue(tower): items and prices.
//   Drawing         towers (TDTower.h), bullets (TDBullet.h), units, gemPickups, floatingTexts,
//                   groundEffects. effectRequests holds the one-shot effects (by name and place)
//                   asked for during the last update and by actions since; the particle side reads
//                   it after each update and plays them (or plays them as they come through
//                   onEffect). Sound tags come through onSound.
//   Result          resultRecord() for the result window and the profile.
//   Profile         upgrades.bought and ownedSpots are filled from the profile before a level
//                   starts; onSpotBought and purse.onGemsChanged report back.

#include "td/Battle/BattleRecords.h"
#include "td/Battle/PathCache.h"
#include "td/Battle/Purse.h"
#include "td/Battle/ScreenState.h"
#include "td/Battle/TDLevel.h"
#include "td/Battle/TDPaths.h"
#include "td/Battle/TDWaves.h"
#include "td/Battle/Unlocks.h"
#include "td/Battle/Upgrades.h"
#include "td/Data/EpisodeSetup.h"
#include "td/Data/GameConstants.h"
#include "td/Data/SpellSlot.h"
#include "td/Data/TDProtoStore.h"
#include "td/Effects/TDEffectList.h"

#include <functional>
#include <memory>
#include <set>
#include <type_traits>
#include <string>
#include <vector>

class TDBullet;
struct RoutePosition;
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
    int built = 0;
    int sold = 0;
    int spellsCast = 0;
    int shots = 0;
    int gemsDropped = 0;
    int gemsPicked = 0;
};

/// Why a player action did or did not happen.
enum class ActionResult
{
    Done,
    GemOffer,     // too little money; the gem-to-money offer is open (screenState ConvertCrystals)
    NoMoney,      // too little money and too few gems
    NoGems,       // a spot's gem price cannot be paid
    BadSpot,      // no such spot
    SpotClosed,   // the spot must be bought first
    SpotTaken,    // a tower stands there already
    SpotOpen,     // the spot is open already
    NoTower,      // no tower on that spot
    UnknownId,    // no such row, tier or spell
    NotAvailable, // not unlocked in this level
    NotReady,     // a spell still recharging, no wave to call, nothing to pick up
    NotInBattle,  // the battle is paused by a dialog or has ended
    NoImprovement, // the tower has taken every improvement step of its tier
};
const char* actionResultText(ActionResult r);

/// One item of a build or upgrade menu: the row (upgraded copy for the costs) and its price.
struct MenuItem
{
    int rowId = 0;
    int levelId = 0;
    float price = 0.0f;
};

/// The state of one spell button: which row it casts and how long it still recharges.
struct SpellButton
{
    int key = 0;
    int protoId = 0;
    float recharge = 0.0f;      // seconds of battle time left
    float rechargeTotal = 0.0f; // the length of the current recharge
    bool ready() const { return recharge <= 0.0f; }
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
    /// Reads the upgrade definitions, the unlock table and the spell slots (once, at creation).
    void loadDefinitions();

    /// Builds the current level's file path from episode, level and mode and loads it.
    /// False (with a log line) when the level file cannot be read or parsed; the screen state is
    /// then None, never Victory.
    bool startLevel();
    /// Resets the battle and loads levelFile with its path cache (read through the file manager,
    /// so packs serve both). False as startLevel.
    bool loadLevel();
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

    // ---- Player actions (spots count from 0 in level-file order) ----
    ActionResult buildTower(int rowId, int spotIndex);
    /// Upgrades the tower on the spot to the tier with that levelId at the menu's price.
    ActionResult upgradeTower(int spotIndex, int levelId);
    ActionResult sellTower(int spotIndex);
    /// Takes one improvement step on the tower on the spot (see canImprove): pays improvePrice and
    /// adds the base row's "tierK" of the tier's r and strength for as long as the tier stands.
    /// Too little money opens the gem offer as a build does. The ring menu's improvement item and
    /// fenrow-tool sim's "improve" call this.
    ActionResult improveTower(int spotIndex);
    /// Buys a closed spot with its money and gem price.
    ActionResult openSpot(int spotIndex);
    /// Arms a ready spell button (key 0-4); the same key again disarms it. Key 4 casts at once at
    /// (x, y). Returns NotReady for a recharging button.
    ActionResult armSpell(int key, float x, float y);
    /// Casts the spell of a button at a map point.
    ActionResult castSpell(int key, float x, float y);
    /// Calls the next wave early (pays for the time saved).
    ActionResult callWave();
    /// Makes a unit the towers' preferred target (null: none).
    void focusUnit(TDUnit* unit);
    /// A press on the map: collects the lying gem there, if any.
    bool pickupGemAt(float x, float y);
    /// Collects every lying gem; returns how many.
    int pickupAllGems();
    /// The player's answer to the gem-to-money offer.
    void answerGemOffer(bool ok);

    // ---- Queries for menus and drawing ----
    TDTower* towerAt(int spotIndex) const;
    int spotIndexAt(float x, float y, float radius = 30.0f) const;
    /// Tower rows (type 1) available in this level, with their upgraded prices.
    std::vector<MenuItem> buildMenu() const;
    /// The tiers the tower can be upgraded to, with the menu's prices.
    std::vector<MenuItem> upgradeMenu(const TDTower& tower) const;
    /// True when the tower may take another improvement step on its current tier: its base row's
    /// "tierUpdates" is above the steps taken (and the step has a price).
    bool canImprove(const TDTower& tower) const;
    /// Price of the next improvement step: the current tier's "tierCost".
    float improvePrice(const TDTower& tower) const;
    /// What a sale returns.
    int sellValue(const TDTower& tower) const;
    /// A copy of a row with the player's upgrades.
    TDProto upgradedRow(const TDProto& row) const;
    bool idAvailable(int id) const;
    /// The record the result window shows and the profile stores.
    LevelResult resultRecord() const;
    const SpellButton* spellButton(int key) const;

    // ---- Helpers for towers, bullets, spells and modifiers ----
    /// Calls f(unit) for every unit within radius (not diameter) of (x, y), in list order.
    template <class F> void forUnitsWithin(float x, float y, float radius, F&& f);
    /// The reward for a killed unit (gold-income towers near it and the kill-reward upgrade add to
    /// it): paid through the purse's combo and shown as a floating text. Returns the amount.
    int payForKill(const TDUnit& unit);
    void visitUnitsWithin(float x, float y, float radius, void (*visit)(void*, TDUnit&), void* context);
    void countKill(TDTower& tower);
    void addBullet(std::unique_ptr<TDBullet> bullet);
    FloatingText& addFloatingText(float x, float y, int kind);
    void requestEffect(const BattleEffect& effect);
    /// Boosters first, so they act before the towers they boost in the same frame.
    void sortTowers();
    /// Offers gems for money when price is more than the money; true when the offer is open.
    bool offerGemConversion(float price, const GemOffer& action);
    /// A localised format string with one integer (upgrade information); headless: key and number.
    std::function<std::wstring(const char* key, int value)> localText;
    /// Muzzle of a rotating tier's turret relative to the tower centre (art markers); none headless.
    std::function<bool(const TDProto& tier, int directionIndex, float& dx, float& dy)> muzzleOffset;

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
    /// Spawns the entry's unit at a place on a route (the unit list may move).
    TDUnit* spawnUnitAt(WaveEntry* entry, const RoutePosition& at);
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
    /// Applies the game-wide upgrades (extra lives, kill reward, start money) from upgrades.bought.
    void applyGlobalUpgrades();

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
    /// Seconds one playing of a row's animation lasts (0 without art or frame rate).
    float animationLength(const TDProto& row, const char* animation) const;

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
    td::GameMode mode = td::GameMode::Normal;
    bool levelLoaded = false; // the last level load read and parsed its file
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
    std::vector<std::unique_ptr<TDBullet>> bullets; // shots and spells
    std::vector<FloatingText> floatingTexts;
    std::vector<BattleEffect> effectRequests; // asked for during the last update and since
    TDUnit* selectedUnit = nullptr;
    BattleStats stats;
    /// Beams, impacts and effects that follow units; the view draws them (effects.draw).
    TDEffectList effects;

    std::vector<int> spotKills; // per spot, kills of the towers that stood there

    UpgradeRules upgrades;            // definitions (read once) and the bought levels
    UnlockTable unlocks;              // read once
    std::vector<SpellSlot> spellSlots; // read once
    std::vector<SpellButton> spellButtons;
    int armedSpell = -1; // key of the armed spell button, -1 none
    std::set<std::string> ownedSpots; // names ("#" + spot index) the profile records as bought
    std::function<void(const std::string& spotName)> onSpotBought;
    GemOffer gemOffer;
    /// Spot restriction of the tutorial: only this spot index opens a menu (-1: any).
    int spotRestriction = -1;

private:
    size_t mEffectsShown = 0; // requests that were there when the last update ended

    void clearBattleObjects();
    void placeLevelTowers();
    void resetSpellButtons();
    void updateBullets(float dt2);
    void updateFloatingTexts(float dt2);
    void updateTowers(float dt2, float dt);
    void updateUnits(float dt2);
    void updateGems(float dt2);
};

template <class F> void TDMap::forUnitsWithin(float cx, float cy, float radius, F&& f)
{
    visitUnitsWithin(cx, cy, radius, [](void* context, TDUnit& u) { (*static_cast<std::remove_reference_t<F>*>(context))(u); },
                     &f);
}
