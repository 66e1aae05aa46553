/*
 * Puts the battle view, TDBattleControls and HUDBattlePanel together under the shell's battle
 * screen. The constructor wires the controls' callbacks back to the shell and to this screen. It
 * also turns the panel's screen areas into map units for the wave hints. update runs the view,
 * controls and panel, then places the two highlights. Input reaches the panel first, and the
 * battle gets a press only when the panel does not answer. click settles a release in a fixed
 * priority order.
 */
#include "td/Hud/TDBattleScreen.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "td/Battle/TDMap.h"
#include "td/Data/SpellSlot.h"
#include "td/Data/TDResources.h"
#include "td/Controls/TDContextMenuDraw.h"
#include "td/Hud/HUDLevelWindows.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/HUD.h"
#include "td/Shell/ShellResources.h"

#include <cmath>

TDBattleScreen::TDBattleScreen(GameShell& shell) : BattleScreen(shell)
{
    TDMap& map = shell.map();
    attachBattleArt(map, TDResources::instance());
    attachMuzzles(map);
    // A 1366 by 768 area that starts 171 units left of the origin: (1366 - 1024) / 2 = 171, so the
    // 1024-wide layout sits in its middle.
    mView.visibleArea = {-171.0f, 0.0f, 1366.0f, 768.0f};
    mView.attach(dynamic_cast<render::Render*>(ShellResources::textures()), TDResources::instance());
    mControls = std::make_unique<TDBattleControls>(map, mView.art);
    // The callbacks hold the shell by reference and this screen by pointer; the controls that call
    // them are owned by this screen.
    mControls->onOpenIngameMenu = [&shell] { shell.openIngameMenu(); };
    mControls->onPopWindow = [&shell] { shell.hud().popWindow(); };
    mControls->onSpeedChanged = [this] { refreshSpeedButtons(); };
    mControls->onSound = [](const std::string& tag) { ShellResources::playSound(tag); };
    mPanel = std::make_unique<HUDBattlePanel>(map);
    // The panel's covered areas are read once here; setOverlayCovers converts them together with
    // any overlay areas.
    mPanelCovers = mPanel->coveredAreas();
    // Wave hints keep clear of the panel; the view draws them and the controls press them there.
    mControls->waveHints = &mView.waveHints;
    // With an empty list the guard in setOverlayCovers does not return, because nothing is
    // converted yet, so the panel's areas still get converted.
    setOverlayCovers({});
}

void TDBattleScreen::setOverlayCovers(const std::vector<base::ImageRect>& covers)
{
    // Skips the rebuild only when something is already converted and the overlay list is
    // unchanged. The conversion uses the view's zoom at the time of the call.
    if (!mView.waveHints.covered.empty() && covers == mOverlayCovers)
        return;
    mOverlayCovers = covers;
    std::vector<base::ImageRect>& covered = mView.waveHints.covered;
    covered.clear();
    for (const std::vector<base::ImageRect>* list : {&mPanelCovers, &mOverlayCovers})
        for (const base::ImageRect& r : *list)
            covered.push_back({mView.toMapX(r.x), mView.toMapY(r.y), r.width / mView.zoom, r.height / mView.zoom});
}

TDBattleScreen::~TDBattleScreen() = default;

void TDBattleScreen::levelLoaded()
{
    TDMap& map = mShell.map();
    // Any open context menu and both panel locks are cleared, so nothing carries over from the
    // previous level.
    mControls->dropMenu();
    mView.loadLevel(map);
    mPanel->uiLock = 0;
    mPanel->shopLock = 0;
    // The spell slots are read once with the tables; their pictures load with the first level.
    if (render::TextureFactory* textures = ShellResources::textures())
        for (const SpellSlot& slot : map.spellSlots)
            if (!slot.iconImage && !slot.icon.empty())
            {
                // One call loads the pictures for every slot, so the loop stops after the first
                // slot that still lacks its picture. Without a texture factory no icons are
                // loaded.
                loadSpellIcons(map.spellSlots, textures);
                break;
            }
    mPanel->rebuildSpellButtons();
    mPanel->refreshCounters();
    refreshSpeedButtons();
}

void TDBattleScreen::update(float dt)
{
    mView.update(dt);
    // Refreshed each frame from the map, so the view follows arming and casting done elsewhere.
    mView.spellArmed = mShell.map().armedSpell >= 0;
    mControls->update(dt);
    mPanel->update(dt);
    placeHighlights();
    mSpeedHighlight.update(dt);
    // The spell highlight only advances while a spell is armed.
    if (mSpellHighlightShown)
        mSpellHighlight.update(dt);
}

void TDBattleScreen::placeHighlights()
{
    // The battle itself changes the speed too (the end of a level stops it).
    mPanel->refreshSpeedButtons();
    float x = 0.0f;
    float y = 0.0f;
    // When no speed button is lit, the highlight keeps its last position.
    if (mPanel->litButtonCentre(x, y))
    {
        mSpeedHighlight.transform = Transform2D();
        mSpeedHighlight.transform.Translate(x, y);
    }
    const int armed = mShell.map().armedSpell;
    mSpellHighlightShown = false;
    // If several buttons carry the armed key, the last one gets the highlight.
    for (const auto& b : mPanel->spellButtons)
        if (armed >= 0 && b->key == armed)
        {
            mSpellHighlight.transform = Transform2D();
            mSpellHighlight.transform.Translate(b->centreX, b->centreY);
            mSpellHighlightShown = true;
        }
}

void TDBattleScreen::drawScene(render::Graphics& g)
{
    mView.drawScene(g, mShell.map());
    mView.drawMapOverlays(g, mShell.map());
}

void TDBattleScreen::drawPanel(render::Graphics& g) { mPanel->draw(g); }

void TDBattleScreen::drawOverlays(render::Graphics& g)
{
    TDMap& map = mShell.map();
    if (mControls->pruneMenu())
    {
        TDMenuDrawContext c;
        c.art = &mView.art;
        c.priceFont = ShellResources::font(L"main_32_2");
        const TDContextMenu& m = *mControls->menu;
        // The spot is passed only for an index inside the map's spot list; otherwise c.spot stays
        // unset.
        if (m.spotIndex >= 0 && static_cast<size_t>(m.spotIndex) < map.spots.size())
            c.spot = &map.spots[static_cast<size_t>(m.spotIndex)];
        c.money = map.purse.money;
        c.gems = map.purse.gems;
        drawContextMenu(g, *mControls->menu, c);
    }
    if (mSpellHighlightShown)
        mSpellHighlight.draw(g);
    mSpeedHighlight.draw(g);
    // Restores the blend and colour after the highlight effects.
    g.SetBlendMode(BlendAlpha);
    g.SetColor(1, 1, 1, 1);
}

void TDBattleScreen::mouseDown(float x, float y)
{
    // The panel always sees the press, so its buttons can be held. The battle gets it only off the
    // panel, where indexAt returns -1.
    mPanel->mouseDown(x, y);
    if (mPanel->indexAt(x, y) != -1)
        return;
    mControls->onBattlePress(mView.toMapX(x), mView.toMapY(y), mPanel->uiLock);
}

void TDBattleScreen::mouseMove(float x, float y)
{
    mPanel->mouseMove(x, y);
    mControls->hover(mView.toMapX(x), mView.toMapY(y));
}

bool TDBattleScreen::click(float x, float y)
{
    TDMap& map = mShell.map();
    const float mx = mView.toMapX(x);
    const float my = mView.toMapY(y);
    // The release lets every held panel button and menu item spring back, whatever the click does.
    mPanel->mouseUp(x, y);
    mControls->releasePress();
    // 1. An armed spell goes off wherever the panel does not answer.
    if (map.armedSpell >= 0 && mPanel->indexAt(x, y) == -1)
    {
        (void)map.castSpell(map.armedSpell, mx, my);
        return true;
    }
    // 2. A gem lying there.
    if (map.pickupGemAt(std::trunc(mx), std::trunc(my)))
        return true;
    // 3. The speed and options buttons.
    if (mControls->speedButtonRelease(mPanel->nameAt(x, y), mPanel->uiLock))
        return true;
    // 4. The spell buttons (arming needs a free panel), then the map.
    const int index = mPanel->indexAt(x, y);
    // An index of -2 swallows the click.
    if (index == -2)
        return true;
    if (HUDSpellButton* button = mPanel->readySpellAt(x, y))
    {
        // A ready spell button takes the click even when the lock keeps the spell from arming.
        if (TDBattleControls::spellsFree(mPanel->uiLock))
            (void)map.armSpell(button->key, mx, my);
        return true;
    }
    if (index >= 0)
        return true;
    // A click that nothing above took opens or closes the context menu, and returns what
    // openMenuAt reports.
    return mControls->openMenuAt(mx, my);
}

void TDBattleScreen::toggleOverlay(int which)
{
    // Only overlays 1 and 3 exist; any other number does nothing.
    if (which == 1)
        mView.debugWaves = !mView.debugWaves;
    else if (which == 3)
        mView.debugEffects = !mView.debugEffects;
}

void TDBattleScreen::refreshSpeedButtons() { mPanel->refreshSpeedButtons(); }

void TDBattleScreen::clearSpellCooldowns()
{
    // Each button that was recharging sees its record at 0 on the next update and glints as if the
    // recharge had ended.
    for (SpellButton& b : mShell.map().spellButtons)
        b.recharge = 0.0f;
}

std::unique_ptr<HUDWindow> TDBattleScreen::makeIngameMenu() { return std::make_unique<HUDIngameMenu>(); }

std::unique_ptr<HUDWindow> TDBattleScreen::makeResultWindow(bool won)
{
    // The best score is passed as 0.
    return std::make_unique<HUDLevelResultWindow>(mShell.map(), won, 0);
}

std::unique_ptr<HUDWindow> TDBattleScreen::makeLevelBanner()
{
    auto banner = std::make_unique<HUDLevelName>(mShell.map());
    // Centres the banner on the shell's visible centre instead of the default 512, 384.
    banner->centreX = mShell.visibleCentreX;
    banner->centreY = mShell.visibleCentreY;
    return banner;
}
