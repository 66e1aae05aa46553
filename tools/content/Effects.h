#pragma once
// Particle effects: draws every particle texture into td/fx/ and writes the effect library
// td/fx/fx2.fxl from its source content/fx/effects.xml (palette names resolved, checked against
// the drawn textures).

#include "Output.h"

#include <filesystem>

namespace gen {

bool writeEffects(const Output& out, const std::filesystem::path& source);

} // namespace gen
