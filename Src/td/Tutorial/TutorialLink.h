#pragma once
// The tutorial in the running game: the TDTutorial of the game shell, its store in the current
// profile, its commands wired to the battle map, the panel's locks and the speed buttons, its
// pictures on the root frame's layer and its skip confirmation in the root frame's dialog slot.
// The root frame gives it the frame time and the pointer before the shell sees them.

#include <memory>

class GameShell;
class TDTutorial;
class TutorialStore;
namespace layer {
class Layer;
}

class TutorialLink
{
public:
    TutorialLink(GameShell& shell, layer::Layer* root);
    ~TutorialLink();
    TutorialLink(const TutorialLink&) = delete;
    TutorialLink& operator=(const TutorialLink&) = delete;

    /// True when the press lies on the skip button (the shell does not get it).
    bool pointerDown(float x, float y);
    /// True when the release ends on the skip button (the shell does not get it).
    bool pointerUp(float x, float y);
    void pointerMove(float x, float y);
    void update(float dt);

    TDTutorial& tutorial() { return *mTutorial; }

private:
    GameShell& mShell;
    std::unique_ptr<TutorialStore> mStore;
    std::unique_ptr<TDTutorial> mTutorial;
    bool mPressedOnSkip = false;
};
