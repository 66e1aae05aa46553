#pragma once
// The game's root screen: one frame for the whole run, covering every pointer position. It owns
// the game shell (battle map, window stack, screens), hands it the frame time and the input in
// logical coordinates, and lets it draw.

#include "Framework/Widget/Frame.h"

#include <memory>

class GameShell;

class GameWindow : public widget::BaseBoard
{
public:
    GameWindow();
    ~GameWindow() override;

    /// Fonts, the shell, then the splash screens (or the level of "--level").
    CVResultEnum Init() override;
    CVResultEnum Update(float dt) override;
    CVResultEnum Draw(render::Graphics* g) override;

    CVResultEnum OnPointerDown(const input::Point& p, int button) override;
    CVResultEnum OnPointerUp(const input::Point& p, int button) override;
    CVResultEnum OnPointerMove(const input::Point& p) override;
    CVResultEnum OnPointerDrag(const input::Point& p) override;
    CVResultEnum OnWheel(const input::Point& p, int delta) override;
    CVResultEnum OnKeyDown(int key) override;
    CVResultEnum OnChar(wchar_t c) override;

    GameShell* shell() const { return mShell.get(); }

private:
    std::unique_ptr<GameShell> mShell;
};
