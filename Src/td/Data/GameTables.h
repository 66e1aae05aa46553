#pragma once
// The game tables as the battle reads them at every level start: the three main sheets into the
// record store, then the episode set-up. The battle map object calls readGameTables from its own
// loadGameTables (which then sets its sell ratio).

#include "td/Data/EpisodeSetup.h"
#include "td/Data/TDProtoStore.h"

/// Re-reads "td/towers_sheet.csv", "td/units_sheet.csv", "td/ammo_sheet.csv" (in that order) into
/// store, replacing its records, then adds "td/setup_sheet.csv" to episodes.
void readGameTables(TDProtoStore& store, EpisodeSetupMap& episodes, const TDArtResolver& art = {});
