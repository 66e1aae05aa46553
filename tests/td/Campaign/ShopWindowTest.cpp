// The shop window's texts measured in the game's own fonts (loaded on the null renderer): on every
// plate of every tab the name and the description end before the price, long texts shrink instead
// of running into it, and the crystal count stays inside its counter however large it is. Every
// tab's list fills its window at every stage of the campaign.

#include "ShellFixture.h"

#include "Core/Render/Null/RenderNull.h"
#include "Core/Render/Render.h"
#include "td/Battle/TDMap.h"
#include "td/Campaign/HUDShopWindow.h"
#include "td/Data/LocalStrings.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>
#include <string>

namespace {

class ShopWindowTest : public DrawnShellFixture
{
public:
    void SetUp() override
    {
        DrawnShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        addProfile(L"Ann");
    }
    HUDShopWindow* openShop()
    {
        toMainMenu();
        clickButton(L"shop");
        frame();
        return topAs<HUDShopWindow>();
    }
    static float width(const wchar_t* font, const std::wstring& text)
    {
        return HUDWindow::measureText(ShellResources::font(font), text, 0.0f).first;
    }
    /// Every plate's name and description, at their scales, end before its price; the game's own
    /// texts also stay readable (barely shrunk).
    static void expectTextsClearOfPrices(HUDShopWindow& shop, const std::string& where, bool ownTexts = true)
    {
        for (const HUDShopWindow::Plate& p : shop.plates)
        {
            const HUDShopWindow::PlateText t = shop.plateText(p);
            const std::string what = where + ", upgrade " + std::to_string(p.upgradeId);
            if (ownTexts)
            {
                EXPECT_GT(t.nameScale, 0.6f) << what;
                EXPECT_GT(t.descriptionScale, 0.6f) << what;
            }
            EXPECT_LE(t.textLeft + width(L"main_42_3", p.name) * t.nameScale, t.textRight + 0.01f) << what;
            EXPECT_LE(t.textLeft + width(L"main_32_2", p.description) * t.descriptionScale, t.textRight + 0.01f)
                << what;
            if (!p.complete)
            {
                EXPECT_LT(t.textRight, t.priceLeft) << what;
            }
            EXPECT_LT(t.priceLeft, t.priceRight) << what;
        }
    }

};

} // namespace

TEST_F(ShopWindowTest, EveryPlateKeepsItsTextsClearOfItsPrice)
{
    // Far enough to list every upgrade; one upgrade bought out, so a complete plate shows too.
    ProfileProgress& progress = shell->profiles().progress();
    LevelResult won;
    won.stars = 3;
    for (int episode = 0; episode < 3; ++episode)
        for (int level = 0; level < 8; ++level)
            progress.saveLevelResult(episode, level, 1, won);
    shell->map().purse.addGems(1000);
    HUDShopWindow* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->plates.empty());
    const int first = shop->plates[0].upgradeId;
    progress.setUpgradeLevel(first, static_cast<int>(shop->plates[0].def->steps.size()) - 1);
    for (int tab = 0; tab < 3; ++tab)
    {
        shop->fillList(tab);
        expectTextsClearOfPrices(*shop, "tab " + std::to_string(tab));
    }
    shop->fillList(0);
    EXPECT_TRUE(shop->plates[0].complete);

    // A text far longer than a plate shrinks to fit rather than running into the price.
    HUDShopWindow::Plate& p = shop->plates[0];
    p.complete = false;
    p.price = 1000;
    p.name = L"An upgrade with a name much longer than any plate could hold";
    p.description = L"A description that goes on and on, well past the price and the buy button of its plate";
    expectTextsClearOfPrices(*shop, "long texts", false);
    EXPECT_LT(shop->plateText(p).descriptionScale, 0.8f);
}

TEST_F(ShopWindowTest, TheCrystalCountStaysInsideItsCounter)
{
    HUDShopWindow* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const TDFrameEntry* slot = shop->findTextSlot(L"gems");
    ASSERT_NE(slot, nullptr);
    for (int gems : {0, 7, 205, 12345, ProfileProgress::kMaxGems})
    {
        shell->map().purse.gems = gems;
        const auto [w, h] = HUDWindow::measureText(ShellResources::font(L"main_80"), shop->gemCountText(), 0.0f);
        ASSERT_GT(w, 0.0f);
        const float s = shop->gemCountScale();
        EXPECT_LE(w * s, slot->rect.width + 0.01f) << gems;
        EXPECT_LE(h * s, slot->rect.height * 0.9f + 0.01f) << gems;
    }
}

TEST_F(ShopWindowTest, ABoughtStepsStarSwellsAndSettlesAndAFailedBuyShowsNothing)
{
    HUDShopWindow* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->plates.empty());
    float bx = 0.0f;
    float by = 0.0f;
    ASSERT_TRUE(shop->buyButtonCentre(0, bx, by));
    const int price = shop->plates[0].price;

    shell->map().purse.gems = price - 1;
    click(bx, by);
    EXPECT_EQ(shop->plates[0].bought, -1);
    EXPECT_EQ(shop->plates[0].bloom, 0.0f);

    shell->map().purse.gems = price;
    click(bx, by);
    EXPECT_EQ(shop->plates[0].bought, 0);
    EXPECT_EQ(shop->plates[0].bloom, 1.0f);
    for (int i = 0; i < 15; ++i)
        frame();
    EXPECT_GT(shop->plates[0].bloom, 0.0f);
    EXPECT_LT(shop->plates[0].bloom, 1.0f);
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(shop->plates[0].bloom, 0.0f);
}

TEST_F(ShopWindowTest, EveryTabFillsItsListWindowAtEveryStageOfTheCampaign)
{
    HUDShopWindow* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ProfileProgress& progress = shell->profiles().progress();
    LevelResult won;
    won.stars = 3;
    std::size_t scrolled = 0;
    std::size_t filled = 0;
    // A fresh profile, one episode won, then every episode won.
    for (int episodesWon : {0, 1, 3})
    {
        for (int episode = 0; episode < episodesWon; ++episode)
            for (int level = 0; level < 8; ++level)
                progress.saveLevelResult(episode, level, 1, won);
        for (int tab = 0; tab < 3; ++tab)
        {
            SCOPED_TRACE("episodes won " + std::to_string(episodesWon) + ", tab " + std::to_string(tab));
            shop->fillList(tab);
            std::size_t total = 0;
            for (const UpgradeDef& def : shell->map().upgrades.defs)
                total += def.section == tab ? 1 : 0;
            const float end = shop->listEnd();
            // The line under the list says what the tab's upgrades do, on one line in its place.
            const TDFrameEntry* hintSlot = shop->findTextSlot(L"hint");
            ASSERT_NE(hintSlot, nullptr);
            EXPECT_NE(shop->hint, LocalStrings::kPlaceholder);
            const auto [hintW, hintH] = HUDWindow::measureText(ShellResources::font(L"main_32_2"), shop->hint, 0.0f);
            EXPECT_LE(hintW, hintSlot->rect.width);
            EXPECT_LE(hintH, hintSlot->rect.height);
            if (shop->scrolls())
            {
                ++scrolled;
                EXPECT_TRUE(shop->coming.empty());
                // From the first plate at the window's top to the last at its bottom: no gap.
                shop->wheel(100000);
                EXPECT_FLOAT_EQ(shop->plateTop(0), shop->listStart());
                shop->wheel(-100000);
                EXPECT_FLOAT_EQ(shop->plateTop(shop->plates.size() - 1) + shop->plateHeight(), end);
                // and the slider, at the end of its travel, still lies on its bar.
                float sliderTop = 0.0f, sliderBottom = 0.0f, barTop = 0.0f, barBottom = 0.0f;
                ASSERT_TRUE(shop->sliderSpan(sliderTop, sliderBottom, barTop, barBottom));
                EXPECT_GE(sliderTop, barTop);
                EXPECT_LE(sliderBottom, barBottom);
                continue;
            }
            // As many rows as the window holds, or every upgrade of the tab; what is left stands
            // in the middle of the window.
            const std::size_t rows = shop->rowCount();
            EXPECT_EQ(rows, std::min<std::size_t>(4, total));
            if (rows == 0)
                continue;
            filled += shop->coming.empty() ? 0 : 1;
            const float above = shop->plateTop(0) - shop->listStart();
            const float below = end - (shop->plateTop(rows - 1) + shop->plateHeight());
            EXPECT_GE(above, 0.0f);
            EXPECT_NEAR(above, below, 1.0f);
        }
    }
    EXPECT_GT(scrolled, 0u); // the data reach both cases
    EXPECT_GT(filled, 0u);
}
