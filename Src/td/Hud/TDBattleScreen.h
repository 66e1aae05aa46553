#pragma once
// The game's battle screen: the battle view, the battle's controls and the in-level panel put
// together behind the shell's battle screen seam. The shell decides when each part runs (by the
// screen state); this class decides what a press, a release and a frame do in the battle.

#include "td/Controls/TDBattleControls.h"
#include "td/Effects/TDParticle.h"
#include "td/Hud/HUDBattlePanel.h"
#include "td/Shell/BattleScreen.h"
#include "td/View/TDBattleView.h"

#include <memory>
#include <vector>

class TDBattleScreen final : public BattleScreen
{
public:
    explicit TDBattleScreen(GameShell& shell);
    ~TDBattleScreen() override;

    void levelLoaded() override;
    void update(float dt) override;
    void drawScene(render::Graphics& g) override;
    void drawPanel(render::Graphics& g) override;
    void drawOverlays(render::Graphics& g) override;
    void mouseDown(float x, float y) override;
    void mouseMove(float x, float y) override;
    bool click(float x, float y) override;
    void toggleOverlay(int which) override;
    void refreshSpeedButtons() override;
    void clearSpellCooldowns() override;
    std::unique_ptr<HUDWindow> makeIngameMenu() override;
    std::unique_ptr<HUDWindow> makeResultWindow(bool won) override;
    std::unique_ptr<HUDWindow> makeLevelBanner() override;

    /// Places the two highlights: "active_btn" on the lit speed button, "active" on the armed
    /// spell's button (shown only while a spell is armed).
    void placeHighlights();
    /// What lies over the battle besides the panel (logical units; a lesson's skip button): the
    /// wave hints keep clear of it too.
    void setOverlayCovers(const std::vector<base::ImageRect>& covers);

    TDBattleView& view() { return mView; }
    TDBattleControls& controls() { return *mControls; }
    HUDBattlePanel& panel() { return *mPanel; }

private:
    TDBattleView mView;
    std::unique_ptr<TDBattleControls> mControls;
    std::unique_ptr<HUDBattlePanel> mPanel;
    TDParticle mSpeedHighlight{"active_btn"};
    TDParticle mSpellHighlight{"active"};
    bool mSpellHighlightShown = false;
    std::vector<base::ImageRect> mPanelCovers; // the panel's, in map units
    std::vector<base::ImageRect> mOverlayCovers;
};
