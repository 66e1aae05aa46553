// td/tutorial.xml: any bytes must read into steps (possibly none) that the tutorial then runs
// through every event they name, the shell's hooks and the skip button, without faults.

#include "td/Battle/TDMap.h"
#include "td/Data/DataFiles.h"
#include "td/Tutorial/TDTutorial.h"
#include "td/Tutorial/TutorialEvents.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<TutorialStep> steps =
        parseTutorialScript(std::string(reinterpret_cast<const char*>(data), size), L"fuzz");
    // Gathers every event the steps name, both activation and completion events, so that the
    // rounds below fire each one of them.
    std::vector<std::string> events;
    for (const TutorialStep& s : steps)
    {
        events.push_back(td::narrow(s.activateEvent));
        for (const std::wstring& e : s.completeEvents())
            events.push_back(td::narrow(e));
    }
    TDMap map;
    map.spellButtons = {SpellButton{0, 3000, 4.0f, 8.0f}};
    MemoryTutorialStore store;
    TutorialHost host;
    host.map = &map;
    int asked = 0;
    // The hook only counts how often it was called. The parity of that count decides at the end
    // whether the skip is confirmed or declined.
    host.askSkip = [&asked] { ++asked; };
    // The steps are moved in here, which is why their event names were copied out first.
    TDTutorial tutorial(host, store, std::move(steps));
    // There are two rounds, at level 0 and then level 1. Each round fires loading, every event,
    // begun, paused and resumed, then every event again, each followed by a pointer move and a 0.1
    // s update.
    for (int round = 0; round < 2; ++round)
    {
        map.level = round;
        tutorial.onEvent(tutorial::kLevelLoading);
        for (const std::string& e : events)
            tutorial.onEvent(e);
        tutorial.onEvent(tutorial::kLevelBegun);
        tutorial.onEvent(tutorial::kGamePaused);
        tutorial.onEvent(tutorial::kGameResumed);
        for (const std::string& e : events)
        {
            tutorial.onEvent(e);
            tutorial.pointerMoved(900.0f, 30.0f);
            tutorial.update(0.1f);
        }
    }
    // Releases the pointer at the skip button's position. Only when the release is handled is the
    // skip answered: an odd count confirms and an even count declines.
    if (tutorial.pointerReleased(tutorial.overlay().skipButton().position().x,
                                 tutorial.overlay().skipButton().position().y))
        tutorial.onEvent(asked % 2 ? tutorial::kSkipConfirmed : tutorial::kSkipDeclined);
    return 0;
}
