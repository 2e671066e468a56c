// Percussion grooves, one bar at a time.
#pragma once

#include "Music.h"

namespace soundgen {

/// Adds `pattern` over `bars` bars of `barSteps` eighth steps; the last bar of each 4-bar phrase gets a fill.
void AddDrumPattern(Score& score, DrumPattern pattern, int bars, int barSteps, Rng& rng);

} // namespace soundgen
