/*
 * Tests the engine key table and its reverse, and the SDL input adapter that turns raw pointer,
 * key and text events into listener calls with logical coordinates and per-update key states. A
 * Recorder serves as both listener and coordinate converter and logs each callback as a line of
 * text, so a whole event sequence can be compared at once. Key states only advance when Update
 * runs, so the tests interleave setPlatformKey and Update in a fixed order.
 */
#include "Core/Input/KeyMap.h"
#include "Core/Input/Sdl/InputSdl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// When several engine codes share one virtual key, the reverse map keeps the later engine code, as
// the cases below expect.
TEST(KeyMapTest, ReverseMapLetsLaterEngineCodesWin)
{
    const input::KeyMap map = input::buildKeyMap();
    const input::ReverseKeyMap reverse = input::buildReverseKeyMap(map);
    const struct
    {
        int virtualKey;
        int engineKey;
    } cases[] = {
        {13, 271},  // the main Enter key reports the keypad Enter code
        {186, 59},  // 58 and 59 share one key
        {0, 323},   // every unmapped code maps to 0; the last one wins
        {65, 97},   {90, 122}, {48, 48}, {96, 256}, {105, 265}, {46, 127}, {38, 273}, {37, 276},
        {112, 282}, {126, 296}, {160, 304}, {161, 303}, {164, 307}, {27, 27}, {32, 32},
        {17, 0},    // generic control: no engine key
    };
    for (const auto& c : cases)
        EXPECT_EQ(reverse[static_cast<std::size_t>(c.virtualKey)], c.engineKey) << "virtual key " << c.virtualKey;
    // The forward map is checked directly: 271 leads to virtual key 13, and the last engine code
    // 323 has no virtual key.
    EXPECT_EQ(map[271], 13);
    EXPECT_EQ(map[300], 144);
    EXPECT_EQ(map[323], 0);
}

// Records every event as a line of text.
class Recorder final : public input::InputListener, public input::CoordConverter
{
public:
    std::vector<std::string> events;

    // Halves both coordinates and moves y up by 10, so raw (100, 60) is logged as 50,20, which
    // shows both that the conversion ran and which axis it touched.
    input::Point toLogical(const input::Point& p) const override { return {p.x * 0.5f, p.y * 0.5f - 10.0f}; }

    CVResultEnum onPointerDown(const input::Point& p, int b) override { return add("down", p, b); }
    CVResultEnum onPointerUp(const input::Point& p, int b) override { return add("up", p, b); }
    CVResultEnum onPointerDoubleClick(const input::Point& p, int b) override { return add("double", p, b); }
    CVResultEnum onPointerMove(const input::Point& p) override { return add("move", p, 0); }
    CVResultEnum onPointerDrag(const input::Point& p) override { return add("drag", p, 0); }
    CVResultEnum onWheel(const input::Point& p, int d) override { return add("wheel", p, d); }
    CVResultEnum onPointerLeave(const input::Point& p) override { return add("leave", p, 0); }
    CVResultEnum onKeyDown(int key) override { return addKey("keydown", key); }
    CVResultEnum onKeyUp(int key) override { return addKey("keyup", key); }
    CVResultEnum onChar(wchar_t c) override { return addKey("char", static_cast<int>(c)); }

private:
    // Logs the event name, the point truncated to whole numbers, and one extra integer, which is
    // the button, the wheel delta or 0.
    CVResultEnum add(const char* what, const input::Point& p, int extra)
    {
        events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                         std::to_string(static_cast<int>(p.y)) + " " + std::to_string(extra));
        return CV_OK;
    }
    CVResultEnum addKey(const char* what, int value)
    {
        events.push_back(std::string(what) + " " + std::to_string(value));
        return CV_OK;
    }
};

using Events = std::vector<std::string>;

TEST(InputSdlTest, PointerEventsAreConvertedAndDragsNeedAPressedButton)
{
    Recorder recorder;
    // The recorder is passed twice: as the listener and as the converter of raw coordinates.
    input::InputSdl in(&recorder, &recorder);
    in.pointerMove(100, 60);
    in.pointerDown(100, 60, 1);
    // A move while button 1 is down is reported as a drag.
    in.pointerMove(120, 80);
    in.pointerUp(120, 80, 1);
    in.pointerDoubleClick(120, 80, 1); // the second press of a double click
    in.pointerMove(130, 80);           // held after a double click: a move, not a drag
    in.pointerUp(130, 80, 1);
    in.pointerDown(10, 20, 3);
    in.pointerDown(10, 20, 5); // outside the button table: ignored
    in.wheel(10, 20, -240);
    // Leave coordinates go through the converter too, so x -4 becomes -2 and y 30 becomes 5.
    in.pointerLeave(-4, 30);
    EXPECT_EQ(recorder.events, (Events{"move 50,20 0", "down 50,20 1", "drag 60,30 0", "up 60,30 1",
                                       "double 60,30 1", "move 65,30 0", "up 65,30 1", "down 5,0 3",
                                       "wheel 5,0 -240", "leave -2,5 0"}));
    // No up event followed the press of button 3, so its state is still 1.
    EXPECT_EQ(in.buttonState(3), 1);
}

TEST(InputSdlTest, HeldKeyGivesOneKeyDownButControlCharactersRepeat)
{
    Recorder recorder;
    input::InputSdl in(&recorder, &recorder);
    in.keyDown(13); // press
    in.keyDown(13); // auto-repeat
    in.keyDown(13); // auto-repeat
    in.keyUp(13);
    // A held key gives one keydown, reported with engine code 271, but a char for every repeat,
    // carrying the raw value 13.
    EXPECT_EQ(recorder.events, (Events{"keydown 271", "char 13", "char 13", "char 13", "keyup 271"}));

    // Quick taps between two frames are each a press.
    recorder.events.clear();
    // Each down/up pair counts as a separate press, so every tap yields its own keydown, char and
    // keyup.
    for (int i = 0; i < 3; ++i)
    {
        in.keyDown(8);
        in.keyUp(8);
    }
    EXPECT_EQ(recorder.events, (Events{"keydown 8", "char 8", "keyup 8", "keydown 8", "char 8", "keyup 8",
                                       "keydown 8", "char 8", "keyup 8"}));

    recorder.events.clear();
    in.keyDown(65);
    in.text("a\xc3\xa9"); // text input arrives separately, one character per code point
    // Virtual key 65 is reported as engine key 97, and the text's second code point arrives as its
    // own char 233.
    EXPECT_EQ(recorder.events, (Events{"keydown 97", "char 97", "char 233"}));
}

TEST(InputSdlTest, KeyStatesAdvanceOncePerUpdate)
{
    Recorder recorder;
    input::InputSdl in(&recorder, &recorder);
    const int vk = 70;
    const struct
    {
        bool down;
        int expected;
    } steps[] = {{true, 1}, {true, 2}, {true, 2}, {false, 3}, {false, 0}, {true, 1}, {false, 0}};
    int index = 0;
    for (const auto& step : steps)
    {
        in.setPlatformKey(vk, step.down);
        ASSERT_EQ(in.Update(), CV_OK);
        EXPECT_EQ(in.keyState(vk), step.expected) << "step " << index++;
    }
}

TEST(InputSdlTest, ModifierMaskHoldsKeysHeldSinceAnEarlierUpdate)
{
    Recorder recorder;
    input::InputSdl in(&recorder, &recorder);
    // Both keys are set before the first Update, which only brings them to state 1.
    in.setPlatformKey(input::VK_LSHIFT, true);
    in.setPlatformKey(input::VK_RMENU, true);
    ASSERT_EQ(in.Update(), CV_OK);
    EXPECT_EQ(in.modifiers(), 0); // pressed, not yet held
    ASSERT_EQ(in.Update(), CV_OK);
    // After the second Update both keys are held at state 2, so their modifier bits appear.
    EXPECT_EQ(in.modifiers(), input::MOD_LSHIFT | input::MOD_RALT);
    EXPECT_EQ(in.keyState(input::VK_SHIFT), 2); // the generic key follows either side
    in.setPlatformKey(input::VK_LSHIFT, false);
    in.setPlatformKey(input::VK_RCONTROL, true);
    // Two updates are needed: the first takes the released left shift to 3 and the new right
    // control to 1, and the second makes control held and clears shift.
    ASSERT_EQ(in.Update(), CV_OK);
    ASSERT_EQ(in.Update(), CV_OK);
    EXPECT_EQ(in.modifiers(), input::MOD_RCTRL | input::MOD_RALT);
    // With neither shift key down, the generic shift key is back at 0.
    EXPECT_EQ(in.keyState(input::VK_SHIFT), 0);
}

} // namespace
