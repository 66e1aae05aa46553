// Battle commands: bake a level's path cache, check a level file, run a battle headless.

#include "Commands.h"

#include "td/Battle/BattleSim.h"
#include "td/Battle/LevelCheck.h"
#include "td/Battle/TDMap.h"
#include "td/Data/DataFiles.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace tool {
namespace {

struct BattleArgs
{
    std::string dataPath;
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options; // --name value
    std::string error;
};

/// Splits "--name value" pairs (the names given) from positional arguments.
BattleArgs splitArgs(const Args& args, std::initializer_list<const char*> valued)
{
    BattleArgs out;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0)
        {
            out.positional.push_back(a);
            continue;
        }
        std::string name = a.substr(2);
        std::string value;
        bool hasInline = false;
        if (size_t eq = name.find('='); eq != std::string::npos)
        {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasInline = true;
        }
        bool known = name == "data_path";
        for (const char* v : valued)
            known = known || name == v;
        if (!known)
        {
            out.error = "unknown option --" + name;
            return out;
        }
        if (!hasInline)
        {
            if (i + 1 >= args.size())
            {
                out.error = "option --" + name + " needs a value";
                return out;
            }
            value = args[++i];
        }
        if (name == "data_path")
            out.dataPath = value;
        else
            out.options.emplace_back(name, value);
    }
    return out;
}

bool enterDataFolder(const std::string& dataPath)
{
    if (dataPath.empty())
        return true;
    if (::chdir(dataPath.c_str()) != 0)
    {
        std::fprintf(stderr, "fenrow-tool: cannot open data folder '%s'\n", dataPath.c_str());
        return false;
    }
    return true;
}

bool readText(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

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

/// Relative level paths are taken from the data folder; the caller has already entered it.
std::string levelArgPath(const std::string& path, const std::string& cwdBefore)
{
    if (path.empty() || path[0] == '/')
        return path;
    // A path that exists from where the tool was started wins over one inside the data folder.
    std::string fromStart = cwdBefore + "/" + path;
    std::ifstream probe(fromStart, std::ios::binary);
    return probe ? fromStart : path;
}

std::string currentDir()
{
    char buf[4096];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

} // namespace

int cmdBakeCache(const Args& args)
{
    BattleArgs a = splitArgs(args, {});
    if (!a.error.empty() || a.positional.empty() || a.positional.size() > 2)
    {
        std::fprintf(stderr, "usage: fenrow-tool bake-cache [--data_path D] <level file> [<out.cache>]\n%s%s",
                     a.error.c_str(), a.error.empty() ? "" : "\n");
        return 1;
    }
    std::string start = currentDir();
    if (!enterDataFolder(a.dataPath))
        return 1;
    std::string levelPath = levelArgPath(a.positional[0], start);
    std::string text;
    if (!readText(levelPath, text))
    {
        std::fprintf(stderr, "fenrow-tool: cannot read level file '%s'\n", levelPath.c_str());
        return 1;
    }
    std::string outPath;
    if (a.positional.size() == 2)
        outPath = a.positional[1][0] == '/' ? a.positional[1] : start + "/" + a.positional[1];
    else
    {
        size_t dot = levelPath.rfind('.');
        size_t slash = levelPath.rfind('/');
        outPath = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? levelPath.substr(0, dot)
                                                                                            : levelPath) +
                  ".cache";
    }

    TDMap map;
    map.reloadTables = false;
    // The episode and level only decide gem costs of spots, which the cache does not depend on.
    if (!map.loadLevelText(text, td::widen(levelPath)))
    {
        std::fprintf(stderr, "fenrow-tool: '%s' is not a level file\n", levelPath.c_str());
        return 1;
    }
    map.computePathCache();
    std::vector<uint8_t> bytes = map.pathCache.write();
    // Write next to the target and rename, so a failed write never leaves a half cache behind.
    std::string tmp = outPath + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
        {
            std::fprintf(stderr, "fenrow-tool: cannot write '%s'\n", tmp.c_str());
            std::remove(tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), outPath.c_str()) != 0)
    {
        std::fprintf(stderr, "fenrow-tool: cannot write '%s'\n", outPath.c_str());
        std::remove(tmp.c_str());
        return 1;
    }
    size_t curves = 0;
    for (const LinkCurves& r : map.pathCache.records())
        curves += r.curves.size();
    std::printf("%s: %zu links, %zu lane curves, %zu bytes\n", outPath.c_str(), map.pathCache.records().size(), curves,
                bytes.size());
    return 0;
}

int cmdCheckLevel(const Args& args)
{
    BattleArgs a = splitArgs(args, {});
    if (!a.error.empty() || a.positional.size() != 1)
    {
        std::fprintf(stderr, "usage: fenrow-tool check-level [--data_path D] <level file>\n%s%s", a.error.c_str(),
                     a.error.empty() ? "" : "\n");
        return 1;
    }
    std::string start = currentDir();
    if (!enterDataFolder(a.dataPath))
        return 1;
    std::string levelPath = levelArgPath(a.positional[0], start);
    std::string text;
    if (!readText(levelPath, text))
    {
        std::fprintf(stderr, "fenrow-tool: cannot read level file '%s'\n", levelPath.c_str());
        return 1;
    }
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

int cmdSim(const Args& args)
{
    BattleArgs a = splitArgs(args, {"episode", "level", "mode", "dt", "max-time", "build"});
    SimOptions o;
    bool haveEpisode = false, haveLevel = false;
    std::string bad = a.error;
    if (!a.positional.empty() && bad.empty())
        bad = "unexpected argument '" + a.positional[0] + "'";
    for (const auto& [name, value] : a.options)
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
            if (!parseInt(value, o.mode) || o.mode < 0 || o.mode > 3)
                bad = "--mode is 0 (easy), 1 (normal), 2 (hard) or 3 (hardcore)";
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
            bad = "--build is not available yet: towers cannot be built in this version";
    }
    if (bad.empty() && (!haveEpisode || !haveLevel))
        bad = "--episode and --level are required";
    if (!bad.empty())
    {
        std::fprintf(stderr,
                     "usage: fenrow-tool sim [--data_path D] --episode E --level L [--mode M] [--dt seconds] "
                     "[--max-time seconds]\n%s\n",
                     bad.c_str());
        return 1;
    }
    if (!enterDataFolder(a.dataPath))
        return 1;
    SimResult r = runSim(o);
    std::printf("%s\n", simResultJson(r).c_str());
    return 0;
}

} // namespace tool
