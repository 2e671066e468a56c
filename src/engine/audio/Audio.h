#pragma once
// The process's sound output, shared by every AudioSource.
#include "engine/audio/AudioBackend.h"

#include <string_view>

namespace vz {

/// The player's two volume controls: every source belongs to one.
enum class AudioGroup { Music, Effects };

} // namespace vz

namespace vz::Audio {

/// The player's volume of a group (0 to 1, default 1); it multiplies each source's own volume.
void SetGroupVolume(AudioGroup group, float volume);
float GroupVolume(AudioGroup group);

/// Makes `backend` the output (the program owns it; set null before destroying it).
void SetBackend(AudioBackend* backend);
/// The output set, or a silent recording one stamped with the engine's game time when none is set.
AudioBackend& Backend();
/// A clip by resource path ("sound/bgm/03"), trying ".ogg" then ".wav"; null (logged once) when missing.
std::shared_ptr<AudioClip> LoadClip(std::string_view resourcePath);
/// Once a frame.
void Update();

} // namespace vz::Audio
