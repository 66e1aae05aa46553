// Where wave hints lie: beside their spawn point towards the screen centre, and moved as little
// as needed so that neither icon nor text is hidden under the panel or outside the battle.

#include "td/View/TDWaveHints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kIcon = 64.0f;

struct Spawn
{
    float x;
    float y;
};

void expectClear(const TDWaveHints& hints, const TDWaveHintPlace& p)
{
    for (const base::ImageRect* box : {&p.icon, &p.text})
    {
        EXPECT_GE(box->x, hints.area.x);
        EXPECT_GE(box->y, hints.area.y);
        EXPECT_LE(box->x + box->width, hints.area.x + hints.area.width);
        EXPECT_LE(box->y + box->height, hints.area.y + hints.area.height);
        for (const base::ImageRect& c : hints.covered)
            EXPECT_FALSE(TDWaveHints::overlaps(*box, c)) << "covered at " << box->x << ", " << box->y;
    }
}

TEST(WaveHintsTest, BesideTheSpawnPointTowardsTheCentreWhenNothingCoversIt)
{
    const TDWaveHints hints;
    struct Case
    {
        Spawn at;
        int index;
        base::ImageRect icon;
        float textX;
        float textY;
        bool left;
    };
    const Case cases[] = {
        {{100, 300}, 0, {100, 268, kIcon, kIcon}, 164, 300, true},  // left half: reaches right
        {{900, 300}, 0, {836, 268, kIcon, kIcon}, 836, 300, false}, // right half: reaches left
        {{560, 300}, 0, {496, 268, kIcon, kIcon}, 624, 300, true},  // text side turns only past 600
        {{900, 740}, 1, {836, 676, kIcon, kIcon}, 836, 636, false}, // bottom: up, texts stacked
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.at.x);
        const TDWaveHintPlace p = hints.place(c.at.x, c.at.y, kIcon, kIcon, c.index);
        EXPECT_EQ(p.icon, c.icon);
        EXPECT_FLOAT_EQ(p.textX, c.textX);
        EXPECT_FLOAT_EQ(p.textY, c.textY);
        EXPECT_EQ(p.textLeftAligned, c.left);
    }
}

TEST(WaveHintsTest, PanelsAndButtonsNeverHideTheIconOrItsText)
{
    TDWaveHints hints;
    // The battle panel's top bar, spell bar and speed buttons.
    hints.covered = {{0, 0, 540, 60}, {0, 668, 478, 100}, {752, 684, 272, 84}, {954, 698, 56, 56}};
    const Spawn spawns[] = {{20, 20}, {300, 5}, {700, 30}, {1024, 0}, {10, 760}, {1000, 760}, {0, 384}, {1024, 384}};
    for (const Spawn& s : spawns)
    {
        SCOPED_TRACE(testing::Message() << s.x << ", " << s.y);
        const TDWaveHintPlace p = hints.place(s.x, s.y, kIcon, kIcon, 0);
        expectClear(hints, p);
        // Text and icon move together: the text keeps its side and distance.
        const TDWaveHintPlace free = TDWaveHints().place(s.x, s.y, kIcon, kIcon, 0);
        EXPECT_FLOAT_EQ(p.textX - p.icon.x, free.textX - free.icon.x);
        EXPECT_FLOAT_EQ(p.textY - p.icon.y, free.textY - free.icon.y);
    }
    // Under the top bar: straight down to just below it.
    const TDWaveHintPlace top = hints.place(20, 20, kIcon, kIcon, 0);
    EXPECT_FLOAT_EQ(top.icon.x, 20.0f);
    EXPECT_FLOAT_EQ(top.icon.y, 60.0f + TDWaveHints::kGap);
    // Nowhere free at all: where it would be with nothing over the battle.
    hints.covered = {hints.area};
    EXPECT_EQ(hints.place(20, 20, kIcon, kIcon, 0).icon, TDWaveHints().place(20, 20, kIcon, kIcon, 0).icon);
}

TEST(WaveHintsTest, APressFindsTheIconWhereItIsDrawn)
{
    TDWaveHints hints;
    hints.covered = {{0, 0, 540, 60}};
    const std::vector<Spawn> spawns{{20, 20}};
    const TDWaveHintPlace p = hints.place(20, 20, kIcon, kIcon, 0);
    EXPECT_TRUE(hints.iconAt(spawns, kIcon, kIcon, p.icon.x + 1.0f, p.icon.y + kIcon - 1.0f));
    EXPECT_FALSE(hints.iconAt(spawns, kIcon, kIcon, 30.0f, 10.0f)); // under the bar, where it was
    EXPECT_FALSE(hints.iconAt(std::vector<Spawn>{}, kIcon, kIcon, p.icon.x + 1.0f, p.icon.y + 1.0f));
}

} // namespace
