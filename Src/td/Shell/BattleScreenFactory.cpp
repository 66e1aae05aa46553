// The game's battle screen: the battle view, its controls and the in-level panel.

#include "td/Hud/TDBattleScreen.h"

std::unique_ptr<BattleScreen> makeBattleScreen(GameShell& shell) { return std::make_unique<TDBattleScreen>(shell); }
