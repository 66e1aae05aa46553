#include "td/Battle/BattleSim.h"

#include "td/Battle/TDMap.h"
#include "td/Data/DataFiles.h"

#include <cstdio>

SimResult runFrames(TDMap& map, float dt, float maxTime)
{
    SimResult r;
    double elapsed = 0.0;
    while (map.screenState == ScreenState::Battle && elapsed < static_cast<double>(maxTime))
    {
        map.update(dt);
        elapsed += static_cast<double>(dt);
        ++r.frames;
    }
    r.outcome = map.screenState == ScreenState::Victory  ? "victory"
                : map.screenState == ScreenState::Defeat ? "defeat"
                                                         : "timeout";
    r.lives = map.lives;
    r.maxLives = map.maxLives;
    r.money = map.purse.money;
    r.gameTime = map.gameTime;
    r.killed = map.stats.killed;
    r.escaped = map.stats.escaped;
    r.spawned = map.stats.spawned;
    r.levelFile = map.levelFile;
    return r;
}

SimResult runSim(const SimOptions& o)
{
    TDMap map;
    map.createHeadless();
    map.episode = o.episode;
    map.level = o.level;
    map.mode = o.mode;
    map.startLevel();
    return runFrames(map, o.dt, o.maxTime);
}

std::string simResultJson(const SimResult& r)
{
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"outcome\": \"%s\", \"lives\": %g, \"maxLives\": %g, \"money\": %d, \"gameTime\": %.4f, "
                  "\"frames\": %lld, \"killed\": %d, \"escaped\": %d, \"spawned\": %d}",
                  r.outcome.c_str(), static_cast<double>(r.lives), static_cast<double>(r.maxLives), r.money,
                  static_cast<double>(r.gameTime), r.frames, r.killed, r.escaped, r.spawned);
    return buf;
}
