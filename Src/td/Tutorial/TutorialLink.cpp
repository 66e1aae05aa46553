#include "td/Tutorial/TutorialLink.h"

#include "td/Battle/TDMap.h"
#include "td/Campaign/HUDShopWindow.h"
#include "td/Hud/TDBattleScreen.h"
#include "td/Menus/HUDModalMessage.h"
#include "td/Shell/GameShell.h"
#include "td/Shell/ShellProfiles.h"
#include "td/Tutorial/TDTutorial.h"

TutorialLink::TutorialLink(GameShell& shell, layer::Layer* root) : mShell(shell)
{
    if (auto* profiles = dynamic_cast<FileShellProfiles*>(&shell.profiles()))
        mStore = std::make_unique<ProfileTutorialStore>(profiles->progress());
    else
        mStore = std::make_unique<MemoryTutorialStore>();

    TutorialHost host;
    host.map = &shell.map();
    host.refreshSpeedButtons = [&shell] { shell.battle().refreshSpeedButtons(); };
    host.setUiLock = [&shell](int v) {
        if (auto* screen = dynamic_cast<TDBattleScreen*>(&shell.battle()))
            screen->panel().uiLock = v;
    };
    host.setShopLock = [&shell](int v) {
        if (auto* screen = dynamic_cast<TDBattleScreen*>(&shell.battle()))
            screen->panel().shopLock = v;
    };
    host.askSkip = [&shell] { shell.setDialog(std::make_unique<HUDConfirmTutorialCancelDialog>(shell)); };
    mTutorial = std::make_unique<TDTutorial>(std::move(host), *mStore);
    mTutorial->setRootLayer(root);
    TDTutorial* tutorial = mTutorial.get();
    shell.map().onTutorialEvent = [tutorial](const std::string& name) { tutorial->onEvent(name); };
    // Another profile has lessons of its own.
    shell.onProfileSwitched = [tutorial] { tutorial->reloadFromProfile(); };
    // While the lesson locks the shop (the HUD's shop lock), the shop ignores presses.
    HUDShopWindow::tutorialBlocks = [&shell] {
        auto* screen = dynamic_cast<TDBattleScreen*>(&shell.battle());
        return screen != nullptr && screen->panel().shopLock != 0;
    };
}

TutorialLink::~TutorialLink()
{
    mShell.map().onTutorialEvent = nullptr;
    mShell.onProfileSwitched = nullptr;
    HUDShopWindow::tutorialBlocks = nullptr;
    mTutorial->setRootLayer(nullptr);
}

bool TutorialLink::pointerDown(float x, float y)
{
    mPressedOnSkip = !mShell.dialog() && mTutorial->pointerPressed(x, y);
    return mPressedOnSkip;
}

bool TutorialLink::pointerUp(float x, float y)
{
    if (!mPressedOnSkip)
        return false;
    mPressedOnSkip = false;
    (void)mTutorial->pointerReleased(x, y);
    return true;
}

void TutorialLink::pointerMove(float x, float y)
{
    if (!mShell.dialog())
        mTutorial->pointerMoved(x, y);
}

void TutorialLink::update(float dt)
{
    // A profile switch changes whose lessons these are.
    if (mTutorial->enabled() != mStore->available())
        mTutorial->reloadFromProfile();
    // A skip question closed without an answer (Escape) leaves the lesson going on.
    if (mTutorial->skipAsked() && !mShell.dialog())
        mTutorial->continueTutorial();
    // A lesson picture does not cover the result window: the level is over.
    const ScreenState s = mShell.state();
    // The shop shows its crystals where the skip button stands in battle.
    mTutorial->overlay().placeSkip(s == ScreenState::Shop);
    if ((s == ScreenState::Victory || s == ScreenState::Defeat) && mTutorial->shownStep())
        mTutorial->levelEnded();
    mTutorial->update(dt);
    // The battle's wave hints keep clear of the skip button while a lesson shows it.
    if (auto* screen = dynamic_cast<TDBattleScreen*>(&mShell.battle()))
    {
        const HUDLayerButton& skip = mTutorial->overlay().skipButton();
        const math::Rect r = skip.area();
        const bool shown = mTutorial->overlay().attached() && skip.visible() && r.w > 0.0f;
        screen->setOverlayCovers(shown ? std::vector<base::ImageRect>{{r.x, r.y, r.w, r.h}}
                                       : std::vector<base::ImageRect>{});
    }
}
