#pragma once
// The in-level panel over the battle ("td/ui"): the frame pictures, the counters of lives, waves,
// money and crystals, the speed buttons with their lit versions, the options button, up to five
// spell buttons in the "spell" slots, and the animated cursor while a spell is armed. It reads the
// battle map; the clicks on it are dispatched by the battle screen.

#include "td/Hud/HUDSpellButton.h"
#include "td/Shell/HUDWindow.h"

#include <memory>
#include <vector>

class TDAnimatedSprite;
class TDMap;

class HUDBattlePanel final : public HUDWindow
{
public:
    explicit HUDBattlePanel(TDMap& map);
    ~HUDBattlePanel() override;

    /// Spell buttons for the level's available spells, in key order, filling the slots.
    void rebuildSpellButtons();
    void refreshLives();
    void refreshWaves();
    void refreshMoney();
    void refreshCrystals();
    /// All four counters.
    void refreshCounters();
    /// The lit speed button matches the map's gameSpeed; the others show their plain picture.
    /// A button that would not act now (the lit one, one the tutorial's lock refuses, the spell
    /// buttons while locked) is disabled: it shows no pointer states, and a locked one is faded.
    void refreshSpeedButtons();
    /// Centre of the lit speed button (where the highlight sits).
    bool litButtonCentre(float& x, float& y) const;
    /// What the panel lays over the battle (logical units): its pictures, buttons and spell slots.
    std::vector<base::ImageRect> coveredAreas() const;

    void update(float dt) override;
    void draw(render::Graphics& g) override;
    void mouseMove(float x, float y) override;
    /// Holds the panel button or the ready spell button under the press (its pressed look).
    void mouseDown(float x, float y) override;
    /// Releases every held button.
    void mouseUp(float x, float y) override;
    /// Panel buttons first (their index), then spell buttons: the index of a ready one, -2 for a
    /// recharging one; -1 for none.
    int indexAt(float x, float y) const override;
    /// The first ready spell button's name, else the visible panel button's (with the click sound).
    std::wstring nameAt(float x, float y) override;
    /// The spell button that is ready under the point, or null.
    HUDSpellButton* readySpellAt(float x, float y);

    std::vector<base::ImageRect> spellSlots;
    std::vector<std::wstring> spellSlotNames;
    std::vector<std::unique_ptr<HUDSpellButton>> spellButtons;
    std::unique_ptr<TDAnimatedSprite> spellCursor;
    int shopLock = 0;
    int uiLock = 0;

private:
    TDMap& mMap;
};

/// Lives as the counter writes them: up to 6 significant digits without trailing zeros ("24.5").
std::wstring livesText(float lives, float maxLives);
/// The wave counter's numbers: min(cleared + 1, total) "/" total, total counting unlinked waves.
std::wstring waveCountText(int cleared, int total);
