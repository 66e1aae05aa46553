/*
 * Loads a level into the map and runs each battle frame. startLevel builds the file path and calls
 * loadLevel, which reads the level text and an optional curve cache and hands both to
 * loadLevelFrom. loadLevelFrom resets the purse, stats and global upgrades, parses through
 * loadLevelText (which empties the previous level and places the level's preset towers), then
 * builds the path cache from the bytes or by sampling each spawn route. update scales the frame
 * time by gameSpeed and, only in the Battle state, steps gems, purse, effects, texts, spell
 * recharges, towers, units and bullets in that order, then drops ended ground effects and advances
 * the waves. Every std::function seam is tested before it is called, so the map runs with none
 * attached.
 */
#include "td/Battle/TDMap.h"

#include "Core/App/Log.h"
#include "td/Battle/LevelLoader.h"
#include "td/Battle/TDBullet.h"
#include "td/Battle/TDModifier.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/DataFiles.h"
#include "td/Data/GameTables.h"

#include "Core/File/FileManager.h"
#include "td/Data/GameConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Wide form of td::levelPath, as the file manager and the log lines take wide strings.
std::wstring levelPathW(td::GameMode mode, int episode, int level, const char* extension)
{
    return td::widen(td::levelPath(mode, episode, level, extension));
}

} // namespace

TDMap::TDMap() = default;

TDMap::~TDMap()
{
    // Bullets and ground effects may refer to towers and units; they go first.
    bullets.clear();
    groundEffects.clear();
    units.clear();
    towers.clear();
}

// artLoaded must be set here; update returns at once while it is false.
void TDMap::createHeadless()
{
    gameSpeed = 1.0f;
    screenState = ScreenState::None;
    artLoaded = true;
    loadDefinitions();
    loadGameTables();
}

void TDMap::loadDefinitions()
{
    upgrades.defs = loadUpgrades();
    unlocks.load();
    spellSlots = loadSpellSlots();
}

// sellRatio is reset on every call, even when reloadTables is off and the tables are kept.
void TDMap::loadGameTables()
{
    if (reloadTables)
        readGameTables(protoStore, episodeSetup, artResolver);
    sellRatio = td::kSellRatio;
}

// The tutorial event counts episode and level from 1: episode 0, level 2 sends "level_1_3_start".
// It is sent only after a successful load.
bool TDMap::startLevel()
{
    levelFile = levelPathW(mode, episode, level, "xml");
    if (!loadLevel())
        return false;
    sendTutorialEvent("level_" + std::to_string(episode + 1) + "_" + std::to_string(level + 1) + "_start");
    return true;
}

void TDMap::clearBattleObjects()
{
    // selectedUnit points into units, so it is dropped before the unit list is cleared.
    selectedUnit = nullptr;
    effects.clear();
    bullets.clear();
    floatingTexts.clear();
    effectRequests.clear();
    gemOffer = GemOffer();
    groundEffects.clear();
    units.clear();
    towers.clear();
}

// An empty read counts as unreadable. A missing cache is not an error; buildPathCache then
// computes the curves.
bool TDMap::loadLevel()
{
    std::string text = td::readDataFile(levelFile);
    if (text.empty())
    {
        CV_LOG_ERROR(L"cannot read level file '%s'\n", levelFile);
        levelLoaded = false;
        screenState = ScreenState::None;
        return false;
    }
    // The cache is optional: without it the curves are computed.
    std::vector<uint8_t> cache;
    bool haveCache = file::FileManager::instance().readFile(levelPathW(mode, episode, level, "cache"), cache) == CV_OK;
    loadLevelFrom(text, haveCache ? &cache : nullptr);
    return levelLoaded;
}

void TDMap::loadLevelFrom(const std::string& levelText, const std::vector<uint8_t>* cacheBytes)
{
    // applyGlobalUpgrades must run before the lives below and before loadLevelText, which reads
    // upgradeMaxHP and startBudgetFraction respectively.
    purse.reset();
    stats = BattleStats();
    loadGameTables();
    applyGlobalUpgrades();

    gemPickups.clear();
    // Speed 0 and the Loading state hold the frame still while the level is parsed.
    gameSpeed = 0.0f;
    screenState = ScreenState::Loading;
    waveManager.resetTimers();
    clearBattleObjects();

    // Hardcore takes its fixed lives whatever the upgrades give; otherwise the upgrade's extra
    // lives are added to the start lives.
    lives = td::isHardcore(mode) ? td::kHardcoreLives : td::kStartLives + upgradeMaxHP;
    maxLives = lives;

    bool loaded = loadLevelText(levelText, levelFile);
    levelLoaded = loaded;
    if (!loaded)
    {
        // An empty map must not count as a won level.
        screenState = ScreenState::None;
        return;
    }

    gameSpeed = 1.0f;
    screenState = ScreenState::Battle;
    if (onMusic)
        onMusic(td::battleMusic(episode));

    buildPathCache(loaded ? cacheBytes : nullptr);
}

// Unlike loadLevel, an empty text is only logged and still passed to the parser, whose result is
// returned; the purse is not reset and no path cache is built.
bool TDMap::loadLevelFile(const std::wstring& path)
{
    levelFile = path;
    std::string text = td::readDataFile(path);
    if (text.empty())
        CV_LOG_ERROR(L"cannot read level file '%s'\n", path);
    return loadLevelText(text, path);
}

// Everything is emptied before parsing, so a failed parse leaves an empty map with budget 0.
bool TDMap::loadLevelText(const std::string& xmlText, const std::wstring& nameForLog)
{
    selectedUnit = nullptr;
    points.clear();
    links.clear();
    spots.clear();
    waveManager.clear();
    clearBattleObjects();
    pathCache.clear();
    scene = LevelScene();
    budget = 0;

    LevelData data;
    if (!parseLevel(xmlText, episode, level, nameForLog, data))
        return false;
    budget = data.budget;
    points = std::move(data.points);
    links = std::move(data.links);
    spots = std::move(data.spots);
    waveManager = std::move(data.waves);

    // The start money depends on startBudgetFraction, which applyGlobalUpgrades must already have
    // set.
    purse.setStartMoney(budget, startBudgetFraction);
    scene.pictureFolder = data.pictureFolder;

    static const char* const kPictures[] = {"spots/s", "spots/g", "spots/p"};
    for (size_t i = 0; i < spots.size(); ++i)
    {
        BuildSpot& s = spots[i];
        // The profile names bought spots by index, so "#3" opens the fourth spot of the file.
        if (ownedSpots.count("#" + std::to_string(i)))
            s.open = true;
        // Open spots always show "spots/s"; closed ones show the picture of their type, e.g. type
        // 2 gives "spots/p", and types outside 0-2 fall back to "spots/s".
        s.picture = s.open ? kPictures[0] : (s.type >= 0 && s.type <= 2) ? kPictures[s.type] : kPictures[0];
        buildSpotIcons(s, s.x, s.y);
    }
    // One counter per spot; countKill checks the index against this size.
    spotKills.assign(spots.size(), 0);
    screenState = ScreenState::Battle;
    resetSpellButtons();
    placeLevelTowers();
    return true;
}

// A spot's "tower_id" attribute places a tower at load; 0 or absent means none.
void TDMap::placeLevelTowers()
{
    for (size_t i = 0; i < spots.size(); ++i)
    {
        const int rowId = static_cast<int>(spots[i].attributes.peek("tower_id"));
        if (rowId == 0)
            continue;
        const TDProto* row = protoStore.find(rowId);
        if (!row)
        {
            CV_LOG_ERROR(L"level '%s': spot %d names tower %d, which the tables do not have\n", levelFile,
                         static_cast<int>(i), rowId);
            continue;
        }
        // The level pays the row's price; upgrades that change the price change the money.
        purse.addMoney(static_cast<int>(row->cost));
        ActionResult r = buildTower(rowId, static_cast<int>(i));
        if (r != ActionResult::Done)
            CV_LOG_ERROR(L"level '%s': the tower on spot %d cannot be built: %s\n", levelFile, static_cast<int>(i),
                         td::widen(actionResultText(r)));
    }
}

void TDMap::applyGlobalUpgrades()
{
    // Bought upgrades count in every mode (hardcore keeps its single life whatever they give).
    const UpgradeRules::Global g = upgrades.global();
    upgradeMaxHP = g.extraLives;
    enemyCostBonus = g.enemyCostFraction;
    startBudgetFraction = g.startBudgetFraction;
}

// read is given the link count, and on a false result the cache is computed instead.
void TDMap::buildPathCache(const std::vector<uint8_t>* cacheBytes)
{
    pathCache.clear();
    if (cacheBytes && pathCache.read(*cacheBytes, static_cast<int>(links.size()), levelFile))
        return;
    computePathCache();
}

// Each (link, lane) pair is sampled once, whatever number of spawns or entries share it. Without a
// goal point the cache stays empty and lanePolyline samples lanes as they are asked for.
void TDMap::computePathCache()
{
    pathCache.clear();
    const TDPoint* goal = nullptr;
    for (const TDPoint& p : points)
        if (p.isGoal())
            goal = &p; // the last goal; units walk to the first
    if (!goal)
        return;
    PathGraph g = graph();
    for (const TDPoint& spawn : points)
    {
        if (!spawn.isSpawn())
            continue;
        std::vector<int> route = findRoute(spawn, *goal);
        std::vector<int> routeLinks;
        for (size_t i = 0; i + 1 < route.size(); ++i)
        {
            // Route steps with no link between them give index -1 and are skipped.
            int index = g.linkIndex(g.linkBetween(route[i], route[i + 1]));
            if (index >= 0)
                routeLinks.push_back(index);
        }
        for (const auto& wave : waveManager.waves)
        {
            if (wave->spawner != spawn.id)
                continue;
            for (const auto& entry : wave->entries)
            {
                // The lane comes from the entry's y through laneOffset, so entries with equal
                // lanes share one polyline.
                int lane = laneOffset(entry->y);
                for (int li : routeLinks)
                {
                    if (pathCache.find(li, lane))
                        continue;
                    LinkCurve c;
                    if (linkCurve(g, links[static_cast<size_t>(li)], c))
                        pathCache.store(li, lane, sampleLane(c, static_cast<float>(lane), 20));
                }
            }
        }
    }
}

const TDPoint* TDMap::firstSpawnPoint() const
{
    for (const TDPoint& p : points)
        if (p.isSpawn())
            return &p;
    return nullptr;
}

const TDPoint* TDMap::goalPoint() const
{
    for (const TDPoint& p : points)
        if (p.isGoal())
            return &p;
    return nullptr;
}

// graph() only wraps pointers to points and links, so building it for each query costs little.
std::vector<int> TDMap::findRoute(const TDPoint& start, const TDPoint& goal) const
{
    PathGraph g = graph();
    RouteFinder finder(g);
    return finder.findRoute(start, goal);
}

float TDMap::linkLengthBetween(int a, int b) const
{
    PathGraph g = graph();
    const TDLink* l = g.linkBetween(a, b);
    LinkCurve c;
    if (!l || !linkCurve(g, *l, c))
        return 0.0f;
    return linkLength(c);
}

// linkIndexOut receives the index even when it is -1. A cached polyline with fewer than two
// samples is resampled and stored over.
const Polyline* TDMap::lanePolyline(int fromId, int toId, int lane, int* linkIndexOut)
{
    PathGraph g = graph();
    int index = g.linkIndex(g.linkBetween(fromId, toId));
    if (linkIndexOut)
        *linkIndexOut = index;
    if (index < 0)
        return nullptr;
    const Polyline* p = pathCache.find(index, lane);
    if (p && p->size() >= 2)
        return p;
    // Lanes the cache does not cover (waves without a spawn id, short cache records) are sampled
    // once, on first use, with the rule that made the cache.
    LinkCurve c;
    if (!linkCurve(g, links[static_cast<size_t>(index)], c))
        return nullptr;
    return pathCache.store(index, lane, sampleLane(c, static_cast<float>(lane), 20));
}

float TDMap::modeFactor() const
{
    return td::modeFactor(mode);
}

void TDMap::sendTutorialEvent(const std::string& name)
{
    if (onTutorialEvent)
        onTutorialEvent(name);
}

void TDMap::playSound(const std::string& tag)
{
    if (onSound)
        onSound(tag);
}

void TDMap::playEffect(const std::string& name, float px, float py)
{
    BattleEffect e;
    e.name = name;
    e.x = px;
    e.y = py;
    requestEffect(e);
}

// A named effect goes to three places: the queue the drawing side reads, the onEffect callback and
// the effect list.
void TDMap::requestEffect(const BattleEffect& effect)
{
    if (effect.name.empty())
        return;
    effectRequests.push_back(effect);
    if (onEffect)
        onEffect(effect.name, effect.x, effect.y);
    effects.play(effect.name, effect.x, effect.y, effect.angle);
}

FloatingText& TDMap::addFloatingText(float px, float py, int kind)
{
    FloatingText t;
    t.x = px;
    t.y = py;
    t.kind = kind;
    floatingTexts.push_back(t);
    return floatingTexts.back();
}

// Every bullet counts as a shot, spells included; spells have no tower, so they get neither fire
// effect nor trail.
void TDMap::addBullet(std::unique_ptr<TDBullet> bullet)
{
    ++stats.shots;
    const TDBullet& b = *bullet;
    if (b.ammoRow && b.tower)
    {
        if (!b.ammoRow->onFire.empty())
        {
            BattleEffect e;
            e.name = b.ammoRow->onFire;
            e.x = b.x;
            e.y = b.y;
            // The fire effect's angle is the tower's angle turned half a circle.
            e.angle = b.tower->angle - 180.0f;
            requestEffect(e);
        }
        std::string trail = b.ammoRow->onAmmo;
        // A trailing carriage return from the table text is cut, so "smoke\r" becomes "smoke".
        if (!trail.empty() && trail.back() == '\r')
            trail.pop_back();
        bullet->trail = trail;
    }
    bullets.push_back(std::move(bullet));
}

// The partition is stable, so towers keep their order within the boosters and within the rest.
void TDMap::sortTowers()
{
    std::stable_partition(towers.begin(), towers.end(),
                          [](const std::unique_ptr<TDTower>& t) { return t->tier && t->tier->boostTower; });
}

// The test is on squared distances and includes units exactly on the circle.
void TDMap::visitUnitsWithin(float cx, float cy, float radius, void (*visit)(void*, TDUnit&), void* context)
{
    // Index loop: a visit may hurt units but never adds or removes any.
    for (size_t i = 0; i < units.size(); ++i)
    {
        TDUnit& u = *units[i];
        float dx = u.x - cx, dy = u.y - cy;
        if (dx * dx + dy * dy <= radius * radius)
            visit(context, u);
    }
}

// Units without a tier earn nothing. Example: cost 20, one income tower in reach with health 25
// (bonus 0.25) and enemyCostBonus 0.25 give 20 + trunc(5.5) + ceil(5) = 30.
int TDMap::payForKill(const TDUnit& unit)
{
    const TDProto* t = unit.tier;
    if (!t)
        return 0;
    // Gold-income towers near the kill add their "health" percentage of the unit's cost.
    float bonus = 0.0f;
    for (const auto& tower : towers)
    {
        if (tower->tier && tower->tier->goldIncome > 0 &&
            distanceBetween(tower->x, tower->y, unit.x, unit.y) <= tower->reach())
            bonus += tower->tier->health / 100.0f;
    }
    const float cost = t->cost;
    // Adding 0.5 before trunc rounds the tower bonus half up; the upgrade bonus is rounded up.
    const float reward = cost + std::trunc(bonus * cost + 0.5f) + std::ceil(enemyCostBonus * cost);
    const int amount = truncToInt(reward);
    purse.addKillMoney(amount);
    if (amount != 0)
    {
        // The reward starts over the unit's health bar (64 units above its feet), so the coin
        // rises clear of the falling body instead of covering it.
        constexpr float kRewardLift = 84.0f;
        FloatingText& text = addFloatingText(unit.x, unit.y - kRewardLift, FloatingText::Money);
        text.text = L"+ " + std::to_wstring(amount);
    }
    return amount;
}

// A tower whose spotIndex is out of range (e.g. -1) adds to its own kills only.
void TDMap::countKill(TDTower& tower)
{
    ++tower.kills;
    if (tower.spotIndex >= 0 && tower.spotIndex < static_cast<int>(spotKills.size()))
        ++spotKills[static_cast<size_t>(tower.spotIndex)];
}

LevelResult TDMap::resultRecord() const
{
    LevelResult r;
    r.kills = purse.killMoney;
    r.combo = purse.comboBonus;
    // Fractional lives count: 3.5 lives give 350.
    r.healthBonus = static_cast<int>(lives * 100.0f);
    r.stars = screenState == ScreenState::Victory ? stars() : 0;
    r.gems = 0;
    r.mode = td::modeIndex(mode);
    return r;
}

int TDMap::framesOf(const TDProto& row, const char* animation) const
{
    return animationFrames ? animationFrames(row, animation) : 0;
}

// Frames over frame rate: 12 frames at 24 fps last 0.5 s.
float TDMap::animationLength(const TDProto& row, const char* animation) const
{
    return row.fps > 0.0f ? static_cast<float>(framesOf(row, animation)) / row.fps : 0.0f;
}

void TDMap::update(float dt)
{
    if (!artLoaded)
        return;
    // dt2 is battle time: 0 in pause and twice dt at double speed; gameTime advances even outside
    // the Battle state.
    float dt2 = dt * gameSpeed;
    gameTime += dt2;
    // Requests seen by one drawing go; those made since (a click between frames) stay a frame more.
    effectRequests.erase(effectRequests.begin(),
                         effectRequests.begin() + static_cast<std::ptrdiff_t>(
                                                      std::min(mEffectsShown, effectRequests.size())));
    mEffectsShown = 0;
    if (selectedUnit && selectedUnit->isDying())
        selectedUnit = nullptr;

    if (screenState != ScreenState::Battle)
    {
        // Outside the battle every queued request counts as shown, so the next update removes
        // them.
        mEffectsShown = effectRequests.size();
        return;
    }

    updateGems(dt2);
    // The combo runs on battle time: it stops in pause and keeps its length at double speed.
    purse.update(dt2);
    effects.update(dt2);
    updateFloatingTexts(dt2);
    for (SpellButton& b : spellButtons)
        b.recharge = std::max(0.0f, b.recharge - dt2);
    effects.update(dt2);
    updateTowers(dt2, dt);
    updateUnits(dt2);
    updateBullets(dt2);

    // Then the ground effects that ended go.
    for (size_t i = 0; i < groundEffects.size();)
    {
        if (!groundEffects[i]->active)
            groundEffects.erase(groundEffects.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }

    waveManager.updateWaves(*this, dt2);

    // Slows are cleared at the end of each frame, so whatever slows a unit must set speedReduction
    // again every frame.
    for (auto& u : units)
        u->speedReduction = 0.0f;
    mEffectsShown = effectRequests.size();
}

// Gems age at one and a half times battle time. Dead gems go before the state check; a gem in
// state 1 whose clock passes 5 moves to state 2 and pays one gem as a pickup.
void TDMap::updateGems(float dt2)
{
    for (auto& g : gemPickups)
        g->update(dt2 * 1.5f);
    for (size_t i = 0; i < gemPickups.size();)
    {
        if (!gemPickups[i]->alive)
            gemPickups.erase(gemPickups.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    for (auto& g : gemPickups)
    {
        if (g->state == 1 && g->clock > 5.0f)
        {
            g->setState(2);
            purse.addGems(1);
            ++stats.gemsPicked;
            sendTutorialEvent("gem_collected");
        }
    }
}

// Updating and removing are separate passes, so no bullet is skipped when one is erased.
void TDMap::updateBullets(float dt2)
{
    // Index loop: a bullet's hit may add ground effects but never bullets.
    for (size_t i = 0; i < bullets.size(); ++i)
        if (bullets[i]->alive)
            bullets[i]->update(*this, dt2);
    for (size_t i = 0; i < bullets.size();)
    {
        TDBullet& b = *bullets[i];
        if (b.alive)
        {
            ++i;
            continue;
        }
        // A dead bullet releases a tower waiting for its lobbed shot, restarting the tower's
        // animation.
        if (b.tower && b.tower->state == TDTower::WaitingForLob)
        {
            b.tower->state = TDTower::Idle;
            b.tower->animTime = 0.0f;
        }
        bullets.erase(bullets.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TDMap::updateFloatingTexts(float dt2)
{
    for (FloatingText& t : floatingTexts)
        if (t.alive)
            t.update(dt2);
    floatingTexts.erase(std::remove_if(floatingTexts.begin(), floatingTexts.end(),
                                       [](const FloatingText& t) { return !t.alive; }),
                        floatingTexts.end());
}

// Ground effects run with no owning unit before any tower, and towers then run in list order,
// which sortTowers arranges boosters first.
void TDMap::updateTowers(float dt2, float dt)
{
    // Boosts are rebuilt from scratch every frame, so they must be cleared before anything adds.
    for (auto& t : towers)
    {
        t->bonus = TDTower::Bonus();
        t->boosted = false;
    }
    // Ground effects may add units (summoning gates), so iterate by index.
    for (size_t i = 0; i < groundEffects.size(); ++i)
        groundEffects[i]->update(*this, nullptr, dt2);
    const IdAvailable available = [this](int id) { return idAvailable(id); };
    for (size_t i = 0; i < towers.size(); ++i)
    {
        TDTower& t = *towers[i];
        t.addStepBonus();
        upgrades.applyTowerUpgrades(t, available);
        t.update(*this, dt2, dt);
    }
}

// Every unit's modifiers run before any unit moves, so all units move with this frame's effects.
void TDMap::updateUnits(float dt2)
{
    for (size_t i = 0; i < units.size(); ++i)
        units[i]->updateModifiers(*this, dt2);
    // Units released or raised during this loop are appended and updated in the same frame.
    for (size_t i = 0; i < units.size(); ++i)
        units[i]->update(*this, dt2);
}
