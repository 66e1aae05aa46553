// Battle commands: bake a level's path cache, check a level file, run a battle headless.
//
//   fenrow-tool bake-cache [--data_path D] <level file> [<out.cache>]
//   fenrow-tool check-level [--data_path D] <level file>
//   fenrow-tool sim [--data_path D] --episode E --level L [--mode M] [--dt s] [--max-time s]
//                   [--actions script] [--build spot:row,...] [--profile profiles.xml] [--greedy] [--trace]
//                   [--record script]
//   fenrow-tool balance [--data_path D] [--mode M] [--episode E] [--level L] [--dt s] [--verbose]
//
// A level file named on the command line is read from the current directory when it is there,
// else from the data folder (packs included).

#include "Commands.h"
#include "ToolCommon.h"

#include "Core/File/FileManager.h"
#include "td/Battle/BalanceRun.h"
#include "td/Battle/BattleSim.h"
#include "td/Battle/LevelCheck.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/TDResources.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Profile/Profiles.h"
#include "td/View/TDBattleView.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace tool {
namespace {

bool parseInt(const std::string& s, int& out)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || errno == ERANGE || v < -1000000 || v > 1000000)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool parseFloat(const std::string& s, float& out)
{
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

/// Reads a level named on the command line; where tells which copy was read (a native path for
/// one in the data folder, so a cache can be written beside it).
bool readLevelArg(const std::string& path, std::string& text, std::string& where)
{
    if (readLocalFile(path, text))
    {
        where = path;
        return true;
    }
    if (!path.empty() && path[0] != '/' && readContentFile(path, text))
    {
        where = narrow(file::FileManager::instance().dataFolder()) + path;
        return true;
    }
    return false;
}

/// Takes every "--name value" option the command knows; false (message printed) on a bad one.
bool takeOptions(Args& args, std::initializer_list<const char*> names, std::vector<std::pair<std::string, std::string>>& out)
{
    for (const char* name : names)
    {
        std::string value;
        bool missing = false;
        while (takeOption(args, name, value, &missing))
            out.emplace_back(name + 2, value);
        if (missing)
        {
            fail("option %s needs a value", name);
            return false;
        }
    }
    return !rejectUnknownOptions(args);
}

/// "--mode": 0 easy, 1 normal, 2 hard, 3 hardcore; false (bad set) otherwise.
bool parseMode(const std::string& value, int& mode, std::string& bad)
{
    if (parseInt(value, mode) && mode >= 0 && mode < td::kGameModeCount)
        return true;
    bad = "--mode is 0 (easy), 1 (normal), 2 (hard) or 3 (hardcore)";
    return false;
}

// Battles run with the game's sprite art, as in the game: the firing and death animations take
// their time, and turning towers shoot from their muzzles.
void withGameArt(TDMap& map)
{
    TDResources& resources = TDResources::instance();
    if (resources.sets().empty())
        resources.loadStartupFolders();
    attachBattleArt(map, resources);
    attachMuzzles(map);
}

/// Follows a battle without playing it: keeps the actions of the player it wraps as an action
/// script (sim --record) and, with sim --trace, writes to stderr when a wave starts, with the money
/// then, and when a unit is killed or gets through, with its tier row, wave, place and health.
class BattleTrace : public SimPlayer
{
public:
    /// Follows the battle that `inner` (when given) plays; writes the trace only when `print` is set.
    BattleTrace(SimPlayer* inner, bool print) : mInner(inner), mPrint(print) {}

    void decide(const TDMap& map, double elapsed, std::vector<SimAction>& out) override
    {
        if (mInner)
        {
            const size_t before = out.size();
            mInner->decide(map, elapsed, out);
            // Times rounded down, so a replayed line runs on the same frame.
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "%.4f", std::floor(elapsed * 1.0e4) / 1.0e4);
            for (size_t i = before; i < out.size(); ++i)
            {
                mPlayed += std::string(stamp) + " " + out[i].verb;
                for (float a : out[i].args)
                {
                    char arg[32];
                    std::snprintf(arg, sizeof arg, " %g", static_cast<double>(a));
                    mPlayed += arg;
                }
                mPlayed += "\n";
            }
        }
        if (!mPrint)
            return;
        if (map.waveManager.nextIndex != mWave)
        {
            mWave = map.waveManager.nextIndex;
            std::fprintf(stderr, "%7.2f wave %d starts, money %d, lives %g\n", elapsed, mWave + 1, map.purse.money,
                         static_cast<double>(map.lives));
        }
        std::map<int, Seen> now;
        for (const auto& u : map.units)
            now[u->serial] = Seen{u->tier ? u->tier->id : -1, waveOf(map, *u), u->health, u->maxHealth(map.mode), u->isDying(),
                                  u->x, u->y};
        for (const auto& [serial, was] : mSeen)
            if (!now.count(serial))
                std::fprintf(stderr, "%7.2f #%d unit %d of wave %d %s at (%.0f, %.0f), health %.0f/%.0f\n", elapsed,
                             serial, was.row, was.wave, was.dying ? "killed" : "got through", static_cast<double>(was.x),
                             static_cast<double>(was.y), static_cast<double>(was.health),
                             static_cast<double>(was.maxHealth));
        mSeen = std::move(now);
        mElapsed = elapsed;
    }

    /// The inner player's actions as an action script.
    const std::string& played() const { return mPlayed; }

    /// The units on the map when the battle ended (the one that took the last life among them).
    void finish() const
    {
        if (!mPrint)
            return;
        for (const auto& [serial, was] : mSeen)
            if (!was.dying)
                std::fprintf(stderr, "%7.2f #%d unit %d of wave %d on the map at the end at (%.0f, %.0f), health %.0f/%.0f\n",
                             mElapsed, serial, was.row, was.wave, static_cast<double>(was.x), static_cast<double>(was.y),
                             static_cast<double>(was.health), static_cast<double>(was.maxHealth));
    }

private:
    struct Seen
    {
        int row = -1;
        int wave = 0;
        float health = 0.0f, maxHealth = 0.0f;
        bool dying = false;
        float x = 0.0f, y = 0.0f;
    };

    /// The 1-based index of the unit's wave in the level file.
    static int waveOf(const TDMap& map, const TDUnit& u)
    {
        const auto& waves = map.waveManager.waves;
        for (size_t i = 0; i < waves.size(); ++i)
            if (u.entry && u.entry->wave == waves[i].get())
                return static_cast<int>(i) + 1;
        return 0;
    }

    SimPlayer* mInner = nullptr;
    bool mPrint = false;
    std::string mPlayed;
    int mWave = -1;
    double mElapsed = 0.0;
    std::map<int, Seen> mSeen;
};

} // namespace

int cmdBakeCache(const Args& argsIn)
{
    Args args = argsIn;
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    if (args.empty() || args.size() > 2)
        return fail("usage: fenrow-tool bake-cache [--data_path D] <level file> [<out.cache>]");
    std::string text, levelPath;
    if (!readLevelArg(args[0], text, levelPath))
        return fail("cannot read level file '%s'", args[0].c_str());
    std::string outPath = args.size() == 2 ? args[1] : std::string();
    if (outPath.empty())
    {
        size_t dot = levelPath.rfind('.');
        size_t slash = levelPath.rfind('/');
        bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        outPath = (hasExtension ? levelPath.substr(0, dot) : levelPath) + ".cache";
    }

    TDMap map;
    map.reloadTables = false;
    // The episode and level only decide gem costs of spots, which the cache does not depend on.
    if (!map.loadLevelText(text, widen(levelPath)))
        return fail("'%s' is not a level file", levelPath.c_str());
    map.computePathCache();
    const std::vector<uint8_t> bytes = map.pathCache.write();
    if (!writeLocalFile(outPath, bytes.data(), bytes.size()))
        return 1;
    size_t curves = 0;
    for (const LinkCurves& r : map.pathCache.records())
        curves += r.curves.size();
    std::printf("%s: %zu links, %zu lane curves, %zu bytes\n", outPath.c_str(), map.pathCache.records().size(), curves,
                bytes.size());
    return 0;
}

int cmdCheckLevel(const Args& argsIn)
{
    Args args = argsIn;
    if (!prepareDataFolder(args) || rejectUnknownOptions(args))
        return 1;
    if (args.size() != 1)
        return fail("usage: fenrow-tool check-level [--data_path D] <level file>");
    std::string text, levelPath;
    if (!readLevelArg(args[0], text, levelPath))
        return fail("cannot read level file '%s'", args[0].c_str());
    // Unit ids are checked against the data folder's tables when it has them.
    TDMap tables;
    tables.loadGameTables();
    const TDProtoStore* store = tables.protoStore.records().empty() ? nullptr : &tables.protoStore;
    if (!store)
        std::printf("%s: note: no game tables in the data folder; unit ids are not checked\n", levelPath.c_str());

    // Levels of the first episode after its first level ignore gem costs; pass a level that keeps them.
    std::vector<LevelIssue> issues = checkLevel(text, store, 1, 0);
    int errors = 0;
    for (const LevelIssue& i : issues)
    {
        std::printf("%s: %s: %s\n", levelPath.c_str(), i.error ? "error" : "warning", i.message.c_str());
        errors += i.error ? 1 : 0;
    }
    std::printf("%s: %d errors, %zu warnings\n", levelPath.c_str(), errors, issues.size() - static_cast<size_t>(errors));
    return errors > 0 ? 1 : 0;
}

int cmdSim(const Args& argsIn)
{
    static const char* const kUsage =
        "usage: fenrow-tool sim [--data_path D] --episode E --level L [--mode M] [--dt seconds] [--max-time seconds] "
        "[--actions script] [--build spot:row,...] [--profile profiles.xml] [--greedy] [--trace] [--record script]";
    Args args = argsIn;
    if (!prepareDataFolder(args))
        return 1;
    const bool trace = takeFlag(args, "--trace");
    const bool greedy = takeFlag(args, "--greedy");
    std::string recordPath;
    bool noRecordPath = false;
    if (std::string value; takeOption(args, "--record", value, &noRecordPath))
        recordPath = value;
    if (noRecordPath)
        return fail("option --record needs a value\n%s", kUsage);
    std::vector<std::pair<std::string, std::string>> options;
    if (!takeOptions(args, {"--episode", "--level", "--mode", "--dt", "--max-time", "--actions", "--build", "--profile"},
                     options))
        return fail("%s", kUsage);
    if (!args.empty())
        return fail("unexpected argument '%s'\n%s", args[0].c_str(), kUsage);

    SimOptions o;
    bool haveEpisode = false, haveLevel = false;
    std::string bad, profilePath;
    for (const auto& [name, value] : options)
    {
        if (!bad.empty())
            break;
        if (name == "episode")
        {
            haveEpisode = parseInt(value, o.episode) && o.episode >= 1;
            if (!haveEpisode)
                bad = "--episode counts from 1 (level_01_03.xml is --episode 1 --level 3)";
            o.episode -= 1;
        }
        else if (name == "level")
        {
            haveLevel = parseInt(value, o.level) && o.level >= 1;
            if (!haveLevel)
                bad = "--level counts from 1 (level_01_03.xml is --episode 1 --level 3)";
            o.level -= 1;
        }
        else if (name == "mode")
        {
            int m = 0;
            if (parseMode(value, m, bad))
                o.mode = td::gameModeFrom(m);
        }
        else if (name == "dt")
        {
            if (!parseFloat(value, o.dt) || o.dt <= 0.0f || o.dt > 1.0f)
                bad = "--dt is a frame time in seconds, above 0 and at most 1";
        }
        else if (name == "max-time")
        {
            if (!parseFloat(value, o.maxTime) || o.maxTime <= 0.0f)
                bad = "--max-time is a positive number of seconds";
        }
        else if (name == "build")
            parseBuildList(value, o.actions, bad);
        else if (name == "actions")
        {
            std::string script;
            if (!readLocalFile(value, script))
                bad = "cannot read action script '" + value + "'";
            else if (!parseSimActions(script, o.actions, bad))
                bad = value + ": " + bad;
        }
        else if (name == "profile")
            profilePath = value;
    }
    if (bad.empty() && (!haveEpisode || !haveLevel))
        bad = "--episode and --level are required";
    if (!bad.empty())
        return fail("%s\n%s", bad.c_str(), kUsage);
    // --build actions come first (time 0), then the script in its own order of time.
    std::stable_sort(o.actions.begin(), o.actions.end(),
                     [](const SimAction& a, const SimAction& b) { return a.time < b.time; });

    if (!profilePath.empty())
    {
        std::string text;
        if (!readLocalFile(profilePath, text))
            return fail("cannot read profiles file '%s'", profilePath.c_str());
        file::Profiles profiles;
        profiles.readOnly = true; // a player's file is only read
        if (!profiles.loadText(text))
            return fail("'%s' is not a profiles file", profilePath.c_str());
        ProfileProgress progress(profiles);
        progress.autoSave = false;
        o.upgrades = progress.boughtLevels();
        o.ownedSpots = progress.ownedSpots(o.episode, o.level, o.mode);
        o.gems = progress.gems();
    }

    o.prepareMap = withGameArt;
    GreedyBuilder builder;
    if (greedy)
        o.player = &builder;
    BattleTrace tracer(o.player, trace);
    if (trace || !recordPath.empty())
        o.player = &tracer;
    SimResult r = runSim(o);
    tracer.finish();
    if (!recordPath.empty() && !writeLocalFile(recordPath, tracer.played().data(), tracer.played().size()))
        return 1;
    if (r.outcome == "error")
        return fail("cannot load level file '%s'", narrow(r.levelFile).c_str());
    for (const std::string& e : r.actionErrors)
        std::fprintf(stderr, "fenrow-tool: sim: %s\n", e.c_str());
    std::printf("%s\n", simResultJson(r).c_str());
    return 0;
}

int cmdBalance(const Args& argsIn)
{
    static const char* const kUsage =
        "usage: fenrow-tool balance [--data_path D] [--mode M] [--episode E] [--level L] [--dt seconds] [--verbose]";
    Args args = argsIn;
    if (!prepareDataFolder(args))
        return 1;
    const bool verbose = takeFlag(args, "--verbose");
    std::vector<std::pair<std::string, std::string>> options;
    if (!takeOptions(args, {"--mode", "--episode", "--level", "--dt"}, options))
        return fail("%s", kUsage);
    if (!args.empty())
        return fail("unexpected argument '%s'\n%s", args[0].c_str(), kUsage);
    BalanceOptions o;
    o.prepareMap = withGameArt;
    std::string bad;
    for (const auto& [name, value] : options)
    {
        if (name == "mode")
            parseMode(value, o.mode, bad);
        else if (name == "episode" && (!parseInt(value, o.episode) || o.episode-- < 1))
            bad = "--episode counts from 1";
        else if (name == "level" && (!parseInt(value, o.level) || o.level-- < 1))
            bad = "--level counts from 1";
        else if (name == "dt" && (!parseFloat(value, o.dt) || o.dt <= 0.0f || o.dt > 1.0f))
            bad = "--dt is a frame time in seconds, above 0 and at most 1";
        if (!bad.empty())
            return fail("%s\n%s", bad.c_str(), kUsage);
    }
    const std::vector<BalanceRow> rows = runBalance(o);
    if (rows.empty())
        return fail("no levels: the data folder's episode set-up lists none");
    int errors = 0;
    for (const BalanceRow& r : rows)
    {
        if (r.greedy.outcome == "error")
        {
            std::fprintf(stderr, "fenrow-tool: balance: cannot load level file '%s'\n", narrow(r.greedy.levelFile).c_str());
            ++errors;
        }
        else if (verbose)
            std::fprintf(stderr, "%d-%d mode %d greedy: %s\n%d-%d mode %d no towers: %s\n", r.episode + 1, r.level + 1,
                         td::modeIndex(r.mode), simResultJson(r.greedy).c_str(), r.episode + 1, r.level + 1,
                         td::modeIndex(r.mode), simResultJson(r.none).c_str());
    }
    std::printf("%s", balanceTable(rows).c_str());
    return errors > 0 ? 1 : 0;
}

} // namespace tool
