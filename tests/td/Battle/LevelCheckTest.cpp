/*
 * Exercises checkLevel, which reads level text and returns a list of issues, each marked as an
 * error or a warning and carrying a message. Each case builds a small level from a shared
 * three-point road (spawn 1, goal 3, linked 1 to 2 to 3) with one fault added. A helper then looks
 * for an issue of the wanted severity whose message contains a given fragment. Unit ids are
 * checked against the store of a TDMap filled by useTables, and passing no store skips that check.
 */
#include "td/Battle/LevelCheck.h"

#include "BattleFixtures.h"

#include <gtest/gtest.h>

using namespace battletest;

namespace {

// Puts points and links inside a map element; rest goes after the links, which is where spots and
// waves are placed.
std::string level(const std::string& points, const std::string& links, const std::string& rest = {})
{
    return "<map><points>" + points + "</points><links>" + links + "</links>" + rest + "</map>";
}

// Points 1, 2 and 3 lie on y 0 at x 0, 100 and 200; point 1 carries spawn and point 3 carries
// goal.
const std::string kPoints = "<p x='0' y='0' id='1'><a name='spawn' value='1'/></p><p x='100' y='0' id='2'/>"
                            "<p x='200' y='0' id='3'><a name='goal' value='1'/></p>";
// Links 1 to 2 and 2 to 3, each anchored at the midpoint of its two points, which keeps the road
// straight.
const std::string kLinks = "<l sid='1' eid='2' anchor_x='50' anchor_y='0'/><l sid='2' eid='3' anchor_x='150' anchor_y='0'/>";

// Returns true when some issue has the given severity and its message contains text. Matching on a
// fragment lets each case name only the distinctive part of the message.
bool mentions(const std::vector<LevelIssue>& issues, bool error, const std::string& text)
{
    for (const LevelIssue& i : issues)
        if (i.error == error && i.message.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(LevelCheck, FindsTheFaultsOfALevel)
{
    TDMap tables;
    // Only unit id 1 exists in the store, so the wave that refers to id 66 holds the one unknown
    // unit.
    useTables(tables, unitsSheet(unitRow(1)));
    struct Case
    {
        const char* name;
        std::string xml;
        bool error;
        const char* text;
    };
    // The first nine cases must produce errors and the last three only warnings. The zero-length
    // case adds points 4 and 5 at the same place. The backwards case swaps the first link for 2 to
    // 1 and keeps the 2 to 3 link cut from kLinks.
    const Case cases[] = {
        {"not a level", "<level/>", true, "not a level"},
        {"no goal", level("<p id='1'><a name='spawn' value='1'/></p>", ""), true, "no point has \"goal\""},
        {"unreachable goal", level(kPoints, "<l sid='1' eid='2' anchor_x='50' anchor_y='0'/>"), true,
         "cannot be reached from spawn point 1"},
        {"spawn is the goal",
         level("<p id='1'><a name='spawn' value='1'/><a name='goal' value='1'/></p>", ""), true, "is the goal"},
        {"zero-length link", level(kPoints + "<p x='5' y='5' id='4'/><p x='5' y='5' id='5'/>",
                                   kLinks + "<l sid='4' eid='5' anchor_x='5' anchor_y='5'/>"),
         true, "has no length"},
        {"link to a missing point", level(kPoints, kLinks + "<l sid='2' eid='44'/>"), true, "does not exist"},
        {"spot on the road", level(kPoints, kLinks, "<spots><spot x='100' y='10'/></spots>"), true, "on the road"},
        {"missing spawn point", level(kPoints, kLinks, "<waves><wave spawn='8'><u id='1'/></wave></waves>"), true,
         "spawn point 8, which does not exist"},
        {"unknown unit", level(kPoints, kLinks, "<waves><wave spawn='1'><u id='1'/><u id='66'/></wave></waves>"), true,
         "unit id 66"},
        {"linked to nothing", level(kPoints, kLinks, "<waves><wave spawn='1' linked='5'><u id='1'/></wave></waves>"),
         false, "never runs"},
        {"walked backwards", level(kPoints, "<l sid='2' eid='1' anchor_x='50' anchor_y='0'/>" + kLinks.substr(kLinks.find("<l sid='2'"))),
         false, "against its direction"},
        {"two goals", level(kPoints + "<p x='300' y='0' id='4'><a name='goal' value='1'/></p>", kLinks), false,
         "walk to the first"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // checkLevel takes the raw text, not a loaded map, so a document with the wrong root still
        // returns an issue.
        std::vector<LevelIssue> issues = checkLevel(c.xml, &tables.protoStore, 1, 0);
        EXPECT_TRUE(mentions(issues, c.error, c.text));
    }
}

TEST(LevelCheck, AGoodLevelHasNoErrors)
{
    TDMap tables;
    useTables(tables, unitsSheet(unitRow(1)));
    // The spot at (100, 80) sits 80 above the road and clear of it, unlike the failing spot at
    // (100, 10).
    const std::string xml =
        level(kPoints, kLinks, "<spots><spot x='100' y='80'/></spots><waves><wave spawn='1'><u id='1'/></wave></waves>");
    // Warnings are allowed here; only issues marked as errors fail the test.
    for (const LevelIssue& i : checkLevel(xml, &tables.protoStore, 1, 0))
        EXPECT_FALSE(i.error) << i.message;
    // Without tables the unit ids are not checked.
    EXPECT_TRUE(checkLevel(level(kPoints, kLinks, "<waves><wave spawn='1'><u id='99'/></wave></waves>"), nullptr, 1, 0)
                    .empty());
}
