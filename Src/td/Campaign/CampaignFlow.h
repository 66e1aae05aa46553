#pragma once
// The campaign's part of the screen flow: opening the episode select, the level select and the
// shop, what a click does on them and on the unlock window, where Escape leads from them, the
// announcement at a level's start and the way on after a level.

#include "td/Battle/ScreenState.h"
#include "td/Campaign/CampaignRules.h"

#include <string>

class GameShell;
class ProfileProgress;
struct UpgradeDef;

namespace campaign {

/// The rules over the shell's set-up, unlock table and the current profile's stars.
CampaignRules rules(GameShell& shell);
ProfileProgress& progress(GameShell& shell);
/// Whether the shop lists an upgrade: it is game-wide or one of its targets has been reached.
bool upgradeAvailableAtProgress(const UpgradeDef& def, const CampaignRules& rules, td::GameMode mode);

void openEpisodeSelect(GameShell& shell);
void openLevelSelect(GameShell& shell);
/// variant 0 from a menu, 1 after a level.
void openShop(GameShell& shell, int variant);

/// The click of the campaign states (EpisodeSelect, LevelSelect, Shop, UnlockMessage); true when
/// it ends the click (the top window then gets no release).
bool dispatch(GameShell& shell, ScreenState state, const std::wstring& name, float x, float y);
/// Escape on a campaign screen: the way back; false in other states.
bool escape(GameShell& shell);

/// At the end of a level load: the unlock window for the level's new ids, else the level's name.
void announceLevel(GameShell& shell);
/// After a won level: the next one, or the episode select after the row's last.
void nextLevel(GameShell& shell);

} // namespace campaign
