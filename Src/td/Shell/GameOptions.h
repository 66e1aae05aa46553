#pragma once
// The game's own command-line options (the engine reads "--data_path" and "--pack"):
//   --level <episode> <level> [--mode easy|normal|hard|hardcore]   start in that level (1-based)
//   --script <file>                                               play a timed input script
//   --help                                                        the option list

#include <string>
#include <vector>

struct GameOptions
{
    int levelEpisode = 0; // 0: no level given
    int levelNumber = 0;
    int levelMode = -1; // -1: the profile's
    std::wstring scriptPath;
    bool help = false;
    std::wstring error; // empty when the options are valid

    /// Reads the options from the argument list (the program name dropped); arguments of the
    /// engine's options are skipped.
    static GameOptions parse(const std::vector<std::wstring>& args);
    /// The help text: one line per option, the game's and the engine's.
    static const char* helpText();
    /// 0 easy, 1 normal, 2 hard, 3 hardcore; -1 for any other name.
    static int modeFromName(const std::wstring& name);
};
