#pragma once
// The names of the events the game sends to the tutorial. Steps wait for the lesson events; the
// shell's hooks (a level loading, the in-level menu, the skip confirmation's answers) travel the
// same way and are handled by the tutorial itself.

#include <string>
#include <vector>

namespace tutorial {

// Hooks of the shell.
inline constexpr const char* kLevelLoading = "level_loading";
inline constexpr const char* kLevelBegun = "level_begun";
inline constexpr const char* kLevelFailed = "level_failed";
inline constexpr const char* kGamePaused = "game_paused";
inline constexpr const char* kGameResumed = "game_resumed";
inline constexpr const char* kSkipConfirmed = "tutorial_skip";
inline constexpr const char* kSkipDeclined = "tutorial_continue";

/// "level_<e>_<l>_start" for a 0-based episode and level (the numbers printed from 1).
std::string levelStartEvent(int episode, int level);

/// The lesson events with fixed names.
const std::vector<std::string>& fixedEvents();

/// Whether a step may wait for name: a fixed event, "level_<e>_<l>_start" or "wave_vanish_<n>"
/// (positive numbers without leading zeros).
bool isGameEvent(const std::string& name);

} // namespace tutorial
