// The ring menu keeps its items off the in-level panel's speed corner: the corner it avoids is the
// one the generated "td/ui" layout draws, with every speed button inside it, and a ring opened on
// a spot next to it in a running level leaves every speed button free.

#include "td/Shell/ShellFixture.h"

#include "td/Battle/TDMap.h"
#include "td/Controls/TDContextMenu.h"
#include "td/Hud/HUDBattlePanel.h"

#include <cwchar>
#include <memory>
#include <string>

TEST_F(ShellFixture, TheRingAvoidsTheSpeedCornerTheLayoutDraws)
{
    toFirstLevel();
    ASSERT_EQ(state(), ScreenState::Battle);
    HUDBattlePanel panel(shell->map());
    const TDFrameEntry* corner = panel.findImage(L"hud_speed");
    ASSERT_NE(corner, nullptr);
    const base::ImageRect& kept = TDContextMenu::kSpeedPanel;
    EXPECT_EQ(corner->rect, kept);
    for (const wchar_t* name : {L"pause_btn", L"play_btn", L"speed_btn", L"options_btn"})
    {
        SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
        const TDButtonFrame* button = panel.findButton(name);
        ASSERT_NE(button, nullptr);
        const base::ImageRect& b = button->rect;
        EXPECT_GE(b.x, kept.x);
        EXPECT_GE(b.y, kept.y);
        EXPECT_LE(b.x + b.width, kept.x + kept.width);
        EXPECT_LE(b.y + b.height, kept.y + kept.height);
    }

    // A build ring on a spot where the plain edge layout put an item on the fast-forward button.
    TDContextMenu ring(TDContextMenu::BuildMenu, 915.0f, 626.0f);
    for (int row : {40000, 30000, 20000, 10000})
    {
        TDContextMenuItem item;
        item.id = row;
        item.row = std::make_unique<TDProto>();
        item.row->id = row;
        ring.items.push_back(std::move(item));
    }
    ring.update(1.0f);
    ring.layout();
    for (const wchar_t* name : {L"pause_btn", L"play_btn", L"speed_btn", L"options_btn"})
    {
        const base::ImageRect& b = panel.findButton(name)->rect;
        for (float px : {b.x, b.x + b.width / 2.0f, b.x + b.width})
            for (float py : {b.y, b.y + b.height / 2.0f, b.y + b.height})
                EXPECT_EQ(ring.itemIndexAt(px, py), -1) << px << "," << py;
    }
}
