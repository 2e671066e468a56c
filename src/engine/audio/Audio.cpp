/*
 * Holds the process-wide audio state, the current backend and the group volumes, and routes clip
 * loading and the frame update to whichever backend is active.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include <algorithm>

namespace vz::Audio {

namespace {

AudioBackend* gBackend = nullptr;
// Indexed by AudioGroup's numeric value, so its size must match the number of groups.
float gGroupVolume[2] = {1.0f, 1.0f};

NullAudioBackend& Fallback() {
    // Created on first use; the clock is looked up at each call, because the engine may not exist
    // yet and then the time is 0.
    static NullAudioBackend fallback(
        [] { return Engine::Exists() ? Engine::Current().clock().Time() : 0.0; });
    return fallback;
}

} // namespace

void SetBackend(AudioBackend* backend) {
    gBackend = backend;
}

AudioBackend& Backend() {
    return gBackend ? *gBackend : Fallback();
}

std::shared_ptr<AudioClip> LoadClip(std::string_view resourcePath) {
    if (resourcePath.empty()) {
        return nullptr;
    }
    auto file = Resources::Locate(resourcePath, {".ogg", ".wav", ""});
    // A missing file still goes to the backend, which reports it once.
    return Backend().LoadClip(file ? *file : Resources::Root() / std::string(resourcePath));
}

void SetGroupVolume(AudioGroup group, float volume) {
    gGroupVolume[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
    // Backends only receive the finished product of both volumes, so voices must be sent theirs
    // again.
    AudioSource::RefreshVolumes();
}

float GroupVolume(AudioGroup group) {
    return gGroupVolume[static_cast<int>(group)];
}

void Update() {
    Backend().Update();
}

} // namespace vz::Audio
