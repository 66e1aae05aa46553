/*
 * Turns the text of a timed input script into ScriptEvent records and hands them out frame by
 * frame. parse reads each line as a frame, a verb and its arguments. It stops at the first bad
 * line, clears every event and names that line in the error. A successful parse also sets the read
 * position back to the first event. take then moves that position forward, so events are only
 * handed out after a parse. keyCode serves the "key" verb and can also be called on its own.
 */
#include "td/Shell/InputScript.h"

#include "Core/App/WideText.h"
#include "Core/Input/KeyMap.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

// Takes the next blank-separated word and accepts it only if strtof uses all of it: "12.5" gives
// 12.5, but "12px" or "x" fail, even though strtof alone would read the 12 of the first.
bool readNumber(std::istringstream& in, float& out)
{
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end != word.c_str() && *end == '\0';
}

/// The rest of the line after the verb, without the one blank that separates them.
std::string restOf(std::istringstream& in)
{
    std::string rest;
    std::getline(in, rest);
    // Only the one separating blank is dropped, so "text  hi" keeps " hi" with its second blank as
    // part of the text.
    if (!rest.empty() && rest.front() == ' ')
        rest.erase(0, 1);
    // Trailing blanks and a carriage return from a CRLF file are cut, so "key escape \r" still
    // finds "escape".
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' '))
        rest.pop_back();
    return rest;
}

} // namespace

int InputScript::keyCode(const std::string& name)
{
    struct Named
    {
        const char* name;
        int code;
    };
    static const Named names[] = {{"escape", input::KEY_ESCAPE},   {"enter", input::KEY_RETURN},
                                  {"return", input::KEY_RETURN},   {"backspace", input::KEY_BACKSPACE},
                                  {"tab", input::KEY_TAB},         {"space", input::KEY_SPACE},
                                  {"delete", input::KEY_DELETE},   {"up", input::KEY_UP},
                                  {"down", input::KEY_DOWN},       {"left", input::KEY_LEFT},
                                  {"right", input::KEY_RIGHT},     {"f1", input::KEY_F1},
                                  {"alt+enter", kAltEnter}};
    // Key names are read without regard to case ("Escape", "escape", "ESCAPE").
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named& n : names)
        if (lower == n.name)
            return n.code;
    // A single printable character maps to its lower-case code, so "A" and "a" both give 97; any
    // other unknown name, such as "ab", gives -1.
    if (name.size() == 1 && std::isprint(static_cast<unsigned char>(name[0])))
        return std::tolower(static_cast<unsigned char>(name[0]));
    return -1;
}

bool InputScript::parse(const std::string& text, std::string& error)
{
    // Resetting mNext here makes take start again from the first event of the new script.
    mEvents.clear();
    mNext = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::uint32_t lastFrame = 0;
    while (std::getline(lines, line))
    {
        ++number;
        // Blank lines, lines of only tabs or a carriage return, and comment lines are skipped, but
        // they still count, so error line numbers match the file.
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream in(line);
        long long frame = 0;
        std::string verb;
        auto fail = [&](const char* why) {
            error = "line " + std::to_string(number) + ": " + why;
            mEvents.clear();
            return false;
        };
        // The frame is read as long long, so negative or huge values are rejected before narrowing
        // to uint32; the allowed range is 1 to 100000000.
        if (!(in >> frame) || frame < 1 || frame > 100000000)
            return fail("a frame number from 1 comes first");
        // Equal frames are allowed: several events may share a frame and are kept in script order.
        if (static_cast<std::uint32_t>(frame) < lastFrame)
            return fail("frames must not go back");
        if (!(in >> verb))
            return fail("a verb follows the frame");
        ScriptEvent e;
        e.frame = static_cast<std::uint32_t>(frame);
        lastFrame = e.frame;
        if (verb == "move" || verb == "down" || verb == "up" || verb == "click")
        {
            e.verb = verb == "move"   ? ScriptEvent::Verb::Move
                     : verb == "down" ? ScriptEvent::Verb::Down
                     : verb == "up"   ? ScriptEvent::Verb::Up
                                      : ScriptEvent::Verb::Click;
            if (!readNumber(in, e.x) || !readNumber(in, e.y))
                return fail("two coordinates follow the verb");
        }
        else if (verb == "key")
        {
            e.verb = ScriptEvent::Verb::Key;
            std::string name = restOf(in);
            e.key = keyCode(name);
            if (e.key < 0)
                return fail("unknown key name");
        }
        else if (verb == "text")
        {
            e.verb = ScriptEvent::Verb::Text;
            e.text = app::wideFromUtf8(restOf(in));
            if (e.text.empty())
                return fail("text needs characters");
        }
        else if (verb == "shot")
        {
            e.verb = ScriptEvent::Verb::Shot;
            e.text = app::wideFromUtf8(restOf(in));
            if (e.text.empty())
                return fail("shot needs a file name");
        }
        else if (verb == "quit")
            e.verb = ScriptEvent::Verb::Quit;
        else
            return fail("unknown verb");
        mEvents.push_back(std::move(e));
    }
    return true;
}

std::vector<ScriptEvent> InputScript::take(std::uint32_t frame)
{
    std::vector<ScriptEvent> due;
    // Every event up to and including frame is handed out, so after take(2), take(5) also returns
    // the events of frames 3 and 4; mNext only moves forward, so each event is returned once.
    while (mNext < mEvents.size() && mEvents[mNext].frame <= frame)
        due.push_back(mEvents[mNext++]);
    return due;
}
