#include "td/Data/EpisodeSetup.h"
#include "td/Data/SpellSlot.h"

#include <gtest/gtest.h>

namespace {

TEST(EpisodeSetupSheet, LinesWithFiveFieldsOnly)
{
    EpisodeSetupMap m;
    m[9] = EpisodeSetup{1, 1, 1, true}; // loads add to the map; they never empty it
    parseSetupSheet("2 ; 10 ; 8 ; 30 ; 0\n"
                    "3;1;1;1\n"            // four fields: ignored
                    "4;1;1;1;1;1\n"        // six fields: ignored
                    "-1;5;5;5;5\n"         // comment
                    "\n"
                    "1;\t4;2;0;7\r\n"      // tab trimmed only at the line's ends; CR ends the last int
                    "2;11;0;0;1\n",        // a later line replaces the episode
                    m);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[2].levelsNormal, 11);
    EXPECT_TRUE(m[2].alwaysOpen);
    EXPECT_EQ(m[1].levelsNormal, 4);
    EXPECT_EQ(m[1].levelsHardcore, 2);
    EXPECT_TRUE(m[1].alwaysOpen);
    EXPECT_EQ(m.count(9), 1u);

    EpisodeSetupMap blanks;
    parseSetupSheet("2 ; 10 ; 8 ; 30 ; 0", blanks);
    ASSERT_EQ(blanks.count(2), 1u);
    EXPECT_EQ(blanks[2].levelsHardcore, 8);
    EXPECT_EQ(blanks[2].starsRequired, 30);
    EXPECT_FALSE(blanks[2].alwaysOpen);

    EpisodeSetupMap header;
    parseSetupSheet("id;normal;hardcore;stars;open\n", header);
    ASSERT_EQ(header.count(0), 1u); // a text header reads as episode 0 with zeros
    EXPECT_EQ(header[0].levelsNormal, 0);
}

TEST(SpellSlots, CommentsCarriedIntsAndLineEnds)
{
    const std::vector<SpellSlot> slots = parseSpellSlots("#;1;a;b;2\n"          // comment
                                                         "#x;1;a;b;2\n"         // not a comment
                                                         "\n"
                                                         " fire ; 3004 ; i1 ; i2 ; 4 \r\n"
                                                         "short;3005\r\n"        // key carried over
                                                         "#\r\n"                 // comment even with CRLF
                                                         "last;x;;;\n");
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0].name, "#x");
    EXPECT_EQ(slots[0].key, 2);
    EXPECT_EQ(slots[1].name, "fire");
    EXPECT_EQ(slots[1].protoId, 3004);
    EXPECT_EQ(slots[1].icon, "i1");
    EXPECT_EQ(slots[1].iconAlt, "i2");
    EXPECT_EQ(slots[1].key, 4);
    EXPECT_EQ(slots[2].protoId, 3005);
    EXPECT_EQ(slots[2].key, 4);
    EXPECT_EQ(slots[2].icon, ""); // text columns start empty on every line
    EXPECT_EQ(slots[3].protoId, 0); // present but not a number
    EXPECT_EQ(slots[3].key, 0);

    std::vector<SpellSlot> mutableSlots = slots;
    EXPECT_EQ(findSpellSlot(mutableSlots, 4), &mutableSlots[1]);
    EXPECT_EQ(findSpellSlot(mutableSlots, 77), nullptr);
}

} // namespace
