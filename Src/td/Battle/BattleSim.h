#pragma once
// A battle run headless with a fixed frame time: no window, no audio; the player's moves come from
// an action script that calls the same TDMap actions a click calls. Used by fenrow-tool sim, tests
// and benchmarks. Content is read through the file manager (its data folder and packs).

#include "td/Battle/Upgrades.h"
#include "td/Data/GameConstants.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class TDMap;

/// One line of an action script: "<seconds> <verb> <args>".
struct SimAction
{
    float time = 0.0f;
    int line = 0;
    std::string verb; // build, upgrade, improve, sell, open, cast, wave, pickup, focus
    std::vector<float> args;
};

/// Reads a script: one action a line, '#' starts a comment, blank lines skipped. Spots and spell
/// slots count from 1. False with a message naming the line for a line that is not an action.
bool parseSimActions(const std::string& text, std::vector<SimAction>& out, std::string& error);
/// "--build 1:10000,2:20000": build actions at time 0. False with a message when malformed.
bool parseBuildList(const std::string& text, std::vector<SimAction>& out, std::string& error);

class TDMap;

/// A player that decides during the battle (fenrow-tool balance's greedy builder): before each frame
/// it may append actions, which run through the same calls as a script's. Its actions' times are
/// ignored and their line is 0.
class SimPlayer
{
public:
    virtual ~SimPlayer() = default;
    /// Called before every frame with the frame time elapsed so far.
    virtual void decide(const TDMap& map, double elapsed, std::vector<SimAction>& out) = 0;
};

struct SimOptions
{
    int episode = 0; // 0-based
    int level = 0;   // 0-based
    td::GameMode mode = td::GameMode::Normal;
    float dt = 1.0f / 60.0f;
    float maxTime = 3600.0f; // seconds of frame time before the run counts as a timeout
    std::vector<SimAction> actions;
    // What a player's profile brings to the battle.
    BoughtLevels upgrades;
    std::set<std::string> ownedSpots;
    int gems = 0;
    SimPlayer* player = nullptr; // decides on top of the actions (not owned)
    // Called on the new map before its tables are read: what the game gives the map besides the
    // rules (the sprite art, whose frame counts time the towers' firing and the units' deaths).
    std::function<void(TDMap&)> prepareMap;
};

struct SimResult
{
    std::string outcome; // "victory", "defeat", "timeout", or "error" when the level did not load
    float lives = 0.0f;
    float maxLives = 0.0f;
    int money = 0;
    int startMoney = 0;
    int stars = 0;
    float gameTime = 0.0f;
    long long frames = 0;
    int killed = 0;
    int escaped = 0;
    int spawned = 0;
    int gemsDropped = 0;
    int gemsPicked = 0;
    int built = 0;
    int sold = 0;
    int moneySpent = 0;
    int moneyEarned = 0;
    int spellsCast = 0;
    int shots = 0;
    int firstLifeLostWave = 0;  // waves started when the first life was lost (0: none lost)
    int wavesCleared = 0;       // waves over (killed or through) when the battle ended; linked waves count once
    int waveCount = 0;          // waves of the level, linked waves counted once
    std::vector<int> spotKills; // per spot, in level-file order
    std::wstring levelFile;
    /// "line N: <verb>: <reason>" for every action that could not be carried out.
    std::vector<std::string> actionErrors;
};

SimResult runSim(const SimOptions& options);
/// Runs frames on an already loaded map until the level ends or maxTime passes, carrying out the
/// actions at the first frame at or after their time, and the player's (if any) as it decides.
SimResult runFrames(TDMap& map, float dt, float maxTime, const std::vector<SimAction>& actions = {},
                    SimPlayer* player = nullptr);
/// Carries out one action through the player's calls; empty when done, else the reason.
std::string performSimAction(TDMap& map, const SimAction& action);
/// The result as one line of JSON.
std::string simResultJson(const SimResult& r);
