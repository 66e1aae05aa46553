#include "td/Shell/GameOptions.h"

#include <cwchar>

namespace {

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
        const std::size_t left = args.size() - i - 1;
        if (a == L"--help" || a == L"-h")
            o.help = true;
        else if (a == L"--level")
        {
            if (left < 2 || !readCount(args[i + 1], o.levelEpisode) || !readCount(args[i + 2], o.levelNumber))
                o.error = L"--level needs an episode and a level number, both from 1";
            i += 2;
        }
        else if (a == L"--mode")
        {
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
        else if (a == L"--data_path" || a == L"--pack")
            i += 1;
    }
    if (o.error.empty() && o.levelMode >= 0 && o.levelEpisode == 0)
        o.error = L"--mode goes with --level";
    return o;
}

const char* GameOptions::helpText()
{
    return "Usage: fenrow [options]\n"
           "  --data_path <folder>       read the game data from <folder>\n"
           "  --pack <mount list>        write the pack archives of a mount list and end\n"
           "  --level <episode> <level>  start straight in that level (both from 1) with the\n"
           "                             current profile\n"
           "  --mode <name>              with --level: easy, normal, hard or hardcore\n"
           "  --script <file>            run at a fixed 1/60 s per frame, fed by the timed input of\n"
           "                             <file>: one event a line, \"<frame> <verb> <args>\" in logical\n"
           "                             1024 x 768 coordinates; verbs: move x y, down x y, up x y,\n"
           "                             click x y, key <name>, text <utf-8>, shot <file.png>, quit\n"
           "  --help                     this list\n";
}
