#pragma once
// The game's root screen: one frame for the whole run, covering every pointer position. It owns
// the game shell (battle map, window stack, screens), hands it the frame time and the input in
// logical coordinates, and lets it draw: the battle and the windows below the board's own layers
// (the pre-draw hook), the dialog and banner slots above them (the post-draw hook), so pictures
// added to the board as layers (the tutorial's) lie between.

#include "Framework/Widget/Frame.h"

#include <memory>

class GameShell;
class TutorialLink;

class GameWindow : public widget::BaseBoard
{
public:
    GameWindow();
    ~GameWindow() override;

    /// Fonts, the shell, then the splash screens (or the level of "--level").
    CVResultEnum Init() override;
    CVResultEnum Update(float dt) override;
    CVResultEnum Draw(render::Graphics* g) override;
    CVResultEnum PostDraw(render::Graphics* g, layer::Layer* layer) override;

    CVResultEnum OnPointerDown(const input::Point& p, int button) override;
    CVResultEnum OnPointerUp(const input::Point& p, int button) override;
    CVResultEnum OnPointerMove(const input::Point& p) override;
    CVResultEnum OnPointerDrag(const input::Point& p) override;
    CVResultEnum OnPointerWheel(const input::Point& p, int delta) override;
    CVResultEnum OnKeyDown(int key) override;
    CVResultEnum OnChar(wchar_t c) override;

    GameShell* shell() const { return mShell.get(); }

private:
    std::unique_ptr<GameShell> mShell;
    std::unique_ptr<TutorialLink> mTutorial; // its pictures are layers of this board
};
