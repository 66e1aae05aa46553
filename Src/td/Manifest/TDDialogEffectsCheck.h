#pragma once
// The data check's rule for dialog effects: the "DialogEffects" section of data/game.xml reads,
// binds every dialog the game animates to defined effects, each animation file and its mesh
// library read, drive exactly one layer with an existing mesh and texture, and every show
// animation ends at the rest pose (position 0, rotation 0, scale 1, dissolve at most 0).

namespace td::datacheck {

class Context;

void checkDialogEffects(Context& c);

} // namespace td::datacheck
