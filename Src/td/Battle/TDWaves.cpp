/*
 * Loads enemy waves from XML and runs them. loadWaves builds one TDWaveProto per wave element,
 * adds a shared delay to each timeout, and keeps only waves that have entries. Each frame,
 * updateWaves removes units whose alive flag is cleared (counting kills, escapes, wipe awards and
 * gem drops) and ticks the active waves. When all active waves are done, it starts the next group:
 * one wave plus every wave linked to its index. If no wave is left to start during a battle the
 * level is won, and calling a wave early jumps the timers and pays for the skipped time.
 */
#include "td/Battle/TDWaves.h"

#include "Core/App/Log.h"
#include "Core/App/Random.h"
#include "Core/File/XmlReader.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/TDProto.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

void TDWaveProto::loadFromXML(const tinyxml2::XMLElement* e)
{
    timeout = xml::intAttr(e, "timeout");
    spawner = xml::intAttr(e, "spawn", 0);
    wipeAward = xml::intAttr(e, "wipeAward");
    scale = xml::floatAttr(e, "scale");
    // A scale read as 0 becomes 1.
    if (scale == 0.0f)
        scale = 1.0f;
    // Absent means "runs in its own turn"; present but not a number reads 0.
    linked = xml::hasAttr(e, "linked") ? xml::intAttr(e, "linked", 0) : -1;
    // Every child element becomes an entry, whatever its tag; x sets its spawn time and y its
    // lane.
    for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        auto entry = std::make_unique<WaveEntry>();
        entry->upgrade = xml::intAttr(c, "upgrade", 0);
        entry->typeId = xml::intAttr(c, "id");
        entry->x = xml::floatAttr(c, "x");
        entry->y = xml::floatAttr(c, "y");
        entry->wave = this;
        entries.push_back(std::move(entry));
    }
    CV_LOG_DEBUG(L"LOADED ENEMY WAVE=(timeout=%d, spawner=%d)\n", timeout, spawner);
}

int TDWaveProto::update(TDMap& map, float dt)
{
    elapsed += dt;
    // State 1 means running. Any other state returns state - 1 without spawning, so a wave not yet
    // started (0) returns -1.
    if (state != 1)
        return state - 1;
    // This tutorial event is sent every frame during the first second of a running wave.
    if (elapsed < 1.0f)
        map.sendTutorialEvent("wave_1_spawned_0");
    // Entries may be appended while spawning (none are, but carriers do it during the frame).
    for (size_t i = 0; i < entries.size(); ++i)
    {
        WaveEntry* e = entries[i].get();
        if (e->spawned)
            continue;
        // The spawn time is scale x x / kEditorUnitsPerSecond seconds after the wave's timeout.
        // The negated test below also keeps an entry with a NaN time waiting forever.
        float spawnTime = scale * e->x / td::kEditorUnitsPerSecond + static_cast<float>(timeout);
        if (!(spawnTime <= elapsed))
            continue;
        // The entry is marked spawned before the attempt, so a failed spawn is not retried every
        // frame.
        e->spawned = true;
        const TDPoint* point = spawner == -1 ? map.firstSpawnPoint() : map.findPoint(spawner);
        if (!point)
        {
            CV_LOG_ERROR(L"level '%s': wave spawn point %d does not exist; the entry is dropped\n", map.levelFile,
                         spawner);
            // Dropped entries count as Killed, so isDone can still finish the wave.
            e->state = WaveEntry::Killed;
            continue;
        }
        if (!map.spawnUnit(e, point))
            continue; // unknown unit row: spawnUnit dropped the entry
        e->state = WaveEntry::OnMap;
        // before holds the count prior to this spawn, so the second spawn sends one event and the
        // ninth sends another.
        int before = spawnedCount++;
        if (before == 1)
            map.sendTutorialEvent("wave_1_spawned_2");
        if (spawnedCount == 9)
            map.sendTutorialEvent("wave_1_spawned_10");
    }
    return 0;
}

bool TDWaveProto::isDone() const
{
    // A wave with any entry NotSpawned or OnMap is not done, and a wave with no entries is done at
    // once.
    for (const auto& e : entries)
        if (e->state != WaveEntry::Killed && e->state != WaveEntry::Escaped)
            return false;
    return true;
}

WaveEntry* TDWaveProto::addBattleEntry(int typeId, int upgrade, float y)
{
    auto e = std::make_unique<WaveEntry>();
    e->typeId = typeId;
    e->upgrade = upgrade;
    // x -1 marks an entry created during battle, and reset removes exactly these. They are already
    // marked spawned, so update never spawns them.
    e->x = -1.0f;
    e->y = y;
    e->spawned = true;
    e->wave = this;
    entries.push_back(std::move(e));
    return entries.back().get();
}

void TDWaveProto::reset()
{
    state = 0;
    elapsed = 0.0f;
    spawnedCount = 0;
    // Battle-made entries are removed, and the rest return to NotSpawned so the wave can run
    // again.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& e) { return e->x == -1.0f; }),
                  entries.end());
    for (auto& e : entries)
    {
        e->spawned = false;
        e->state = WaveEntry::NotSpawned;
    }
}

void WaveManager::loadWaves(const tinyxml2::XMLElement* wavesElement)
{
    clear();
    if (!wavesElement)
        return;
    baseDelay = xml::floatAttr(wavesElement, "timeout");
    // The delay is floored and added to every wave's timeout, so a timeout of 4.7 on the waves
    // element adds 4. A non-finite or huge delay adds nothing.
    float delay = std::floor(baseDelay);
    int add = std::isfinite(delay) && std::fabs(delay) < 1.0e9f ? static_cast<int>(delay) : 0;
    // Only the first child has to be a wave element; every later sibling is read as a wave,
    // whatever its tag.
    for (const tinyxml2::XMLElement* w = wavesElement->FirstChildElement("wave"); w; w = w->NextSiblingElement())
    {
        auto wave = std::make_unique<TDWaveProto>();
        wave->loadFromXML(w);
        // Saturating: a malformed timeout must not overflow.
        long long t = static_cast<long long>(wave->timeout) + add;
        wave->timeout = static_cast<int>(std::clamp(t, -2147483647LL, 2147483647LL));
        // Waves without entries are dropped, so linked values are compared with positions in this
        // kept list.
        if (!wave->entries.empty())
            waves.push_back(std::move(wave));
    }
}

void WaveManager::clear()
{
    waves.clear();
    active.clear();
    hints.clear();
    nextIndex = 0;
    clearedCount = 0;
    timer = 0.0f;
    baseDelay = 0.0f;
    // hintTime starts far in the future, so hints are not cleared before a wave sets it.
    hintTime = 10000000.0f;
}

void WaveManager::resetTimers()
{
    timer = 0.0f;
    nextIndex = 0;
}

void WaveManager::resetWaves()
{
    active.clear();
    clearedCount = 0;
    for (auto& w : waves)
        w->reset();
}

void WaveManager::removeDeadUnits(TDMap& map)
{
    for (size_t i = 0; i < map.units.size();)
    {
        TDUnit& u = *map.units[i];
        if (u.alive)
        {
            ++i;
            continue;
        }
        WaveEntry* e = u.entry;
        // Any unit with alive cleared is settled here once, and one that did not reach the goal
        // counts as a kill.
        bool killed = !u.reachedGoal;
        if (e)
            e->state = killed ? WaveEntry::Killed : WaveEntry::Escaped;
        if (killed)
        {
            ++map.stats.killed;
            TDWaveProto* wave = e ? e->wave : nullptr;
            if (wave)
            {
                // The wipe award is paid when every entry of the wave is Killed; one escaped
                // entry, or one still on the map, blocks it.
                bool wiped = std::all_of(wave->entries.begin(), wave->entries.end(),
                                         [](const auto& x) { return x->state == WaveEntry::Killed; });
                if (wiped)
                    map.purse.addMoney(wave->wipeAward);
            }
            // dropChance is a percentage, so 25 gives 0.25. An override of exactly 1 raises the
            // chance to 2.
            float chance = u.tier ? static_cast<float>(u.tier->dropChance) / 100.0f : 0.0f;
            if (map.dropChanceOverride == 1.0f)
                chance = 2.0f;
            float r = random01(0);
            if (r <= chance)
            {
                map.dropGem(u.x, u.y);
                ++map.stats.gemsDropped;
            }
        }
        else
            ++map.stats.escaped;
        map.removeUnit(i);
    }
}

void WaveManager::updateWaves(TDMap& map, float dt)
{
    timer += dt;
    // Hints clear once the timer reaches hintTime.
    if (timer >= hintTime && !hints.empty())
        hints.clear();

    removeDeadUnits(map);

    // Every active wave ticks, but the group ends only when all of them are done. The timer then
    // restarts and nextIndex moves past the group's first wave.
    if (!active.empty())
    {
        for (TDWaveProto* w : active)
            w->update(map, dt);
        for (TDWaveProto* w : active)
            if (!w->isDone())
                return;
        timer = 0.0f;
        active.clear();
        map.sendTutorialEvent("wave_vanish_" + std::to_string(nextIndex + 1));
        ++nextIndex;
        ++clearedCount;
    }
    // A new group can start in the same frame that the old one ends.
    if (active.empty())
        startNextWaves(map);
}

void WaveManager::startNextWaves(TDMap& map)
{
    if (nextIndex >= static_cast<int>(waves.size()))
    {
        // Nothing left to start and nothing running: the level is won (once).
        if (map.screenState == ScreenState::Battle)
            map.winLevel();
        return;
    }
    // Waves linked to another one start with it, never in a turn of their own.
    while (waves[static_cast<size_t>(nextIndex)]->linked != -1)
    {
        // If skipping linked waves runs off the end, the level is won on a later frame through the
        // check above.
        if (++nextIndex >= static_cast<int>(waves.size()))
            return;
    }
    TDWaveProto* first = waves[static_cast<size_t>(nextIndex)].get();
    first->state = 1;
    active.push_back(first);
    // Every wave whose linked equals this index joins the group, wherever it sits in the list.
    for (auto& w : waves)
    {
        if (w.get() != first && w->linked == nextIndex)
        {
            w->state = 1;
            active.push_back(w.get());
        }
    }
    hints.clear();
    hintTime = 10000000.0f;
    for (TDWaveProto* w : active)
    {
        const TDPoint* p = w->spawner == -1 ? map.firstSpawnPoint() : map.findPoint(w->spawner);
        if (p)
            hints.push_back(Hint{std::clamp(p->x, 0.0f, td::kMapWidth), std::clamp(p->y, 0.0f, td::kMapHeight)});
        float minX = 0.0f;
        // minX starts at 0, so only negative entry x values move the hint time earlier, and the
        // earliest wave in the group sets it.
        for (const auto& e : w->entries)
            minX = std::min(minX, e->x);
        hintTime = std::min(hintTime, static_cast<float>(w->timeout) + minX / td::kEditorUnitsPerSecond);
    }
}

int WaveManager::callWaveEarly(TDMap& map)
{
    map.sendTutorialEvent("wave_forced");
    map.playSound("simple");
    // The bonus is 2 per second skipped: hintTime 30 and timer 12 pay 36. A non-finite result pays
    // 0.
    float saved = (hintTime - timer) * 2.0f;
    int bonus = std::isfinite(saved) ? static_cast<int>(std::clamp(saved, -2.0e9f, 2.0e9f)) : 0;
    map.purse.addMoney(bonus);
    // The timer and each active wave's elapsed jump to hintTime, so entries due by then spawn on
    // the next update.
    timer = hintTime;
    for (TDWaveProto* w : active)
        w->elapsed = hintTime;
    hints.clear();
    return bonus;
}
