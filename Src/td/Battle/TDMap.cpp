#include "td/Battle/TDMap.h"

#include "Core/App/Log.h"
#include "td/Battle/LevelLoader.h"
#include "td/Battle/TDModifier.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/DataFiles.h"
#include "td/Data/GameTables.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

bool readBinaryFile(const std::wstring& path, std::vector<uint8_t>& out)
{
    std::ifstream in(td::narrow(path), std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::wstring levelPath(int mode, int episode, int level, const char* extension)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "td/levels_%s/level_%02d_%02d.%s", mode == 3 ? "hardcore" : "normal", episode + 1,
                  level + 1, extension);
    return td::widen(buf);
}

} // namespace

TDMap::TDMap() = default;

TDMap::~TDMap()
{
    // Ground effects may refer to towers and units; they go first.
    groundEffects.clear();
    units.clear();
    towers.clear();
}

void TDMap::createHeadless()
{
    gameSpeed = 1.0f;
    screenState = ScreenState::None;
    artLoaded = true;
    loadGameTables();
}

void TDMap::loadGameTables()
{
    if (reloadTables)
        readGameTables(protoStore, episodeSetup, artResolver);
    sellRatio = 0.5f;
}

void TDMap::startLevel()
{
    levelFile = levelPath(mode, episode, level, "xml");
    loadLevel();
    sendTutorialEvent("level_" + std::to_string(episode + 1) + "_" + std::to_string(level + 1) + "_start");
}

void TDMap::clearBattleObjects()
{
    selectedUnit = nullptr;
    effects.clear();
    groundEffects.clear();
    units.clear();
    towers.clear();
}

void TDMap::loadLevel()
{
    std::string text = td::readDataFile(levelFile);
    if (text.empty())
        CV_LOG_ERROR(L"cannot read level file '%s'\n", levelFile);
    std::vector<uint8_t> cache;
    bool haveCache = !text.empty() && readBinaryFile(levelPath(mode, episode, level, "cache"), cache);
    loadLevelFrom(text, haveCache ? &cache : nullptr);
}

void TDMap::loadLevelFrom(const std::string& levelText, const std::vector<uint8_t>* cacheBytes)
{
    purse.reset();
    loadGameTables();

    gemPickups.clear();
    gameSpeed = 0.0f;
    screenState = ScreenState::Loading;
    waveManager.resetTimers();
    clearBattleObjects();

    lives = mode == 3 ? 1.0f : 25.0f + upgradeMaxHP;
    maxLives = lives;

    bool loaded = loadLevelText(levelText, levelFile);

    gameSpeed = 1.0f;
    screenState = ScreenState::Battle;
    if (onMusic)
        onMusic(episode == 2 ? "td/data/music/ingame3.ogg"
                             : episode == 1 ? "td/data/music/ingame2.ogg" : "td/data/music/ingame.ogg");

    buildPathCache(loaded ? cacheBytes : nullptr);
}

bool TDMap::loadLevelFile(const std::wstring& path)
{
    levelFile = path;
    std::string text = td::readDataFile(path);
    if (text.empty())
        CV_LOG_ERROR(L"cannot read level file '%s'\n", path);
    return loadLevelText(text, path);
}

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

    purse.setStartMoney(budget, startBudgetFraction);
    scene.pictureFolder = data.pictureFolder;

    static const char* const kPictures[] = {"spots/s", "spots/g", "spots/p"};
    for (BuildSpot& s : spots)
    {
        s.picture = (s.type >= 0 && s.type <= 2) ? kPictures[s.type] : kPictures[0];
        buildSpotIcons(s, s.x, s.y);
        // A pre-built tower ("tower_id") is placed by the tower code once towers can be built.
    }
    screenState = ScreenState::Battle;
    return true;
}

void TDMap::buildPathCache(const std::vector<uint8_t>* cacheBytes)
{
    pathCache.clear();
    if (cacheBytes && pathCache.read(*cacheBytes, static_cast<int>(links.size()), levelFile))
        return;
    computePathCache();
}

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
    if (mode == 0)
        return -0.1f;
    if (mode == 2)
        return 0.1f;
    return 0.0f;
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
    if (onEffect)
        onEffect(name, px, py);
    effects.play(name, px, py);
}

int TDMap::framesOf(const TDProto& row, const char* animation) const
{
    return animationFrames ? animationFrames(row, animation) : 0;
}

void TDMap::update(float dt)
{
    if (!artLoaded)
        return;
    float dt2 = dt * gameSpeed;
    gameTime += dt2;
    if (selectedUnit && selectedUnit->isDying())
        selectedUnit = nullptr;

    if (screenState != ScreenState::Battle)
        return;

    updateGems(dt2);
    purse.update(dt);
    effects.update(dt2);
    updateTowers(dt2);
    updateUnits(dt2);

    // Bullets and spells run here; then the ground effects that ended go.
    for (size_t i = 0; i < groundEffects.size();)
    {
        if (!groundEffects[i]->active)
            groundEffects.erase(groundEffects.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }

    waveManager.updateWaves(*this, dt2);

    for (auto& u : units)
        u->speedReduction = 0.0f;
}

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
        }
    }
}

void TDMap::updateTowers(float dt2)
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
    for (auto& t : towers)
    {
        for (size_t i = 0; i < t->modifiers.size(); ++i)
            t->modifiers[i]->update(*this, nullptr, dt2);
    }
}

void TDMap::updateUnits(float dt2)
{
    for (size_t i = 0; i < units.size(); ++i)
        units[i]->updateModifiers(*this, dt2);
    // Units released or raised during this loop are appended and updated in the same frame.
    for (size_t i = 0; i < units.size(); ++i)
        units[i]->update(*this, dt2);
}
