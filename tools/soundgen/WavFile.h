// Writing 16-bit PCM WAV files.
#pragma once

#include "Dsp.h"

#include <filesystem>
#include <vector>

namespace soundgen {

/// Writes `channels` (1 or 2) of `buffer` as 16-bit PCM; samples are clamped to [-1, 1]. Throws on I/O
/// errors.
void WriteWav(const std::filesystem::path& path, const Stereo& buffer, int sampleRate, int channels);

} // namespace soundgen
