#pragma once
// A timed input script: the events of a run, one a line, "<frame> <verb> <args>", in logical
// 1024 x 768 coordinates. Verbs: move x y, down x y, up x y, click x y (press and release),
// key <name>, text <utf-8>, shot <file.png>, quit. Blank lines and lines starting with "#" are
// skipped. Frames count from 1 and must not go back. The game plays it at a fixed frame time, so
// one script gives one game.

#include <cstdint>
#include <string>
#include <vector>

struct ScriptEvent
{
    enum class Verb
    {
        Move,
        Down,
        Up,
        Click,
        Key,
        Text,
        Shot,
        Quit,
    };
    std::uint32_t frame = 0;
    Verb verb = Verb::Quit;
    float x = 0.0f;
    float y = 0.0f;
    int key = 0;       // engine key code (Key)
    std::wstring text; // the characters (Text) or the file (Shot)
};

class InputScript
{
public:
    /// Parses the script's text; false with a message naming the line when a line is not valid.
    bool parse(const std::string& text, std::string& error);

    /// The events of frame, in script order (those of earlier frames not taken yet included).
    std::vector<ScriptEvent> take(std::uint32_t frame);
    bool finished() const { return mNext >= mEvents.size(); }
    const std::vector<ScriptEvent>& events() const { return mEvents; }

    /// The engine key code of a key name ("escape", "enter", "backspace", "tab", "space",
    /// "delete", "up", "down", "left", "right", "f1", "alt+enter", or one printable character);
    /// -1 if none.
    static int keyCode(const std::string& name);
    /// The code "alt+enter" reads as: the switch between window and full screen, not a key.
    static constexpr int kAltEnter = 0x10000;

private:
    std::vector<ScriptEvent> mEvents;
    std::size_t mNext = 0;
};
