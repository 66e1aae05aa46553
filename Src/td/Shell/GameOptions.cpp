/*
 * Reads the game's own options from the argument list into a GameOptions value, and registers them
 * in the framework's option table. parse walks the arguments once and stops at the first error. It
 * skips the values of options it does not own. Once the walk ends, it checks that --mode came with
 * --level. modeFromName turns a difficulty name into its index.
 */
#include "td/Shell/GameOptions.h"

#include "Framework/CommandLine.h"

#include <cwchar>

namespace {

// Accepts only one to four decimal digits, so the value is at most 9999 and cannot overflow. L"12"
// gives 12 and true. L"0" writes 0 to out but returns false. L"-1" fails at '-' and leaves out
// untouched.
bool readCount(const std::wstring& text, int& out)
{
    if (text.empty() || text.size() > 4)
        return false;
    int value = 0;
    for (wchar_t c : text)
    {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + (c - L'0');
    }
    out = value;
    return value > 0;
}

} // namespace

int GameOptions::modeFromName(const std::wstring& name)
{
    const wchar_t* const names[] = {L"easy", L"normal", L"hard", L"hardcore"};
    for (int i = 0; i < 4; ++i)
        if (name == names[i])
            return i;
    return -1;
}

GameOptions GameOptions::parse(const std::vector<std::wstring>& args)
{
    GameOptions o;
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i)
    {
        const std::wstring& a = args[i];
        // How many arguments follow this one. The value checks below read ahead only when this
        // count allows it.
        const std::size_t left = args.size() - i - 1;
        if (a == L"--level")
        {
            // Short-circuit order matters: with fewer than two values left, args[i + 1] and args[i
            // + 2] are never read. The index still moves past the values, and the set error ends
            // the loop.
            if (left < 2 || !readCount(args[i + 1], o.levelEpisode) || !readCount(args[i + 2], o.levelNumber))
                o.error = L"--level needs an episode and a level number, both from 1";
            i += 2;
        }
        else if (a == L"--mode")
        {
            // A missing value and an unknown name both give -1, so one error message covers both.
            o.levelMode = left < 1 ? -1 : modeFromName(args[i + 1]);
            if (o.levelMode < 0)
                o.error = L"--mode needs easy, normal, hard or hardcore";
            i += 1;
        }
        else if (a == L"--script")
        {
            if (left < 1 || args[i + 1].empty())
                o.error = L"--script needs a file";
            else
                o.scriptPath = args[i + 1];
            i += 1;
        }
        else if (a == L"--data_path" || a == L"--pack" || a == L"--headless")
            i += 1;
    }
    // Checked only after the whole list is read, so --mode may come before or after --level.
    if (o.error.empty() && o.levelMode >= 0 && o.levelEpisode == 0)
        o.error = L"--mode goes with --level";
    return o;
}

void GameOptions::addTo(framework::CommandLine& commandLine)
{
    commandLine.add({L"--level", 2, L"<episode> <level>",
                     L"start straight in that level (both from 1) with the current profile", true});
    commandLine.add({L"--mode", 1, L"easy|normal|hard|hardcore", L"with --level: the difficulty to play", true});
    commandLine.add({L"--script", 1, L"<file>",
                     L"run at a fixed 1/60 s a frame fed by the timed input of <file>: one event a line, "
                     L"\"<frame> <verb> <args>\" in logical 1024 x 768 units; verbs move x y, down x y, up x y, "
                     L"click x y, key <name>, text <utf-8>, shot <file.png>, quit",
                     true});
}
