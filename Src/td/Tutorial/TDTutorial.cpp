/*
 * Drives the scripted tutorial steps from game events. onEvent sends shell hooks to the level,
 * pause and skip handlers, and holds lesson events while a level loads. Otherwise it walks every
 * step, re-reading its state from the store: a waiting step (0) starts on its activate event, and
 * an active one (1) becomes done (2) on its complete event. Step commands act on the map and the
 * host callbacks. levelBegun resets per-level state, then replays the held events through onEvent.
 * The pointer hooks drive the overlay's skip button.
 */
#include "td/Tutorial/TDTutorial.h"

#include "Core/App/Log.h"
#include "td/Battle/TDMap.h"
#include "td/Data/DataFiles.h"
#include "td/Data/LocalStrings.h"
#include "td/Tutorial/TutorialEvents.h"

#include <algorithm>

namespace {

constexpr const char* kDropParam = "dropChanceOverride";

} // namespace

TDTutorial::TDTutorial(TutorialHost host, TutorialStore& store) : TDTutorial(std::move(host), store, loadTutorialScript())
{
}

TDTutorial::TDTutorial(TutorialHost host, TutorialStore& store, std::vector<TutorialStep> steps)
    : mHost(std::move(host)), mStore(&store), mSteps(std::move(steps))
{
    // Enabled and every step state are copied from the store, so a returning player resumes where
    // they stopped.
    mEnabled = mStore->available();
    for (TutorialStep& s : mSteps)
        s.state = mStore->stepState(s.id);
}

TDTutorial::~TDTutorial() = default;

// ---- Events ----

void TDTutorial::onEvent(const std::string& name)
{
    // The shell's own hooks travel as events too.
    if (name == tutorial::kLevelLoading)
    {
        // The picture goes and events start being held; earlier held events are dropped.
        mHeldEvents.clear();
        mHolding = true;
        hideStep();
        return;
    }
    // A failed load stops holding, and its held events are discarded without being handled.
    if (name == tutorial::kLevelFailed)
    {
        mHolding = false;
        mHeldEvents.clear();
        return;
    }
    if (name == tutorial::kLevelBegun)
    {
        levelBegun();
        return;
    }
    if (name == tutorial::kGamePaused)
        return pauseTutorial();
    if (name == tutorial::kGameResumed)
        return resumeTutorial();
    if (name == tutorial::kSkipConfirmed)
        return skipTutorial();
    if (name == tutorial::kSkipDeclined)
        return continueTutorial();
    // Holding is checked after the shell hooks, so those hooks are never held.
    if (mHolding)
    {
        mHeldEvents.push_back(name);
        return;
    }
    // Lesson events that arrive while disabled are dropped, not held.
    if (!mEnabled)
        return;
    const std::wstring event = td::widen(name);
    // Without a map, steps see episode 0 and level 0.
    const int episode = mHost.map ? mHost.map->episode : 0;
    const int level = mHost.map ? mHost.map->level : 0;
    for (TutorialStep& step : mSteps)
    {
        // Re-read each time because the store can change under the tutorial, for example through
        // completeStep or a profile switch.
        step.state = mStore->stepState(step.id);
        if (!step.conditionHolds(episode, level))
            continue;
        // The else keeps a step that this event just started from finishing on the same event.
        if (step.state == 0 && event == step.activateEvent)
        {
            startStep(step);
            showStep(step);
        }
        else if (step.state == 1 && step.completesOn(event))
        {
            finishStep(step);
            hideStep();
        }
        if (!mEnabled)
            return; // a command switched the tutorial off
    }
}

void TDTutorial::levelBegun()
{
    // Cleared before the held events are replayed; otherwise onEvent would hold them again.
    mHolding = false;
    // The first lessons (steps 0 and 1, steps 3 and 4) start again until their second step is done.
    if (mStore->stepState(1) != 2)
    {
        mStore->setStepState(0, 0);
        mStore->setStepState(1, 0);
    }
    if (mStore->stepState(4) != 2)
    {
        mStore->setStepState(4, 0);
        mStore->setStepState(3, 0);
    }
    hideStep();
    mSkipAsked = false;
    if (mHost.map)
        mHost.map->dropChanceOverride = 0.0f;
    setShopLock(0);
    setUiLock(0);
    if (mHost.map)
        mHost.map->spotRestriction = -1;
    // The level's start takes the forced gem drops from the profile again, but only while the
    // lesson that asked for them is still going: a lesson left unfinished (the level quit or lost
    // before its gem was collected) starts again from its first step, and its drops must not
    // follow the player into every other level.
    if (mStore->param(kDropParam) != 0 && !dropLessonActive())
        mStore->setParam(kDropParam, 0);
    if (mEnabled && mHost.map)
        mHost.map->dropChanceOverride = static_cast<float>(mStore->param(kDropParam));
    std::vector<std::string> held;
    // The list is moved out so onEvent can refill or clear mHeldEvents while the local copy is
    // iterated.
    held.swap(mHeldEvents);
    // A restart loads the level again without announcing its start: the lesson of the level's
    // start is replayed all the same.
    if (mHost.map)
    {
        const std::string start = tutorial::levelStartEvent(mHost.map->episode, mHost.map->level);
        // Episode 0, level 1 gives "level_1_2_start". It is placed first unless the held events
        // already contain it.
        if (std::find(held.begin(), held.end(), start) == held.end())
            held.insert(held.begin(), start);
    }
    for (const std::string& name : held)
        onEvent(name);
}

bool TDTutorial::dropLessonActive()
{
    for (const TutorialStep& step : mSteps)
    {
        // Reads the store rather than the copy in mSteps.
        if (mStore->stepState(step.id) != 1)
            continue;
        for (const TutorialCommand& c : step.activationCommands)
            if (c.name == td::widen(kDropParam) && c.value != 0)
                return true;
    }
    return false;
}

void TDTutorial::reloadFromProfile()
{
    mEnabled = mStore->available();
    for (TutorialStep& s : mSteps)
        s.state = mStore->stepState(s.id);
    if (!mEnabled)
        hideStep();
}

// ---- Steps ----

void TDTutorial::startStep(TutorialStep& step)
{
    // The state is written to the copy and the store before the commands run, so commands that
    // read the store see the step as active.
    step.state = 1;
    mStore->setStepState(step.id, 1);
    run(step.activationCommands);
}

void TDTutorial::finishStep(TutorialStep& step)
{
    step.state = 2;
    mStore->setStepState(step.id, 2);
    run(step.completionCommands);
}

void TDTutorial::showStep(const TutorialStep& step)
{
    // Hiding first keeps at most one picture on screen.
    hideStep();
    std::map<std::wstring, std::wstring> texts;
    for (const auto& [place, key] : step.texts)
        texts[place] = LocalStrings::instance().get(key);
    mOverlay.show(step.showFolder, texts);
    mShown = true;
    mShownStep = &step;
}

void TDTutorial::hideStep()
{
    mOverlay.hide();
    mShown = false;
    // Clearing mSavedShown stops a later resume from bringing back a picture that was hidden.
    mSavedShown = false;
    mShownStep = nullptr;
}

// ---- Commands ----

void TDTutorial::run(const std::vector<TutorialCommand>& commands)
{
    for (const TutorialCommand& c : commands)
        run(c);
}

void TDTutorial::run(const TutorialCommand& c)
{
    TDMap* map = mHost.map;
    const int v = c.value;
    if (c.name == L"pause")
    {
        // A value of 1 stops the battle, 0 runs it at speed 1, and other values leave the speed as
        // it is. The buttons are refreshed in every case.
        if (map && (v == 0 || v == 1))
            map->gameSpeed = v == 1 ? 0.0f : 1.0f;
        if (mHost.refreshSpeedButtons)
            mHost.refreshSpeedButtons();
    }
    else if (c.name == L"dropChanceOverride")
    {
        // Kept in the store so that levelBegun can restore the drop chance after a level load.
        mStore->setParam(kDropParam, v);
        setDropChance(v);
    }
    else if (c.name == L"blockShop")
        setShopLock(v);
    else if (c.name == L"blockUI")
        setUiLock(v);
    else if (c.name == L"addGems")
    {
        if (map)
            map->purse.addGems(v);
    }
    else if (c.name == L"addMoney")
    {
        if (map)
            map->purse.addMoney(v);
    }
    else if (c.name == L"spot")
    {
        if (map)
            map->spotRestriction = v < 0 ? -1 : v;
    }
    else if (c.name == L"resetSpell")
    {
        if (map)
            for (SpellButton& b : map->spellButtons)
                b.recharge = 0.0f;
    }
    else if (c.name == L"completeStep")
    {
        // Marks step v done without running its completion commands. The store is written even
        // when no step has that id.
        mStore->setStepState(v, 2);
        for (TutorialStep& s : mSteps)
            if (s.id == v)
                s.state = 2;
    }
}

void TDTutorial::setUiLock(int v)
{
    mUiLock = v;
    if (mHost.setUiLock)
        mHost.setUiLock(v);
}

void TDTutorial::setShopLock(int v)
{
    mShopLock = v;
    if (mHost.setShopLock)
        mHost.setShopLock(v);
}

void TDTutorial::setDropChance(int v)
{
    if (mHost.map)
        mHost.map->dropChanceOverride = static_cast<float>(v);
}

// ---- Pause, skip ----

void TDTutorial::pauseTutorial()
{
    // The shown flag is saved so resume can restore it; the overlay itself is only made invisible.
    mSavedShown = mShown;
    mShown = false;
    mOverlay.setVisible(false);
}

void TDTutorial::resumeTutorial()
{
    mShown = mSavedShown && mShownStep != nullptr;
    mOverlay.setVisible(true);
}

void TDTutorial::skipTutorial()
{
    mSkipAsked = false;
    mEnabled = false;
    hideStep();
    setDropChance(0);
    mStore->setParam(kDropParam, 0);
    setShopLock(0);
    setUiLock(0);
    if (mHost.map)
        mHost.map->spotRestriction = -1;
    // Persisted, so reloadFromProfile and the constructor read the tutorial as disabled from now
    // on.
    mStore->setAvailable(false);
    CV_LOG(L"The tutorial is switched off for this player\n");
}

void TDTutorial::continueTutorial()
{
    // A decline is ignored unless a skip question is open.
    if (!mSkipAsked)
        return;
    mSkipAsked = false;
    mShown = mShownStep != nullptr;
}

// ---- Pointer and frame hooks ----

void TDTutorial::pointerMoved(float x, float y)
{
    if (mShown && mEnabled)
        mOverlay.skipButton().hover(x, y);
}

bool TDTutorial::pointerReleased(float x, float y)
{
    if (!mShown || !mEnabled || !mOverlay.skipButton().hitTest(x, y))
        return false;
    // The picture stays while the confirmation is open; its button no longer reacts.
    mShown = false;
    // mSkipAsked lets continueTutorial show the picture again if the player declines.
    mSkipAsked = true;
    if (mHost.askSkip)
        mHost.askSkip();
    return true;
}

bool TDTutorial::pointerPressed(float x, float y)
{
    pointerMoved(x, y);
    // Reports the press only while the picture is shown and enabled and the press lies on the
    // button.
    return mShown && mEnabled && mOverlay.skipButton().hitTest(x, y);
}

void TDTutorial::update(float dt)
{
    if (mShown && mEnabled)
        mOverlay.skipButton().update(dt);
}
