// Final level stage: DC removal, loudness matching and a transparent peak limiter.
#pragma once

#include "Dsp.h"

namespace soundgen {

/// Ungated K-weighted loudness in LUFS (both channels summed by power).
double LoudnessLufs(const Stereo& buffer, int sampleRate);

/// Removes DC, brings the loop to `targetLufs` and limits peaks to `ceiling`; a loop is treated as a circle.
void MasterLoop(Stereo& buffer, int sampleRate, double targetLufs, float ceiling);

/// Loudness of the sounding part of a one-shot: K-weighted 50 ms blocks within 20 dB of the loudest block.
double ActiveLoudnessLufs(const Stereo& buffer, int sampleRate);

/// Removes DC, brings a one-shot's sounding part to `targetLufs` (never above `ceiling` peak) and fades
/// its edges to silence.
void MasterOneShot(Stereo& buffer, int sampleRate, double targetLufs, float ceiling);

} // namespace soundgen
