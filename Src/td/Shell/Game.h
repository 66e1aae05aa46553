#pragma once
// The game object: Fenrow's application. Names the per-user folders ("Brackwen/Fenrow/"), the
// logical screen (1024 × 768, up to 1366 wide) and the caption, and opens the root screen.

#include "Framework/GameApplication.h"

class Game : public framework::GameApplication
{
public:
    Game();

    /// Makes the singleton accessor of the application create a Game.
    static void registerFactory();

protected:
    CVResultEnum onPreInit() override;
    CVResultEnum onInit() override;
    CVResultEnum onUpdate(float dt) override;
};
