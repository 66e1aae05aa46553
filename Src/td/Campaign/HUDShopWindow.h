#pragma once
// The upgrade shop: three tabs of upgrades, a scrolled list with one plate per upgrade the player
// has reached (icon, name, a star per step with the bought ones lit, what the next step does and
// its price in crystals, a buy button), the crystal count, and the way back (from a menu) or on
// (after a level). A click on a buy button buys when it is released on the same button; moving
// off the button cancels it, and a press that drags the list never buys. A short list fills its
// empty rows with the tab's upgrades still to come (dimmed, locked) and stands in the middle of
// the list's window; a long one scrolls until its last plate reaches the window's bottom.

#include "td/Campaign/CampaignDraw.h"
#include "td/Shell/HUDWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameShell;
class HUDTabs;
struct UpgradeDef;

class HUDShopWindow final : public HUDWindow
{
public:
    struct Plate
    {
        int upgradeId = 0;
        const UpgradeDef* def = nullptr;
        int bought = -1; // the bought level shown
        bool affordable = false;
        bool complete = false;
        bool hover = false;
        float buyScale = 1.0f;
        float bloom = 0.0f; // 1 just after a step is bought, fading to 0: the new star swells
        std::wstring name;
        std::wstring description;
        int price = 0;
    };

    /// variant 0: opened from a menu (the back button); 1: after a level (the continue button).
    HUDShopWindow(GameShell& shell, int variant);
    ~HUDShopWindow() override;

    void update(float dt) override;
    void draw(render::Graphics& g) override;
    void refresh() override;
    void mouseDown(float x, float y) override;
    void mouseMove(float x, float y) override;
    void mouseUp(float x, float y) override;
    void wheel(int delta) override;
    /// The base answer; the scroll buttons scroll and answer "".
    std::wstring nameAt(float x, float y) override;

    /// Fills the list with the upgrades of tab t the player has reached.
    void fillList(int tab);
    /// The plate whose buy button contains the point in the scrolled list, else -1.
    int buyButtonAt(float x, float y) const;
    /// The middle of plate i's buy button on screen, as placed now; false when it is out of sight.
    bool buyButtonCentre(std::size_t i, float& x, float& y) const;
    bool scrolls() const { return plates.size() >= 5; }
    /// Top of row i on screen: the list scrolled, or a short list centred in the list's window.
    /// Rows are the plates, then the coming upgrades.
    float plateTop(std::size_t i) const;
    /// The rows a list of this tab shows without scrolling (plates and coming upgrades).
    std::size_t rowCount() const { return plates.size() + coming.size(); }
    /// The top of the list's window: a full list's first row starts here.
    float listStart() const { return mPlateTop; }
    /// The bottom of the list's window: the last of four rows ends here, scrolled or not.
    float listEnd() const { return mPlateTop + kPlatePitch * 3.0f + plateHeight(); }
    float plateHeight() const;
    /// Where the scroll slider stands now and where its bar lies (top and bottom of each); false
    /// without their pictures.
    bool sliderSpan(float& sliderTop, float& sliderBottom, float& barTop, float& barBottom) const;
    static constexpr float kPlatePitch = 99.0f; // plates one under the other

    /// Where a plate's texts go, in units from the plate's left edge, and at which scale: the
    /// name and the description on one line each, shrunk when needed to end before the price;
    /// the price right-aligned just before the crystal icon.
    struct PlateText
    {
        float textLeft = 0.0f;
        float textRight = 0.0f; // neither the name nor the description reaches past this
        float nameScale = 0.0f;
        float descriptionScale = 0.0f;
        float priceLeft = 0.0f;
        float priceRight = 0.0f;
    };
    PlateText plateText(const Plate& plate) const;
    /// How plate i's buy button looks now (lit under the pointer, sunk while held on it).
    campaign::ButtonLook buyLook(std::size_t i) const;
    /// The crystal count as shown in its counter, and the scale at which it fits there.
    std::wstring gemCountText() const;
    float gemCountScale() const;
    /// Set while the tutorial holds the shop still: presses and names are ignored.
    static std::function<bool()> tutorialBlocks;

    int variant = 0;
    std::vector<Plate> plates;
    /// Upgrades of the tab the player has not reached yet, shown dimmed and locked in the rows a
    /// short list leaves empty (never in a list that scrolls).
    std::vector<const UpgradeDef*> coming;
    /// What the tab's upgrades do, in a line under the list (the slot "text/hint").
    std::wstring hint;
    int currentTab = 0;
    float position = 0.0f; // scroll, 0..1
    bool sliderDrag = false;
    int listDrag = 0; // 0 none, 1 pressed, 2 dragging
    float lastY = 0.0f;
    int pressedPlate = -1; // the plate whose buy button took the press
    std::unique_ptr<HUDTabs> tabs;

    /// The window button a press went down on (its look while held).
    campaign::HeldButton heldButton;

private:
    void refreshPlate(Plate& plate);
    void buy(Plate& plate);
    void scrollTo(float newPosition);
    /// The top of the scroll slider for the scroll position.
    float sliderY() const;
    bool blocked() const { return tutorialBlocks && tutorialBlocks(); }
    void drawPlate(render::Graphics& g, const Plate& plate, float left, float top, const campaign::ButtonLook& look);
    void drawComingPlate(render::Graphics& g, const UpgradeDef& def, float left, float top);

    GameShell& mShell;
    float mPlateLeft = 212.0f;
    float mPlateTop = 176.0f;
    std::unique_ptr<TDFrameEntry> mPlateBack, mClearStar, mBuyOn, mBuyOff, mGem, mSlider, mBar, mLock;
    std::vector<std::unique_ptr<TDFrameEntry>> mStars;                       // star_01, star_02, ...
    std::vector<std::pair<std::wstring, std::unique_ptr<TDFrameEntry>>> mIcons; // by icon name
};
