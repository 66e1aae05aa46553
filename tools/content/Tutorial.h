#pragma once
// The tutorial's pictures: "td/data/tutorial" (one group per lesson step: a parchment balloon
// with a text box, and pointers at what the step is about) and "td/data/tutorial/skip" (the skip
// button's two pictures).

#include "Output.h"

#include <utility>
#include <vector>

namespace gen {

/// spots: the build spots of the first level (the lesson builds on the first one).
bool writeTutorialArt(const Output& out, const std::vector<std::pair<int, int>>& spots);

} // namespace gen
