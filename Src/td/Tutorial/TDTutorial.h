#pragma once
// TDTutorial: the scripted lessons of the first levels. The game sends it its events (a level
// starting, a tower built, a spell cast, ...); a waiting step whose activate event comes, in its
// place, becomes active: its picture is shown and its commands run (pause or run the battle, lock
// parts of the panel or the shop, give money or crystals, allow one build spot, force gem drops).
// Its complete event makes it done: the picture goes and its completion commands run. Step states
// live in the player's store (the profile), re-read before every use, so a finished lesson never
// comes back. The skip button on the picture asks for a confirmation and then switches the
// tutorial off for the player.
//
// Hooks the game calls:  onEvent (every game event), levelBegun (after every level load, before
// the level's start event is handled), pauseTutorial / resumeTutorial (around the in-level menu),
// pointerMoved / pointerReleased / update (skip button), skipTutorial / continueTutorial (the
// answers of the skip confirmation). Events that arrive while a level is loading are held and
// handled by levelBegun, so the lesson's commands act on the loaded level.

#include "td/Tutorial/TutorialOverlay.h"
#include "td/Tutorial/TutorialScript.h"
#include "td/Tutorial/TutorialStore.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDMap;

/// What the tutorial's commands act on besides the battle map. Every seam is optional.
struct TutorialHost
{
    TDMap* map = nullptr;
    std::function<void()> refreshSpeedButtons;
    /// The panel's lock of the battle controls and the shop's lock (0: free).
    std::function<void(int)> setUiLock;
    std::function<void(int)> setShopLock;
    /// Opens the skip confirmation (the root frame's dialog slot).
    std::function<void()> askSkip;
};

class TDTutorial
{
public:
    /// Reads "td/tutorial.xml" and opens the pictures; store is where the step states live.
    TDTutorial(TutorialHost host, TutorialStore& store);
    /// The same with steps already parsed (tests, tools).
    TDTutorial(TutorialHost host, TutorialStore& store, std::vector<TutorialStep> steps);
    ~TDTutorial();
    TDTutorial(const TDTutorial&) = delete;
    TDTutorial& operator=(const TDTutorial&) = delete;

    /// A game event; names that no step waits for change nothing.
    void onEvent(const std::string& name);
    /// A level was loaded: unfinished first lessons start again, the locks are lifted, then the
    /// events held during the load are handled.
    void levelBegun();
    /// The level is won or lost: the picture goes (the step keeps its state).
    void levelEnded() { hideStep(); }
    void pauseTutorial();
    void resumeTutorial();
    /// Switches the tutorial off for the player and lifts every lock.
    void skipTutorial();
    /// The skip confirmation was declined: the lesson goes on.
    void continueTutorial();
    /// The player's store changed (a profile switch): enabled and the states are re-read.
    void reloadFromProfile();

    /// Pointer hooks (logical coordinates); they act only while a picture is shown and enabled.
    void pointerMoved(float x, float y);
    /// Hover on the press; true when the press lies on the skip button (it is the button's).
    bool pointerPressed(float x, float y);
    /// True when the release hit the skip button (the click ends there).
    bool pointerReleased(float x, float y);
    void update(float dt);

    void setStore(TutorialStore& store) { mStore = &store; }
    /// The layer the pictures are appended to (the root frame's).
    void setRootLayer(layer::Layer* root) { mOverlay.setRoot(root); }

    bool enabled() const { return mEnabled; }
    bool shown() const { return mShown; }
    bool skipAsked() const { return mSkipAsked; }
    int uiLock() const { return mUiLock; }
    int shopLock() const { return mShopLock; }
    /// The step whose picture is on screen (null: none).
    const TutorialStep* shownStep() const { return mShownStep; }
    const std::vector<TutorialStep>& steps() const { return mSteps; }
    TutorialOverlay& overlay() { return mOverlay; }

private:
    void startStep(TutorialStep& step);
    void finishStep(TutorialStep& step);
    void showStep(const TutorialStep& step);
    void hideStep();
    void run(const std::vector<TutorialCommand>& commands);
    void run(const TutorialCommand& command);
    void setUiLock(int v);
    void setShopLock(int v);
    void setDropChance(int v);
    /// Whether an active step asked for forced gem drops (so a level load keeps them).
    bool dropLessonActive();

    TutorialHost mHost;
    TutorialStore* mStore;
    std::vector<TutorialStep> mSteps;
    bool mSavedShown = false;
    bool mEnabled = true;
    bool mShown = false;
    bool mSkipAsked = false;
    int mUiLock = 0;
    int mShopLock = 0;
    const TutorialStep* mShownStep = nullptr;
    bool mHolding = false; // a level is loading: events wait for levelBegun
    std::vector<std::string> mHeldEvents;
    TutorialOverlay mOverlay;
};
