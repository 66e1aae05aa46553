#pragma once
// Dialog show and hide animations: writes the animation files, the mesh libraries with their
// textures and data/game.xml (its "DialogEffects" section) from content/art/dialogs/anims.xml.

#include "Output.h"

#include <filesystem>

namespace gen {

bool writeDialogAnims(const Output& out, const std::filesystem::path& source);

} // namespace gen
