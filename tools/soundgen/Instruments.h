// Pitched instruments: each renders one note into a mono buffer that includes its release tail.
#pragma once

#include "Dsp.h"

#include <vector>

namespace soundgen {

enum class Instrument { EPiano, Pluck, Harp, Pad, Strings, Bell, MusicBox, Marimba, Flute, Bass, PluckBass };

/// Renders one note of `freq` Hz held for `hold` seconds; velocity 0..1.
std::vector<float> RenderNote(Instrument instrument, double freq, double hold, float velocity, int sampleRate,
                              Rng& rng);

} // namespace soundgen
