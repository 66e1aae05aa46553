#pragma once
// The start-up logos: the studio's and the engine's, each an emblem with its lettering, drawn
// on a transparent 768 x 384 picture that the splash centres over its backdrop.

#include "Paint.h"

namespace gen {

constexpr int kLogoWidth = 768, kLogoHeight = 384;

/// The studio: a bracken frond curling in a gold seal, "BRACKWEN" and "GAMES" beside it.
Surface paintStudioLogo();
/// The engine: a raven's head in a steel hexagon, "CORVANE" and "ENGINE" beside it.
Surface paintEngineLogo();

} // namespace gen
