// Light percussion voices for the music.
#pragma once

#include "Dsp.h"

#include <vector>

namespace soundgen {

enum class Drum { Kick, Rim, Snare, Hat, OpenHat, Shaker, Brush, Tick, Tom };

/// Renders one hit; velocity 0..1.
std::vector<float> RenderDrum(Drum drum, float velocity, int sampleRate, Rng& rng);

} // namespace soundgen
