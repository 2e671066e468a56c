// Writing Ogg Vorbis files.
#pragma once

#include "Dsp.h"

#include <filesystem>

namespace soundgen {

/// Encodes `channels` (1 or 2) of `buffer` as Ogg Vorbis at VBR `quality` (-0.1 to 1.0); samples are
/// clamped to [-1, 1]. The file decodes to exactly the buffer's frames; with `loop` its end runs into its
/// start as cleanly as any two neighbouring samples. Written to a temporary file and renamed; throws on
/// encoder or I/O errors.
void WriteOgg(const std::filesystem::path& path, const Stereo& buffer, int sampleRate, int channels,
              float quality, bool loop);

} // namespace soundgen
