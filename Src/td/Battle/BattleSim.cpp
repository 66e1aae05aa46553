/*
 * Turns script text and build lists into SimAction records, plays a loaded map frame by frame
 * while carrying them out, and sums the battle up as a SimResult or one JSON line. The parsers
 * check only the text and argument counts; whether a spot, row or unit exists is found out when
 * performSimAction runs. Each frame, runFrames applies the due script actions, then the player's
 * decisions, then one map update. runSim builds and starts a headless map from SimOptions first. A
 * failed action is recorded and the battle goes on.
 */
#include "td/Battle/BattleSim.h"

#include "td/Battle/TDMap.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/TextSplitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct VerbShape
{
    const char* verb;
    size_t args;
};
// parseSimActions rejects any line whose argument count differs, so performSimAction reads args
// without bounds checks.
constexpr VerbShape kVerbs[] = {{"build", 2}, {"upgrade", 2}, {"improve", 1}, {"sell", 1}, {"open", 1},
                                {"cast", 3},  {"wave", 0},    {"pickup", 0},  {"focus", 1}};

bool number(const std::string& s, float& out)
{
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole word must parse: "12" and "-3.5" pass; "12x", "", "inf" and magnitudes of 1e7 or
    // more fail.
    return !s.empty() && *end == '\0' && std::isfinite(out) && std::fabs(out) < 1.0e7f;
}

std::string lineError(int line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

} // namespace

std::string performSimAction(TDMap& map, const SimAction& a)
{
    // Spots are 1-based in scripts; verbs without arguments get -1.
    const int spot = a.args.empty() ? -1 : static_cast<int>(a.args[0]) - 1;
    // Kept to restore the speed after a declined gem offer.
    const float speed = map.gameSpeed;
    ActionResult r = ActionResult::Done;
    if (a.verb == "build")
    {
        r = map.buildTower(static_cast<int>(a.args[1]), spot);
    }
    else if (a.verb == "upgrade")
    {
        TDTower* t = map.towerAt(spot);
        if (!t)
            r = ActionResult::NoTower;
        else
        {
            // The script names the tier row; the tower knows it by its levelId.
            const int rowId = static_cast<int>(a.args[1]);
            int levelId = -1;
            // Several tiers with the id leave the last one's levelId; no match, or a levelId of 0
            // or less, reports UnknownId.
            for (const TDProto& tier : t->baseRow->tiers)
                if (tier.id == rowId)
                    levelId = tier.levelId;
            r = levelId <= 0 ? ActionResult::UnknownId : map.upgradeTower(spot, levelId);
        }
    }
    else if (a.verb == "improve")
        r = map.improveTower(spot);
    else if (a.verb == "sell")
        r = map.sellTower(spot);
    else if (a.verb == "open")
        r = map.openSpot(spot);
    else if (a.verb == "cast")
        r = map.castSpell(static_cast<int>(a.args[0]) - 1, a.args[1], a.args[2]);
    else if (a.verb == "wave")
        r = map.callWave();
    else if (a.verb == "pickup")
        r = map.pickupAllGems() > 0 ? ActionResult::Done : ActionResult::NotReady;
    else if (a.verb == "focus")
    {
        TDUnit* found = nullptr;
        // Dying units do not match; if several live units share the serial, the last one found is
        // focused.
        for (auto& u : map.units)
            if (u->serial == static_cast<int>(a.args[0]) && !u->isDying())
                found = u.get();
        // Returns its own text rather than an ActionResult.
        if (!found)
            return "no such unit on the map";
        map.focusUnit(found);
    }
    if (r == ActionResult::GemOffer)
    {
        // A script does not spend gems: the offer is declined and the battle goes on at its speed.
        map.answerGemOffer(false);
        map.gameSpeed = speed;
        return "not enough money (the gem offer is declined)";
    }
    // Empty means done; other results are described by actionResultText.
    return r == ActionResult::Done ? std::string() : std::string(actionResultText(r));
}

bool parseSimActions(const std::string& text, std::vector<SimAction>& out, std::string& error)
{
    TextSplitter lines(text, '\n', false);
    std::string line;
    int n = 0;
    while (lines.next(line))
    {
        // Counted before skipping, so blank and comment lines keep error numbers matching the
        // script.
        ++n;
        // A '#' anywhere ends the line, even inside a word.
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::vector<std::string> words;
        std::string w;
        // Space, tab and carriage return split words, so CRLF scripts read the same; runs of
        // blanks give no empty words.
        for (char c : line)
        {
            if (c == ' ' || c == '\t' || c == '\r')
            {
                if (!w.empty())
                    words.push_back(w);
                w.clear();
            }
            else
                w += c;
        }
        if (!w.empty())
            words.push_back(w);
        if (words.empty())
            continue;
        SimAction a;
        a.line = n;
        // E.g. "2.5 wave" reads; "-1 wave" and "soon wave" fail here.
        if (!number(words[0], a.time) || a.time < 0.0f)
        {
            error = lineError(n, "'" + words[0] + "' is not a time in seconds");
            return false;
        }
        if (words.size() < 2)
        {
            error = lineError(n, "no action after the time");
            return false;
        }
        a.verb = words[1];
        const VerbShape* shape = nullptr;
        for (const VerbShape& v : kVerbs)
            if (a.verb == v.verb)
                shape = &v;
        if (!shape)
        {
            error = lineError(n, "unknown action '" + a.verb + "'");
            return false;
        }
        // words holds at least two entries here, so the subtraction cannot wrap.
        if (words.size() - 2 != shape->args)
        {
            error = lineError(n, a.verb + " takes " + std::to_string(shape->args) + " arguments");
            return false;
        }
        for (size_t i = 2; i < words.size(); ++i)
        {
            float v = 0.0f;
            if (!number(words[i], v))
            {
                error = lineError(n, "'" + words[i] + "' is not a number");
                return false;
            }
            a.args.push_back(v);
        }
        out.push_back(std::move(a));
    }
    return true;
}

bool parseBuildList(const std::string& text, std::vector<SimAction>& out, std::string& error)
{
    TextSplitter items(text, ',', true);
    std::string item;
    while (items.next(item))
    {
        size_t colon = item.find(':');
        float spot = 0.0f, row = 0.0f;
        // E.g. "1:10000" gives build with args 1 and 10000; "1:", "a:2" and "1:2:3" fail.
        if (colon == std::string::npos || !number(item.substr(0, colon), spot) || !number(item.substr(colon + 1), row))
        {
            error = "--build takes <spot>:<tower row id>,... ('" + item + "')";
            return false;
        }
        // Time and line stay 0, so runFrames carries these out on the first frame.
        SimAction a;
        a.verb = "build";
        a.args = {spot, row};
        out.push_back(std::move(a));
    }
    return true;
}

SimResult runFrames(TDMap& map, float dt, float maxTime, const std::vector<SimAction>& actions, SimPlayer* player)
{
    SimResult r;
    r.levelFile = map.levelFile;
    // Only the level file and "error" are filled; no frame runs.
    if (!map.levelLoaded)
    {
        r.outcome = "error";
        return r;
    }
    r.startMoney = map.purse.startMoney;
    double elapsed = 0.0;
    size_t next = 0;
    std::vector<SimAction> decided;
    while (map.screenState == ScreenState::Battle && elapsed < static_cast<double>(maxTime))
    {
        // Actions go in list order: the cursor only moves forward, so an action stays waiting
        // behind any earlier-listed action not yet due. The tolerance keeps float rounding in
        // elapsed from pushing an action one frame late.
        for (; next < actions.size() && static_cast<double>(actions[next].time) <= elapsed + 1e-6; ++next)
        {
            std::string why = performSimAction(map, actions[next]);
            if (!why.empty())
                r.actionErrors.push_back(lineError(actions[next].line, actions[next].verb + ": " + why));
        }
        if (player)
        {
            decided.clear();
            player->decide(map, elapsed, decided);
            for (const SimAction& a : decided)
                if (std::string why = performSimAction(map, a); !why.empty())
                    r.actionErrors.push_back(lineError(0, a.verb + ": " + why));
        }
        // A drop during this update is the first life lost, recorded once.
        const float livesBefore = map.lives;
        map.update(dt);
        if (r.firstLifeLostWave == 0 && map.lives < livesBefore)
            r.firstLifeLostWave = std::max(1, map.waveManager.nextIndex);
        elapsed += static_cast<double>(dt);
        ++r.frames;
    }
    // Still in Battle here means maxTime ran out.
    r.outcome = map.screenState == ScreenState::Victory  ? "victory"
                : map.screenState == ScreenState::Defeat ? "defeat"
                                                         : "timeout";
    r.lives = map.lives;
    r.maxLives = map.maxLives;
    r.money = map.purse.money;
    r.stars = map.stars();
    r.gameTime = map.gameTime;
    r.killed = map.stats.killed;
    r.escaped = map.stats.escaped;
    r.spawned = map.stats.spawned;
    r.gemsDropped = map.stats.gemsDropped;
    r.gemsPicked = map.stats.gemsPicked;
    r.built = map.stats.built;
    r.sold = map.stats.sold;
    r.moneySpent = map.purse.moneySpent;
    r.moneyEarned = map.purse.moneyEarned;
    r.spellsCast = map.stats.spellsCast;
    r.shots = map.stats.shots;
    r.spotKills = map.spotKills;
    r.wavesCleared = map.waveManager.clearedCount;
    // Only unlinked waves count, so a linked group counts once.
    r.waveCount = static_cast<int>(std::count_if(map.waveManager.waves.begin(), map.waveManager.waves.end(),
                                                 [](const auto& w) { return w->linked == -1; }));
    return r;
}

SimResult runSim(const SimOptions& o)
{
    TDMap map;
    // Runs before createHeadless reads the tables, as SimOptions describes.
    if (o.prepareMap)
        o.prepareMap(map);
    map.createHeadless();
    map.episode = o.episode;
    map.level = o.level;
    map.mode = o.mode;
    map.upgrades.bought = o.upgrades;
    map.ownedSpots = o.ownedSpots;
    map.purse.gems = o.gems;
    // A level that fails to start gives an error result without frames.
    if (!map.startLevel())
    {
        SimResult r;
        r.outcome = "error";
        r.levelFile = map.levelFile;
        return r;
    }
    return runFrames(map, o.dt, o.maxTime, o.actions, o.player);
}

std::string simResultJson(const SimResult& r)
{
    // The fixed fields go through the buffer; spotKills, of any length, is appended as strings
    // after it.
    char buf[832];
    std::snprintf(buf, sizeof buf,
                  "{\"outcome\": \"%s\", \"lives\": %g, \"maxLives\": %g, \"money\": %d, \"gameTime\": %.4f, "
                  "\"frames\": %lld, \"killed\": %d, \"escaped\": %d, \"spawned\": %d, \"startMoney\": %d, "
                  "\"stars\": %d, \"gems\": {\"dropped\": %d, \"picked\": %d}, \"built\": %d, \"sold\": %d, "
                  "\"moneySpent\": %d, \"moneyEarned\": %d, \"spellsCast\": %d, \"shots\": %d, \"firstLifeLostWave\": %d, "
                  "\"wavesCleared\": %d, \"waves\": %d, \"spotKills\": [",
                  r.outcome.c_str(), static_cast<double>(r.lives), static_cast<double>(r.maxLives), r.money,
                  static_cast<double>(r.gameTime), r.frames, r.killed, r.escaped, r.spawned, r.startMoney, r.stars,
                  r.gemsDropped, r.gemsPicked, r.built, r.sold, r.moneySpent, r.moneyEarned, r.spellsCast, r.shots, r.firstLifeLostWave,
                  r.wavesCleared, r.waveCount);
    std::string out = buf;
    // E.g. {3, 0, 5} gives "3, 0, 5".
    for (size_t i = 0; i < r.spotKills.size(); ++i)
        out += (i ? ", " : "") + std::to_string(r.spotKills[i]);
    return out + "]}";
}
