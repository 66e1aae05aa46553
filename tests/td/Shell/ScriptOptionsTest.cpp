// The command-line options of the game and the timed input scripts of "--script".

#include "Core/Input/KeyMap.h"
#include "td/Shell/GameOptions.h"
#include "td/Shell/InputScript.h"

#include <gtest/gtest.h>

namespace {

// Comment lines beginning with '#' and blank lines give no event, and a trailing "\r" is accepted.
// Each of the nine remaining lines becomes one event in file order, so e[3] is the click on frame
// 3 and e[5] is the second key on frame 4.
TEST(InputScriptTest, ParsesEveryVerb)
{
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("# a comment\n"
                             "\n"
                             "1 move 10 20.5\r\n"
                             "2 down 1 2\n"
                             "2 up 3 4\n"
                             "3 click 512 384\n"
                             "4 key escape\n"
                             "4 key W\n"
                             "5 text Zo\xc3\xab and more\n"
                             "6 shot out/menu.png\n"
                             "7 quit\n",
                             error))
        << error;
    const auto& e = script.events();
    ASSERT_EQ(e.size(), 9u);
    EXPECT_EQ(e[0].verb, ScriptEvent::Verb::Move);
    EXPECT_FLOAT_EQ(e[0].y, 20.5f);
    EXPECT_EQ(e[3].verb, ScriptEvent::Verb::Click);
    EXPECT_EQ(e[4].key, input::KEY_ESCAPE);
    // A one-letter key name is expected as its lowercase character code ("W" gives 'w'); named
    // keys such as "escape" map to the KeyMap constants.
    EXPECT_EQ(e[5].key, 'w');
    // The text after "text" is read as UTF-8 into wide characters, and its inner spaces are kept.
    EXPECT_EQ(e[6].text, L"Zo\u00eb and more");
    EXPECT_EQ(e[7].text, L"out/menu.png");
    EXPECT_EQ(e[8].verb, ScriptEvent::Verb::Quit);
}

TEST(InputScriptTest, RefusesBadLinesNamingTheLine)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"move 1 2\n", "line 1: a frame number from 1 comes first"},
        {"0 quit\n", "line 1: a frame number from 1 comes first"},
        {"-3 quit\n", "line 1: a frame number from 1 comes first"},
        {"5 quit\n4 quit\n", "line 2: frames must not go back"},
        {"1\n", "line 1: a verb follows the frame"},
        {"1 jump\n", "line 1: unknown verb"},
        {"1 click 10\n", "line 1: two coordinates follow the verb"},
        {"1 click ten 10\n", "line 1: two coordinates follow the verb"},
        {"1 key hyperspace\n", "line 1: unknown key name"},
        {"1 text\n", "line 1: text needs characters"},
        {"# c\n1 shot \n", "line 2: shot needs a file name"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error));
        EXPECT_EQ(error, c.error);
        // A failed parse keeps no events, even when earlier lines were valid.
        EXPECT_TRUE(script.events().empty());
    }
}

// Two events share frame 2, and take(1) finds none. take(2) returns both in file order, and asking
// for frame 2 again gives nothing, so each event is handed out once.
TEST(InputScriptTest, HandsOutEachFramesEventsOnceInOrder)
{
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("2 move 1 1\n2 move 2 2\n5 quit\n", error));
    EXPECT_TRUE(script.take(1).empty());
    const auto second = script.take(2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_FLOAT_EQ(second[1].x, 2.0f);
    EXPECT_TRUE(script.take(2).empty());
    EXPECT_FALSE(script.finished());
    EXPECT_EQ(script.take(9).size(), 1u); // a late frame still gets what was due
    // finished() turns true only after the last event, the quit on frame 5, has been taken.
    EXPECT_TRUE(script.finished());
}

// Episode and level 0 with mode -1 are what no arguments give. "--level" takes two numbers from 1,
// and mode names map to indices ("easy" 0, "hardcore" 3). Options may come in any order, and a
// valid case with an empty error is the only one whose fields are checked.
TEST(GameOptionsTest, ReadsLevelModeAndScript)
{
    const struct
    {
        std::vector<std::wstring> args;
        int episode;
        int level;
        int mode;
        const wchar_t* script;
        bool valid;
    } cases[] = {
        {{}, 0, 0, -1, L"", true},
        {{L"--level", L"1", L"3"}, 1, 3, -1, L"", true},
        {{L"--level", L"2", L"1", L"--mode", L"hardcore"}, 2, 1, 3, L"", true},
        {{L"--mode", L"easy", L"--level", L"1", L"1"}, 1, 1, 0, L"", true},
        {{L"--script", L"run.txt", L"--level", L"1", L"2"}, 1, 2, -1, L"run.txt", true},
        {{L"--data_path", L"--level"}, 0, 0, -1, L"", true}, // an engine option's argument
        {{L"--level", L"1"}, 0, 0, -1, L"", false},
        {{L"--level", L"0", L"1"}, 0, 0, -1, L"", false},
        {{L"--level", L"x", L"1"}, 0, 0, -1, L"", false},
        {{L"--level", L"1", L"1", L"--mode", L"insane"}, 1, 1, -1, L"", false},
        {{L"--mode", L"easy"}, 0, 0, 0, L"", false},
        {{L"--script"}, 0, 0, -1, L"", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const GameOptions o = GameOptions::parse(c.args);
        EXPECT_EQ(o.error.empty(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(o.levelEpisode, c.episode);
        EXPECT_EQ(o.levelNumber, c.level);
        EXPECT_EQ(o.levelMode, c.mode);
        EXPECT_EQ(o.scriptPath, c.script);
    }
}

} // namespace
