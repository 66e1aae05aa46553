#pragma once
// A battle run headless with a fixed frame time: no window, no audio, no player input. Used by
// fenrow-tool sim and by tests. The data folder must be the current directory.

#include <string>

struct SimOptions
{
    int episode = 0; // 0-based
    int level = 0;   // 0-based
    int mode = 1;
    float dt = 1.0f / 60.0f;
    float maxTime = 3600.0f; // seconds of frame time before the run counts as a timeout
};

struct SimResult
{
    std::string outcome; // "victory", "defeat" or "timeout"
    float lives = 0.0f;
    float maxLives = 0.0f;
    int money = 0;
    float gameTime = 0.0f;
    long long frames = 0;
    int killed = 0;
    int escaped = 0;
    int spawned = 0;
    std::wstring levelFile;
};

SimResult runSim(const SimOptions& options);
class TDMap;
/// Runs frames on an already loaded map until the level ends or maxTime passes.
SimResult runFrames(TDMap& map, float dt, float maxTime);
/// The result as one line of JSON.
std::string simResultJson(const SimResult& r);
