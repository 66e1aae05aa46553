// The game's battle screen. The bare screen draws no battle; the battle view replaces it.

#include "td/Shell/BattleScreen.h"

std::unique_ptr<BattleScreen> makeBattleScreen(GameShell& shell) { return std::make_unique<BattleScreen>(shell); }
