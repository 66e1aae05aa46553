/*
 * Runs the upgrade shop window. The constructor loads the plate pictures from the "td/shop"
 * folder, shows the back or continue button by variant, and enables only the tabs that have a
 * reachable upgrade. It then fills tab 0. fillList rebuilds the rows of one tab, and
 * refresh/refreshPlate re-read each plate's bought level, price and texts from the profile and the
 * purse. The mouse handlers share position, listDrag, lastY, sliderDrag and pressedPlate. plateTop
 * turns a row index and the scroll position into a screen y, and hit testing and drawing both use
 * it, so they always agree on where a plate is.
 */
#include "td/Campaign/HUDShopWindow.h"

#include "Core/Render/Graphics.h"
#include "td/Battle/TDMap.h"
#include "td/Campaign/CampaignDraw.h"
#include "td/Campaign/CampaignFlow.h"
#include "td/Campaign/HUDTabs.h"
#include "td/Campaign/ShopPurchase.h"
#include "td/Data/LocalStrings.h"
#include "td/Profile/ProfileProgress.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/HUD.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>
#include <cstdio>

// Empty by default; blocked() treats an empty function as not blocking.
std::function<bool()> HUDShopWindow::tutorialBlocks;

namespace {

// scrolls() starts at five plates, one more than this, so plates.size() - kVisibleRows in plateTop
// is at least 1 whenever the list scrolls.
constexpr std::size_t kVisibleRows = 4; // rows the list's window shows at once
// Buy buttons outside this band take no hits, and drawing skips plates that lie wholly below it or
// more than 40 units above it.
constexpr float kListTop = 170.0f;     // the visible part of the list
constexpr float kListBottom = 580.0f;
// A press inside this band arms a list drag (listDrag 1).
constexpr float kDragTop = 176.0f;
constexpr float kDragBottom = 574.0f;
// sliderY is kSliderTop + kSliderTravel * position: position 0.5 puts the slider's top at 228 +
// 121 = 349, and dragging maps y back the same way.
constexpr float kSliderTop = 228.0f;
constexpr float kSliderTravel = 242.0f;
constexpr float kTabsLeft = 336.0f;
constexpr float kTabStep = 190.0f;
constexpr int kTabCount = 3;
constexpr float kTextScale = 0.8f;   // names, descriptions and prices on the plates
constexpr float kPriceGap = 6.0f;    // between the price and its crystal icon
constexpr float kTextGap = 12.0f;    // between the texts and the price
// update takes dt / kBloomTime off bloom each frame, so it falls from 1 to 0 in 0.6 s.
constexpr float kBloomTime = 0.6f;  // seconds a bought step's star takes to settle
constexpr float kBloomScale = 0.9f; // how much larger the new star starts
constexpr float kCountHeight = 0.9f; // the crystal count's line takes at most this share of its slot's height
const wchar_t* const kNameFont = L"main_42_3";
const wchar_t* const kDescriptionFont = L"main_32_2";
const wchar_t* const kPriceFont = L"main_42_3";
const wchar_t* const kCountFont = L"main_80";

/// The scale, at most kTextScale, at which text in font fits width on one line.
float fitScale(const wchar_t* font, const std::wstring& text, float width)
{
    // Example: width 200 and text 300 wide gives 300 * 0.8 = 240 > 200, so the scale is 200 / 300
    // ≈ 0.67. Text 200 wide gives 160, which fits, so the scale is 0.8. Empty text (w 0) also
    // gives 0.8.
    const float w = HUDWindow::measureText(campaign::font(font), text, 0.0f).first;
    return w * kTextScale > width && w > 0.0f ? std::max(0.0f, width / w) : kTextScale;
}

/// Where a layer of the plate group sits relative to the plate's top-left corner.
struct Offset
{
    float x = 0.0f;
    float y = 0.0f;
};

// A null entry gives a zero offset, so callers check the entry before they use its rect.
Offset offsetOf(const TDFrameEntry* e, float left, float top)
{
    return e ? Offset{e->rect.x - left, e->rect.y - top} : Offset{};
}

} // namespace

// The back button is shown only for variant 0 and the continue button only for variant 1; any
// other value hides both. The gem shop button is always hidden here.
HUDShopWindow::HUDShopWindow(GameShell& shell, int v) : HUDWindow(L"td/shop"), variant(v), mShell(shell)
{
    if (TDButtonFrame* back = findButton(L"back_ac"))
        back->visible = variant != 0 ? false : true;
    if (TDButtonFrame* next = findButton(L"return_ac"))
        next->visible = variant == 1;
    if (TDButtonFrame* gemShop = findButton(L"gem_shop"))
        gemShop->visible = false;
    font = ShellResources::font(L"main_80");
    LocalStrings& strings = LocalStrings::instance();
    setText(L"caption", strings.get(L"shop"));

    std::unique_ptr<TDFrameEntry> tabOn, tabOff;
    // Entries are made only while the folder is open. If it fails to open, every picture member
    // stays null, and the draw and hit-test paths check for null before use.
    if (openFolder(L"td/shop"))
    {
        mPlateBack = makeEntry(L"item_plate/Layer_1");
        mClearStar = makeEntry(L"item_plate/stars/clear_star");
        mBuyOn = makeEntry(L"item_plate/buy_ac");
        mBuyOff = makeEntry(L"item_plate/buy_in");
        mGem = makeEntry(L"item_plate/grem");
        mSlider = makeEntry(L"scroll/slider");
        mBar = makeEntry(L"scroll/bar");
        mLock = makeEntry(L"item_plate/lock");
        tabOn = makeEntry(L"tabs/up_button_ac");
        tabOff = makeEntry(L"tabs/up_button_in");
        // mStars grows to the largest step count over all upgrades: a definition with 3 steps when
        // one star is loaded adds star_02 and star_03. Icons are loaded once per distinct icon
        // name.
        for (const UpgradeDef& def : mShell.map().upgrades.defs)
        {
            for (std::size_t n = mStars.size() + 1; n <= def.steps.size(); ++n)
                mStars.push_back(makeEntry(L"item_plate/stars/star_0" + std::to_wstring(n)));
            const bool known = std::any_of(mIcons.begin(), mIcons.end(), [&](const auto& i) { return i.first == def.icon; });
            if (!known)
                mIcons.emplace_back(def.icon, makeEntry(L"icons/" + def.icon));
        }
        closeFolder();
    }
    // Every plate layer is placed by its offset from the plate background picture, so the plate
    // origin is taken from that picture when it exists. Otherwise the header defaults stay.
    if (mPlateBack)
    {
        mPlateLeft = mPlateBack->rect.x;
        mPlateTop = mPlateBack->rect.y;
    }
    // Both tab pictures start at kTabsLeft; HUDTabs spaces the tabs kTabStep apart.
    if (tabOn)
        tabOn->rect.x = kTabsLeft;
    if (tabOff)
        tabOff->rect.x = kTabsLeft;
    tabs = std::make_unique<HUDTabs>(std::move(tabOn), std::move(tabOff),
                                     std::vector<std::wstring>{strings.get(L"shop_tab_0"), strings.get(L"shop_tab_1"),
                                                               strings.get(L"shop_tab_2")},
                                     kTabStep);
    const CampaignRules rules = campaign::rules(mShell);
    const td::GameMode mode = mShell.map().mode;
    // A tab is enabled only when at least one upgrade of its section is available at the current
    // progress and mode. Tab 0 is still filled below even if it is disabled.
    for (int t = 0; t < kTabCount; ++t)
    {
        bool any = false;
        for (const UpgradeDef& def : mShell.map().upgrades.defs)
            any = any || (def.section == t && campaign::upgradeAvailableAtProgress(def, rules, mode));
        tabs->tabs[static_cast<std::size_t>(t)].enabled = any;
    }
    mShell.map().sendTutorialEvent("shop_open");
    fillList(0);
}

HUDShopWindow::~HUDShopWindow() = default;

// Switching tabs resets the scroll to the top and cancels any pending buy press. The hint is read
// from "shop_hint_<tab>".
void HUDShopWindow::fillList(int tab)
{
    currentTab = tab;
    if (tabs)
        tabs->selected = tab;
    plates.clear();
    coming.clear();
    hint = LocalStrings::instance().get(L"shop_hint_" + std::to_wstring(tab));
    position = 0.0f;
    pressedPlate = -1;
    const CampaignRules rules = campaign::rules(mShell);
    const td::GameMode mode = mShell.map().mode;
    // Collects the section's upgrades that are not available yet, in definition order. Only as
    // many as fit into the empty rows become coming rows: 2 plates and 5 later upgrades give 2
    // coming rows, and 4 or more plates give none.
    std::vector<const UpgradeDef*> later;
    for (const UpgradeDef& def : mShell.map().upgrades.defs)
        if (def.section == tab && campaign::upgradeAvailableAtProgress(def, rules, mode))
        {
            Plate p;
            p.upgradeId = def.id;
            p.def = &def;
            plates.push_back(p);
        }
        else if (def.section == tab)
            later.push_back(&def);
    // Only the rows a short list leaves empty: a list that scrolls shows what can be bought.
    for (const UpgradeDef* def : later)
        if (plates.size() + coming.size() < kVisibleRows)
            coming.push_back(def);
    // The scroll buttons appear only when the list scrolls.
    for (const wchar_t* name : {L"down_in", L"up_in"})
        if (TDButtonFrame* b = findButton(name))
            b->visible = scrolls();
    refresh();
}

void HUDShopWindow::refreshPlate(Plate& p)
{
    LocalStrings& strings = LocalStrings::instance();
    // Texts are looked up as "upgrade_<id>_name", "upgrade_<id>_step<n>" for the next step, and
    // "upgrade_<id>_complete".
    const std::wstring key = L"upgrade_" + std::to_wstring(p.upgradeId);
    p.name = strings.get(key + L"_name");
    p.bought = campaign::progress(mShell).upgradeLevel(p.upgradeId);
    // A plate without a definition, or whose next step index is past the last step, counts as
    // complete. It has no price, and affordable is false.
    const int next = nextStepIndex(p.bought);
    if (p.def && next < static_cast<int>(p.def->steps.size()))
    {
        p.complete = false;
        p.price = p.def->steps[static_cast<std::size_t>(next)].costR;
        p.affordable = mShell.map().purse.gems >= p.price;
        p.description = strings.get(key + L"_step" + std::to_wstring(next));
    }
    else
    {
        p.complete = true;
        p.affordable = false;
        p.description = strings.get(key + L"_complete");
    }
}

void HUDShopWindow::refresh()
{
    for (Plate& p : plates)
        refreshPlate(p);
}

// Scrolled: the offset is -position * pitch * (plates - 4). With 6 plates at position 1 this is
// -198, so plate 5 sits at mPlateTop + 495 - 198 = mPlateTop + 297, the fourth row. Short: 2 rows
// shift down by 99 * (4 - 2) / 2 = 99. Exactly 4 rows shift by 0.
float HUDShopWindow::plateTop(std::size_t i) const
{
    float list = 0.0f;
    if (scrolls()) // from the first plate at the top to the last at the bottom
        list = -position * kPlatePitch * static_cast<float>(plates.size() - kVisibleRows);
    else if (rowCount() < kVisibleRows) // a short list stands in the middle of the window
        list = kPlatePitch * static_cast<float>(kVisibleRows - rowCount()) / 2.0f;
    return mPlateTop + kPlatePitch * static_cast<float>(i) + list;
}

float HUDShopWindow::sliderY() const { return kSliderTop + kSliderTravel * position; }

// Returns false and leaves the outputs untouched when the slider or bar picture is missing. The
// bar stays where its picture lies, and only the slider moves with position.
bool HUDShopWindow::sliderSpan(float& sliderTop, float& sliderBottom, float& barTop, float& barBottom) const
{
    if (!mSlider || !mBar)
        return false;
    sliderTop = sliderY();
    sliderBottom = sliderTop + static_cast<float>(mSlider->rect.height);
    barTop = static_cast<float>(mBar->rect.y);
    barBottom = barTop + static_cast<float>(mBar->rect.height);
    return true;
}

// Without the plate picture, a plate is taken as 5 units shorter than the pitch (94).
float HUDShopWindow::plateHeight() const
{
    return mPlateBack ? static_cast<float>(mPlateBack->rect.height) : kPlatePitch - 5.0f;
}

// The y band is checked first, so buttons scrolled out of the list's window cannot be hit. Edges
// are excluded by the strict comparisons, the first matching plate wins, and coming rows have no
// buttons.
int HUDShopWindow::buyButtonAt(float x, float y) const
{
    if (y < kListTop || y > kListBottom || !mBuyOn)
        return -1;
    const Offset o = offsetOf(mBuyOn.get(), mPlateLeft, mPlateTop);
    for (std::size_t i = 0; i < plates.size(); ++i)
    {
        const float left = mPlateLeft + o.x;
        const float top = plateTop(i) + o.y;
        if (x > left && x < left + mBuyOn->rect.width && y > top && y < top + mBuyOn->rect.height)
            return static_cast<int>(i);
    }
    return -1;
}

// x and y are written even when the result is false. The result is true only when buyButtonAt
// finds plate i at that point, so a centre outside kListTop..kListBottom gives false.
bool HUDShopWindow::buyButtonCentre(std::size_t i, float& x, float& y) const
{
    if (i >= plates.size() || !mBuyOn)
        return false;
    const Offset o = offsetOf(mBuyOn.get(), mPlateLeft, mPlateTop);
    x = mPlateLeft + o.x + mBuyOn->rect.width / 2.0f;
    y = plateTop(i) + o.y + mBuyOn->rect.height / 2.0f;
    return buyButtonAt(x, y) == static_cast<int>(i);
}

// Keeps the scroll position within 0..1.
void HUDShopWindow::scrollTo(float p) { position = std::clamp(p, 0.0f, 1.0f); }

// The held window button and the list drag are set even while the tutorial blocks the shop. Only
// the buy press, the slider grab and the tab press depend on blocked().
void HUDShopWindow::mouseDown(float x, float y)
{
    lastY = y;
    pressedPlate = -1;
    heldButton.press(buttons, x, y);
    if (y >= kDragTop && y <= kDragBottom)
        listDrag = 1;
    if (!blocked())
    {
        pressedPlate = buyButtonAt(x, y);
        if (scrolls() && mSlider)
        {
            // The slider is hit-tested where it stands now. Grabbing it cancels the list drag, so
            // the two never move the list together.
            const float top = sliderY();
            const base::ImageRect r{mSlider->rect.x, top, mSlider->rect.width, mSlider->rect.height};
            if (contains(r, x, y))
            {
                sliderDrag = true;
                listDrag = 0;
            }
        }
        if (tabs)
            tabs->mouseDown(x, y);
    }
    // Re-reads every plate, so prices and levels match the profile before any release can buy.
    refresh();
}

// The order of steps matters. A drag in progress scrolls using the previous lastY before lastY is
// updated. An armed press becomes a drag only once no buy button holds it and y has changed, so
// the move that starts the drag scrolls nothing.
void HUDShopWindow::mouseMove(float x, float y)
{
    HUDWindow::mouseMove(x, y);
    if (tabs)
        tabs->mouseMove(x, y);
    const int onButton = buyButtonAt(x, y);
    // A press on a buy button stays a click while the pointer stays on that button.
    if (pressedPlate >= 0 && onButton != pressedPlate)
        pressedPlate = -1;
    // Moving the pointer 10 units down lowers position by 20 / 1024 ≈ 0.02, so the content follows
    // the pointer.
    if (listDrag == 2 && scrolls())
        scrollTo(position - (y - lastY) * 2.0f / 1024.0f);
    if (listDrag == 1 && pressedPlate < 0 && y != lastY)
        listDrag = 2;
    // While a buy button holds an armed press, lastY stays at the press point.
    if (listDrag != 1 || pressedPlate < 0)
        lastY = y;
    // Only a plate that is not complete, under the pointer's buy button, hovers.
    for (std::size_t i = 0; i < plates.size(); ++i)
        plates[i].hover = static_cast<int>(i) == onButton && !plates[i].complete;
    // The pointer's y is clamped to the slider's travel: y 349 gives position (349 - 228) / 242 =
    // 0.5.
    if (sliderDrag)
        scrollTo((std::clamp(y, kSliderTop, kSliderTop + kSliderTravel) - kSliderTop) / kSliderTravel);
}

// A buy needs the press and the release on the same plate's button, no list drag, and no tutorial
// block. All press state is cleared afterwards, whatever happened.
void HUDShopWindow::mouseUp(float x, float y)
{
    const int onButton = buyButtonAt(x, y);
    if (listDrag != 2 && pressedPlate >= 0 && onButton == pressedPlate && !blocked())
    {
        ShellResources::playSound("simple");
        buy(plates[static_cast<std::size_t>(pressedPlate)]);
    }
    pressedPlate = -1;
    heldButton.release();
    sliderDrag = false;
    listDrag = 0;
    // HUDTabs::mouseUp gives the released tab's index or a negative value. A valid tab rebuilds
    // the list, which also resets the scroll.
    const int tab = tabs ? tabs->mouseUp(x, y) : -1;
    if (tab >= 0 && !blocked())
    {
        ShellResources::playSound("simple");
        fillList(tab);
        mShell.map().sendTutorialEvent("shop_state_changed");
    }
}

// The plate is re-read after every attempt, bought or not. The top HUD is refreshed even for a
// complete plate.
void HUDShopWindow::buy(Plate& plate)
{
    if (!plate.complete && plate.def)
    {
        TDMap& map = mShell.map();
        // Only a ShopBuy::Bought result starts the star's bloom, the sound and the tutorial event.
        if (buyUpgradeStep(*plate.def, campaign::progress(mShell), map.purse, map.upgrades) == ShopBuy::Bought)
        {
            // A purchase is a reward: the new star swells and settles, with the upgrade sound.
            plate.bloom = 1.0f;
            ShellResources::playSound("upgradeTower");
            map.sendTutorialEvent("shop_upgrade_bought");
        }
        refreshPlate(plate);
    }
    mShell.hud().refreshTop();
}

// A wheel delta of 120 moves position by 120 / 1024 ≈ 0.12, and only in a list that scrolls.
void HUDShopWindow::wheel(int delta)
{
    if (scrolls())
        scrollTo(position - static_cast<float>(delta) / 1024.0f);
}

// While blocked, no name is returned. Each scroll button moves a quarter of the scroll range and
// answers "", so the caller gets no name to act on.
std::wstring HUDShopWindow::nameAt(float x, float y)
{
    if (blocked())
        return std::wstring();
    const std::wstring name = HUDWindow::nameAt(x, y);
    if (name == L"down_in")
    {
        scrollTo(position + 0.25f);
        return std::wstring();
    }
    if (name == L"up_in")
    {
        scrollTo(position - 0.25f);
        return std::wstring();
    }
    return name;
}

void HUDShopWindow::update(float dt)
{
    HUDWindow::update(dt);
    for (Plate& p : plates)
    {
        // Under the pointer, the buy button shrinks at 0.5 per second down to 0.9, taking 0.2 s.
        // Away from it, it grows back at 1 per second up to 1.
        p.buyScale = p.hover ? std::max(0.9f, p.buyScale - 0.5f * dt) : std::min(1.0f, p.buyScale + dt);
        p.bloom = std::max(0.0f, p.bloom - dt / kBloomTime);
    }
}

std::wstring HUDShopWindow::gemCountText() const { return std::to_wstring(mShell.map().purse.gems); }

// Example: a slot 100 wide and text 150 wide give 100 / 150 ≈ 0.67, unless the height limit (90%
// of the slot) is smaller. Without the slot, or with zero text size, the scale is 1.
float HUDShopWindow::gemCountScale() const
{
    const TDFrameEntry* slot = findTextSlot(L"gems");
    const auto [w, h] = measureText(campaign::font(kCountFont), gemCountText(), 0.0f);
    if (!slot || w <= 0.0f || h <= 0.0f)
        return 1.0f;
    return std::min({1.0f, slot->rect.width / w, slot->rect.height * kCountHeight / h});
}

// Texts start 28 units left of the first star's offset, or at 92 without the star picture. The
// price ends kPriceGap before the crystal icon, or before 420. Example: gem at 420 gives
// priceRight 414; a price 50 units wide gives priceLeft 364 and textRight 352.
HUDShopWindow::PlateText HUDShopWindow::plateText(const Plate& p) const
{
    PlateText t;
    const Offset iconEnd = mClearStar ? offsetOf(mClearStar.get(), mPlateLeft, mPlateTop) : Offset{120.0f, 56.0f};
    t.textLeft = iconEnd.x - 28.0f;
    const float gem = mGem ? offsetOf(mGem.get(), mPlateLeft, mPlateTop).x : 420.0f;
    t.priceRight = gem - kPriceGap;
    const float priceWidth =
        measureText(campaign::font(kPriceFont), std::to_wstring(p.price), 0.0f).first * kTextScale;
    t.priceLeft = t.priceRight - priceWidth;
    // A complete plate shows no price: its texts may run up to where the buy button stood.
    const float end = p.complete && mBuyOn ? offsetOf(mBuyOn.get(), mPlateLeft, mPlateTop).x + mBuyOn->rect.width
                                           : t.priceLeft;
    t.textRight = end - kTextGap;
    t.nameScale = fitScale(kNameFont, p.name, t.textRight - t.textLeft);
    t.descriptionScale = fitScale(kDescriptionFont, p.description, t.textRight - t.textLeft);
    return t;
}

// Held means the press went down on this plate's buy button and has not moved off it.
campaign::ButtonLook HUDShopWindow::buyLook(std::size_t i) const
{
    const bool hovered = i < plates.size() && plates[i].hover;
    return campaign::lookFor(hovered, pressedPlate == static_cast<int>(i));
}

void HUDShopWindow::drawPlate(render::Graphics& g, const Plate& p, float left, float top,
                              const campaign::ButtonLook& look)
{
    // Draws a layer at its layout offset inside this plate, centred on its own middle, and skips a
    // missing picture.
    auto at = [&](const TDFrameEntry* e, float s = 1.0f, const Color4& c = Color4(1, 1, 1, 1)) {
        if (!e)
            return;
        const Offset o = offsetOf(e, mPlateLeft, mPlateTop);
        campaign::drawCentred(g, e, left + o.x + e->rect.width / 2.0f, top + o.y + e->rect.height / 2.0f, s, c);
    };
    at(mPlateBack.get());
    if (p.def)
        for (const auto& [icon, entry] : mIcons)
            if (icon == p.def->icon)
                at(entry.get());
    // A star per step: lit up to the bought level, empty beyond it.
    const std::size_t steps = p.def ? p.def->steps.size() : 0;
    // Star spacing is taken from the first two star pictures, or 34 without them. All stars are
    // lined up from the empty star's offset.
    const float starPitch = mStars.size() >= 2 && mStars[0] && mStars[1] ? mStars[1]->rect.x - mStars[0]->rect.x : 34.0f;
    for (std::size_t i = 0; i < steps; ++i)
    {
        const TDFrameEntry* lit = i < mStars.size() ? mStars[i].get() : nullptr;
        // Star i is lit when i <= bought: bought -1 lights none, and bought 1 lights the first
        // two. Without the empty star picture, no star is drawn.
        const TDFrameEntry* shape = static_cast<int>(i) <= p.bought ? lit : mClearStar.get();
        if (!shape || !mClearStar)
            continue;
        const Offset o = offsetOf(mClearStar.get(), mPlateLeft, mPlateTop);
        // Only the last lit star swells, and only while bloom is above 0.
        const bool fresh = static_cast<int>(i) == p.bought && p.bloom > 0.0f;
        const float swell = fresh ? 1.0f + kBloomScale * p.bloom * p.bloom : 1.0f;
        campaign::drawCentred(g, shape, left + o.x + starPitch * static_cast<float>(i) + shape->rect.width / 2.0f,
                              top + o.y + shape->rect.height / 2.0f, swell);
    }
    const PlateText t = plateText(p);
    // The name is drawn 20 units and the description 44 units below the plate's top, at the scales
    // plateText fitted.
    campaign::drawTextLeft(g, campaign::font(kNameFont), p.name, left + t.textLeft, top + 20.0f, 0.0f, t.nameScale,
                           Color4(1.0f, 0.92f, 0.7f, 1.0f));
    campaign::drawTextLeft(g, campaign::font(kDescriptionFont), p.description, left + t.textLeft, top + 44.0f, 0.0f,
                           t.descriptionScale, Color4(0.92f, 0.9f, 0.85f, 1.0f));
    // A complete plate shows no buy button, crystal icon or price.
    if (p.complete)
        return;
    // The lit button only for a step the crystals pay for; under the pointer it lights up more,
    // held down it sinks, as the window's own buttons do.
    if (const TDFrameEntry* buy = p.affordable ? mBuyOn.get() : mBuyOff.get())
    {
        const Offset o = offsetOf(buy, mPlateLeft, mPlateTop);
        campaign::drawInLook(g, buy, left + o.x + buy->rect.width / 2.0f, top + o.y + buy->rect.height / 2.0f,
                             p.buyScale, look);
    }
    at(mGem.get());
    if (mGem)
    {
        const Offset o = offsetOf(mGem.get(), mPlateLeft, mPlateTop);
        // The price turns red when the purse cannot pay it.
        const Color4 ink = p.affordable ? Color4(1.0f, 1.0f, 1.0f, 1.0f) : Color4(0.94f, 0.44f, 0.44f, 1.0f);
        campaign::drawTextLeft(g, campaign::font(kPriceFont), std::to_wstring(p.price), left + t.priceLeft,
                               top + o.y + mGem->rect.height / 2.0f, 0.0f, kTextScale, ink);
    }
}

// Coming rows have no stars, buy button or price, and they never take a press.
void HUDShopWindow::drawComingPlate(render::Graphics& g, const UpgradeDef& def, float left, float top)
{
    // The plate and its picture in shadow, a padlock over the picture, the name, and where it opens.
    const Color4 dim(0.55f, 0.52f, 0.5f, 0.85f);
    auto at = [&](const TDFrameEntry* e, const Color4& c) {
        if (!e)
            return;
        const Offset o = offsetOf(e, mPlateLeft, mPlateTop);
        campaign::drawCentred(g, e, left + o.x + e->rect.width / 2.0f, top + o.y + e->rect.height / 2.0f, 1.0f, c);
    };
    at(mPlateBack.get(), dim);
    for (const auto& [icon, entry] : mIcons)
        if (icon == def.icon)
            at(entry.get(), Color4(0.3f, 0.3f, 0.32f, 0.8f));
    at(mLock.get(), Color4(1.0f, 1.0f, 1.0f, 0.95f));
    LocalStrings& strings = LocalStrings::instance();
    Plate shown;
    // A zero price and complete = true let plateText run the texts up to the buy button's right
    // edge.
    shown.complete = true; // no price: the texts may use the plate's width
    shown.name = strings.get(L"upgrade_" + std::to_wstring(def.id) + L"_name");
    shown.description = strings.get(L"shop_coming");
    const PlateText t = plateText(shown);
    campaign::drawTextLeft(g, campaign::font(kNameFont), shown.name, left + t.textLeft, top + 20.0f, 0.0f, t.nameScale,
                           Color4(0.75f, 0.7f, 0.62f, 1.0f));
    campaign::drawTextLeft(g, campaign::font(kDescriptionFont), shown.description, left + t.textLeft, top + 44.0f, 0.0f,
                           t.descriptionScale, Color4(0.7f, 0.68f, 0.64f, 1.0f));
}

// The list is drawn just before the first header or footer image, so those images cover plates
// scrolled past the window. Without such an image, it is drawn after all the images.
void HUDShopWindow::draw(render::Graphics& g)
{
    // The list lies between the pictures behind it and the header and footer drawn over it.
    bool listDrawn = false;
    auto drawList = [&] {
        for (std::size_t i = 0; i < plates.size(); ++i)
        {
            const float top = plateTop(i);
            // Plates whose top is below the window, or whose bottom is more than 40 units above
            // it, are skipped. Coming rows are not culled because they exist only in lists that do
            // not scroll.
            if (top > kListBottom || top + kPlatePitch < kListTop - 40.0f)
                continue;
            drawPlate(g, plates[i], mPlateLeft, top, buyLook(i));
        }
        for (std::size_t i = 0; i < coming.size(); ++i)
            drawComingPlate(g, *coming[i], mPlateLeft, plateTop(plates.size() + i));
        listDrawn = true;
    };
    for (auto& image : images)
    {
        if (!listDrawn && (image->name == L"back_header" || image->name == L"back_footer"))
            drawList();
        if (image->visible)
            campaign::drawCentred(g, image.get(), image->rect.x + image->rect.width / 2.0f,
                                  image->rect.y + image->rect.height / 2.0f);
    }
    if (!listDrawn)
        drawList();
    // The bar and slider appear only when the list scrolls; the slider keeps its picture's x and
    // takes its y from the scroll position.
    if (scrolls())
    {
        if (mBar)
            campaign::drawCentred(g, mBar.get(), mBar->rect.x + mBar->rect.width / 2.0f,
                                  mBar->rect.y + mBar->rect.height / 2.0f);
        if (mSlider)
            campaign::drawCentred(g, mSlider.get(), mSlider->rect.x + mSlider->rect.width / 2.0f,
                                  sliderY() + mSlider->rect.height / 2.0f);
    }
    if (tabs)
        tabs->draw(g);
    // Buttons are drawn over the list and tabs, with the held button in its pressed look.
    campaign::drawButtons(g, buttons, scale, heldButton);
    drawTexts(g);
    // The hint is centred in its slot, with the slot's width passed to drawText.
    if (const TDFrameEntry* slot = findTextSlot(L"hint"))
        campaign::drawText(g, campaign::font(kDescriptionFont), hint, slot->rect.x + slot->rect.width / 2.0f,
                           slot->rect.y + slot->rect.height / 2.0f, slot->rect.width, 1.0f,
                           Color4(0.95f, 0.88f, 0.7f, 1.0f));
    // The crystal count, shrunk to stay inside its counter however many crystals there are.
    if (const TDFrameEntry* slot = findTextSlot(L"gems"))
        campaign::drawText(g, campaign::font(kCountFont), gemCountText(), slot->rect.x + slot->rect.width / 2.0f,
                           slot->rect.y + slot->rect.height / 2.0f, 0.0f, gemCountScale());
}
