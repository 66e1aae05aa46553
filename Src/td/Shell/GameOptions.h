#pragma once
// The game's own command-line options, added to the application's option table (which prints
// them with "--help" under the testing options):
//   --level <episode> <level> [--mode easy|normal|hard|hardcore]   start in that level (1-based)
//   --script <file>                                               play a timed input script

#include <string>
#include <vector>

namespace framework {
class CommandLine;
}

struct GameOptions
{
    int levelEpisode = 0; // 0: no level given
    int levelNumber = 0;
    int levelMode = -1; // -1: the profile's
    std::wstring scriptPath;
    std::wstring error; // empty when the options are valid

    /// Reads the game's options from the argument list (the program name dropped) and checks
    /// their values; the option table has already refused unknown options and wrong counts.
    static GameOptions parse(const std::vector<std::wstring>& args);
    /// Adds "--level", "--mode" and "--script" to the application's option table.
    static void addTo(framework::CommandLine& commandLine);
    /// 0 easy, 1 normal, 2 hard, 3 hardcore; -1 for any other name.
    static int modeFromName(const std::wstring& name);
};
