// Room reverb and tempo echo, run over a loop as a circle so the loop start hears the end's tail.
#pragma once

#include "Dsp.h"

namespace soundgen {

struct ReverbSettings {
    double roomSize = 0.8; // 0..1, longer decay
    double damping = 0.4;  // 0..1, darker tail
    double width = 1.0;    // 0 mono .. 1 full stereo
};

/// Adds the reverb of `send` (scaled by `wet`) to `out`. With `circular`, the input is treated as one period
/// of a loop; otherwise as a one-shot whose tail must fit in the buffer.
void AddReverb(Stereo& out, const Stereo& send, const ReverbSettings& settings, int sampleRate, float wet,
               bool circular);

/// Adds a ping-pong echo of `send` with `delaySeconds` between repeats and `feedback` per repeat.
void AddEcho(Stereo& out, const Stereo& send, double delaySeconds, float feedback, float wet, int sampleRate,
             bool circular);

} // namespace soundgen
