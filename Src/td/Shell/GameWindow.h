#pragma once
// The game's root screen. For now an empty board: the window shows the cleared back buffer until
// the screens are built on it.

#include "Framework/Widget/Frame.h"

class GameWindow : public widget::BaseBoard
{
public:
    CVResultEnum Init() override;
};
